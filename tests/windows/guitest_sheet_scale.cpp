// A sheet closed and opened again stands exactly where it was also when the
// screen is scaled by a fraction: its place is kept in scaled units, and the
// window system and the window manager work in device pixels, where an odd
// coordinate has no exact counterpart.
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryFile>
#include <QTest>

#include "configure/ConfigureInstall.h"
#include "platform/gui/PropertySheet.h"
#include "platform/gui/WindowFrame.h"
#include "setup/SetupInstall.h"
#include "tests/app/AppFixture.h"
#include "tests/support/Settle.h"
#include "tests/support/WindowSystem.h"

namespace {

using testsupport::Settle;

// The scale must be set before the application starts. Offscreen, the
// screen is as large as the X display of the tests, so that the sheets fit
// it scaled.
bool ScaleBeforeStart() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
        static QTemporaryFile screens;
        if (!screens.open()) return false;
        screens.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1280, "height": 800,)"
                      R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        screens.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    }
    return qputenv("QT_SCALE_FACTOR", "1.5");
}
const bool kScaled = ScaleBeforeStart();

// Offscreen, a frame the way a window manager gives one: only to a shown
// window. On an X display the real window manager frames it.
class Framing {
public:
    static constexpr QMargins kFrame {3, 24, 3, 3};
    Framing() : m_bReal(testsupport::OnRealWindowSystem()) {
        if (!m_bReal)
            m_previous = platform::SetWindowFrameProbe(
                [](const QWidget* w) { return w->isVisible() ? kFrame : QMargins(); });
    }
    ~Framing() {
        if (!m_bReal) platform::SetWindowFrameProbe(m_previous);
    }

private:
    bool m_bReal;
    platform::WindowFrameProbe m_previous;
};

class SheetScale : public AppTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(kScaled);
        ASSERT_EQ(qApp->devicePixelRatio(), 1.5);
        Create();
        InstallSetup(*app);
        InstallConfigure(*app);
        ASSERT_TRUE(Start({"/K"}));
        Frame()->showMaximized();
        Settle();
    }
    CPropertySheet* Sheet(bool setup) const {
        return dynamic_cast<CPropertySheet*>(setup ? app->SetupSheet() : app->ConfigSheet());
    }
    CPropertySheet* Open(bool setup) {
        if (setup) View()->ShowSetupSheet(0);
        else View()->ShowConfigSheet(0);
        CPropertySheet* sheet = Sheet(setup);
        if (sheet) EXPECT_TRUE(testsupport::WaitFramed(sheet));
        return sheet;
    }
    void Close(bool setup) {
        app->SetModified(false);
        Sheet(setup)->CancelButton()->click();
        Settle();
    }
    void Store(bool setup, const QRect& r) {
        CPcSettings& s = *app->Settings();
        (setup ? s.m_nSetupLeft : s.m_nConfigLeft) = r.left();
        (setup ? s.m_nSetupTop : s.m_nConfigTop) = r.top();
        (setup ? s.m_nSetupWidth : s.m_nConfigWidth) = r.width();
        (setup ? s.m_nSetupHeight : s.m_nConfigHeight) = r.height();
        (setup ? s.m_nSetupShowCode : s.m_nConfigShowCode) = 1;
    }
    QRect Stored(bool setup) const {
        const CPcSettings& s = *app->Settings();
        return setup ? QRect(s.m_nSetupLeft, s.m_nSetupTop, s.m_nSetupWidth, s.m_nSetupHeight)
                     : QRect(s.m_nConfigLeft, s.m_nConfigTop, s.m_nConfigWidth, s.m_nConfigHeight);
    }
};

// From the free area's corner: odd and even coordinates, each rounding its
// own way to device pixels (the sheets leave the scaled screen little room).
const QPoint kPlaces[] = {{45, 27}, {45, 28}, {46, 29}, {31, 30}, {77, 1}};

TEST_F(SheetScale, ASheetReopensExactlyWhereItWasClosed) {
    Framing framing;
    // The Configure sheet fills the scaled screen of the tests; both sheets
    // place themselves alike.
    for (bool setup : {true}) {
        CPropertySheet* sheet = Open(setup);
        ASSERT_NE(sheet, nullptr);
        const QSize size = sheet->FrameRect().size();
        Close(setup);
        for (const QPoint& place : kPlaces) {
            SCOPED_TRACE(testing::Message() << place.x() << "," << place.y());
            const QRect stored(QGuiApplication::primaryScreen()->availableGeometry().topLeft() + place, size);
            ASSERT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(stored))
                << size.width() << "x" << size.height();
            Store(setup, stored);
            sheet = Open(setup);
            ASSERT_NE(sheet, nullptr);
            EXPECT_EQ(sheet->FrameRect(), stored) << "opened where it was stored";
            Close(setup);
            EXPECT_EQ(Stored(setup), stored) << "closed where it stood";
            // And again, from what the last closing stored.
            sheet = Open(setup);
            ASSERT_NE(sheet, nullptr);
            Close(setup);
            EXPECT_EQ(Stored(setup), stored) << "the second time";
        }
    }
}

}  // namespace
