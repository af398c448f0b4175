/*
 * Draws a modal map of one frame's ports, or of the trunks between two frames, and refreshes it
 * while open. Build creates frame bodies and then one group of parts per port; later a state is
 * shown by switching parts made in advance on or off. The rows keep handles and record indexes,
 * through which refreshing, tooltips, the path window and printing find their data in the link map
 * dialog. The drawing control has one current object that most helpers change, so code selects an
 * object right before using it. The timer rests during link reads and printing.
 */
#include "diagnostics/DetailedMapDlg.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "app/OrveditApp.h"
#include "controls/MDrawPro.h"
#include "diagnostics/PortPathWnd.h"
#include "diagnostics/MapToolTips.h"
#include "framelink/MessageTable.h"
#include "model/ConfigImage.h"
#include "model/LabelIds.h"
#include "model/LinkedFrameDirectory.h"
#include "platform/gui/PrintJob.h"
#include "platform/gui/PrinterChooser.h"
#include "res/StringTable.h"
#include "platform/gui/GridText.h"

using namespace linkmap;

namespace {
constexpr unsigned IDS_LINK_MAP_TITLE = 40009;
constexpr unsigned IDS_FRAME_MAP_TITLE = 40022;
constexpr unsigned IDS_FRAME_N = 40290;
constexpr unsigned IDS_TIP_LINK = 40282;
constexpr unsigned IDS_TIP_ACTIVE_DATA = 40283;
constexpr unsigned IDS_TIP_BACKUP_DATA = 40284;
constexpr unsigned IDS_TIP_ACTIVE_AUDIO = 40285;
constexpr unsigned IDS_TIP_INACTIVE_AUDIO = 40286;
constexpr unsigned IDS_TIP_FAR_PORT_LEFT = 40287;
constexpr unsigned IDS_TIP_FAR_PORT_RIGHT = 40288;
constexpr unsigned IDS_TIP_FRAME_PORT = 40289;
constexpr unsigned IDS_INACTIVE = 58430;

constexpr platform::ColorRef kBoxGrey = 0x828282;
constexpr platform::ColorRef kWhite = 0xFFFFFF;
constexpr platform::ColorRef kBlack = 0x000000;
constexpr platform::ColorRef kPortGrey = 0xC0C0C0;
// Red is the low byte of these colours, so 0xFF0000 is blue and 192 a dark red.
constexpr platform::ColorRef kAudioBlue = 0xFF0000;
constexpr platform::ColorRef kDataRed = 192;
// Distance between port rows in drawing units. The picture height, the row positions and the page
// cut in OnPrint are computed from it.
constexpr int kRowPitch = 75;
// Moves a row to the right-hand column of the frame map: a port box from 282 to 412 becomes 588 to
// 718.
constexpr int kColumnShift = 306;
// This bit and the next are added to the record's flags in a row's tag, to tell its side and the
// kind of map.
constexpr int kLeftSideTag = 0x40;
constexpr int kLinkMapTag = 0x20;

QString Str(unsigned id) { return QString::fromLocal8Bit(res::LoadString(id).c_str()); }
// Frame names and label texts are bytes of the program's code page.
QString Local(const std::string& s) { return platform::GridTextToDisplay(s); }

// Parts of a row (1-based, in the order they are added).
enum Part {
    // Part n is stored at parts[n - 1]. The order carries meaning: ShowPortState walks ranges of
    // it, and AddPortRow expects the two screen pieces and the two print strokes of an arrowhead
    // to follow one another.
    kFirstText = 1, kSecondText, kPortBox, kAudio1Broken, kAudio1Solid, kAudio1Screen1, kAudio1Screen2,
    kAudio1Print1, kAudio1Print2, kAudio2Broken, kAudio2Solid, kAudio2Screen1, kAudio2Screen2, kAudio2Print1,
    kAudio2Print2, kDataBroken, kDataSolid, kDataLeftScreen1, kDataLeftScreen2, kDataLeftPrint1,
    kDataLeftPrint2, kDataRightScreen1, kDataRightScreen2, kDataRightPrint1, kDataRightPrint2
};
constexpr int kScreenArrows[] = {kAudio1Screen1, kAudio1Screen2, kAudio2Screen1, kAudio2Screen2,
                                 kDataLeftScreen1, kDataLeftScreen2, kDataRightScreen1, kDataRightScreen2};
// The print arrowhead that stands for each screen arrowhead.
constexpr int kPrintArrows[] = {kAudio1Print1, kAudio1Print2, kAudio2Print1, kAudio2Print2,
                                kDataLeftPrint1, kDataLeftPrint2, kDataRightPrint1, kDataRightPrint2};
}  // namespace

CDetailedMapDlg::CDetailedMapDlg(CLinkMapDlg* linkMap, const FramePlacement& frame, const LinkLine& link,
                                 bool frameMap, QWidget* parent)
    : QDialog(parent), m_pLinkMap(linkMap), m_frame(frame), m_link(link), m_bFrameMap(frameMap) {
    m_map = new CMDrawPro(this);
    m_map->setMinimumSize(600, 500);
    // Without tracking, Qt reports pointer moves only while a button is down.
    m_map->Control()->setMouseTracking(true);
    // The filter sits on the inner control because the tooltip code works with that control's
    // pixels.
    m_map->Control()->installEventFilter(this);
    auto* print = new QPushButton(QStringLiteral("Print"), this);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_map, 1);
    layout->addLayout(buttons);
    m_timer = new QTimer(this);
    // A new period is started by hand once a refresh is finished, so a slow link read cannot make
    // refreshes pile up.
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &CDetailedMapDlg::OnTimer);
    connect(print, &QPushButton::clicked, this, &CDetailedMapDlg::OnPrint);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_map, &CMDrawPro::MouseDown, this,
            [this](short button, short, std::int32_t x, std::int32_t y) { OnMapMouseDown(button, x, y); });
    connect(m_map, &CMDrawPro::MouseUp, this,
            [this](short button, short, std::int32_t, std::int32_t) { OnMapMouseUp(button); });
}

