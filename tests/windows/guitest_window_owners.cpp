// The windows that stay open beside the main window: which window owns them,
// where and how large the two sheets open, and that a sheet closed and opened
// again stands exactly where it was, under a window manager that frames a
// window only once it has shown it (as X11 window managers do), and that a
// sheet maximised and restored by that window manager comes back where it was.
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>


#include <functional>
#include <optional>
#include <set>

#include "configure/ConfigureInstall.h"
#include "diagnostics/DiagnosticsInstall.h"
#include "diagnostics/EventLogDlg.h"
#include "diagnostics/HardwareStatusDlg.h"
#include "diagnostics/LabelStripView.h"
#include "diagnostics/ReportView.h"
#include "diagnostics/ReportsDlg.h"
#include "platform/gui/PropertySheet.h"
#include "platform/gui/WindowFrame.h"
#include "setup/SetupInstall.h"
#include "tests/app/AppFixture.h"
#include "tests/support/EventWait.h"
#include "tests/support/Settle.h"
#include "tests/support/WindowSystem.h"

namespace {

using testsupport::Settle;

// Frames a window the first time it is seen shown; until then it has none.
// Its title bar's maximise and restore change the window's state from the
// window system's side, as a window manager does. On an X display (the
// xcb platform) the real window manager does all of it and this only asks
// and waits for it.
class FramingWindowManager {
public:
    static constexpr QMargins kFrame {3, 24, 3, 3};
    FramingWindowManager() : m_bReal(QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (!m_bReal)
            m_previous = platform::SetWindowFrameProbe(
                [this](const QWidget* w) { return m_framed.count(w) ? kFrame : QMargins(); });
    }
    ~FramingWindowManager() {
        if (!m_bReal) platform::SetWindowFrameProbe(m_previous);
    }
    // Frames the shown window; the frame's first paint follows.
    void Frame(QWidget* window) {
        if (m_bReal) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !platform::WindowFrameMargins(window).isNull(); },
                                        testsupport::kEventWaitMs));
            // The manager activates a window once it has placed and framed
            // it; the geometry read next must be the one it settled on.
            EXPECT_TRUE(QTest::qWaitFor([&] { return window->isActiveWindow(); }, testsupport::kEventWaitMs));
        }
        m_framed.insert(window);
        window->update();
        Settle();
    }
    void Forget(const QWidget* window) { m_framed.erase(window); }
    // Frames the shown window, and only then reports a geometry the window
    // asked for before its last one, and then the last: an X server reports
    // each request the window made, and the reports come when they come.
    void FrameWithLateReport(QWidget* window, const QRect& earlier) {
        const QRect last = window->geometry();
        m_framed.insert(window);
        window->windowHandle()->setGeometry(earlier);
        Settle();
        window->windowHandle()->setGeometry(last);
        Settle();
    }
    bool Real() const { return m_bReal; }
    // The maximise box of the title bar, and the same box again to restore.
    void Maximize(QWidget* window) { SetState(window, Qt::WindowMaximized); }
    void Restore(QWidget* window) { SetState(window, Qt::WindowNoState); }

private:
    void SetState(QWidget* window, Qt::WindowState state) {
        const QRect before = window->geometry();
        window->windowHandle()->setWindowStates(state);
        AwaitState(window, state, before);
    }

public:
    // The state asked for reached, as the window system sees it, and the
    // geometry it gave the window for it.
    void AwaitState(QWidget* window, Qt::WindowState state, const QRect& before) {
        Settle();
        if (m_bReal) {
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    return window->windowState() == state && window->windowHandle()->windowStates() == state &&
                           window->geometry() != before;
                },
                testsupport::kEventWaitMs));
            Settle();
        }
    }

private:

    bool m_bReal;
    std::set<const QWidget*> m_framed;
    platform::WindowFrameProbe m_previous;
};

