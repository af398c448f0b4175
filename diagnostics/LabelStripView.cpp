/*
 * Draws the key label strips of one station on a page, for a zoomed preview and for the printer
 * through the same code. OnDraw sets resolution, offset and zoom for the target, then DrawStation
 * picks the row layouts by port function. The layout methods share a pen position: they place
 * boxes and texts relative to it in inches and move it down with AdvanceLine, so their order
 * decides where things land. Gaining focus or activation refreshes the station, and a resize fits
 * the page to the window again.
 */
#include "diagnostics/LabelStripView.h"

#include <QApplication>
#include <QDate>
#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "app/MainFrame.h"
#include "app/OrveditApp.h"
#include "app/PcSettings.h"
#include "controls/ControlId.h"
#include "diagnostics/LabelStripKeys.h"
#include "model/ConfigImage.h"
#include "platform/gui/OwnedWindow.h"
#include "platform/gui/PrintJob.h"
#include "platform/gui/PrinterChooser.h"
#include "res/StringTable.h"
#include "platform/gui/GridText.h"

using namespace labelstrip;

namespace {
constexpr unsigned IDS_PREVIEW_CAPTION = 40090;
constexpr unsigned IDS_TALK = 40091;
constexpr unsigned IDS_LISTEN = 40092;
constexpr int kChildId = 1;
constexpr int kPopupId = 12345;
const QString kHeaderFace = QStringLiteral("Courier New Katakana");
const QString kCellFace = QStringLiteral("Arial_Katakana");
const QString kEmptyKey = QStringLiteral("     ");

QString Str(unsigned id) { return QString::fromLocal8Bit(res::LoadString(id).c_str()); }

// Line advances in inches; code 4 (the top margin) is handled apart.
constexpr double kAdvance[] = {0.25, 0.255, 0.15, 0.45, 0.0, 0.05, 0.245, 0.205, 0.0525, 0.155};

// These port functions have no strips of their own and print expansion panels alone, so without a
// panel there is nothing to show. A missing configuration counts as nothing to print too.
bool HasNoPrintableKeys(int port) {
    if (!g_pConfig) return true;
    const int f = g_pConfig->GetPortFunction(port);
    const bool displayOnly = f == 6 || f == 7 || (f >= 12 && f <= 15);
    return displayOnly && ExpansionPanels(port) == 0;
}
}  // namespace

CLabelStripView::CLabelStripView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_DeleteOnClose);
}

// The window deletes itself on close, so this is where its holders learn that the pointer is no
// longer valid.
CLabelStripView::~CLabelStripView() {
    if (m_closed) m_closed();
    // No dangling printable view, whoever else forgets it.
    if (CORVEDITApp* app = GetApp()) app->PrintViewClosed(this);
}

bool CLabelStripView::CreatePreviewWindow(const QRect& rect) {
    CORVEDITApp* app = GetApp();
    QWidget* owner = nullptr;
    if (app) {
        owner = app->MainFrame();
        SetControlId(this, kChildId);
    } else {
        SetControlId(this, kPopupId);
    }
    // Changing the parent hides a widget in Qt, so show() has to come after it.
    setParent(owner, platform::kOwnedWindowFlags);
    setWindowTitle(Str(IDS_PREVIEW_CAPTION));
    setGeometry(rect);
    show();
    return true;
}

void CLabelStripView::OnInitialUpdate() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_fZoom = 1.0f;
    CORVEDITApp* app = GetApp();
    m_bWhiteOnBlack = app && app->Settings() && app->Settings()->m_bLabelStripsWhiteOnBlack;
    // Without a source the view starts on station 1.
    m_nStation = m_stationSource ? m_stationSource() : 1;
    UpdateScrollSizes();
    FitZoom();
    QApplication::restoreOverrideCursor();
}

