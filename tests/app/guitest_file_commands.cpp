/*
 * Runs the File commands of a started app and checks what they leave behind. A test calls the
 * view's handlers or sends a command id through the frame; scripted file dialogs supply the paths,
 * scripted message boxes the answers, and a scripted link the frame's replies. The results are
 * read from shared state: the global image g_pConfig, its snapshot, and the path, title, on-line
 * state and recent list held by the app. Start() comes first, and paths, answers and link results
 * must be set before the command that uses them.
 */
#include <filesystem>

#include "app/TransfersDlg.h"
#include "tests/app/AppFixture.h"

using FileCommands = AppTest;

// Close on a freshly loaded file: the load leaves no pending changes, so no question appears and
// the image goes back to an empty name and path.
TEST_F(FileCommands, NewWithoutChangesAsksNothingAndResets) {
    ASSERT_TRUE(Start());
    files.openPath = MakeConfigFile("a.cfg", "Loaded");
    ASSERT_EQ(View()->OnFileOpen(), 1);
    ASSERT_TRUE(Enabled(cmd::FileClose));
    ASSERT_TRUE(Frame()->RunCommand(cmd::FileClose));
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(ConfigNameInImage(), "");
    EXPECT_EQ(app->FilePath(), "");
    EXPECT_EQ(Title(), "Orvanta 3 - Untitled - Off-Line");
    EXPECT_FALSE(Enabled(cmd::FileClose));
    EXPECT_TRUE(*g_pConfigSnapshot == *g_pConfig);
}

TEST_F(FileCommands, SaveQuestionCancelledAnywhereChangesNothing) {
    // Answers are consumed in order, one per message box. In the second case Yes leads to the file
    // dialog, which gives no name, so a retry box follows and takes the Cancel.
    struct Case { const char* name; std::vector<int> answers; } cases[] = {
        {"Cancel in the question", {platform::IDCANCEL}},
        {"Yes, no file name chosen, Cancel in the retry box", {platform::IDYES, platform::IDCANCEL}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Start());
        ChangeImage("Pending");
        for (int a : c.answers) boxes.Answer(a);
        files.savePath = "";
        View()->OnFileNew();
        // No answer left over proves that the expected boxes did appear: one in the first case,
        // two in the second.
        EXPECT_EQ(boxes.PendingAnswers(), 0u);
        EXPECT_EQ(ConfigNameInImage(), "Pending");
        EXPECT_TRUE(app->IsModified());
        EXPECT_FALSE(*g_pConfigSnapshot == *g_pConfig);
        boxes.Clear();
        Stop();
    }
}

// The path through the question is Yes, failed save, Retry, second file dialog, good save, and
// then the New that was asked for. Retry therefore asks for a name again instead of repeating the
// same path.
TEST_F(FileCommands, SaveQuestionRetriesUntilTheSaveWorks) {
    ASSERT_TRUE(Start());
    ChangeImage("Pending");
    files.savePath = dir.file("missing-folder/x.cfg");
    boxes.Answer(platform::IDYES);
    boxes.Answer(platform::IDRETRY);
    int asked = 0;
    // The second attempt chooses a folder that exists.
    struct Switcher : CFileDialogs {
        ScriptedFiles* inner;
        int* asked;
        std::string good;
        std::string AskOpenPath(QWidget*) override { return {}; }
        // The first call returns the path in the missing folder and counts 1; later calls return
        // the good one.
        std::string AskSavePath(QWidget*) override { return ++*asked == 1 ? inner->savePath : good; }
        std::string AskDeletePath(QWidget*) override { return {}; }
    } switcher;
    switcher.inner = &files;
    switcher.asked = &asked;
    switcher.good = dir.file("saved.cfg");
    View()->SetFileDialogs(&switcher);
    View()->OnFileNew();
    EXPECT_EQ(asked, 2);
    // Two boxes for two attempts: the save question and the error after the first. The successful
    // second attempt adds none.
    ASSERT_EQ(boxes.Texts().size(), 2u);
    EXPECT_EQ(boxes.Texts()[1], "Error: Could not save the configuration file!");
    CConfigImage saved(0);
    ASSERT_EQ(saved.LoadConfigFile(dir.file("saved.cfg")), 1);
    EXPECT_EQ(saved.SlotText(model::layout::ConfigurationName.first, model::layout::ConfigurationName.size), "Pending");
    EXPECT_EQ(ConfigNameInImage(), "");  // then New went on
}