CDetailedMapDlg::~CDetailedMapDlg() { OnDestroy(); }

void CDetailedMapDlg::OnInitDialog() {
    m_bReopen = false;
    m_bDestroyed = false;
    // Saved before the first Build, because SizePicture enlarges the scale height for tall
    // pictures. Build starts from these values again; otherwise a rebuild would enlarge an already
    // enlarged scale.
    m_fSavedScaleWidth = m_map->GetScaleWidth();
    m_fSavedScaleHeight = m_map->GetScaleHeight();
    Build();
    StartTimer();
}

int CDetailedMapDlg::DoModal() {
    // The picture and the timer have to be ready first, since exec returns only when the dialog
    // closes.
    OnInitDialog();
    return exec();
}

void CDetailedMapDlg::done(int result) {
    OnDestroy();
    QDialog::done(result);
}

void CDetailedMapDlg::OnDestroy() {
    // Reached from done and again from the destructor, so a second call has to do nothing.
    if (m_bDestroyed) return;
    m_bDestroyed = true;
    KillTimer();
    delete m_pathWnd;
    m_pathWnd = nullptr;
}

void CDetailedMapDlg::StartTimer() {
    // Refuses in demo mode and once the dialog is closed, so callers can restart the timer at the
    // end of their work without testing for either.
    if (!m_pLinkMap->IsDemo() && !m_bDestroyed) m_timer->start(CLinkMapDlg::kRefreshMs);
}
void CDetailedMapDlg::KillTimer() { m_timer->stop(); }
bool CDetailedMapDlg::TimerRunning() const { return m_timer->isActive(); }

void CDetailedMapDlg::CloseDialog() {
    KillTimer();
    // Set before reject, so that a StartTimer reached while the dialog is closing does not start a
    // new period.
    m_bDestroyed = true;
    if (isVisible()) reject();
}

// Looks the record up anew for an index, so rows that store the index see the current data after
// the table is replaced. The result is null when the index is outside the block.
const LinkMapFrameRecord* CDetailedMapDlg::Record(int index) const {
    const LinkMapFrameBlock& block = m_pLinkMap->FrameBlock();
    return index >= 0 && index < block.count ? &block.records[index] : nullptr;
}

QString CDetailedMapDlg::NameOfFrame(int frameNumber) const {
    const LinkMapFrameRecord* r = m_pLinkMap->FrameBlock().FindFrame(frameNumber);
    return r ? Local(r->name) : QString();
}

void CDetailedMapDlg::Build() {
    m_map->ClearAll();
    m_map->SetScaleWidth(m_fSavedScaleWidth);
    m_map->SetScaleHeight(m_fSavedScaleHeight);
    // These lists hold handles of objects that ClearAll has just removed, so they are emptied
    // along with the picture.
    m_bodies.clear();
    m_rows.clear();
    m_rowPorts.clear();
    // The zeros matter: RowTipKind reads a zero in entry 5 as the absence of a right-hand column.
    m_limits.fill(0);
    // The remembered handle belongs to the old picture and must not match an object of the new
    // one.
    m_lastTipObject = 0;
    m_lastTipKind = TipKind::Nothing;
    if (m_bFrameMap) BuildFrameMap();
    else BuildLinkMap();
}

void CDetailedMapDlg::SizePicture(int rows) {
    // Height of a frame body. Up to 600 it is centred in a picture 1000 high: 4 rows give 450 and
    // a top margin of 275. Above that the picture grows with 200 units free at both ends: 8 rows
    // give 750, so the picture is 1150 high and the scale grows by 1.15. At 6 rows both ways give
    // a margin of 200.
    int h = rows * kRowPitch + 150;
    m_nTopMargin = static_cast<std::int16_t>((600 - h) / 2 + 200);
    if (h > 600) {
        h += 400;
        m_nTopMargin = 200;
        m_map->SetPictureHeight(h);
        m_map->SetScaleHeight(h * m_fSavedScaleHeight * 0.001f);
        m_fPrintScale = h * 0.001f;
    } else {
        m_map->SetPictureHeight(1000);
        m_fPrintScale = 1.0f;
    }
    m_nPictureHeight = std::max(h, 1000);
    // Off while the objects are added one by one; the two build functions turn it on again at
    // their end.
    m_map->SetAutoRedraw(false);
    m_map->SetScaleMode(1);
}

namespace {
// Adds an object, puts it into group unless that is 0, and leaves it current, so the caller can
// set its properties in the next statement. The handle is selected again after the grouping to
// keep that promise.
std::int32_t AddObjectIn(CMDrawPro* map, short kind, int x1, int y1, int x2, int y2, std::int32_t group) {
    map->AddObject(kind, x1, y1, x2, y2);
    const std::int32_t handle = map->GetCurrentObject();
    // The map is a picture: nothing in it shows as selected.
    map->SetSelected(false);
    if (group != 0) {
        map->SetAttribute(QStringLiteral("Container"), group);
        map->SetCurrentObject(handle);
    }
    return handle;
}

void SetTextObject(CMDrawPro* map, const QString& text, int align, platform::ColorRef colour) {
    // Works on whatever is current, so a call has to follow directly on the AddObjectIn that made
    // the text box.
    map->SetTextAlign(align);
    map->SetFontSize(6);
    map->SetTextColor(colour);
    map->SetText(text);
}
}  // namespace

