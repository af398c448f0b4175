// Closing the main window while both sheets hold unapplied changes: the one
// question comes while every window is still open; after it the sheets close
// with the main window without asking again, and the event loop ends.
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "configure/ConfigureInstall.h"
#include "setup/SetPortsPg.h"
#include "setup/SetPortsRules.h"
#include "setup/SetSystemSheet.h"
#include "setup/SetupInstall.h"
#include "setup/SystemSetup.h"
#include "tests/app/AppFixture.h"
#include "tests/support/EventWait.h"
#include "tests/support/Settle.h"

namespace {

const std::string kSaveQuestion = "The current configuration file has changed and not been saved.\n Save changes?";

// Notes which windows were on the screen when a box was shown.
class WitnessBoxes : public platform::ScriptedMessageBoxes {
public:
    // Left empty, it switches the check off, so boxes shown before the fixture sets it are not
    // judged.
    std::function<bool()> allOpen;
    // Only ever drops to false, so one box shown too late marks the whole test. It also stays true
    // when no box came at all, which is why the tests that read it compare Texts() as well.
    bool everyBoxWithAllOpen = true;
    int Show(const platform::BoxRequest& request) override {
        // The windows are looked at before the scripted answer is returned, because the program
        // can act on the answer only after that.
        if (allOpen && !allOpen()) everyBoxWithAllOpen = false;
        return ScriptedMessageBoxes::Show(request);
    }
};

using testsupport::Settle;

class ClosingOrder : public AppTest {
protected:
    // Runs once by itself before each test and again from the test loops whenever app is null, so
    // that every case starts with both sheets open and changed.
    void SetUp() override {
        ASSERT_TRUE(Start());
        InstallSetup(*app);
        InstallConfigure(*app);
        View()->ShowSetupSheet(0);
        View()->ShowConfigSheet(0);
        Settle();
        ASSERT_NE(app->SetupSheet(), nullptr);
        ASSERT_NE(app->ConfigSheet(), nullptr);
        setupWindow = app->SetupSheet()->Window();
        configWindow = app->ConfigSheet()->Window();
        ChangeImage("Changed");
        app->SetupSheet()->NotifyModified();
        app->ConfigSheet()->NotifyModified();
        // The two window pointers are tested before use: a sheet window already deleted counts as
        // not open instead of being touched.
        witness.allOpen = [this] {
            return Frame()->isVisible() && setupWindow && setupWindow->isVisible() && configWindow &&
                   configWindow->isVisible();
        };
    }
    // Closes the main window from inside the running event loop; false when
    // the loop did not end by itself.
    bool CloseAndRunToTheEnd() {
        // The loop's exit code is not looked at; this flag alone tells a loop that ended by itself
        // from one the guard had to stop.
        bool guardFired = false;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&guardFired] {
            guardFired = true;
            QCoreApplication::exit(1);
        });
        guard.start(testsupport::kEventWaitMs);
        // The close waits in the queue until exec() is running. Closed directly here, the window
        // could ask the application to quit before there was a loop to end, and exec() would then
        // run on until the guard.
        QTimer::singleShot(0, Frame(), [this] { Frame()->close(); });
        QApplication::exec();
        return !guardFired;
    }

    WitnessBoxes witness;
    // These turn null when the widget is deleted, so the tests can ask after the sheets once they
    // have gone, whether they were deleted or merely hidden.
    QPointer<QWidget> setupWindow, configWindow;
};

TEST_F(ClosingOrder, CancelKeepsEveryWindowWithItsChanges) {
    witness.Answer(platform::IDCANCEL);
    // close() returns false when the window refuses its close event, which is how Cancel shows
    // here. No event loop is needed, as nothing is to end.
    EXPECT_FALSE(Frame()->close());
    Settle();
    EXPECT_EQ(witness.Texts(), std::vector<std::string>{kSaveQuestion});
    EXPECT_TRUE(witness.everyBoxWithAllOpen);
    EXPECT_TRUE(witness.allOpen());
    EXPECT_TRUE(app->IsModified());
    EXPECT_EQ(ConfigNameInImage(), "Changed");
}

