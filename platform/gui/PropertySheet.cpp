#include "platform/gui/PropertySheet.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLayout>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTableView>
#include <QTimer>

#include <algorithm>

#include "platform/gui/GridControl.h"
#include "platform/gui/OwnedWindow.h"
#include "platform/gui/PropertyPage.h"
#include "platform/gui/WindowFrame.h"
#include "res/StringTable.h"

namespace {

constexpr int kMargin = 7;       // sheet border around the tab control
constexpr int kFrameInset = 4;   // tab frame border around the page area

QString Text(unsigned id) { return QString::fromStdString(res::LoadString(id)); }

QRect AvailableRect(const QWidget* w) {
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// The frame the last framed sheet had: a sheet not yet mapped has none yet,
// and every sheet gets the same one.
QMargins& LastSheetFrame() {
    static QMargins frame;
    return frame;
}

}  // namespace

// Follows the owner window: when it comes back from being minimised, so does
// a minimised sheet, maximised again when it was.
class SheetOwnerWatcher : public QObject {
public:
    explicit SheetOwnerWatcher(CPropertySheet* sheet) : QObject(sheet), m_pSheet(sheet) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange) {
            auto* owner = static_cast<QWidget*>(watched);
            auto* change = static_cast<QWindowStateChangeEvent*>(event);
            if ((change->oldState() & Qt::WindowMinimized) && !(owner->windowState() & Qt::WindowMinimized)) {
                CPropertySheet* sheet = m_pSheet;
                QMetaObject::invokeMethod(sheet, [sheet] { sheet->RestoreWithOwner(); }, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    CPropertySheet* m_pSheet;
};

CPropertySheet::CPropertySheet(const QString& caption, QWidget* parent, int firstPage)
    : QWidget(parent, platform::kOwnedWindowFlags), m_nFirstPage(firstPage) {
    setWindowTitle(caption);
    // The tabs and the pages scroll when the sheet is smaller than they need
    // (a small screen); the buttons stay in the band below them. Unscrolled,
    // the content's coordinates are the sheet's own.
    m_pScroll = new QScrollArea(this);
    m_pScroll->setFrameShape(QFrame::NoFrame);
    m_pScroll->setFocusPolicy(Qt::NoFocus);
    m_pScroll->setBackgroundRole(QPalette::Window);
    m_pScroll->setWidgetResizable(false);
    m_pContent = new QWidget;
    m_pScroll->setWidget(m_pContent);
    m_pTabFrame = new QFrame(m_pContent);
    static_cast<QFrame*>(m_pTabFrame)->setFrameShape(QFrame::StyledPanel);
    m_pTabs = new QTabBar(m_pContent);
    m_pTabs->setDrawBase(false);
    m_pTabs->setExpanding(false);
    connect(m_pTabs, &QTabBar::currentChanged, this, &CPropertySheet::OnTabChanged);
    if (parent && parent->window()) parent->window()->installEventFilter(new SheetOwnerWatcher(this));
    qApp->installEventFilter(this);
}

CPropertySheet::~CPropertySheet() {
    qApp->removeEventFilter(this);
    // Closed without DestroySheet (the owner went away): pages still store
    // what they keep.
    if (!m_bDestroyed) {
        m_bDestroyed = true;
        for (CPropertyPage* page : m_pages)
            if (page->m_bInitialized && !page->m_bDestroyed) {
                page->m_bDestroyed = true;
                page->OnDestroy();
            }
    }
}

// ---- pages -------------------------------------------------------------------------------

void CPropertySheet::AddPage(CPropertyPage* page, const QString& caption) {
    page->setParent(m_pContent);
    page->m_pSheet = this;
    page->m_templateSize = page->PageSize();
    page->hide();
    m_pages.push_back(page);
    m_bChangingTab = true;
    m_pTabs->addTab(caption);
    m_bChangingTab = false;
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
    if (index < 0 || index >= GetPageCount()) return nullptr;
    return m_pages[static_cast<std::size_t>(index)];
}

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(m_nActive); }

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const {
    auto it = std::find(m_pages.begin(), m_pages.end(), page);
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

QSize CPropertySheet::LargestPageSize() const {
    QSize size(0, 0);
    for (const CPropertyPage* page : m_pages) size = size.expandedTo(page->PageSize());
    return size.isEmpty() ? QSize(480, 320) : size;
}

QRect CPropertySheet::TabDisplayArea(const QRect& tabRect) const {
    int tabsHeight = m_pTabs->sizeHint().height();
    return QRect(tabRect.left() + kFrameInset, tabRect.top() + tabsHeight + kFrameInset,
                 std::max(0, tabRect.width() - 2 * kFrameInset),
                 std::max(0, tabRect.height() - tabsHeight - 2 * kFrameInset));
}

void CPropertySheet::Create() {
    QSize page = LargestPageSize();
    int tabsHeight = m_pTabs->sizeHint().height();
    // Wide enough for every tab: a tab strip with scroll arrows hides pages.
    page.setWidth(std::max(page.width(), m_pTabs->sizeHint().width() + 4 - 2 * kFrameInset));
    QRect tabRect(kMargin, kMargin, page.width() + 2 * kFrameInset, page.height() + tabsHeight + 2 * kFrameInset);
    m_pTabFrame->setGeometry(tabRect);
    m_rectPage = TabDisplayArea(tabRect);
    m_rectPageLayout = m_rectPage;
    resize(tabRect.right() + 1 + kMargin, tabRect.bottom() + 1 + kMargin);
    m_pContent->resize(size());
    m_pScroll->setGeometry(rect());
    int first = (m_nFirstPage >= 0 && m_nFirstPage < GetPageCount()) ? m_nFirstPage : 0;
    if (GetPageCount() > 0) SetActivePage(first);
}

void CPropertySheet::PlacePage(CPropertyPage* page) {
    if (!page) return;
    page->setGeometry(m_rectPage);
    page->raise();
}

bool CPropertySheet::SetActivePage(int index) {
    CPropertyPage* page = GetPage(index);
    if (!page || m_bDestroyed) return false;
    if (index != m_nActive) {
        CPropertyPage* old = GetActivePage();
        if (old && !old->OnKillActive()) {
            m_bChangingTab = true;
            m_pTabs->setCurrentIndex(m_nActive);
            m_bChangingTab = false;
            return false;
        }
        if (old) old->hide();
        m_nActive = index;
        m_bChangingTab = true;
        m_pTabs->setCurrentIndex(index);
        m_bChangingTab = false;
        PlacePage(page);
        page->show();
    }
    if (!page->m_bInitialized) {
        page->m_bInitialized = true;
        page->OnInitDialog();
    }
    page->OnSetActive();
    OnPageActivated(index);
    PostRelayout();
    return true;
}

void CPropertySheet::OnTabChanged(int index) {
    if (m_bChangingTab) return;
    if (!SetActivePage(index)) {
        m_bChangingTab = true;
        m_pTabs->setCurrentIndex(m_nActive);
        m_bChangingTab = false;
    }
}

// ---- buttons and layout --------------------------------------------------------------------

void CPropertySheet::CreateSheetButtons(int cascadeDx, int cascadeDy, const Placement& placement) {
    // Shown first; nothing paints before the steps below are done. The
    // window manager may frame it only later: FrameMargins stands in until.
    m_bProgrammaticGeometry = true;
    NoteGeometryAsked(geometry());
    show();
    m_bProgrammaticGeometry = false;

    QFontMetrics metrics(font());
    QString sizing = Text(58165).left(10);
    int w = metrics.horizontalAdvance(sizing) + 20;
    int h = (3 * metrics.height()) / 2;

    // With no placement of its own the sheet starts at the top-left corner
    // of its owner's area (the main window's view), not over its menus.
    QRect start = FrameRect();
    if (parentWidget()) start.moveTopLeft(OwnerArea().topLeft());
    start.translate(cascadeDx, cascadeDy);
    start.setHeight(start.height() + h + 15);
    SetFrameRect(start);

    QRect client = rect();
    QRect button(client.width() - 3 * (w + 10), client.height() - h - 7, w, h);
    auto make = [&](unsigned textId, QRect& recorded) {
        auto* b = new QPushButton(Text(textId), this);
        b->setGeometry(button);
        // A click on Cancel must not take the focus: the focus-out would
        // store text the user is abandoning.
        b->setFocusPolicy(textId == 57611 ? Qt::TabFocus : Qt::StrongFocus);
        b->setAutoDefault(false);
        b->show();
        recorded = button;
        button.translate(w + 10, 0);
        return b;
    };
    m_pOk = make(57610, m_rectOkRecorded);
    m_pCancel = make(57611, m_rectCancelRecorded);
    m_pApply = make(58164, m_rectApplyRecorded);
    m_pApply->setEnabled(false);
    connect(m_pOk, &QPushButton::clicked, this, [this] { OnOk(); });
    connect(m_pCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(m_pApply, &QPushButton::clicked, this, [this] { OnApply(); });

    m_rectTabRecorded = m_pTabFrame->geometry();
    m_sizeContentRecorded = m_pContent->size();
    m_rectClientRecorded = rect();
    m_rectWindowRecorded = FrameRect();
    m_rectPage = TabDisplayArea(m_rectTabRecorded);
    m_rectPageLayout = m_rectPage;
    m_bLayoutRecorded = true;
    setMinimumSize(m_rectClientRecorded.size());

    QRect frame = FrameRect();
    if (placement.Valid()) frame = QRect(placement.left, placement.top, placement.width, placement.height);
    // Where the frame is meant to stand, kept until the window manager has
    // framed the window.
    m_rectPendingFrame = frame;
    FitOnScreen(frame);
    m_rectNormal = FrameRect();
    m_bMaximizeWhenFramed = placement.showCode == 3;
    OnSize();
    CheckFrame();
}

void CPropertySheet::EnableApplyButton(bool enable) {
    if (m_pApply) m_pApply->setEnabled(enable);
}

bool CPropertySheet::IsApplyEnabled() const { return m_pApply && m_pApply->isEnabled(); }

QMargins CPropertySheet::FrameMargins() const {
    const QMargins own = platform::WindowFrameMargins(this);
    if (!own.isNull()) return LastSheetFrame() = own;
    return LastSheetFrame();
}

QRect CPropertySheet::FrameRect() const { return geometry().marginsAdded(FrameMargins()); }

void CPropertySheet::SetFrameRect(const QRect& frame) {
    m_bProgrammaticGeometry = true;
    m_marginsUsed = FrameMargins();
    const QRect client = frame.marginsRemoved(m_marginsUsed);
    const QRect geometry(client.topLeft(), client.size().expandedTo(minimumSize()));
    NoteGeometryAsked(geometry);
    setGeometry(geometry);
    m_bProgrammaticGeometry = false;
}

void CPropertySheet::FitOnScreen(QRect frame) {
    // Never larger than the screen's free area, nor with its buttons off it;
    // the pages scroll when they need more room than that.
    const QRect area = AvailableRect(this);
    const QMargins margins = FrameMargins();
    const QSize room = area.size().shrunkBy(margins);
    if (minimumWidth() > room.width() || minimumHeight() > room.height())
        setMinimumSize(minimumSize().boundedTo(room));
    frame.setSize(frame.size().expandedTo(minimumSize().grownBy(margins)).boundedTo(area.size()));
    frame.moveLeft(std::clamp(frame.left(), area.left(), area.right() + 1 - frame.width()));
    frame.moveTop(std::clamp(frame.top(), area.top(), area.bottom() + 1 - frame.height()));
    SetFrameRect(frame);
}

void CPropertySheet::CheckFrame() {
    // The window manager framed the sheet after the placement was applied
    // without it: applied again, the sheet stands exactly where it was closed.
    if (!m_rectPendingFrame.isValid() || m_bProgrammaticGeometry) return;
    const QMargins own = platform::WindowFrameMargins(this);
    if (own.isNull()) return;
    const QRect frame = m_rectPendingFrame;
    m_rectPendingFrame = QRect();
    if (own != m_marginsUsed) {
        FitOnScreen(frame);
        m_rectNormal = FrameRect();
    }
    // Maximised only now: the window manager keeps the rectangle it then
    // sees as the one to restore to.
    if (m_bMaximizeWhenFramed) {
        m_bMaximizeWhenFramed = false;
        QMetaObject::invokeMethod(this, [this] { MaximizeSheet(); }, Qt::QueuedConnection);
    }
    m_bPlaced = true;
}

void CPropertySheet::NoteNormalRect() {
    // While maximised or minimised the window manager keeps the normal
    // rectangle and gives it back at the restore; so does the sheet. A
    // window manager may size the window just before it says it maximised
    // it: the rectangle counts only when no such state followed.
    if (m_bNormalRectPosted || !isVisible()) return;
    m_bNormalRectPosted = true;
    QTimer::singleShot(0, this, [this] {
        m_bNormalRectPosted = false;
        if (isVisible() && IsNormalState() && !m_bGeometryStale) m_rectNormal = FrameRect();
    });
}

void CPropertySheet::NoteGeometryAsked(const QRect& geometry) {
    if (m_geometriesAsked.empty()) m_bAskReported = false;
    // Once placed, the sheet is placed by the window manager of its own
    // accord no more: a geometry not asked for is the user's doing, even
    // before the ask is reported (an X server's report of the geometry
    // already set reaches the sheet as no event at all).
    if (m_bPlaced) m_bAskReported = true;
    if (m_geometriesAsked.size() == 8) m_geometriesAsked.erase(m_geometriesAsked.begin());
    m_geometriesAsked.push_back(geometry);
    m_rectReported = QRect();
    // What the sheet asks for in the normal state is its normal rectangle.
    if (IsNormalState()) m_rectNormal = geometry.marginsAdded(FrameMargins());
}

void CPropertySheet::NoteGeometryReported() {
    // An X server reports every geometry the sheet asked for, each when it
    // comes and in the order asked: until the last one asked for is
    // reported, where the sheet stands is still on its way. Before the first
    // of them a window manager may report a place of its own (where it put
    // the window when it showed it); after one of them, any other geometry
    // is its answer to the asking, or the user's doing. A move and a resize
    // report one geometry; the sheet's own setting of it is no report.
    if (m_bProgrammaticGeometry || geometry() == m_rectReported) return;
    m_rectReported = geometry();
    const auto it = std::find(m_geometriesAsked.begin(), m_geometriesAsked.end(), geometry());
    if (it != m_geometriesAsked.end()) {
        m_geometriesAsked.erase(m_geometriesAsked.begin(), it + 1);
        m_bAskReported = true;
    } else if (m_bAskReported) {
        m_geometriesAsked.clear();
    }
    m_bGeometryStale = !m_geometriesAsked.empty();
}

void CPropertySheet::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    NoteGeometryReported();
    NoteNormalRect();
    CheckFrame();
}

void CPropertySheet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    NoteGeometryReported();
    NoteNormalRect();
    OnSize();
    CheckFrame();
}

void CPropertySheet::OnSize() {
    if (!m_bLayoutRecorded) return;
    int dx = width() - m_rectClientRecorded.width();
    int dy = height() - m_rectClientRecorded.height();
    // Smaller than recorded, the tabs and the page keep the recorded size
    // and scroll; the buttons keep to the corner.
    const int band = m_rectClientRecorded.height() - m_sizeContentRecorded.height();
    m_pScroll->setGeometry(0, 0, width(), std::max(0, height() - band));
    m_pContent->resize(m_sizeContentRecorded + QSize(std::max(0, dx), std::max(0, dy)));
    QRect tab = m_rectTabRecorded.adjusted(0, 0, std::max(0, dx), std::max(0, dy));
    m_pTabFrame->setGeometry(tab);
    m_pTabs->setGeometry(tab.left() + 2, tab.top(), tab.width() - 4, m_pTabs->sizeHint().height());
    m_rectPage = TabDisplayArea(tab);
    for (auto [b, r] : {std::pair{m_pOk, m_rectOkRecorded}, std::pair{m_pCancel, m_rectCancelRecorded},
                        std::pair{m_pApply, m_rectApplyRecorded}}) {
        if (!b) continue;
        b->setGeometry(r.translated(dx, dy));
        b->update();
    }
    PostRelayout();
}

void CPropertySheet::PostRelayout() {
    if (m_bRelayoutPosted) return;
    m_bRelayoutPosted = true;
    QMetaObject::invokeMethod(this, [this] { OnRelayout(); }, Qt::QueuedConnection);
}

void CPropertySheet::OnRelayout() {
    m_bRelayoutPosted = false;
    if (m_bDestroyed) return;
    CPropertyPage* page = GetActivePage();
    if (!page) return;
    PlacePage(page);
    page->update();
    page->PostRelayout();
}

// ---- window state --------------------------------------------------------------------------

CPropertySheet::Placement CPropertySheet::CurrentPlacement() const {
    Placement p;
    QRect normal = !IsNormalState() && m_rectNormal.isValid() ? m_rectNormal : FrameRect();
    p.left = normal.left();
    p.top = normal.top();
    p.width = normal.width();
    p.height = normal.height();
    p.showCode = isMinimized() ? 2 : (IsSheetMaximized() ? 3 : 1);
    return p;
}

QRect CPropertySheet::ApplyMinimumSize(QRect rect, Edge edge) const {
    QSize min = MinimumSheetSize();
    if (!m_bLayoutRecorded) return rect;
    if (rect.width() < min.width()) {
        if (edge == Edge::Right || edge == Edge::TopRight || edge == Edge::BottomRight)
            rect.setRight(rect.left() + min.width() - 1);
        else
            rect.setLeft(rect.right() - min.width() + 1);
    }
    if (rect.height() < min.height()) {
        if (edge == Edge::Bottom || edge == Edge::BottomLeft || edge == Edge::BottomRight)
            rect.setBottom(rect.top() + min.height() - 1);
        else
            rect.setTop(rect.bottom() - min.height() + 1);
    }
    return rect;
}

QRect CPropertySheet::OwnerArea() const {
    if (QWidget* owner = parentWidget()) return QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size());
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

bool CPropertySheet::IsNormalState() const {
    return !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
}

void CPropertySheet::MaximizeSheet() {
    if (m_bDestroyed) return;
    if (IsNormalState() && !m_bGeometryStale) m_rectNormal = FrameRect();
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

void CPropertySheet::RestoreWithOwner() {
    if (m_bDestroyed) return;
    const Qt::WindowStates state = windowState();
    if (state & Qt::WindowMinimized) {
        // Back as it was minimised; a normal one no smaller than its minimum.
        setWindowState(state & ~Qt::WindowMinimized);
        if (!(state & Qt::WindowMaximized)) SetFrameRect(ApplyMinimumSize(m_rectNormal, Edge::BottomRight));
    }
}

void CPropertySheet::MoveBy(int dx, int dy) {
    if (!IsNormalState()) return;
    // It follows as far as its title bar stays on the screen's free area,
    // where the user can still take hold of it.
    const QRect area = AvailableRect(this);
    const QMargins margins = FrameMargins();
    const QRect frame = FrameRect();
    QPoint to = frame.topLeft() + QPoint(dx, dy);
    to.setX(std::clamp(to.x(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())));
    to.setY(std::clamp(to.y(), area.top(), std::max(area.top(), area.bottom() + 1 - margins.top())));
    const QPoint by = to - frame.topLeft();
    if (by.isNull()) return;
    m_bProgrammaticGeometry = true;
    NoteGeometryAsked(geometry().translated(by));
    move(pos() + by);
    m_bProgrammaticGeometry = false;
}

// ---- events ----------------------------------------------------------------------------------

bool CPropertySheet::IsInsideSheet(const QObject* target) const {
    const auto* w = qobject_cast<const QWidget*>(target);
    return w && w->window() == this;
}

bool CPropertySheet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease) {
        m_pLastKeyEvent = nullptr;
        return false;
    }
    if (event->type() != QEvent::KeyPress || m_bDestroyed || !watched->isWidgetType()) return false;
    auto* target = static_cast<QWidget*>(watched);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // A key press that nobody took climbs to the parents of its receiver;
    // handle it once, where it was first delivered. The next press may reuse
    // the address of the last (Shift, then the letter typed with it): it is
    // new when it is another key or reaches the same receiver again.
    if (event == m_pLastKeyEvent && key == m_nLastKey && m_pLastKeyTarget && target != m_pLastKeyTarget &&
        target->isAncestorOf(m_pLastKeyTarget))
        return false;
    m_pLastKeyEvent = event;
    m_nLastKey = key;
    m_pLastKeyTarget = target;
    if (!IsInsideSheet(watched)) return false;
    CPropertyPage* page = GetActivePage();
    if (page && (page == target || page->isAncestorOf(target)) && page->PreTranslateMessage(watched, event))
        return true;
    return PreTranslateMessage(watched, event);
}

namespace {

platform::GridControl* GridAround(QObject* target) {
    for (auto* w = qobject_cast<QWidget*>(target); w && !w->isWindow(); w = w->parentWidget())
        if (auto* grid = qobject_cast<platform::GridControl*>(w)) return grid;
    return nullptr;
}

// +1 for a key that turns the sheet to its next page, -1 to its previous
// one, 0 for any other key.
int PageStepOfKey(QObject* target, const QKeyEvent& key) {
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    if (!(mods & Qt::ControlModifier) || (mods & (Qt::AltModifier | Qt::MetaModifier))) return 0;
    switch (key.key()) {
    case Qt::Key_PageDown: return 1;
    case Qt::Key_PageUp: return -1;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // In a grid Ctrl+Tab is the way out of it, where Tab walks its cells.
        if (GridAround(target)) return 0;
        return key.key() == Qt::Key_Backtab || (mods & Qt::ShiftModifier) ? -1 : 1;
    default: return 0;
    }
}

// Where the keys go on in a page turned to by key: the control that had the
// focus when the page was left, else its first one in the tab order.
QWidget* FocusTargetIn(CPropertyPage* page) {
    if (!page) return nullptr;
    auto takes = [page](const QWidget* w) {
        return w && page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() &&
               w->isVisible() && w->isEnabled();
    };
    if (QWidget* last = page->focusWidget(); takes(last)) return last;
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain())
        if (takes(w)) return w;
    return nullptr;
}

}  // namespace