CDetailedMapDlg::Body CDetailedMapDlg::AddFrameBody(int a, int t, int frameNumber, const QString& name, int rows) {
    Body body;
    body.frameNumber = frameNumber;
    body.name = name;
    // Here a is the centre and t the top edge. The 150 leaves 125 units above the first row for
    // the number and the dividing line, and a rim below: with 3 rows the last port box ends at t +
    // 348 and the body at t + 375.
    const int bottom = t + rows * kRowPitch + 150;
    body.group = AddObjectIn(m_map, CMDrawPro::kGroup, a - 101, t - 50, a + 101, bottom, 0);
    AddObjectIn(m_map, CMDrawPro::kTextBox, a - 51, t - 50, a + 50, t - 50, body.group);
    SetTextObject(m_map, name, 1, kBlack);
    AddObjectIn(m_map, CMDrawPro::kRectangle, a - 101, t, a + 101, bottom, body.group);
    m_map->SetFillColor(kBoxGrey);
    m_map->SetLineColor(kWhite);
    AddObjectIn(m_map, CMDrawPro::kTextBox, a - 51, t + 50, a + 50, t + 75, body.group);
    // The resource text has a printf-style %i, which is replaced by hand because QString::arg does
    // not know it.
    SetTextObject(m_map, Str(IDS_FRAME_N).replace(QStringLiteral("%i"), QString::number(frameNumber)), 1, kWhite);
    AddObjectIn(m_map, CMDrawPro::kLine, a - 101, t + 100, a + 101, t + 100, body.group);
    m_map->SetLineColor(kWhite);
    m_map->SetCurrentObject(body.group);
    // Marks the body as not clickable: OnMapMouseDown ignores objects with flags 0, while TagRow
    // gives port rows 3 or 7.
    m_map->SetObjectFlags(0);
    return body;
}

std::int32_t CDetailedMapDlg::AddLine(std::int32_t group, int x1, int y1, int x2, int y2, std::uint32_t colour) {
    const std::int32_t h = AddObjectIn(m_map, CMDrawPro::kLine, x1, y1, x2, y2, group);
    m_map->SetLineColor(colour);
    m_map->SetLineStyle(0);
    m_map->SetVisible(false);  // print arrowheads show only on paper
    return h;
}

std::int32_t CDetailedMapDlg::AddBlock(std::int32_t group, int x1, int y1, int x2, int y2, std::uint32_t colour) {
    const std::int32_t h = AddObjectIn(m_map, CMDrawPro::kRectangle, x1, y1, x2, y2, group);
    m_map->SetLineColor(colour);
    m_map->SetFillColor(colour);
    return h;
}

// A broken and a solid line are laid at the same place in the same colour. Both are visible for an
// active trunk, and the solid one then fills the gaps of the other.
std::int32_t CDetailedMapDlg::AddTrunkLine(std::int32_t group, int x1, int x2, int y, std::uint32_t colour,
                                           bool broken) {
    const std::int32_t h = AddObjectIn(m_map, CMDrawPro::kLine, x1, y, x2, y, group);
    m_map->SetLineColor(colour);
    m_map->SetLineStyle(broken ? 2 : 0);
    return h;
}

namespace {
// Drawing-unit row lying n pixels below (negative: above) the pixel row of y.
int PixelRow(CMDrawPro* map, int y, int n) { return map->PixelToWorldY(map->WorldToPixelY(y) + n); }

// Screen arrowhead at x pointing right (towards larger x) or left.
QRect ArrowPart(CMDrawPro* map, int x, int y, bool pointsRight, int piece) {
    // An arrowhead is two blocks: a long low one towards the tip and a short tall one behind it.
    // Pointing right at x 412 they run from 401 to 408 and from 401 to 403; pointing left is the
    // mirror image.
    if (pointsRight) {
        return piece == 0 ? QRect(QPoint(x - 11, PixelRow(map, y, -1)), QPoint(x - 4, PixelRow(map, y, 2)))
                          : QRect(QPoint(x - 11, PixelRow(map, y, -2)), QPoint(x - 9, PixelRow(map, y, 3)));
    }
    return piece == 0 ? QRect(QPoint(x + 4, PixelRow(map, y, -1)), QPoint(x + 11, PixelRow(map, y, 2)))
                      : QRect(QPoint(x + 9, PixelRow(map, y, -2)), QPoint(x + 11, PixelRow(map, y, 3)));
}
}  // namespace

CDetailedMapDlg::Row CDetailedMapDlg::AddPortRow(int record, int port, int x1, int x2, int d) {
    Row row;
    row.record = record;
    row.port = port;
    row.x1 = x1;
    row.x2 = x2;
    row.d = d;
    // The group is made first because the parts need its handle as their container. Its height,
    // from d + 16 to d + 73, is also the base of the percentages in RowTipKind.
    row.group = AddObjectIn(m_map, CMDrawPro::kGroup, x1 - 20, d + 16, x2 + 20, d + 73, 0);
    auto& p = row.parts;
    // The first text is aligned right and the second left, so both grow away from the port box.
    // They stay empty until SetRowTexts.
    p[kFirstText - 1] = AddObjectIn(m_map, CMDrawPro::kTextBox, x1 - 20, d + 16, x1 - 20, d + 73, row.group);
    SetTextObject(m_map, QString(), 2, kBlack);
    p[kSecondText - 1] = AddObjectIn(m_map, CMDrawPro::kTextBox, x2 + 20, d + 16, x2 + 20, d + 73, row.group);
    SetTextObject(m_map, QString(), 0, kBlack);
    p[kPortBox - 1] = AddBlock(row.group, x1, d + 16, x2, d + 73, kPortGrey);
    auto arrows = [&](int firstPart, int x, int y, bool right, platform::ColorRef colour) {
        for (int piece = 0; piece < 2; ++piece) {
            const QRect r = ArrowPart(m_map, x, y, right, piece);
            // firstPart counts from 1 and the array from 0: for kAudio1Screen1, which is 6, the
            // blocks go to indexes 5 and 6 and the strokes below to 7 and 8.
            p[firstPart - 1 + piece] = AddBlock(row.group, r.left(), r.top(), r.right(), r.bottom(), colour);
        }
        // The print form is two strokes that run back from the tip, 8 units along and 4 up or
        // down.
        const int tip = right ? -8 : 8;
        p[firstPart + 1] = AddLine(row.group, x, y, x + tip, y - 4, colour);
        p[firstPart + 2] = AddLine(row.group, x, y, x + tip, y + 4, colour);
    };
    // From top to bottom: audio towards x2, audio towards x1, and data with an arrowhead at both
    // ends. ShowPortState repeats these offsets when it places the screen arrowheads again.
    const int y1 = d + 25, y2 = d + 41, y3 = d + 61;
    p[kAudio1Broken - 1] = AddTrunkLine(row.group, x1, x2, y1, kAudioBlue, true);
    p[kAudio1Solid - 1] = AddTrunkLine(row.group, x1, x2, y1, kAudioBlue, false);
    arrows(kAudio1Screen1, x2, y1, true, kAudioBlue);
    p[kAudio2Broken - 1] = AddTrunkLine(row.group, x1, x2, y2, kAudioBlue, true);
    p[kAudio2Solid - 1] = AddTrunkLine(row.group, x1, x2, y2, kAudioBlue, false);
    arrows(kAudio2Screen1, x1, y2, false, kAudioBlue);
    p[kDataBroken - 1] = AddTrunkLine(row.group, x1, x2, y3, kDataRed, true);
    p[kDataSolid - 1] = AddTrunkLine(row.group, x1, x2, y3, kDataRed, false);
    arrows(kDataLeftScreen1, x1, y3, false, kDataRed);
    arrows(kDataRightScreen1, x2, y3, true, kDataRed);
    return row;
}

