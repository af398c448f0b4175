/*
 * Draws the linked frames as a picture and keeps it current while the dialog is open. A link
 * table, read from the frame or made at random in demonstration mode, is turned into m_block, and
 * LayoutLinkMap turns that into map objects plus m_frames and m_lines, which lead from an object
 * handle back to its record. Tool tips, highlighting and activation all start from a handle and go
 * through these two lists. A timer rereads the table and rebuilds the picture only when something
 * differs. OnInitDialog has to come before the modal loop, and OnDestroy gives back the busy state
 * it set.
 */
#include "diagnostics/LinkMapDlg.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "app/OrveditApp.h"
#include "controls/MDrawPro.h"
#include "diagnostics/DetailedMapDlg.h"
#include "diagnostics/MapToolTips.h"
#include "framelink/BlockQueuers.h"
#include "framelink/LinkData.h"
#include "framelink/MessageTable.h"
#include "framelink/Sequences.h"
#include "model/ConfigImage.h"
#include "model/LinkedFrameDirectory.h"
#include "model/MessageBoxes.h"
#include "platform/MessageBox.h"
#include "platform/gui/PrintJob.h"
#include "platform/gui/PrinterChooser.h"
#include "res/StringTable.h"
#include "platform/gui/GridText.h"

namespace {
constexpr unsigned IDS_LINKING_NOT_ENABLED = 40277;
constexpr unsigned IDS_FRAME_N = 40290;
// Colours are written blue, green, red from the high byte down, so 0x0000FF is red and 0xFF0000 is
// blue.
constexpr platform::ColorRef kBoxGrey = 0x828282;
constexpr platform::ColorRef kWhite = 0xFFFFFF;
constexpr platform::ColorRef kLocalLinkRed = 0x0000FF;
constexpr platform::ColorRef kOtherLinkBlue = 0xFF0000;
constexpr short kSelectableFlags = 7;

QString FromLocal(const std::string& s) { return QString::fromLocal8Bit(s.c_str()); }
}  // namespace

CLinkMapDlg::CLinkMapDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Link Map"));
    m_map = new CMDrawPro(this);
    m_map->setMinimumSize(500, 500);
    // Without tracking, Qt reports pointer moves only while a button is held, and the hit test
    // behind the tool tips would not follow the pointer.
    m_map->Control()->setMouseTracking(true);
    m_map->Control()->installEventFilter(this);
    m_randomButton = new QPushButton(QStringLiteral("Generate New Random Map"), this);
    auto* print = new QPushButton(QStringLiteral("Print"), this);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_randomButton);
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_map, 1);
    layout->addLayout(buttons);
    m_timer = new QTimer(this);
    // One shot per start: OnTimer starts it again after its read, so a slow read cannot be
    // overtaken by the next tick.
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &CLinkMapDlg::OnTimer);
    connect(m_randomButton, &QPushButton::clicked, this, &CLinkMapDlg::GenerateRandomMap);
    connect(print, &QPushButton::clicked, this, &CLinkMapDlg::OnPrint);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Direct, so that the handler runs inside the signal and reads the map's current object at
    // that moment; a queued call could find another object current.
    connect(m_map, &CMDrawPro::ObjectActivated, this, [this](std::int32_t, std::int32_t) { OnObjectActivated(); },
            Qt::DirectConnection);
    // A null state becomes -1, which OnObjectHighlight ignores.
    connect(m_map, &CMDrawPro::ObjectHighlight, this,
            [this](std::int32_t, std::int32_t, short* state) { OnObjectHighlight(state ? *state : -1); },
            Qt::DirectConnection);
    m_rnd = [] { return std::rand(); };
    // The result drives the loop in OnObjectActivated: true opens the same frame or link again
    // from the data as it then stands.
    m_runDetailed = [](CDetailedMapDlg& dlg) {
        dlg.DoModal();
        return dlg.ReopenRequested();
    };
}