// The zoom is a divisor: at 2 the page takes half as many pixels. The added 200 and 120 are twice
// the offsets of 100 and 60 that OnDraw puts left of and above the page, leaving the same room on
// the far sides.
void CLabelStripView::UpdateScrollSizes() {
    const int width = static_cast<int>((kPageWidth + 200) / m_fZoom);
    const int height = static_cast<int>((kPageHeight + 120) / m_fZoom);
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setPageStep(viewport()->height());
    horizontalScrollBar()->setSingleStep(std::max(1, viewport()->width() / 10));
    verticalScrollBar()->setSingleStep(std::max(1, viewport()->height() / 10));
}

void CLabelStripView::OnUpdate() {
    UpdateScrollSizes();
    viewport()->update();
}

// Chooses the zoom at which the page with its side margins just fills the client width. The limit
// of 10 keeps a very narrow window from shrinking the page further; it scrolls sideways instead.
void CLabelStripView::FitZoom() {
    for (int pass = 0; pass < 2; ++pass) {
        const int client = std::max(1, viewport()->width());
        m_fZoom = std::min(10.0f, static_cast<float>(kPageWidth + 200) / client);
        UpdateScrollSizes();
        // A scroll bar that came or went changes the client width once more.
        if (viewport()->width() == client) break;
    }
    viewport()->update();
}

void CLabelStripView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    FitZoom();
}

void CLabelStripView::OnSetFocus() {
    if (m_stationSource) {
        const int station = m_stationSource();
        // A station with nothing to print, or a number out of range, leaves the previous station
        // on display.
        if (station >= 1 && station <= 200 && !HasNoPrintableKeys(station)) m_nStation = station;
    }
    OnUpdate();
    if (CORVEDITApp* app = GetApp()) app->ShowsLabelStrips(this);
}

void CLabelStripView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    OnSetFocus();
}

void CLabelStripView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // Activating the window picks up a changed station in the same way as gaining the focus.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) OnSetFocus();
}

void CLabelStripView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    // Shifting the painter by the scroll position lets the drawing code work in page coordinates;
    // the clip is shifted the opposite way to match.
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    const QRect clip = event->rect().translated(horizontalScrollBar()->value(), verticalScrollBar()->value());
    OnDraw(&painter, false, clip);
}

// ---- measures ------------------------------------------------------------------------

int CLabelStripView::InchX(double inches) const { return static_cast<int>(std::lround(inches * m_nDpiX / m_fZoom)); }
// At 300 dpi and zoom 2, half an inch becomes 0.5 * 300 / 2 = 75 pixels.
int CLabelStripView::InchY(double inches) const { return static_cast<int>(std::lround(inches * m_nDpiY / m_fZoom)); }
// In the preview at zoom 1 this is 100 + 150 = 250: the page's offset plus half an inch.
int CLabelStripView::LeftMargin() const { return static_cast<int>(m_nOffsetX / m_fZoom) + InchX(0.5); }

// Code 4 places the pen at the top margin, the others move it down from where it is. At 300 dpi
// and zoom 1, code 3 adds 0.45 * 300 = 135. The pen returns to the left margin in each case.
void CLabelStripView::AdvanceLine(int code) {
    if (code == 4) m_nPenY = static_cast<int>(m_nOffsetY / m_fZoom) + InchY(0.5);
    else if (code >= 0 && code <= 9) m_nPenY += InchY(kAdvance[code]);
    m_nPenX = LeftMargin();
}

// Key strips follow the white-on-black setting; the title colours stay black on white whatever the
// setting.
void CLabelStripView::StripColours() {
    m_textColour = m_bWhiteOnBlack ? Qt::white : Qt::black;
    m_backColour = m_bWhiteOnBlack ? Qt::black : Qt::white;
}

void CLabelStripView::TitleColours() {
    m_textColour = Qt::black;
    m_backColour = Qt::white;
}

// ---- drawing -------------------------------------------------------------------------