TEST_F(ClosingOrder, YesOrNoClosesTheSheetsWithTheMainWindowAndTheProgramEnds) {
    struct Case {
        const char* name;
        int answer;
        bool saved;
    } cases[] = {{"Yes", platform::IDYES, true}, {"No", platform::IDNO, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case uses the application the fixture started; the later one follows Stop()
        // and needs a new one.
        if (!app) SetUp();
        // Each answer has its own file, closing-Yes.cfg or closing-No.cfg, so the No case cannot
        // load what the Yes case saved in the same folder.
        const std::string path = dir.file(std::string("closing-") + c.name + ".cfg");
        files.savePath = path;
        witness.Answer(c.answer);
        EXPECT_TRUE(CloseAndRunToTheEnd()) << "a window kept the program running";
        Settle();
        // One question only, asked before anything closed.
        EXPECT_EQ(witness.Texts(), std::vector<std::string>{kSaveQuestion});
        EXPECT_TRUE(witness.everyBoxWithAllOpen);
        EXPECT_FALSE(Frame()->isVisible());
        EXPECT_TRUE(!setupWindow || !setupWindow->isVisible());
        EXPECT_TRUE(!configWindow || !configWindow->isVisible());
        EXPECT_EQ(app->SetupSheet(), nullptr);
        EXPECT_EQ(app->ConfigSheet(), nullptr);
        // Covers windows the fixture holds no pointer to, since any one left visible could keep
        // the program running.
        for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible()) << w->windowTitle().toStdString();
        // A separate image reads the file back, so the result tells what reached the disk and not
        // what is still in memory.
        CConfigImage saved(0);
        EXPECT_EQ(saved.LoadConfigFile(path) == 1, c.saved);
        witness.Clear();
        Stop();
    }
}

// Text typed into a sheet and not yet stored is not stored while the sheets
// close with the main window, whatever the answer to its question.
TEST_F(ClosingOrder, TextStillTypedInASheetIsNotStoredWhileTheSheetsGo) {
    constexpr int kPort = 3;
    const struct {
        const char* name;
        int page;
        // Types into an edit of the page, which keeps the focus.
        void (*type)(QWidget* page);
        std::string (*stored)();
    } edits[] = {
        {"DTMF access code", CSetSystemSheet::kSystemPreferences,
         [](QWidget* page) {
             // The cast is unchecked and holds only because this entry is paired with the system
             // preferences page; keep page and function together.
             QLineEdit* code = static_cast<CSystemSetup*>(page)->DtmfEdit(0);
             code->setFocus();
             QTest::keyClicks(code, "1234");
         },
         [] { return g_pConfig->GetDtmfAccessCode(0); }},
        {"grid cell", CSetSystemSheet::kHardwareLabels,
         [](QWidget* page) {
             CDatatbl& grid = static_cast<CSetPortsPg*>(page)->PortsGrid();
             // The row is found by the port number in its cell, so the test does not depend on
             // where the grid places port 3.
             for (int r = 0; r < grid.GetRows().GetCount(); ++r)
                 if (grid.GetCells().GetCell(r, setports::kColPort).GetValue().ToInt16() == kPort) {
                     grid.Control()->UserPress(1, r, setports::kColDescription);
                     grid.Control()->UserPress(1, r, setports::kColDescription);
                 }
             QWidget* editor = grid.GetPosition().GetEditHwnd();
             ASSERT_NE(editor, nullptr);
             QTest::keyClicks(editor, "Camera");
         },
         [] { return g_pConfig->GetLabelDescription(kPort); }},
    };
    // Two edits with two answers make four runs, each with its own start and stop of the
    // application.
    for (const auto& e : edits)
        for (int answer : {platform::IDYES, platform::IDNO}) {
            SCOPED_TRACE(std::string(e.name) + (answer == platform::IDYES ? ", Yes" : ", No"));
            if (!app) SetUp();
            files.savePath = dir.file("typed.cfg");
            g_pConfig->SetCardType(1, 8);
            g_pConfig->SetPortFunction(kPort, 30);
            app->RefreshAfterLoad();
            // SetUp() marked these changes before the refresh; they are marked again after it so
            // that the question is sure to have a reason.
            ChangeImage("Changed");
            app->SetupSheet()->NotifyModified();
            View()->ShowSetupSheet(e.page);
            Settle();
            auto* sheet = dynamic_cast<CSetSystemSheet*>(app->SetupSheet());
            ASSERT_NE(sheet, nullptr);
            // A widget gets the keyboard focus only in the active window, so this comes before the
            // typing.
            QApplication::setActiveWindow(sheet);
            e.type(sheet->GetActivePage());
            witness.Answer(answer);
            EXPECT_TRUE(CloseAndRunToTheEnd());
            Settle();
            EXPECT_EQ(app->SetupSheet(), nullptr);
            EXPECT_EQ(e.stored(), "");
            witness.Clear();
            Stop();
        }
}

}  // namespace
