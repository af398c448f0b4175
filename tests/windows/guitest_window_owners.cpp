// The windows that stay open beside the main window: which window owns them,
// where and how large the two sheets open, and that a sheet closed and opened
// again stands exactly where it was, under a window manager that frames a
// window only once it has shown it (as X11 window managers do).
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <cstdlib>

#include <functional>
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

namespace {

using testsupport::Settle;

// Frames a window the first time it is seen shown; until then it has none.
// With ORVEDIT_REAL_FRAMES set, on a display with a window manager, the
// real one does it and this only waits for it.
class FramingWindowManager {
public:
    static constexpr QMargins kFrame {3, 24, 3, 3};
    FramingWindowManager() : m_bReal(std::getenv("ORVEDIT_REAL_FRAMES") != nullptr) {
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
        Settle();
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
};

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

}  // namespace