class WindowOwners : public AppTest {
protected:
    void SetUp() override {
        Create();
        InstallSetup(*app);
        InstallConfigure(*app);
        ASSERT_TRUE(Start({"/K"}));
        InstallDiagnostics(*app);
        CPcSettings& s = *app->Settings();
        s.m_nSetupLeft = s.m_nSetupTop = s.m_nSetupWidth = s.m_nSetupHeight = -1;
        s.m_nConfigLeft = s.m_nConfigTop = s.m_nConfigWidth = s.m_nConfigHeight = -1;
        Frame()->showMaximized();
        // A sheet opens over the view where the maximised window has it.
        ASSERT_TRUE(testsupport::WaitState(Frame(), Qt::WindowMaximized));
    }
    CPropertySheet* Sheet(bool setup) const {
        return dynamic_cast<CPropertySheet*>(setup ? app->SetupSheet() : app->ConfigSheet());
    }
    CPropertySheet* Open(bool setup) {
        if (setup) View()->ShowSetupSheet(0);
        else View()->ShowConfigSheet(0);
        Settle();
        return Sheet(setup);
    }
    void Close(bool setup) {
        app->SetModified(false);
        Sheet(setup)->CancelButton()->click();
        Settle();
    }
    QRect Stored(bool setup) const {
        const CPcSettings& s = *app->Settings();
        return setup ? QRect(s.m_nSetupLeft, s.m_nSetupTop, s.m_nSetupWidth, s.m_nSetupHeight)
                     : QRect(s.m_nConfigLeft, s.m_nConfigTop, s.m_nConfigWidth, s.m_nConfigHeight);
    }
    int StoredShowCode(bool setup) const {
        const CPcSettings& s = *app->Settings();
        return setup ? s.m_nSetupShowCode : s.m_nConfigShowCode;
    }
};

// The window's outer rectangle, its frame included as the window manager
// (or its stand-in) has it.
QRect OuterRect(const QWidget* window) {
    return window->geometry().marginsAdded(platform::WindowFrameMargins(window));
}

TEST_F(WindowOwners, TheMainWindowRestoredAtFirstStartLiesInsideTheScreensFreeArea) {
    FramingWindowManager wm;
    ASSERT_TRUE(Frame()->isMaximized());
    wm.Frame(Frame());
    wm.Restore(Frame());
    ASSERT_FALSE(Frame()->windowState() & Qt::WindowMaximized);
    const QRect area = Frame()->screen()->availableGeometry();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !platform::WindowFrameMargins(Frame()).isNull(); },
                                testsupport::kEventWaitMs));
    // Moved and sized by the window manager, each reported by itself.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return area.contains(OuterRect(Frame())); }))
        << "frame at " << OuterRect(Frame()).left() << "," << OuterRect(Frame()).top();
    EXPECT_LT(OuterRect(Frame()).width(), area.width()) << "restoring makes it smaller";
    wm.Forget(Frame());
}

TEST_F(WindowOwners, ASheetFollowingTheMainWindowUpKeepsItsTitleBarOnTheScreen) {
    FramingWindowManager wm;
    wm.Frame(Frame());
    wm.Restore(Frame());
    const QRect area = Frame()->screen()->availableGeometry();
    for (bool setup : {true, false}) {
        SCOPED_TRACE(setup ? "Setup" : "Configure");
        CPropertySheet* sheet = Open(setup);
        ASSERT_NE(sheet, nullptr);
        wm.Frame(sheet);
        const QRect before = sheet->FrameRect();
        ASSERT_GT(before.top(), Frame()->frameGeometry().top());
        // The main window dragged up until its title bar is well above the
        // screen (a window manager lets the user do so with the keyboard).
        const QPoint from = Frame()->pos();
        const QPoint to(from.x(), area.top() - 150);
        Frame()->move(to);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Frame()->pos() == to; }, testsupport::kEventWaitMs));
        Settle();
        const QRect frame = sheet->FrameRect();
        EXPECT_EQ(frame.left(), before.left());
        EXPECT_EQ(frame.top(), area.top()) << "up as far as the free area's top";
        EXPECT_TRUE(area.contains(QRect(frame.topLeft(), QSize(frame.width(), sheet->FrameMargins().top()))));
        // Down again, it follows again.
        Frame()->move(from);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Frame()->pos() == from; }, testsupport::kEventWaitMs));
        Settle();
        EXPECT_GT(sheet->FrameRect().top(), area.top() + 100);
        wm.Forget(sheet);
        Close(setup);
    }
    wm.Forget(Frame());
}

// Owned by the main window and of a type the window manager keeps above it.
void ExpectOwnedByTheMainWindow(QWidget* window, QWidget* main) {
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isWindow());
    ASSERT_NE(window->parentWidget(), nullptr);
    EXPECT_EQ(window->parentWidget()->window(), main);
    EXPECT_EQ(window->windowType(), Qt::Dialog);
    window->winId();
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_EQ(window->windowHandle()->transientParent(), main->windowHandle());
}