void CDetailedMapDlg::SetRowTexts(Row& row, const QString& first, std::uint32_t firstColour, const QString& second,
                                  std::uint32_t secondColour) {
    m_map->SetCurrentObject(row.parts[kFirstText - 1]);
    m_map->SetTextColor(firstColour);
    m_map->SetText(first);
    m_map->SetCurrentObject(row.parts[kSecondText - 1]);
    m_map->SetTextColor(secondColour);
    m_map->SetText(second);
}

int CDetailedMapDlg::RowFlags(const Row& row) const {
    // The flags are read from the record at the time of the call, so a refresh sees a replaced
    // table. A missing record counts as no flags, which hides the row's lines.
    const LinkMapFrameRecord* r = Record(row.record);
    return r ? r->flags[row.port] : 0;
}

void CDetailedMapDlg::SetPartVisible(const Row& row, int part, bool visible) {
    m_map->SetCurrentObject(row.parts[part - 1]);
    m_map->SetVisible(visible);
}

void CDetailedMapDlg::ShowPortState(Row& row, bool snap) {
    const int f = RowFlags(row);
    const bool audio = f & kAudioTrunk;
    // Screen parts follow the trunk flag. Print arrowheads are hidden here with the trunk but not
    // shown, since SetPrintColours swaps them in for the time of printing.
    for (int part = kAudio1Broken; part <= kAudio2Print2; ++part) {
        const bool print = part == kAudio1Print1 || part == kAudio1Print2 || part == kAudio2Print1 ||
                           part == kAudio2Print2;
        if (print && !audio) SetPartVisible(row, part, false);
        else if (!print) SetPartVisible(row, part, audio);
    }
    if (audio) {
        // The flags are seen from the frame that owns the port. In a left-hand row the frame is on
        // the right, so the upper arrow, which points right, stands for incoming audio; elsewhere
        // it stands for outgoing audio. The lower line is the reverse.
        SetPartVisible(row, kAudio1Solid, row.left ? (f & kAudioIn) : (f & kAudioOut));
        SetPartVisible(row, kAudio2Solid, row.left ? (f & kAudioOut) : (f & kAudioIn));
    }
    const bool data = f & kDataTrunk;
    for (int part = kDataBroken; part <= kDataRightPrint2; ++part) {
        const bool print = part == kDataLeftPrint1 || part == kDataLeftPrint2 || part == kDataRightPrint1 ||
                           part == kDataRightPrint2;
        if (print && !data) SetPartVisible(row, part, false);
        else if (!print) SetPartVisible(row, part, data);
    }
    // A data trunk that is not active keeps just its broken line.
    if (data) SetPartVisible(row, kDataSolid, f & kDataActive);
    // Refreshes pass false, since a change of state moves no arrowhead.
    if (snap) {
        // Whole pixels at the scale now in force.
        struct Arrow { int part; int x; int y; bool right; };
        const Arrow arrows[] = {{kAudio1Screen1, row.x2, row.d + 25, true},
                                {kAudio2Screen1, row.x1, row.d + 41, false},
                                {kDataLeftScreen1, row.x1, row.d + 61, false},
                                {kDataRightScreen1, row.x2, row.d + 61, true}};
        for (const Arrow& a : arrows) {
            for (int piece = 0; piece < 2; ++piece) {
                const QRect r = ArrowPart(m_map, a.x, a.y, a.right, piece);
                m_map->SetCurrentObject(row.parts[a.part - 1 + piece]);
                m_map->SetBounds(r.left(), r.top(), r.right(), r.bottom());
            }
        }
    }
}

void CDetailedMapDlg::TagRow(Row& row) {
    const int f = RowFlags(row);
    const int tagFlags = f | (m_bFrameMap ? (row.left ? kLeftSideTag : 0) : kLinkMapTag);
    m_map->SetCurrentObject(row.group);
    // The numbers are the record index and the port counted from 0, not the ones shown on screen:
    // record 2, port 5 without flags gives 32 Frame:2 Port:5 in the link map. The tag contains the
    // flags, so it is written again after a change of state.
    m_map->SetTag(QStringLiteral("%1 Frame:%2 Port:%3").arg(tagFlags).arg(row.record).arg(row.port));
    m_map->SetObjectFlags((f & kAudioInUse) ? 7 : 3);
}