void CLabelStripView::OnDraw(QPainter* painter, bool printing, const QRect& clip) {
    // A drawing call that arrives while another is running is dropped, since both would share the
    // pen position and the device settings.
    if (m_bDrawing || !painter || !painter->isActive()) return;
    m_bDrawing = true;
    m_pDC = painter;
    m_drawn.clear();
    m_nBoxes = 0;
    TitleColours();
    // Printing works at zoom 1, where inches map straight to printer dots. The preview's zoom is
    // put back afterwards so that the window is unaffected.
    const float savedZoom = m_fZoom;
    m_bPrinting = printing;
    if (printing) {
        const QPaintDevice* device = painter->device();
        m_nDpiX = device->logicalDpiX();
        m_nDpiY = device->logicalDpiY();
        // The painter starts at the printable area; the page's corner lies beyond it.
        m_nOffsetX = 0;
        m_nOffsetY = 0;
        if (auto* printer = dynamic_cast<QPrinter*>(painter->device())) {
            const QRect paper = printer->paperRect(QPrinter::DevicePixel).toRect();
            const QRect page = printer->pageRect(QPrinter::DevicePixel).toRect();
            // A negative offset makes positions count from the paper's corner. With a printable
            // area starting at dot 50 on a 300 dpi printer, the half-inch margin gives -50 + 150 =
            // 100 in painter coordinates, which is dot 150 on the paper.
            m_nOffsetX = -(page.left() - paper.left());
            m_nOffsetY = -(page.top() - paper.top());
        }
        m_fZoom = 1.0f;
    } else {
        m_nOffsetX = 100;
        m_nOffsetY = 60;
        // The preview lays the page out at a fixed 300 dpi and leaves the fit to the screen to the
        // zoom.
        m_nDpiX = m_nDpiY = 300;
    }
    if (!printing) DrawPageBackground(clip);
    DrawStation();
    if (printing) m_fZoom = savedZoom;
    m_bPrinting = false;
    m_pDC = nullptr;
    m_bDrawing = false;
}

void CLabelStripView::DrawPageBackground(const QRect& clip) {
    const int left = static_cast<int>(m_nOffsetX / m_fZoom);
    const int top = static_cast<int>(m_nOffsetY / m_fZoom);
    const QRect page(left, top, static_cast<int>(kPageWidth / m_fZoom) + 1, static_cast<int>(kPageHeight / m_fZoom) + 1);
    m_pDC->save();
    m_pDC->setClipRect(clip);
    const QRect all = clip.united(page.adjusted(-left, -top, 200, 200));
    const QColor workspace = palette().color(QPalette::Dark);
    // The workspace is painted as the region around the page, not beneath it, so no spot gets both
    // colours in turn.
    QRegion around(all);
    around -= page;
    for (const QRect& r : around) m_pDC->fillRect(r, workspace);
    // The back colour is white here because OnDraw sets the title colours before calling this.
    m_pDC->fillRect(page, m_backColour);
    m_pDC->setPen(Qt::black);
    m_pDC->drawLine(page.topLeft(), page.topRight());
    m_pDC->drawLine(page.topLeft(), page.bottomLeft());
    // The shadow shrinks with the page but keeps at least 2 pixels: zoom 2 gives 2 + 5 = 7.
    const int shadow = 2 + static_cast<int>(10 / m_fZoom);
    m_pDC->fillRect(QRect(page.right() + 1, page.top() + shadow, shadow, page.height()), Qt::black);
    m_pDC->fillRect(QRect(page.left() + shadow, page.bottom() + 1, page.width(), shadow), Qt::black);
    m_pDC->restore();
}

void CLabelStripView::DrawHeaderLine(const QString& text, int advance) {
    QFont font(kHeaderFace);
    // Converts 12 points to pixels of the target: at 300 dpi and zoom 1 this is 12 * 300 / 72 =
    // 50. The lower bound of 1 keeps the size valid at high zoom.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(12.0 / m_fZoom * m_nDpiY / 72))));
    font.setBold(false);
    m_pDC->setFont(font);
    m_pDC->setPen(Qt::black);
    const QFontMetrics fm(font, m_pDC->device());
    m_pDC->drawText(QPoint(m_nPenX, m_nPenY + fm.ascent()), text);
    m_drawn.push_back({text, QRect(m_nPenX, m_nPenY, fm.horizontalAdvance(text), fm.height()), font.pixelSize(), false, false});
    AdvanceLine(advance);
}