TEST_F(WindowOwners, WindowsBesideTheMainWindowStayAboveIt) {
    const struct {
        const char* name;
        std::function<QWidget*()> open;
    } windows[] = {
        {"Setup sheet", [&] { return static_cast<QWidget*>(Open(true)); }},
        {"Configure sheet", [&] { return static_cast<QWidget*>(Open(false)); }},
        {"report window",
         [&] {
             CReportsDlg dlg(Frame());
             dlg.OnInitDialog();
             dlg.OnDeselectAll();
             return static_cast<QWidget*>(dlg.GenerateReport(0));
         }},
        {"label strips",
         [&] {
             auto* view = new CLabelStripView;
             view->setAttribute(Qt::WA_DeleteOnClose);
             view->CreatePreviewWindow(QRect(320, 170, 640, 680));
             return static_cast<QWidget*>(view);
         }},
        {"Hardware Status", [&] { return static_cast<QWidget*>(new CHardwareStatusDlg(Frame())); }},
        {"Event Log", [&] { return static_cast<QWidget*>(new CEventLogDlg(false, Frame())); }},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        QWidget* window = w.open();
        ExpectOwnedByTheMainWindow(window, Frame());
    }
}

TEST_F(WindowOwners, ASheetWithoutAPlacementOpensInsideTheMainWindowsView) {
    for (bool setup : {true, false}) {
        SCOPED_TRACE(setup ? "Setup" : "Configure");
        CPropertySheet* sheet = Open(setup);
        ASSERT_NE(sheet, nullptr);
        const QRect view(View()->mapToGlobal(QPoint(0, 0)), View()->size());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect frame = sheet->FrameRect();
        // At the view's top-left corner, not over the menus and toolbar,
        // unless the screen is too low for the sheet there.
        EXPECT_EQ(frame.left(), std::min(view.left(), screen.right() + 1 - frame.width()));
        EXPECT_EQ(frame.top(), std::min(view.top(), screen.bottom() + 1 - frame.height()));
        EXPECT_GT(view.top(), Frame()->geometry().top());
        Close(setup);
    }
}

TEST_F(WindowOwners, ASheetReopensExactlyWhereAndAsLargeAsItWasClosed) {
    FramingWindowManager wm;
    for (bool setup : {true, false}) {
        SCOPED_TRACE(setup ? "Setup" : "Configure");
        CPropertySheet* sheet = Open(setup);
        ASSERT_NE(sheet, nullptr);
        wm.Frame(sheet);
        const QSize minimum = sheet->minimumSize();
        const QRect closedAt = sheet->FrameRect();
        for (int round = 1; round <= 3; ++round) {
            SCOPED_TRACE("reopened " + std::to_string(round) + " times");
            wm.Forget(sheet);
            Close(setup);
            EXPECT_EQ(Stored(setup), closedAt);
            sheet = Open(setup);
            ASSERT_NE(sheet, nullptr);
            wm.Frame(sheet);
            EXPECT_EQ(sheet->FrameRect(), closedAt);
            EXPECT_EQ(sheet->geometry(), closedAt.marginsRemoved(platform::WindowFrameMargins(sheet)));
            EXPECT_EQ(sheet->minimumSize(), minimum);
        }
        wm.Forget(sheet);
        Close(setup);
    }
}

TEST_F(WindowOwners, ASheetNeverOpensLargerThanTheScreenNorWithItsButtonsOffIt) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* name;
        QRect stored;
    } cases[] = {
        {"larger than the screen", QRect(screen.left(), screen.top(), screen.width() + 300, screen.height() + 200)},
        {"its lower right corner off the screen", QRect(screen.right() - 100, screen.bottom() - 50, 700, 500)},
    };
    for (bool setup : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(setup ? "Setup: " : "Configure: ") + c.name);
            CPcSettings& s = *app->Settings();
            int* fields[] = {&s.m_nSetupLeft, &s.m_nSetupTop, &s.m_nSetupWidth, &s.m_nSetupHeight};
            if (!setup) {
                fields[0] = &s.m_nConfigLeft;
                fields[1] = &s.m_nConfigTop;
                fields[2] = &s.m_nConfigWidth;
                fields[3] = &s.m_nConfigHeight;
            }
            *fields[0] = c.stored.left();
            *fields[1] = c.stored.top();
            *fields[2] = c.stored.width();
            *fields[3] = c.stored.height();
            CPropertySheet* sheet = Open(setup);
            ASSERT_NE(sheet, nullptr);
            EXPECT_TRUE(screen.contains(sheet->FrameRect())) << "frame within the screen's free area";
            // The page keeps the room it was laid out for and scrolls.
            EXPECT_GE(sheet->PageRectangle().width(), sheet->PageLayoutRectangle().width());
            EXPECT_GE(sheet->PageRectangle().height(), sheet->PageLayoutRectangle().height());
            for (QWidget* button : {sheet->OkButton(), sheet->CancelButton(), sheet->ApplyButton()}) {
                const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
                EXPECT_TRUE(screen.contains(onScreen));
            }
            Close(setup);
        }
    }
}