void CDetailedMapDlg::BuildFrameMap() {
    setWindowTitle(Str(IDS_FRAME_MAP_TITLE));
    const LinkMapFrameRecord* rec = Record(m_frame.record);
    // Nothing is drawn then and m_bodies stays empty. A refresh that had shown a body notices the
    // difference and closes the dialog.
    if (!rec) return;
    std::vector<int> ports;
    for (int p = 0; p < kPorts; ++p)
        if (rec->farFrame[p] != 0) ports.push_back(p);
    const int n = static_cast<int>(ports.size());
    // Two ports share a line, rounded up: 5 ports take 3 lines.
    const int rows = (n + 1) / 2;
    SizePicture(rows);
    m_bodies.push_back(AddFrameBody(500, m_nTopMargin, rec->frameNumber, Local(rec->name), rows));
    for (int k = 1; k <= n; ++k) {
        const int p = ports[k - 1];
        const bool left = k % 2 == 1;
        const int line = (k - 1) / 2;
        const int shift = left ? 0 : kColumnShift;
        const int d = m_nTopMargin + 125 + kRowPitch * line;
        Row row = AddPortRow(m_frame.record, p, 282 + shift, 412 + shift, d);
        row.left = left;
        const QString farName = NameOfFrame(rec->farFrame[p]);
        if (left) {
            // The far end is written outside the body in black, the frame's own port number inside
            // it in white. Ports are stored from 0 and shown from 1.
            SetRowTexts(row, QStringLiteral("[%1:%2] %3").arg(rec->farFrame[p]).arg(farName).arg(rec->farPort[p] + 1),
                        kBlack, QString::number(p + 1), kWhite);
        } else {
            SetRowTexts(row, QString::number(p + 1), kWhite,
                        QStringLiteral("%1 [%2:%3]").arg(rec->farPort[p] + 1).arg(rec->farFrame[p]).arg(farName),
                        kBlack);
        }
        // Boxes in a column share their x positions, so the first row of a column gives the limits
        // for the tooltips. Entries 0 to 3 are the left column and 4 to 7 the right: the box's two
        // edges, the right edge of the first text and the left edge of the second. With a single
        // port the second four stay zero.
        if (k <= 2) {
            const int base = left ? 0 : 4;
            m_map->SetCurrentObject(row.parts[kFirstText - 1]);
            m_limits[base + 2] = m_map->GetRight();
            m_map->SetCurrentObject(row.parts[kSecondText - 1]);
            m_limits[base + 3] = m_map->GetLeft();
            m_map->SetCurrentObject(row.parts[kPortBox - 1]);
            m_limits[base + 0] = m_map->GetLeft();
            m_limits[base + 1] = m_map->GetRight() + 1;
        }
        ShowPortState(row, true);
        TagRow(row);
        m_rows.push_back(row);
        m_rowPorts.push_back(p);
    }
    m_map->SetCurrentObject(CMDrawPro::kPage);
    m_map->SetAutoRedraw(true);
}

void CDetailedMapDlg::BuildLinkMap() {
    setWindowTitle(Str(IDS_LINK_MAP_TITLE));
    const LinkMapFrameRecord* a = Record(m_link.recordA);
    const LinkMapFrameRecord* b = Record(m_link.recordB);
    if (!a || !b) return;
    std::vector<int> ports;
    for (int p = 0; p < kPorts; ++p)
        if (a->farFrame[p] == b->frameNumber) ports.push_back(p);
    const int rows = static_cast<int>(ports.size());
    SizePicture(rows);
    m_bodies.push_back(AddFrameBody(256, m_nTopMargin, a->frameNumber, Local(a->name), rows));
    m_bodies.push_back(AddFrameBody(744, m_nTopMargin, b->frameNumber, Local(b->name), rows));
    for (int k = 1; k <= rows; ++k) {
        const int p = ports[k - 1];
        // The port boxes bridge the two bodies, which end at 357 and begin at 643, and reach 13
        // units into both. The two numbers therefore stand on the bodies, and both are white.
        Row row = AddPortRow(m_link.recordA, p, 344, 656, m_nTopMargin + 125 + kRowPitch * (k - 1));
        // Both numbers are stored from 0 and shown from 1.
        SetRowTexts(row, QString::number(p + 1), kWhite, QString::number(a->farPort[p] + 1), kWhite);
        if (k == 1) {
            m_map->SetCurrentObject(row.parts[kFirstText - 1]);
            m_limits[2] = m_map->GetRight();
            m_map->SetCurrentObject(row.parts[kSecondText - 1]);
            m_limits[3] = m_map->GetLeft();
            m_map->SetCurrentObject(row.parts[kPortBox - 1]);
            m_limits[0] = m_map->GetLeft();
            m_limits[1] = m_map->GetRight() + 1;
        }
        ShowPortState(row, true);
        TagRow(row);
        m_rows.push_back(row);
        m_rowPorts.push_back(p);
    }
    m_map->SetCurrentObject(CMDrawPro::kPage);
    m_map->SetAutoRedraw(true);
}

// ---- tooltips --------------------------------------------------------------------------