// Centres the text on a point given in inches from the pen, lowering the font height one pixel at
// a time until the text is narrower than 90% of the cell. For 10 points in a 0.6667 inch cell at
// 300 dpi and zoom 1, the search starts at 42 pixels and the limit is about 180.
void CLabelStripView::DrawCellText(const QString& text, double points, double x, double y, double cellWidth,
                                   bool underline) {
    QFont font(kCellFace);
    font.setBold(true);
    int height = static_cast<int>(std::lround(points / m_fZoom * m_nDpiY / 72));
    const double limit = 0.9 * cellWidth * m_nDpiX / m_fZoom;
    bool fits = false;
    for (; height > 0; --height) {
        font.setPixelSize(height);
        if (QFontMetrics(font, m_pDC->device()).horizontalAdvance(text) < limit) {
            fits = true;
            break;
        }
    }
    if (!fits) font = m_pDC->font();  // fits at no height: the context's own font
    m_pDC->setFont(font);
    const QFontMetrics fm(font, m_pDC->device());
    const int width = fm.horizontalAdvance(text);
    const int cx = m_nPenX + InchX(x);
    const int cy = m_nPenY + InchY(y);
    const QRect box(cx - width / 2, cy - fm.height() / 2, width, fm.height());
    m_pDC->setPen(m_textColour);
    m_pDC->drawText(QPoint(box.left(), box.top() + fm.ascent()), text);
    if (underline) {
        QPen pen(m_textColour);
        pen.setWidth(m_bPrinting ? 4 : 1);
        m_pDC->setPen(pen);
        const int uy = box.top() + fm.ascent() + fm.underlinePos();
        m_pDC->drawLine(box.left(), uy, box.right(), uy);
    }
    m_drawn.push_back({text, box, font.pixelSize(), m_textColour == Qt::white, underline});
}