// Maximised as the window manager sees it, not only large.
// The sheet's frame at the rectangle once the window manager is done with
// it: it may move the frame and size the window in two steps, and the window
// hears of each by itself (under load, well apart).
testing::AssertionResult FrameRectBecomes(const CPropertySheet* sheet, const QRect& expected) {
    if (testsupport::WaitUntil([&] { return sheet->FrameRect() == expected; })) return testing::AssertionSuccess();
    const QRect r = sheet->FrameRect();
    return testing::AssertionFailure() << "frame " << r.width() << "x" << r.height() << " at " << r.left() << ","
                                       << r.top() << ", not " << expected.width() << "x" << expected.height()
                                       << " at " << expected.left() << "," << expected.top();
}

void ExpectMaximized(QWidget* sheet, bool maximized) {
    EXPECT_EQ(bool(sheet->windowState() & Qt::WindowMaximized), maximized);
    EXPECT_EQ(bool(sheet->windowHandle()->windowStates() & Qt::WindowMaximized), maximized);
}

TEST_F(WindowOwners, ASheetMaximisedAndRestoredComesBackToItsRectangle) {
    FramingWindowManager wm;
    const struct {
        const char* name;
        std::function<void(CPropertySheet*)> maximize, restore;
    } ways[] = {
        {"the title bar", [&](CPropertySheet* s) { wm.Maximize(s); }, [&](CPropertySheet* s) { wm.Restore(s); }},
        {"the sheet's own maximise (a maximised placement), then the title bar",
         [&](CPropertySheet* s) {
             const QRect before = s->geometry();
             s->MaximizeSheet();
             wm.AwaitState(s, Qt::WindowMaximized, before);
         },
         [&](CPropertySheet* s) { wm.Restore(s); }},
    };
    for (bool setup : {true, false}) {
        CPropertySheet* sheet = Open(setup);
        ASSERT_NE(sheet, nullptr);
        wm.Frame(sheet);
        const QRect normal = sheet->FrameRect();
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(setup ? "Setup, " : "Configure, ") + way.name);
            way.maximize(sheet);
            ExpectMaximized(sheet, true);
            EXPECT_GE(sheet->FrameRect().width(), normal.width());
            EXPECT_GT(sheet->FrameRect().height(), normal.height());
            EXPECT_EQ(sheet->CurrentPlacement().showCode, 3);
            way.restore(sheet);
            ExpectMaximized(sheet, false);
            EXPECT_TRUE(FrameRectBecomes(sheet, normal));
        }
        wm.Forget(sheet);
        Close(setup);
    }
}

TEST_F(WindowOwners, ASheetClosedMaximisedReopensMaximisedOverItsNormalRectangle) {
    FramingWindowManager wm;
    for (bool setup : {true, false}) {
        SCOPED_TRACE(setup ? "Setup" : "Configure");
        CPropertySheet* sheet = Open(setup);
        ASSERT_NE(sheet, nullptr);
        wm.Frame(sheet);
        // Taller than created, in the screen's lower right corner.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QRect placed = sheet->FrameRect();
        placed.setHeight(std::min(placed.height() + 30, screen.height() - 20));
        placed.moveBottomRight(screen.bottomRight());
        sheet->SetFrameRect(placed);
        Settle();
        const QRect normal = sheet->FrameRect();
        ASSERT_EQ(normal, placed);

        wm.Maximize(sheet);
        wm.Forget(sheet);
        Close(setup);
        EXPECT_EQ(Stored(setup), normal) << "the normal rectangle, not the maximised one";
        EXPECT_EQ(StoredShowCode(setup), 3);

        sheet = Open(setup);
        ASSERT_NE(sheet, nullptr);
        wm.Frame(sheet);
        EXPECT_TRUE(testsupport::WaitState(sheet, Qt::WindowMaximized));
        ExpectMaximized(sheet, true);
        wm.Restore(sheet);
        ExpectMaximized(sheet, false);
        EXPECT_TRUE(FrameRectBecomes(sheet, normal));

        wm.Forget(sheet);
        Close(setup);
        EXPECT_EQ(Stored(setup), normal);
        EXPECT_EQ(StoredShowCode(setup), 1);
        sheet = Open(setup);
        ASSERT_NE(sheet, nullptr);
        wm.Frame(sheet);
        ExpectMaximized(sheet, false);
        EXPECT_EQ(sheet->FrameRect(), normal);
        wm.Forget(sheet);
        Close(setup);
    }
}