// Covers a dialog destroyed without passing through done(); after done() the m_bDestroyed flag
// turns this call into a no-op.
CLinkMapDlg::~CLinkMapDlg() { OnDestroy(); }

// Sets the busy state first and clears m_bDestroyed, so that a later OnDestroy does release it. A
// false return leaves the busy state set; DoModal then calls OnDestroy, and any other caller must
// do the same.
bool CLinkMapDlg::OnInitDialog() {
    CORVEDITApp* app = GetApp();
    if (app) app->SetExchangeBusy(true);
    m_bDestroyed = false;
    m_bRebuilding = false;
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    m_nRandomLocal = 0;
    m_bDemo = app && app->IsDemoLinkMap();
    // The demonstration path ends here, before any exchange with the frame, and StartTimer would
    // refuse to run in this mode.
    if (m_bDemo) {
        GenerateRandomMap();
        return true;
    }
    if (CheckFrameVersion() != 1) return false;
    QueueBlockRequest(kMsgLinkingSetup);
    // Declared outside the block so that the quiet scope has ended before LinkDataFailed reports.
    int setup;
    {
        // Told once below, with what the link saw.
        QuietExchanges quiet;
        setup = RunLinkTransaction();
    }
    if (setup != 1) {
        LinkDataFailed();
        return false;
    }
    // A missing configuration and a frame id of 0 both count as linking not being enabled.
    if (!g_pConfig || g_pConfig->GetFrameId() == 0) {
        platform::AppMessageBox(res::LoadString(IDS_LINKING_NOT_ENABLED), platform::BoxButtons::Ok,
                                platform::BoxIcon::Warning);
        return false;
    }
    if (!app || app->ReadLinkData() != 1) return false;
    m_randomButton->hide();
    // When this read fails, CloseLater finds the dialog not yet visible and only stops the timer;
    // the false result is what keeps it from opening.
    if (!BuildLinkMapData(true)) return false;
    StartTimer();
    return true;
}

// After a failed start exec() never runs, so done() is not reached and the clean-up is called
// here.
int CLinkMapDlg::DoModal() {
    if (!OnInitDialog()) {
        OnDestroy();
        return QDialog::Rejected;
    }
    return exec();
}

// accept() and reject() both come through here, so the timer is stopped and the busy state
// released before the modal loop ends.
void CLinkMapDlg::done(int result) {
    OnDestroy();
    QDialog::done(result);
}

// Runs its body once per start-up. The flag also blocks StartTimer, so a handler that is still
// returning when the dialog closes cannot start the refresh again.
void CLinkMapDlg::OnDestroy() {
    if (m_bDestroyed) return;
    m_bDestroyed = true;
    KillTimer();
    if (CORVEDITApp* app = GetApp()) app->SetExchangeBusy(false);
}

void CLinkMapDlg::CloseLater() {
    KillTimer();
    if (isVisible()) reject();
}

void CLinkMapDlg::StartTimer() {
    if (!m_bDemo && !m_bDestroyed) m_timer->start(kRefreshMs);
}

void CLinkMapDlg::KillTimer() { m_timer->stop(); }

bool CLinkMapDlg::TimerRunning() const { return m_timer->isActive(); }

// The :: is needed: without it the name would find this method and call itself without end.
int CLinkMapDlg::ReadLinkTable(LinkTableSnapshot& out) { return ::ReadLinkTable(out); }

QString CLinkMapDlg::FrameName(const LinkMapFrameRecord& record) const {
    return platform::GridTextToDisplay(record.name);
}