CDetailedMapDlg::TipKind CDetailedMapDlg::RowTipKind(const Row& row, int x, int y, QString* text) const {
    const auto& L = m_limits;
    // Inside a port box the height decides which line is meant; outside it the x position decides
    // which text is meant.
    const bool inLeftBox = x >= L[0] && x <= L[1];
    const bool inRightBox = m_bFrameMap && L[5] != 0 && x >= L[4] && x <= L[5];
    if (!inLeftBox && !inRightBox) {
        // Without a right column (a lone port) its tests never hold.
        const bool rightColumn = m_bFrameMap && L[5] != 0;
        unsigned id = 0;
        // The gaps between a box and its texts meet none of these tests, so they give no tip.
        if (row.left && x < L[0] && x <= L[2]) id = IDS_TIP_FAR_PORT_LEFT;
        else if (!rightColumn || x <= L[5]) {
            // In the link map both outer zones hold a frame's port numbers. In the frame map it is
            // the middle zone, from the left column's second text to the right column's first.
            if ((x <= L[2] || x >= L[3]) && (!rightColumn || x <= L[6])) id = IDS_TIP_FRAME_PORT;
        } else if (x >= L[7]) id = IDS_TIP_FAR_PORT_RIGHT;
        if (id == 0) return TipKind::Nothing;
        *text = Str(id);
        return TipKind::PortText;
    }
    m_map->SetCurrentObject(row.group);
    const int top = m_map->GetTop();
    const int bottom = m_map->GetBottom();
    // Height within the row in percent. With a group 57 units high the lines at d + 25, d + 41 and
    // d + 61 come out at 15, 43 and 78, inside the three bands tested below. An empty group gives
    // 0 and so no tip.
    const int v = bottom > top ? (y - top) * 100 / (bottom - top) : 0;
    if (v < 5) return TipKind::Nothing;
    const int f = RowFlags(row);
    auto linkText = [&] {
        *text = Str(IDS_TIP_LINK);
        return TipKind::Link;
    };
    auto audio = [&](int activeBit) {
        // An audio band without an audio trunk shows no line, so the general link text is used.
        if (!(f & kAudioTrunk)) return linkText();
        if (f & activeBit) {
            *text = Str(IDS_TIP_ACTIVE_AUDIO);
            return TipKind::ActiveAudio;
        }
        *text = Str(IDS_TIP_INACTIVE_AUDIO);
        return TipKind::InactiveAudio;
    };
    const bool leftRow = m_bFrameMap && row.left;
    // Incoming and outgoing are swapped for left-hand rows just as in ShowPortState, so the tip
    // agrees with the line drawn there.
    if (v >= 14 && v <= 22) return audio(leftRow ? kAudioIn : kAudioOut);
    if (v >= 42 && v <= 50) return audio(leftRow ? kAudioOut : kAudioIn);
    if (v >= 78 && v <= 89) {
        // Active is tested first; a trunk that is present but not active is the backup.
        if (f & kDataActive) {
            *text = Str(IDS_TIP_ACTIVE_DATA);
            return TipKind::ActiveData;
        }
        if (f & kDataTrunk) {
            *text = Str(IDS_TIP_BACKUP_DATA);
            return TipKind::BackupData;
        }
    }
    return linkText();
}

QString CDetailedMapDlg::OnToolHitTest(const QPoint& pixel) {
    m_map->SetCurrentObject(0);
    // The hit makes an object current, and it is compared with group handles below, so parts of a
    // row count as their row.
    if (m_map->HitTest(pixel.x(), pixel.y()) == 0) {
        m_lastTipObject = 0;
        m_lastTipKind = TipKind::Nothing;
        return {};
    }
    const std::int32_t object = m_map->GetCurrentObject();
    // A tip appears when two calls in a row hit the same object, and for a row also the same kind
    // of place. The first hit just records what was found and returns an empty text, which keeps
    // tips away while the pointer passes over the map.
    const bool sameObject = object == m_lastTipObject;
    m_lastTipObject = object;
    for (const Body& body : m_bodies)
        if (body.group == object) return sameObject ? QStringLiteral("[%1:%2]").arg(body.frameNumber).arg(body.name) : QString();
    for (const Row& row : m_rows) {
        if (row.group != object) continue;
        QString text;
        const TipKind kind =
            RowTipKind(row, m_map->PixelToWorldX(pixel.x()), m_map->PixelToWorldY(pixel.y()), &text);
        const bool show = sameObject && kind == m_lastTipKind && kind != TipKind::Nothing;
        // Remembered even when no text is returned, so that the next call at this place can show
        // it.
        m_lastTipKind = kind;
        return show ? text : QString();
    }
    return {};
}

bool CDetailedMapDlg::eventFilter(QObject* watched, QEvent* event) {
    if (HandleMapToolTipEvent(watched, event, m_map->Control(),
                              [this](const QPoint& p) { return OnToolHitTest(p); }))
        return true;
    return QDialog::eventFilter(watched, event);
}

// ---- port path window --------------------------------------------------------------------

void CDetailedMapDlg::OnMapMouseDown(short button, int x, int y) {
    if (button != 1) return;
    m_map->SetCurrentObject(0);
    // Clicks beside the objects, on a frame body, or while a path window is still open have no
    // effect.
    if (m_map->HitTest(x, y) == 0 || m_map->GetObjectFlags() == 0 || m_pathWnd) return;
    OpenPortPath(x, y);
}

void CDetailedMapDlg::OnMapMouseUp(short button) {
    // The window is held open by the left button, so releasing the right one meanwhile leaves it
    // up. Deleting a null pointer does nothing, so an ordinary click needs no test.
    if (button == 2) return;
    delete m_pathWnd;
    m_pathWnd = nullptr;
}

namespace {
QString PathEntryText(const PortPathEntry& e) {
    // Entries count frames and ports from 0, while the label functions and the text count from 1:
    // frame 3, port 11 ends in [4:12].
    const int frameNumber = e.frame + 1;
    const int label = e.port + 1;
    std::string text;
    // For the configuration's own frame the alias is preferred and the label used when the alias
    // is empty. Other frames are looked up in the linked frame directory. If neither source is
    // present, just the numbers are shown.
    if (g_pConfig && frameNumber == g_pConfig->GetFrameId()) {
        text = g_pConfig->GetAliasText(label, 1);
        if (text.empty()) text = g_pConfig->GetLabelText(label, 1);
    } else if (g_pLinkedFrames) {
        text = g_pLinkedFrames->GetRemoteLabelText(labelid::MakeRemote(frameNumber, label), 2);
    }
    return Local(text) + QStringLiteral("[%1:%2]").arg(frameNumber).arg(label);
}

QString ListText(const std::vector<PortPathEntry>& list) {
    // An empty list gets the inactive text, so that its place in the window does not look
    // unfilled.
    if (list.empty()) return Str(IDS_INACTIVE);
    QStringList lines;
    for (const PortPathEntry& e : list) lines << PathEntryText(e);
    return lines.join(QLatin1Char('\n'));
}
}  // namespace