// The value down is the box's vertical centre below the pen. With height 0.245 and down 0.195 it
// spans 0.0625 to 0.3275 inches, including 0.01 of border on each side. The box is filled, so it
// must be drawn before the texts inside it.
void CLabelStripView::DrawBox(int cells, double width, double height, double down) {
    const int penWidth = std::max(1, InchX(0.01));
    const int left = LeftMargin() - penWidth;
    const int top = m_nPenY + InchY(down - height / 2 - 0.01);
    const int right = LeftMargin() + InchX(cells * width + 0.01);
    const int bottom = m_nPenY + InchY(down + height / 2 + 0.01);
    QPen pen(m_textColour);
    pen.setWidth(penWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    m_pDC->setPen(pen);
    m_pDC->setBrush(m_backColour);
    m_pDC->drawRect(QRect(QPoint(left, top), QPoint(right, bottom)));
    m_pDC->setBrush(Qt::NoBrush);
    ++m_nBoxes;
}

// An unassigned key yields blanks rather than an empty string, and goes through the same drawing
// steps as a labelled one.
QString CLabelStripView::KeyText(int label, bool listenText) const {
    if (label == 0 || !g_pConfig) return kEmptyKey;
    return platform::GridTextToDisplay(g_pConfig->GetLabelText(label, listenText ? 2 : 1));
}

void CLabelStripView::DrawStation() {
    const int port = m_nStation;
    AdvanceLine(4);
    TitleColours();
    const std::string file = g_pConfig ? g_pConfig->GetTemplateFileName() : std::string();
    DrawHeaderLine(QStringLiteral("Station:        %1").arg(platform::GridTextToDisplay(PortHeading(port))), 0);
    DrawHeaderLine(QStringLiteral("File Name:      %1").arg(QString::fromLocal8Bit(file.c_str())), 0);
    DrawHeaderLine(QStringLiteral("Date Printed:   %1").arg(QDate::currentDate().toString(QStringLiteral("MM/dd/yy"))), 0);
    const int function = g_pConfig ? g_pConfig->GetPortFunction(port) : 0;
    const int panels = ExpansionPanels(port);
    auto expansionPanels = [&] {
        // Row index 1 belongs to the swap row, so panel 1 is asked for as index 2.
        for (int p = 1; p <= panels; ++p) DrawStandardRow(3, p + 1);
    };
    // Without a configuration the function is 0, so this branch implies that g_pConfig is set.
    if (function == 11) {
        Draw24KeyRow(20);
        if (g_pConfig->Is24KeyOperation(port)) Draw24KeyRow(1);
        expansionPanels();
    } else if (function == 6 || function == 7 || (function >= 12 && function <= 15)) {
        expansionPanels();
    } else if (function == 16 || function == 17) {
        AdvanceLine(0);
        DrawSelectorRow(false);
        if (panels > 0) DrawSelectorRow(true);
    } else if (function == 18 || function == 19) {
        DrawModuleSets();
    } else {
        AdvanceLine(0);
        DrawStandardRow(1, 20);
        if (StationHasSwapRow(port)) DrawStandardRow(2, 1);
        expansionPanels();
    }
}

void CLabelStripView::DrawStandardRow(int rowKind, int rowIndex) {
    const int keys = RowKeyCount(m_nStation, rowKind);
    TitleColours();
    DrawHeaderLine(platform::GridTextToDisplay(RowTitle(rowKind, rowIndex, m_nStation)), 2);
    // Twelve keys are split into two strips of six; other counts go on one strip.
    if (keys == 12) {
        DrawStandardStrip(rowIndex, 1, 6, keys);
        DrawStandardStrip(rowIndex, 7, 12, keys);
    } else {
        DrawStandardStrip(rowIndex, 1, keys, keys);
    }
}

void CLabelStripView::DrawStandardStrip(int rowIndex, int first, int last, int) {
    constexpr double kCell = 0.6667;
    // Port function 10 centres its six main and swap keys in ten cells.
    const bool sixInTen =
        (rowIndex == 20 || rowIndex == 1) && g_pConfig && g_pConfig->GetPortFunction(m_nStation) == 10;
    const int cells = sixInTen ? 10 : last - first + 1;
    // The listen strip comes first with the talk strip close below it; the larger advance after
    // the talk strip separates the pair from what follows.
    for (int pass = 0; pass < 2; ++pass) {
        const bool listen = pass == 0;
        StripColours();
        DrawBox(cells, kCell, 0.245, 0.195);
        for (int key = first; key <= last; ++key) {
            // Key 1 goes to cell 3 and key 6 to cell 8, leaving two empty cells on either side.
            const int cell = sixInTen ? key + 2 : key - first + 1;
            const int label = KeyLabel(m_nStation, rowIndex, listen, key, 1);
            // The first cell's centre is half a cell in: cell 3 lies at 0.33335 + 2 * 0.6667 =
            // 1.66675 inches.
            DrawCellText(KeyText(label, listen), 10, 0.33335 + kCell * (cell - 1), 0.195, kCell);
        }
        AdvanceLine(listen ? 1 : 3);
    }
}

void CLabelStripView::DrawCutMarks(double top, double bottom) {
    QPen pen(Qt::black);
    pen.setWidth(std::max(1, InchX(0.005)));
    m_pDC->setPen(pen);
    const int y1 = m_nPenY + InchY(top);
    const int y2 = m_nPenY + InchY(bottom);
    const int stub = InchX(0.02);
    // Seven marks bound six keys: they run from 0.05 to 0.05 + 6 * 0.63 = 3.83 inches.
    for (int i = 0; i <= 6; ++i) {
        const int x = m_nPenX + InchX(0.05 + 0.63 * i);
        m_pDC->drawLine(x, y1, x, y2);
        m_pDC->drawLine(x - stub, y1, x + stub, y1);
        m_pDC->drawLine(x - stub, y2, x + stub, y2);
    }
}

// The row is drawn as two halves of six keys. In 24-key operation a half is one block holding talk
// and listen together; otherwise it takes a listen block and then a talk block.
void CLabelStripView::Draw24KeyRow(int rowIndex) {
    TitleColours();
    AdvanceLine(5);
    const bool op24 = g_pConfig && g_pConfig->Is24KeyOperation(m_nStation);
    for (int half = 0; half < 2; ++half) {
        if (op24) Draw24KeyBlock(rowIndex, half, 0);
        else {
            Draw24KeyBlock(rowIndex, half, 1);  // listen
            Draw24KeyBlock(rowIndex, half, 2);  // talk
        }
    }
}

void CLabelStripView::Draw24KeyBlock(int rowIndex, int half, int block) {
    constexpr double kPitch = 0.63;
    const bool op24 = block == 0;
    TitleColours();
    DrawCutMarks(0, 0.05);
    AdvanceLine(8);
    struct Key {
        int talk = 0, listen = 0;
    } keys[6];
    for (int i = 0; i < 6; ++i) {
        // The second half goes on counting, so its first key is position 7 and its last is 12.
        const int position = half * 6 + i + 1;
        keys[i].talk = KeyLabel(m_nStation, rowIndex, false, position, 1);
        keys[i].listen = KeyLabel(m_nStation, rowIndex, true, position, 1);
    }
    auto x = [](int i) { return 0.315 + kPitch * i + 0.05; };
    // True when a key has a talk label or a listen label but not both. Such a key shows its label
    // on the upper line and the word for its direction on the lower; the other keys use the middle
    // line alone.
    auto oneOnly = [](const Key& k) { return (k.talk != 0) != (k.listen != 0); };
    if (op24) {
        for (int i = 0; i < 6; ++i)
            if (oneOnly(keys[i])) DrawCellText(KeyText(keys[i].talk ? keys[i].talk : keys[i].listen, false), 10, x(i), 0.195, kPitch);
    }
    AdvanceLine(6);
    for (int i = 0; i < 6; ++i) {
        int label = 0;
        if (op24) {
            // Already drawn on the upper line above.
            if (oneOnly(keys[i])) continue;
            label = keys[i].talk;
        } else {
            label = block == 1 ? keys[i].listen : keys[i].talk;
        }
        DrawCellText(KeyText(label, false), 10, x(i), 0.075, kPitch);
    }
    AdvanceLine(7);
    if (op24) {
        for (int i = 0; i < 6; ++i)
            if (oneOnly(keys[i])) DrawCellText(Str(keys[i].talk ? IDS_TALK : IDS_LISTEN), 10, x(i), 0.045, kPitch);
    }
    DrawCutMarks(0.245, 0.195);
    AdvanceLine(3);
}

// Draws strips of eight cells in pairs, upper keys above lower keys. Unlike the other rows, a cell
// here holds a single text for talk and listen.
void CLabelStripView::DrawSelectorRow(bool expansion) {
    TitleColours();
    DrawHeaderLine(platform::GridTextToDisplay(RowTitle(expansion ? 6 : 5, 0, m_nStation)), 0);
    const int count = RowKeyCount(m_nStation, expansion ? 6 : 5);
    struct Group {
        // upperCells0 is the number of cells left empty at the start, and it applies to both
        // strips of the pair. The group {1, 1, 17} puts keys 1 to 7 and 17 to 23 in the last seven
        // cells.
        int upperFirst, upperCells0, lowerFirst;
    };
    std::vector<Group> groups;
    if (expansion) groups = {{33, 0, 49}, {41, 0, 57}};
    else {
        groups.push_back({1, 1, 17});
        // Fifteen keys need a second pair, which fills all eight cells with keys 8 to 15 and 24 to
        // 31.
        if (count == 15) groups.push_back({8, 0, 24});
    }
    // These strips show key 48 with the labels of 63, and 49-63 with those one lower.
    auto shownKey = [](int key) { return key == 48 ? 63 : (key >= 49 && key <= 63 ? key - 1 : key); };
    auto cellText = [&](int key) {
        const int k = shownKey(key);
        const int talk = KeyLabelByNumber(m_nStation, k, false);
        // The talk label wins, and a key that only listens shows its listen label instead.
        return KeyText(talk ? talk : KeyLabelByNumber(m_nStation, k, true), false);
    };
    for (const Group& g : groups) {
        for (int pass = 0; pass < 2; ++pass) {
            StripColours();
            DrawBox(8, 0.6, 0.145, 0.095);
            const int firstKey = pass == 0 ? g.upperFirst : g.lowerFirst;
            const int firstCell = g.upperCells0;
            const int keys = 8 - firstCell;
            for (int i = 0; i < keys; ++i)
                DrawCellText(cellText(firstKey + i), 8.6, (firstCell + i + 0.5) * 0.6, 0.095, 0.6);
            AdvanceLine(pass == 0 ? 9 : 3);
        }
    }
}

void CLabelStripView::DrawModuleSets() {
    AdvanceLine(1);
    // Any number of expansion panels adds one further set, not one per panel.
    const int sets = ExpansionPanels(m_nStation) > 0 ? 2 : 1;
    for (int set = 0; set < sets; ++set) {
        if (set == 1) AdvanceLine(3);
        const int base = set == 0 ? 0 : 33;
        const QString name = set == 0 ? QStringLiteral("Panelis") : QStringLiteral("Expansion Panel");
        for (int m = 1; m <= 4; ++m) {
            TitleColours();
            DrawHeaderLine(QStringLiteral("%1 Module: %2").arg(name).arg(m), 2);
            for (int r = 0; r < 2; ++r) {
                StripColours();
                DrawBox(4, 0.6, 0.245, 0.195);
                for (int d = 0; d < 4; ++d) {
                    const double x = (d + 0.5) * 0.6;
                    // The first cell of the first module carries fixed captions, so keys 0 and 16
                    // are never looked up.
                    if (set == 0 && m == 1 && d == 0) {
                        DrawCellText(r == 0 ? QStringLiteral("CLEAR") : QStringLiteral("ANSWR"), 10, x, 0.195, 0.6);
                        continue;
                    }
                    // A module is four keys wide and its second row lies 16 keys further on: in
                    // the first set, module 2, second row, last cell is 16 + 4 + 3 = 23. The
                    // expansion set runs from 33 to 33 + 16 + 12 + 3 = 64.
                    const int key = base + 16 * r + 4 * (m - 1) + d;
                    const int listen = KeyLabelByNumber(m_nStation, key, true);
                    const int talk = KeyLabelByNumber(m_nStation, key, false);
                    // The listen label takes precedence, and an underline tells that the key has a
                    // talk label as well.
                    if (listen) DrawCellText(KeyText(listen, true), 10, x, 0.195, 0.6, talk != 0);
                    else if (talk) DrawCellText(KeyText(talk, false), 10, x, 0.195, 0.6);
                }
                AdvanceLine(r == 0 ? 1 : 3);
            }
        }
    }
}

// ---- printing ------------------------------------------------------------------------

bool CLabelStripView::OnFilePrint() {
    // Prints the station now shown on a single page. Without a chosen printer nothing is started
    // and the result is false.
    std::unique_ptr<QPrinter> printer = platform::ChoosePrinter(this, platform::PrintDialogOptions());
    if (!printer) return false;
    platform::PrintJob job(std::move(printer));
    if (!job.StartDoc(Str(IDS_PREVIEW_CAPTION)) || !job.StartPage()) return false;
    const platform::PrinterCaps caps = job.Caps();
    // The rectangle has no effect in print, since the clip is used for the preview's background
    // alone.
    OnDraw(job.Painter(), true, QRect(0, 0, caps.pageWidth, caps.pageHeight));
    job.EndPage();
    return job.EndDoc();
}