// Turns m_table into m_block, fills in the names and redraws. A failed read returns before the map
// is cleared, so the old picture stays until the dialog closes. Callers that pass false must have
// filled m_table themselves.
bool CLinkMapDlg::BuildLinkMapData(bool read) {
    if (read && ReadLinkTable(m_table) != 1) {
        CloseLater();
        return false;
    }
    // OnTimer takes a nonzero value as a reason to rebuild; the picture made here already answers
    // it.
    g_LinkChanged = 0;
    m_map->ClearAll();
    const int own = g_pConfig ? g_pConfig->GetFrameId() : 0;
    const int local = m_bDemo ? m_nRandomLocal : m_table.localFrame;
    BuildFrameBlock(m_block, m_table.entries.data(), m_table.count, local, own);
    std::vector<std::string> samples;
    if (m_bDemo) samples = DrawSampleNames(m_block.count, m_rnd);
    // A name comes from the first source that applies: a demonstration sample, this frame's
    // configuration, then the directory of linked frames. Where none applies, the name stays as
    // BuildFrameBlock left it.
    for (int i = 0; i < m_block.count; ++i) {
        LinkMapFrameRecord& r = m_block.records[i];
        if (m_bDemo && i < static_cast<int>(samples.size())) r.name = samples[i];
        else if (r.frameNumber == own && g_pConfig) r.name = g_pConfig->GetFrameName();
        else if (g_pLinkedFrames) r.name = g_pLinkedFrames->GetFrameName(r.frameNumber);
        r.name = LimitFrameName(r.name);
    }
    LayoutLinkMap();
    return true;
}

// Replaces m_frames and m_lines, so pointers from FrameOf or LineOf and record indexes kept by a
// caller do not outlive this call. Redrawing is off until all objects are in place.
void CLinkMapDlg::LayoutLinkMap() {
    m_map->SetAutoRedraw(false);
    m_map->SetCurrentObject(CMDrawPro::kPage);
    m_frames.clear();
    m_lines.clear();
    const std::vector<int> order = DisplayOrder(m_block);
    const int n = static_cast<int>(order.size());
    // i is the place in the display order and order[i] the index into m_block.records; the two
    // must not be mixed up.
    for (int i = 0; i < n; ++i) {
        FramePlacement f;
        f.record = order[i];
        const MapPoint p = FramePosition(i, n);
        f.x = p.x;
        f.y = p.y;
        const TrunkCounts c = CountFrameTrunks(m_block.records[f.record]);
        f.audioPorts = c.audio;
        f.activePorts = c.active;
        m_frames.push_back(f);
    }
    // Lines first, so that the boxes cover their ends.
    for (int j = 0; j < n; ++j) {
        // Starting at j + 1 visits each pair once: four frames give 3 + 2 + 1 = 6 pairs. Only
        // lines from the first frame in display order (j == 0) are red.
        for (int k = j + 1; k < n; ++k) {
            const LinkCounts c = CountLink(m_block.records[m_frames[j].record], m_block.records[m_frames[k].record]);
            if (!c.linked) continue;
            LinkLine line;
            line.recordA = m_frames[j].record;
            line.recordB = m_frames[k].record;
            line.audio = c.audio;
            line.active = c.active;
            line.line = AddLinkLine(m_frames[j].x, m_frames[j].y, m_frames[k].x, m_frames[k].y,
                                    j == 0 ? kLocalLinkRed : kOtherLinkBlue);
            m_lines.push_back(line);
        }
    }
    for (FramePlacement& f : m_frames) {
        const LinkMapFrameRecord& r = m_block.records[f.record];
        // The helpers leave the group they made current, so the page is selected again before the
        // next object is added.
        m_map->SetCurrentObject(CMDrawPro::kPage);
        f.box = AddFrameBox(f.x, f.y, r.frameNumber, FrameName(r));
        m_map->SetCurrentObject(CMDrawPro::kPage);
        f.label = AddFrameNameLabel(f.x, f.y, FrameName(r));
    }
    m_map->SetCurrentObject(CMDrawPro::kPage);
    m_map->SetAutoRedraw(true);
}