void CDetailedMapDlg::OpenPortPath(int x, int y) {
    const std::int32_t object = m_map->GetCurrentObject();
    const Row* row = nullptr;
    for (const Row& r : m_rows)
        if (r.group == object) row = &r;
    const LinkMapFrameRecord* rec = row ? Record(row->record) : nullptr;
    if (!rec) return;
    // Created before the read, so that m_pathWnd also turns away another button press that arrives
    // meanwhile.
    m_pathWnd = new CPortPathWnd(this);
    const int flags = rec->flags[row->port];
    const int farFrame = rec->farFrame[row->port];
    const int farPort = rec->farPort[row->port];
    const QString thisEnd = QStringLiteral("[%1:%2]").arg(rec->frameNumber).arg(row->port + 1);
    const QString farEnd = QStringLiteral("[%1:%2]").arg(farFrame).arg(farPort + 1);
    // In a left-hand row the far frame is on the left, so the titles change sides to match the
    // picture.
    const bool leftRow = m_bFrameMap && row->left;
    m_pathWnd->SetText(CPortPathWnd::LeftTitle, leftRow ? farEnd : thisEnd);
    m_pathWnd->SetText(CPortPathWnd::RightTitle, leftRow ? thisEnd : farEnd);

    // A refresh during the read could rebuild the map, clear m_rows and leave row pointing at
    // nothing.
    KillTimer();
    // The paths are read from the end that sends audio: from this port when its outgoing audio is
    // active, otherwise from the far port.
    const bool here = flags & kAudioOut;
    PortPathLists lists;
    const int ok = here ? ReadPortPaths(rec->frameNumber, row->port + 1, lists)
                        : ReadPortPaths(farFrame, farPort + 1, lists);
    StartTimer();
    // The window is tested again because a button release handled during the read would have
    // deleted it.
    if (ok != 1 || !m_pathWnd) {
        // An error box takes the button's release: an empty window would stay
        // up until the next click.
        delete m_pathWnd;
        m_pathWnd = nullptr;
        return;
    }
    using W = CPortPathWnd;
    W::Text place[4];
    // Says in which corner each of the four lists goes. For a left-hand row the arrangement is
    // turned by half a circle, as the two frames have changed sides.
    if (leftRow) place[0] = W::LowerRight, place[1] = W::LowerLeft, place[2] = W::UpperLeft, place[3] = W::UpperRight;
    else place[0] = W::UpperLeft, place[1] = W::UpperRight, place[2] = W::LowerRight, place[3] = W::LowerLeft;
    // Read from the far end, the lists describe the connection from the other side, so the corners
    // are turned by half a circle once more. For a left-hand row the two turns cancel: list 0 goes
    // from lower right back to upper left.
    if (!here) {
        for (W::Text& t : place) {
            if (t == W::UpperLeft) t = W::LowerRight;
            else if (t == W::LowerRight) t = W::UpperLeft;
            else if (t == W::UpperRight) t = W::LowerLeft;
            else if (t == W::LowerLeft) t = W::UpperRight;
        }
    }
    for (int i = 0; i < 4; ++i) m_pathWnd->SetText(place[i], ListText(lists[i]));
    // The click is in the drawing control's pixels, while the window is a child of the dialog.
    m_pathWnd->PlaceAround(m_map->Control()->mapTo(this, QPoint(x, y)));
    m_pathWnd->show();
    m_pathWnd->raise();
}

// ---- refresh -------------------------------------------------------------------------------

void CDetailedMapDlg::OnTimer() {
    KillTimer();
    // Noted before anything changes, to check after a rebuild that the map still shows the same
    // frames.
    std::vector<int> shown;
    for (const Body& b : m_bodies) shown.push_back(b.frameNumber);
    // Read into a separate snapshot, so that it can be compared with the table in use and a failed
    // read leaves that table as it was.
    LinkTableSnapshot scratch;
    if (m_pLinkMap->ReadLinkTable(scratch) != 1) {
        CloseDialog();
        return;
    }
    const LinkTableSnapshot& old = m_pLinkMap->Table();
    // A set g_LinkChanged forces the rebuild even when both tables hold the same trunks.
    bool sameTrunks = scratch.count == old.count && g_LinkChanged == 0;
    bool statesDiffer = false;
    for (int i = 0; sameTrunks && i < scratch.count; ++i) {
        const LinkTableEntry& a = scratch.entries[i];
        const LinkTableEntry& b = old.entries[i];
        // Entries are compared by position, so the same trunks in another order count as a change.
        // The loop stops at the first difference, because the states no longer matter then.
        sameTrunks = a.frameA == b.frameA && a.portA == b.portA && a.frameB == b.frameB && a.portB == b.portB;
        statesDiffer = statesDiffer || a.dataState != b.dataState || a.audioState != b.audioState;
    }
    if (sameTrunks) {
        // With the same trunks the rows stay valid, so switching parts and rewriting tags is
        // enough.
        if (statesDiffer) {
            m_pLinkMap->ReplaceTable(scratch);
            for (Row& row : m_rows) {
                ShowPortState(row, false);
                TagRow(row);
            }
            m_map->SetCurrentObject(CMDrawPro::kPage);
        }
        StartTimer();
        return;
    }
    g_LinkChanged = 0;
    // Copied first, because old refers to the table that the next statement replaces.
    const int oldCount = old.count;
    m_pLinkMap->ReplaceTable(scratch);
    if (scratch.count < oldCount) {
        // Trunks went away: the Link Map opens a fresh map of the same frame or link.
        m_bReopen = true;
        CloseDialog();
        return;
    }
    // The placement this map was opened for now holds whatever the rebuilt map put there.
    if (m_bFrameMap) {
        const auto& frames = m_pLinkMap->Placements();
        // Found again by its position in the link map; if nothing is there now, the old placement
        // is kept and Build tries it.
        const auto it = std::find_if(frames.begin(), frames.end(),
                                     [&](const FramePlacement& f) { return f.x == m_frame.x && f.y == m_frame.y; });
        if (it != frames.end()) m_frame = *it;
    } else {
        const auto& lines = m_pLinkMap->Lines();
        // A link is matched by the frame numbers that were shown and not by its record indexes,
        // which can stand for other frames after the table changes.
        const auto it = std::find_if(lines.begin(), lines.end(), [&](const LinkLine& l) {
            const LinkMapFrameRecord* a = Record(l.recordA);
            const LinkMapFrameRecord* b = Record(l.recordB);
            return a && b && shown.size() == 2 && a->frameNumber == shown[0] && b->frameNumber == shown[1];
        });
        if (it != lines.end()) m_link = *it;
    }
    Build();
    std::vector<int> now;
    for (const Body& b : m_bodies) now.push_back(b.frameNumber);
    // The rebuilt map would show other frames than the ones it was opened for. It closes, and
    // m_bReopen stays false, so this is not reported as a map to be opened again.
    if (now != shown) {
        CloseDialog();
        return;
    }
    StartTimer();
}