bool CPropertySheet::PreTranslateMessage(QObject* target, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        OnCancel();
        return true;
    }
    if (const int step = PageStepOfKey(target, *key)) {
        const int count = GetPageCount();
        if (count < 2 || m_nActive < 0) return true;
        const int next = ((m_nActive + step) % count + count) % count;
        const CPropertyPage* left = GetActivePage();
        const QWidget* focus = QApplication::focusWidget();
        const bool focusInPage = focus && left && left->isAncestorOf(focus);
        // A cell being typed is stored while its page is still shown, and the
        // page keeps its grid, not the editor that goes away, as the place
        // the keys go on when it is turned to again.
        if (platform::GridControl* grid = focusInPage ? GridAround(QApplication::focusWidget()) : nullptr;
            grid && grid->EditWindow() && (grid->EditWindow() == focus || grid->EditWindow()->isAncestorOf(focus))) {
            const QPointer<CPropertySheet> alive(this);
            grid->View()->setFocus(Qt::OtherFocusReason);
            if (!alive || m_bDestroyed) return true;
        }
        // The way a click on the tab goes: the page being left may refuse.
        m_pTabs->setCurrentIndex(next);
        if (m_nActive == next && focusInPage)
            if (QWidget* to = FocusTargetIn(GetActivePage())) to->setFocus(Qt::TabFocusReason);
        return true;
    }
    // The sheet is no dialog whose buttons take Enter by themselves: Enter
    // presses the focused push button, as Space does.
    const bool plainEnter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (auto* button = qobject_cast<QPushButton*>(target); plainEnter && button && button->isEnabled()) {
        button->click();
        return true;
    }
    return false;
}

void CPropertySheet::closeEvent(QCloseEvent* event) {
    if (m_bDestroyed) {
        event->accept();
        return;
    }
    // The close box discards like Cancel; the sheet closes itself when the
    // discard goes ahead.
    event->ignore();
    OnCancel();
}

void CPropertySheet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (m_bDestroyed) return;
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) OnActivateSheet();
}

void CPropertySheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    OnSize();
}

bool CPropertySheet::event(QEvent* event) {
    const bool done = QWidget::event(event);
    // A window manager frames a window around the time it first shows it:
    // its first paint comes after that, a move may not come at all.
    if (event->type() == QEvent::Paint || event->type() == QEvent::WindowActivate) CheckFrame();
    return done;
}

void CPropertySheet::DestroySheet() {
    if (m_bDestroyed) return;
    OnDestroySheet();
    m_bDestroyed = true;
    for (CPropertyPage* page : m_pages)
        if (page->m_bInitialized && !page->m_bDestroyed) {
            page->m_bDestroyed = true;
            page->OnDestroy();
        }
    qApp->removeEventFilter(this);
    hide();
    deleteLater();
}