TEST_F(FileCommands, OpenLoadsTakesThePathAndGoesOffLine) {
    ASSERT_TRUE(Start());
    GoOnLine();
    std::string path = MakeConfigFile("studio.cfg", "Studio");
    files.openPath = path;
    ChangeImage("Unsaved");  // a loaded file replaces changes without asking
    ASSERT_EQ(View()->OnFileOpen(), 1);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_FALSE(app->IsOnLine());
    EXPECT_FALSE(app->IsModified());
    EXPECT_EQ(ConfigNameInImage(), "Studio");
    EXPECT_EQ(app->FilePath(), path);
    EXPECT_EQ(app->RecentFiles().Entry(1), path);
    EXPECT_EQ(Title(), "Orvanta 3 - studio.cfg - Off-Line");
    EXPECT_TRUE(*g_pConfigSnapshot == *g_pConfig);
    // On-line the link data came from the frame, off-line from the files.
    EXPECT_EQ(link.readLinkCalls, 1);
    EXPECT_EQ(link.linkFilesCalls, 1);
}

TEST_F(FileCommands, OpenCancelledOrRefusedChangesNothing) {
    ASSERT_TRUE(Start());
    files.openPath = MakeConfigFile("first.cfg", "First");
    ASSERT_EQ(View()->OnFileOpen(), 1);
    CConfigImage before = *g_pConfig;

    files.openPath = "";
    EXPECT_EQ(View()->OnFileOpen(), 0);
    EXPECT_TRUE(boxes.Shown().empty());

    testsupport::WriteFile(dir.file("short.cfg"), std::string(1, '\x16') + "too short");
    files.openPath = dir.file("short.cfg");
    EXPECT_EQ(View()->OnFileOpen(), 0);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].title, "Error!");
    // rfind with start position 0 can match only at the beginning, so this is a starts-with test.
    EXPECT_EQ(boxes.Shown()[0].text.rfind("Error: The configuration file was not opened!\n\n", 0), 0u);
    EXPECT_GT(boxes.Shown()[0].text.size(), std::string("Error: The configuration file was not opened!\n\n").size());
    EXPECT_TRUE(*g_pConfig == before);
    EXPECT_EQ(app->FilePath(), dir.file("first.cfg"));
    EXPECT_EQ(app->RecentFiles().Entry(1), dir.file("first.cfg"));
}

TEST_F(FileCommands, SaveWithoutPathAsksForANameAndCancelReturnsZero) {
    ASSERT_TRUE(Start());
    files.savePath = "";
    EXPECT_EQ(View()->OnFileSave(), 0);
    EXPECT_EQ(files.saveAsked, 1);
    files.savePath = dir.file("new.cfg");
    EXPECT_EQ(View()->OnFileSave(), 1);
    EXPECT_EQ(app->FilePath(), dir.file("new.cfg"));
    EXPECT_EQ(Title(), "Orvanta 3 - new.cfg - Off-Line");
    EXPECT_EQ(app->RecentFiles().Count(), 0);  // Save As does not add to the list
}

// A plain Save writes the file but does not count the edits as applied, unlike Save As on-line
// further down, which clears the flag and brings the snapshot level.
TEST_F(FileCommands, SaveLeavesModifiedFlagAndSnapshotAlone) {
    ASSERT_TRUE(Start());
    // Saved once before the edit, so the second Save already has a path and the flag seen at the
    // end can only come from ChangeImage.
    files.savePath = dir.file("a.cfg");
    ASSERT_EQ(View()->OnFileSave(), 1);
    ChangeImage("Edited");
    EXPECT_EQ(View()->OnFileSave(), 1);
    EXPECT_TRUE(app->IsModified());
    EXPECT_FALSE(*g_pConfigSnapshot == *g_pConfig);
}

TEST_F(FileCommands, FailedSaveIsReportedAndKeepsThePath) {
    ASSERT_TRUE(Start());
    files.savePath = dir.file("good.cfg");
    ASSERT_EQ(View()->OnFileSave(), 1);
    files.savePath = dir.file("no-such-folder/bad.cfg");
    // RunCommand is true because the command was enabled and ran; the failed save shows up in the
    // message box and the unchanged path.
    ASSERT_TRUE(Frame()->RunCommand(cmd::FileSaveAs));
    EXPECT_EQ(app->FilePath(), dir.file("good.cfg"));
    EXPECT_EQ(Title(), "Orvanta 3 - good.cfg - Off-Line");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text.rfind("Error: Could not save the configuration file!\n\n", 0), 0u);
}