// ---- printing ------------------------------------------------------------------------------

void CDetailedMapDlg::SetPrintColours(bool print) {
    for (Row& row : m_rows) {
        m_map->SetCurrentObject(row.parts[kPortBox - 1]);
        m_map->SetFillColor(print ? kWhite : kPortGrey);
        m_map->SetLineColor(print ? kWhite : kPortGrey);
        // Swaps the two forms of an arrowhead. The form now in use is asked first, and a hidden
        // one is skipped, so a port without that trunk gets no arrowhead on paper. The call with
        // false reverses the swap in the same way, so the two calls belong together.
        for (int i = 0; i < 8; ++i) {
            const int from = print ? kScreenArrows[i] : kPrintArrows[i];
            const int to = print ? kPrintArrows[i] : kScreenArrows[i];
            m_map->SetCurrentObject(row.parts[from - 1]);
            if (!m_map->GetVisible()) continue;
            m_map->SetVisible(false);
            m_map->SetCurrentObject(row.parts[to - 1]);
            m_map->SetVisible(true);
        }
    }
}

void CDetailedMapDlg::OnPrint() {
    // Keeps a refresh from showing the screen arrowheads again, or rebuilding the map, between the
    // pages.
    KillTimer();
    m_nPagesPrinted = 0;
    std::unique_ptr<QPrinter> printer = platform::ChoosePrinter(this, platform::PrintDialogOptions());
    if (printer) {
        platform::PrintJob job(std::move(printer));
        const platform::PrinterCaps caps = job.Caps();
        m_map->SetCurrentObject(CMDrawPro::kPage);
        SetPrintColours(true);
        const int h = m_nPictureHeight;
        // Height of the whole picture on paper: 3.4 inches per 1000 units, so 2040 pixels at 600
        // dots per inch. The print scale grows with the picture height above 1000, which keeps the
        // rows the same size on paper however many there are.
        const int H = static_cast<int>(std::trunc(m_fPrintScale * caps.dpiY * 3.4));
        // The margin that cannot be printed on is taken off twice, once for either side.
        const int W = caps.physicalWidth - 2 * caps.physicalOffsetX;
        const int PH = caps.physicalHeight - 2 * caps.physicalOffsetY;
        // Tested before the loop, which divides by H and needs a page height above 0 to move on.
        if (H > 0 && h > 0 && PH > 0 && job.StartDoc(QString())) {
            // The part of H that lies on earlier pages. The picture is moved up by this amount, so
            // the page shows what follows.
            int e = 0;
            while (e < H) {
                QPainter* painter = job.Painter();
                if (!job.StartPage()) break;
                // Paired with restore, so that this page's clipping does not carry over to the
                // next.
                painter->save();
                m_map->SetCurrentObject(CMDrawPro::kPage);
                m_map->SetPrintHeight(H);
                m_map->SetPrintWidth(W);
                m_map->SetPrintTop(-e);
                m_map->SetPrintLeft(static_cast<std::int32_t>(std::trunc(m_map->GetPrintScale() * caps.physicalOffsetX * 0.001)));
                // Cut the page in the gap above the last port row it reaches.
                const long long y = static_cast<long long>(PH + e) * h / H;
                const long long u = y - m_nTopMargin - 50;
                // Distance into the current row pitch, from 1 to 75. The remainder is taken twice
                // so that it stays positive when the page ends above the first row.
                const long long c = ((u % kRowPitch) + kRowPitch) % kRowPitch + 1;
                // Moves the edge up to 14 units below a row's start, just above its box, which
                // begins at 16. With a margin of 200 and y of 1000, u is 750, c is 1 and cut is
                // 61: the page ends at 939, and the row starting at 925 is left for the next page.
                const long long cut = c >= 15 ? c - 15 : c + 60;
                const int clipHeight = static_cast<int>(PH - cut * H / h);
                painter->setClipRect(QRect(0, 0, W, std::max(clipHeight, 1)));
                m_map->SetPrintDC(painter);
                painter->restore();
                job.EndPage();
                ++m_nPagesPrinted;
                // The next page begins 15 units above the cut, in the example at 924, so the row
                // that was left out appears there whole.
                int next = static_cast<int>((y - cut - 15) * H / h);
                if (next <= e) next = e + PH;  // a page shorter than a row still moves on
                e = next;
            }
            job.EndDoc();
        }
        // Reached after a failed start or a broken-off job as well, so the screen gets its own
        // colours and arrowheads back.
        SetPrintColours(false);
        m_map->SetCurrentObject(CMDrawPro::kPage);
    }
    StartTimer();
}
