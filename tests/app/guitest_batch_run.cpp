// The /S job as the program runs it: real message boxes over the main window,
// the real frame sequences and the splash window over the main window.
#include <QPointer>

#include "app/CommandLineJobs.h"
#include "app/FrameSequencesImpl.h"
#include "app/SplashWnd.h"
#include "platform/gui/DialogOwner.h"
#include "platform/gui/QtMessageBoxService.h"
#include "tests/app/AppFixture.h"
#include "tests/support/QtBoxAnswerer.h"

namespace {

class BatchRun : public AppTest {
protected:
    CFrameSequencesImpl sequences;
    platform::QtMessageBoxService qtBoxes;
    platform::MessageBoxService* previous = nullptr;

    void SetUp() override {
        previous = platform::SetMessageBoxService(&qtBoxes);
        CSplashWnd::EnableSplashScreen(true);
        CSplashWnd::SetPictureSource([] { return QPixmap(40, 30); });
    }
    void TearDown() override {
        Stop();
        CSplashWnd::SetPictureSource(nullptr);
        CSplashWnd::EnableSplashScreen(false);
        platform::SetMessageBoxService(previous);
        platform::SetDialogOwner(nullptr);
    }
};

}  // namespace

// The port's error box opens while the splash shows; the splash's time ends
// under it. The job must still end with its messages and a failure status.
TEST_F(BatchRun, MissingSerialPortEndsWithItsMessageAndAFailureStatus) {
    const std::string port = dir.file("no-such-tty");
    testsupport::WriteFile(dir.file("ORVEDIT.INI"), "[ORVEDIT]\nSerial Port=" + port + "\n");
    testsupport::WriteFile(dir.file("SCRIPT.TXT"), "Test()\r\n{\r\n  AddFixedGroupMember(GRP01, @001)\r\n}\r\n");
    Create(false);
    app->SetFrameSequences(&sequences);
    CCommandLineJobsImpl jobs(*app);
    app->SetCommandLineJobs(&jobs);

    testsupport::QtBoxAnswerer answerer;
    QPointer<CSplashWnd> splash;
    bool splashUpAtFirstBox = false;
    answerer.whileOpen = [&](QMessageBox*) {
        if (CSplashWnd* shown = CSplashWnd::Current()) {
            splashUpAtFirstBox = answerer.seen.size() == 1;
            splash = shown;
            shown->OnTimer();
        }
    };
    answerer.answerWhen = [&] { return splash.isNull(); };

    EXPECT_FALSE(Start({"/S", "Test"}, false));
    EXPECT_EQ(app->StartupEndReason(), CORVEDITApp::EndReason::Job);
    EXPECT_EQ(app->JobExitCode(), 1);
    EXPECT_FALSE(app->IsOnLine());
    EXPECT_TRUE(splashUpAtFirstBox);
    EXPECT_EQ(answerer.unmetConditions, 0);
    ASSERT_FALSE(answerer.seen.empty());
    EXPECT_EQ(answerer.seen[0].text, "Error:  Specified Serial Comunications Port could not be initialized.");
    for (const auto& box : answerer.seen) EXPECT_EQ(box.parent, Frame()) << box.text;
}