// A window system that has not yet reported the geometries the sheets asked
// for: their windows hear nothing of them while this lives.
class GeometryReportsHeldBack : public QObject {
public:
    GeometryReportsHeldBack() { qApp->installEventFilter(this); }
    ~GeometryReportsHeldBack() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Move && event->type() != QEvent::Resize) return false;
        auto* window = qobject_cast<QWindow*>(watched);
        if (!window) return false;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == window && qobject_cast<CPropertySheet*>(w)) return true;
        return false;
    }
};

// Every geometry a sheet was given, in the order it was given.
class GeometryLog : public QObject {
public:
    GeometryLog() { qApp->installEventFilter(this); }
    ~GeometryLog() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && qobject_cast<CPropertySheet*>(watched))
            if (const QRect g = static_cast<QWidget*>(watched)->geometry(); m_seen.empty() || m_seen.back() != g)
                m_seen.push_back(g);
        return false;
    }
    // The geometry it had where it stood before last.
    QRect EarlierThan(const QRect& last) const {
        for (auto it = m_seen.rbegin(); it != m_seen.rend(); ++it)
            if (it->topLeft() != last.topLeft()) return *it;
        return QRect();
    }

private:
    std::vector<QRect> m_seen;
};

TEST_F(WindowOwners, ASheetOpenedMaximisedKeepsItsNormalRectangleThroughLateReports) {
    FramingWindowManager wm;
    if (wm.Real()) GTEST_SKIP() << "the late report is the stand-in's";
    for (bool setup : {true, false}) {
        SCOPED_TRACE(setup ? "Setup" : "Configure");
        CPropertySheet* sheet = Open(setup);
        ASSERT_NE(sheet, nullptr);
        wm.Frame(sheet);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QRect placed = sheet->FrameRect();
        placed.moveBottomRight(screen.bottomRight());
        sheet->SetFrameRect(placed);
        Settle();
        ASSERT_EQ(sheet->FrameRect(), placed);
        wm.Maximize(sheet);
        wm.Forget(sheet);
        Close(setup);
        ASSERT_EQ(Stored(setup), placed);
        ASSERT_EQ(StoredShowCode(setup), 3);

        // Opened at its cascade place first and then at its placement. Once
        // the window manager has framed it, the window system reports a
        // geometry that is not the placement: the cascade place the sheet
        // asked for before, or a place the window manager chose when it
        // showed the window. The placement's own report comes after it.
        const QRect centred(screen.center() - QPoint(100, 80), QSize(200, 160));
        for (const bool asked : {true, false}) {
            SCOPED_TRACE(asked ? "late report of the cascade place" : "the window manager's own place first");
            GeometryLog log;
            std::optional<GeometryReportsHeldBack> heldBack(std::in_place);
            sheet = Open(setup);
            heldBack.reset();
            ASSERT_NE(sheet, nullptr);
            const QRect earlier = asked ? log.EarlierThan(sheet->geometry()) : centred;
            ASSERT_TRUE(earlier.isValid());
            wm.FrameWithLateReport(sheet, earlier);
            ExpectMaximized(sheet, true);
            wm.Forget(sheet);
            Close(setup);
            EXPECT_EQ(Stored(setup), placed) << "the normal rectangle, not one the sheet passed through";
            EXPECT_EQ(StoredShowCode(setup), 3);
        }
    }
}

// The user drags the sheet larger after it followed the main window. An X
// server's report of the follow equals the geometry already set and so
// reaches the sheet as no event; the drag is still the normal rectangle
// stored when the sheet closes maximised.
TEST_F(WindowOwners, ASheetResizedAfterFollowingTheMainWindowKeepsThatSizeWhenClosedMaximised) {
    FramingWindowManager wm;
    if (wm.Real()) GTEST_SKIP() << "the report that never comes is the stand-in's";
    for (bool setup : {true, false}) {
        SCOPED_TRACE(setup ? "Setup" : "Configure");
        CPropertySheet* sheet = Open(setup);
        ASSERT_NE(sheet, nullptr);
        wm.Frame(sheet);
        sheet->MoveBy(30, 20);
        Settle();
        const QRect dragged = sheet->geometry().adjusted(0, 0, 40, 30);
        sheet->windowHandle()->setGeometry(dragged);
        Settle();
        ASSERT_EQ(sheet->geometry(), dragged);
        wm.Maximize(sheet);
        ExpectMaximized(sheet, true);
        wm.Forget(sheet);
        Close(setup);
        EXPECT_EQ(Stored(setup), dragged.marginsAdded(FramingWindowManager::kFrame));
        EXPECT_EQ(StoredShowCode(setup), 3);
    }
}

}  // namespace