// The image keeps 99 characters of its path: a longer one is saved, cut in
// the image, and the user is told so.
TEST_F(FileCommands, PathLongerThanTheImageKeepsIsSavedWithAWarning) {
    ASSERT_TRUE(Start());
    const std::string folder = dir.path().string() + "/";
    const struct {
        std::size_t length;
        bool warned;
    } cases[] = {{99, false}, {100, true}, {180, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        // Pads the name to the exact length; 4 is the size of ".cfg". With a folder of 30
        // characters and a length of 100 that makes 66 letters. The subtraction is unsigned, so
        // the temporary folder, slash included, may take at most 95 characters.
        const std::string path = folder + std::string(c.length - folder.size() - 4, 'n') + ".cfg";
        ASSERT_EQ(path.size(), c.length);
        boxes.Clear();
        files.savePath = path;
        ASSERT_EQ(View()->SaveFileAs(), 1);
        EXPECT_TRUE(std::filesystem::exists(path));
        EXPECT_EQ(g_pConfig->GetTemplateFileName(), path.substr(0, 99));
        ASSERT_EQ(boxes.Shown().size(), c.warned ? 1u : 0u);
        if (!c.warned) continue;
        EXPECT_EQ(boxes.Shown()[0].icon, platform::BoxIcon::Warning);
        EXPECT_EQ(boxes.Shown()[0].text.rfind("Warning: The configuration file was saved, but its path is longer "
                                              "than 99 characters.", 0),
                  0u);
        EXPECT_NE(boxes.Shown()[0].text.find(path), std::string::npos);
    }
}

TEST_F(FileCommands, SaveOnLineSendsTheFileNameAndReportsAFailedSend) {
    ASSERT_TRUE(Start());
    GoOnLine();
    app->SetFilePath(dir.file("live.cfg"));
    EXPECT_EQ(View()->OnFileSave(), 1);
    EXPECT_EQ(link.fileNameCalls, 1);
    EXPECT_EQ(link.lastFileNameSent, dir.file("live.cfg"));
    // The link notes whether the app was marked busy while the call ran; the mark must be gone
    // once the save returns.
    EXPECT_TRUE(link.busyDuringExchange);
    EXPECT_FALSE(app->IsExchangeBusy());
    // A frame that answers but does not take the name: the file is saved all
    // the same, which is what the save reports, and the frame is not gone.
    link.fileNameResult = 0;
    EXPECT_EQ(View()->OnFileSave(), 1);
    EXPECT_TRUE(std::filesystem::exists(dir.file("live.cfg")));
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string> {"Error: The configuration file was saved, but the frame did not take its name."});
    // A refused name keeps the connection here, whereas Save As below goes off-line after the same
    // failure.
    EXPECT_TRUE(app->IsOnLine());
}

TEST_F(FileCommands, SaveAsOnLineAsksWhetherTheNameBecomesTheFramesDefault) {
    // With Yes the changes go to the frame before the name that says it holds them.
    struct Case { const char* name; int answer; int changesResult; int sendResult; int staysOnLine; int changeSends; int nameSends; std::vector<std::string> texts; } cases[] = {
        {"No goes off-line", platform::IDNO, 1, 1, 0, 0, 0,
         {"Should this file name become the new default for this configuration?"}},
        {"Yes and a good answer stays on-line", platform::IDYES, 1, 1, 1, 1, 1,
         {"Should this file name become the new default for this configuration?"}},
        {"Yes and a failed transfer goes off-line", platform::IDYES, 1, 0, 0, 1, 1,
         {"Should this file name become the new default for this configuration?",
          "Error: Could not transfer file name to frame!"}},
        {"Yes and a failed send of the changes goes off-line without the name, told once", platform::IDYES, 0, 1, 0, 1,
         0,
         {"Should this file name become the new default for this configuration?",
          "ERROR: Could not transfer Configuration to frame!"}},
    };
    // The last case traced: Yes sends the changes once, that send returns 0, so the name is never
    // sent, one error follows the question, and the app ends off-line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh link resets the call counts and results of the case before; the results for this
        // case are set after it, or they would be lost.
        link = ScriptedLink();
        ASSERT_TRUE(Start());
        GoOnLine();
        ChangeImage("Changed");
        files.savePath = dir.file("as.cfg");
        link.fileNameResult = c.sendResult;
        link.sendChangesResult = c.changesResult;
        boxes.Answer(c.answer);
        View()->OnFileSaveAs();
        EXPECT_EQ(app->IsOnLine(), c.staysOnLine);
        EXPECT_EQ(link.fileNameCalls, c.nameSends);
        EXPECT_EQ(link.sendChangesCalls, c.changeSends);
        // Holds in all four cases, failed sends included: after Save As nothing counts as pending
        // any more.
        EXPECT_FALSE(app->IsModified());
        EXPECT_TRUE(*g_pConfigSnapshot == *g_pConfig);
        EXPECT_EQ(boxes.Texts(), c.texts);
        boxes.Clear();
        Stop();
    }
}