namespace {
// Adds an object, into group when one is given, and leaves it current.
std::int32_t AddPart(CMDrawPro* map, short kind, int x1, int y1, int x2, int y2, std::int32_t group) {
    map->AddObject(kind, x1, y1, x2, y2);
    const std::int32_t handle = map->GetCurrentObject();
    // The part is selected again after joining the group, so that the caller's style calls reach
    // the part.
    if (group != 0) {
        map->SetAttribute(QStringLiteral("Container"), group);
        map->SetCurrentObject(handle);
    }
    return handle;
}

// Works on the current object, so it must follow the AddPart that made the text box.
void StyleWhiteText(CMDrawPro* map, const QString& text, float points) {
    map->SetTextAlign(1);
    map->SetFontSize(points);
    map->SetTextColor(kWhite);
    map->SetText(text);
}
}  // namespace

// Draws a box of 115 by 150 around (x, y), with the number above the line at y + 25 and the name
// below it. The returned group handle stands for the whole box in FrameOf.
std::int32_t CLinkMapDlg::AddFrameBox(int x, int y, int frameNumber, const QString& name) {
    const std::int32_t group = AddPart(m_map, CMDrawPro::kGroup, x - 57, y - 75, x + 58, y + 75, 0);
    AddPart(m_map, CMDrawPro::kRectangle, x - 57, y - 75, x + 58, y + 75, group);
    m_map->SetFillColor(kBoxGrey);
    m_map->SetLineColor(kWhite);
    AddPart(m_map, CMDrawPro::kTextBox, x - 28, y - 25, x + 29, y, group);
    StyleWhiteText(m_map, FromLocal(res::LoadString(IDS_FRAME_N)).replace(QStringLiteral("%i"), QString::number(frameNumber)), 6);
    AddPart(m_map, CMDrawPro::kTextBox, x - 28, y + 25, x + 29, y + 75, group);
    QString cut = name;
    StyleWhiteText(m_map, cut, 4);
    // The right edge is measured again after each cut. With x = 200 the name is shortened until it
    // ends at 250 or less, inside the border at 258; an empty name ends the loop.
    while (!cut.isEmpty() && m_map->GetRight() > x + 50) {
        // A character outside the basic plane goes as one.
        cut.chop(cut.size() >= 2 && cut.back().isLowSurrogate() ? 2 : 1);
        m_map->SetText(cut);
    }
    AddPart(m_map, CMDrawPro::kLine, x - 57, y + 25, x + 58, y + 25, group);
    m_map->SetLineColor(kWhite);
    // From here on the calls apply to the group as a whole, no longer to the line added last.
    m_map->SetCurrentObject(group);
    m_map->SetObjectFlags(kSelectableFlags);
    m_map->SetSelected(false);
    return group;
}

// Makes a hidden plate with the uncut name over the lower part of the box; OnObjectHighlight shows
// and hides it. The rectangle is added before the text and widened afterwards, once the width of
// the text is known.
std::int32_t CLinkMapDlg::AddFrameNameLabel(int x, int y, const QString& name) {
    const std::int32_t group = AddPart(m_map, CMDrawPro::kGroup, x - 57, y + 25, x + 58, y + 75, 0);
    const std::int32_t rect = AddPart(m_map, CMDrawPro::kRectangle, x - 57, y + 25, x + 58, y + 75, group);
    m_map->SetFillColor(kBoxGrey);
    m_map->SetLineColor(kWhite);
    AddPart(m_map, CMDrawPro::kTextBox, x - 28, y + 25, x + 29, y + 75, group);
    StyleWhiteText(m_map, name, 4);
    const double textLeft = m_map->GetLeft();
    const double textRight = m_map->GetRight();
    // The plate is never narrower than the box. With x = 200 and text from 130 to 270, left is
    // min(143, 122.8) = 122 and right is max(258, 277.2) = 277; a short name keeps 143 and 258.
    const int left = static_cast<int>(std::min<double>(x - 57, textLeft - 7.1875));
    const int right = static_cast<int>(std::max<double>(x + 58, textRight + 7.1875));
    m_map->SetCurrentObject(rect);
    m_map->SetBounds(left, y + 25, right, y + 75);
    m_map->SetCurrentObject(group);
    m_map->SetObjectFlags(kSelectableFlags);
    m_map->SetVisible(false);
    m_map->SetSelected(false);
    return group;
}