TEST_F(FileCommands, RecentFileThatVanishedLeavesEverythingButGoesOffLine) {
    ASSERT_TRUE(Start());
    std::string path = MakeConfigFile("gone.cfg", "Gone");
    std::string kept = MakeConfigFile("kept.cfg", "Kept");
    app->AddToRecentFileList(path);
    files.openPath = kept;
    ASSERT_EQ(View()->OnFileOpen(), 1);
    GoOnLine();
    app->SetFilePath(kept);
    app->UpdateTitle();
    std::filesystem::remove(path);
    CConfigImage before = *g_pConfig, snapshot = *g_pConfigSnapshot;
    ASSERT_TRUE(Frame()->RunCommand(cmd::RecentFile1 + 1));  // entry 2 is gone.cfg
    EXPECT_FALSE(app->IsOnLine());
    EXPECT_TRUE(*g_pConfig == before);
    EXPECT_TRUE(*g_pConfigSnapshot == snapshot);
    EXPECT_EQ(app->FilePath(), kept);
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(Title(), "Orvanta 3 - kept.cfg - Off-Line");  // the title says so too
}

TEST_F(FileCommands, RecentFileLoadsAndMovesToTheTopAndTheListSurvivesTheRun) {
    ASSERT_TRUE(Start());
    std::string a = MakeConfigFile("a.cfg", "A"), b = MakeConfigFile("b.cfg", "B");
    // Adding a and then b puts b at 1 and a at 2. The command for entry 2 loads a, which swaps
    // them.
    app->AddToRecentFileList(a);
    app->AddToRecentFileList(b);
    ASSERT_TRUE(Frame()->RunCommand(cmd::RecentFile1 + 1));
    EXPECT_EQ(ConfigNameInImage(), "A");
    EXPECT_EQ(app->FilePath(), a);
    EXPECT_EQ(app->RecentFiles().Entry(1), a);
    EXPECT_EQ(app->RecentFiles().Entry(2), b);
    // Stop() ends the run; the list is then read from the profile by a separate object, so only
    // what reached the disk counts.
    Stop();
    CRecentFileList list;
    list.Load(dir.file("profile/ORVEDIT.INI"));
    EXPECT_EQ(list.Entry(1), a);
    EXPECT_EQ(list.Entry(2), b);
}

TEST_F(FileCommands, GoOffLineAfterYesWithAFailedSendKeepsTheChangesPending) {
    ASSERT_TRUE(Start());
    GoOnLine();
    app->SetFilePath(dir.file("pending.cfg"));
    ChangeImage("Pending");
    // The send fails after the user said Yes. The app still goes off-line, but flag and snapshot
    // keep the changes pending, unlike Save As after the same failure.
    link.sendChangesResult = 0;
    boxes.Answer(platform::IDYES);
    View()->OnGoOffLine();
    EXPECT_EQ(boxes.Texts().back(), "ERROR: Could not transfer Configuration to frame!");
    EXPECT_TRUE(app->IsModified());
    EXPECT_FALSE(*g_pConfigSnapshot == *g_pConfig);
    EXPECT_FALSE(app->IsOnLine());
    EXPECT_TRUE(link.busyDuringExchange);
}

// The main window's commands ask over the main window, whichever window is
// active; so does Transfers, whose dialog has closed before it asks.
TEST_F(FileCommands, FileQuestionsBelongToTheMainWindow) {
    ASSERT_TRUE(Start());
    files.openPath = MakeConfigFile("open.cfg", "Open");
    ASSERT_EQ(View()->OnFileOpen(), 1);
    EXPECT_EQ(files.lastOwner, Frame());

    // Cleared so that the owner left by the open question cannot satisfy the next check.
    files.lastOwner = nullptr;
    files.savePath = dir.file("as.cfg");
    ASSERT_EQ(View()->SaveFileAs(), 1);
    EXPECT_EQ(files.lastOwner, Frame());

    files.lastOwner = nullptr;
    files.deletePath = MakeConfigFile("old.cfg", "Old");
    CViewTransferShell shell(app.get());
    // A transfer from file to trash is a delete: it asks for the path with the delete question,
    // and the file must be gone afterwards.
    EXPECT_EQ(RunTransfer(kTransferFile, kTransferTrash, shell), TransferOutcome::Done);
    EXPECT_EQ(files.deleteAsked, 1);
    EXPECT_EQ(files.lastOwner, Frame());
    EXPECT_FALSE(std::filesystem::exists(files.deletePath));
}