std::int32_t CLinkMapDlg::AddLinkLine(int x1, int y1, int x2, int y2, std::uint32_t colour) {
    const std::int32_t line = AddPart(m_map, CMDrawPro::kLine, x1, y1, x2, y2, 0);
    m_map->SetObjectFlags(kSelectableFlags);
    m_map->SetLineColor(colour);
    m_map->SetLineStyle(0);
    m_map->SetLineWidth(2.0f);
    m_map->SetSelected(false);
    return line;
}

// Passes false because the table has just been filled here; a read would replace it with the
// frame's own.
void CLinkMapDlg::GenerateRandomMap() {
    m_table.entries = GenerateRandomLinkTable(m_rnd);
    m_table.count = static_cast<int>(m_table.entries.size());
    m_table.localFrame = m_nRandomLocal;
    BuildLinkMapData(false);
}

void CLinkMapDlg::ReplaceTable(const LinkTableSnapshot& table) {
    m_table = table;
    // While this is set, OnObjectHighlight ignores signals raised by the redraw, when handles and
    // lists may not match.
    m_bRebuilding = true;
    BuildLinkMapData(false);
    // The old handles are gone, so the remembered object and any tip still showing for it are
    // dropped.
    m_lastTipObject = 0;
    QToolTip::hideText();
    m_bRebuilding = false;
}

// The box and its name plate both lead to the same frame, so the pointer may rest on either. The
// pointer returned is valid until the next layout.
const FramePlacement* CLinkMapDlg::FrameOf(std::int32_t object) const {
    if (object == 0) return nullptr;
    for (const FramePlacement& f : m_frames)
        if (f.box == object || f.label == object) return &f;
    return nullptr;
}

const LinkLine* CLinkMapDlg::LineOf(std::int32_t object) const {
    if (object == 0) return nullptr;
    for (const LinkLine& l : m_lines)
        if (l.line == object) return &l;
    return nullptr;
}

QString CLinkMapDlg::OnToolHitTest(const QPoint& pixel) {
    if (m_map->HitTest(pixel.x(), pixel.y()) == 0) {
        m_lastTipObject = 0;
        return {};
    }
    const std::int32_t object = m_map->GetCurrentObject();
    // The first hit on an object only records it; text is given from the second hit on the same
    // object. Pointer moves make these calls too, so an object is usually known by the time Qt
    // asks for a tip.
    if (object != m_lastTipObject) {
        m_lastTipObject = object;
        return {};
    }
    const QString format = QStringLiteral("%1 audio trunks, %2 active");
    if (const FramePlacement* f = FrameOf(object)) return format.arg(f->audioPorts).arg(f->activePorts);
    if (const LinkLine* l = LineOf(object)) return format.arg(l->audio).arg(l->active);
    return {};
}

// State 0 shows the full-name plate of the frame and state 1 hides it. Other states, a rebuild in
// progress and a nonzero interaction state are left alone.
void CLinkMapDlg::OnObjectHighlight(short state) {
    if (m_bRebuilding || (state != 0 && state != 1) || m_map->GetInteractionState() != 0) return;
    std::int32_t object = m_map->GetCurrentObject();
    const QVariant container = m_map->GetAttribute(QStringLiteral("Container"));
    // The signal may name a part inside a group; its container is then the handle that FrameOf
    // knows.
    if (container.isValid() && !FrameOf(object)) object = container.toInt();
    const FramePlacement* f = FrameOf(object);
    if (!f) return;
    m_map->SetCurrentObject(f->label);
    m_map->SetVisible(state == 0);
    // Changing the plate moved the map's current object, so the highlighted one is selected again.
    m_map->SetCurrentObject(object);
}

// Opens the detailed map of the activated frame or line and repeats while it asks to be reopened.
// The refresh is stopped and the map disabled meanwhile, so no second activation can start on top
// of this one.
void CLinkMapDlg::OnObjectActivated() {
    std::int32_t object = m_map->GetCurrentObject();
    const QVariant container = m_map->GetAttribute(QStringLiteral("Container"));
    if (container.isValid()) object = container.toInt();
    const FramePlacement* frame = FrameOf(object);
    const LinkLine* link = frame ? nullptr : LineOf(object);
    if (!frame && !link) return;
    // Keep what was activated by frame numbers: the records move when the map is rebuilt.
    const int frameNumber = frame ? m_block.records[frame->record].frameNumber : 0;
    const int numberA = link ? m_block.records[link->recordA].frameNumber : 0;
    const int numberB = link ? m_block.records[link->recordB].frameNumber : 0;
    KillTimer();
    m_map->SetEnabled(false);
    bool reopen = true;
    while (reopen) {
        reopen = false;
        const FramePlacement* f = nullptr;
        const LinkLine* l = nullptr;
        // Looked up afresh on each pass, since ReplaceTable may have rebuilt the lists while the
        // detailed map was open. Number 0 marks the case of a link. If the frame or link no longer
        // exists, the loop ends.
        if (frameNumber != 0) {
            for (const FramePlacement& p : m_frames)
                if (m_block.records[p.record].frameNumber == frameNumber) f = &p;
        } else {
            for (const LinkLine& p : m_lines)
                if (m_block.records[p.recordA].frameNumber == numberA &&
                    m_block.records[p.recordB].frameNumber == numberB)
                    l = &p;
        }
        if (!f && !l) break;
        // The kind that was not opened is passed as a default value, and the flag tells which of
        // the two counts.
        CDetailedMapDlg detailed(this, f ? *f : FramePlacement(), l ? *l : LinkLine(), f != nullptr, this);
        reopen = m_runDetailed(detailed);
    }
    m_map->SetEnabled(true);
    StartTimer();
}

void CLinkMapDlg::OnTimer() {
    KillTimer();
    // Read into a separate table so that m_table keeps describing the picture on screen and can be
    // compared with it.
    LinkTableSnapshot scratch;
    if (ReadLinkTable(scratch) != 1) {
        CloseLater();
        return;
    }
    // The change notice is tested too, so a rebuild also happens when the entries themselves are
    // equal.
    const bool same = scratch.count == m_table.count && scratch.localFrame == m_table.localFrame &&
                      scratch.entries == m_table.entries && g_LinkChanged == 0;
    if (!same) {
        g_LinkChanged = 0;
        ReplaceTable(scratch);
    }
    StartTimer();
}

void CLinkMapDlg::OnPrint() {
    // Keeps a refresh from rebuilding the map while the printer is being chosen or the page drawn.
    KillTimer();
    platform::PrintDialogOptions options;
    std::unique_ptr<QPrinter> printer = platform::ChoosePrinter(this, options);
    // Without a printer nothing is printed and only the refresh starts again.
    if (printer) {
        platform::PrintJob job(std::move(printer));
        const platform::PrinterCaps caps = job.Caps();
        if (job.StartDoc(QString()) && job.StartPage()) {
            m_map->SetCurrentObject(CMDrawPro::kPage);
            m_map->SetPrintLeft(0);
            m_map->SetPrintTop(0);
            // Position and size are set before the painter is handed over. The size is 5 by 8.25
            // inches in device dots: at 150 dpi the height is 750 and the width 1237.5, cut to
            // 1237.
            m_map->SetPrintHeight(5 * caps.dpiY);
            m_map->SetPrintWidth(static_cast<std::int32_t>(std::trunc(8.25 * caps.dpiX)));
            m_map->SetPrintDC(job.Painter());
            job.EndPage();
        }
        job.EndDoc();
    }
    StartTimer();
}

bool CLinkMapDlg::eventFilter(QObject* watched, QEvent* event) {
    if (HandleMapToolTipEvent(watched, event, m_map->Control(),
                              [this](const QPoint& p) { return OnToolHitTest(p); }))
        return true;
    return QDialog::eventFilter(watched, event);
}
