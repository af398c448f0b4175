/*
 * Checks what happens to unsaved changes when the main window closes, whether through close() or
 * the exit command. Each test starts the application, changes the image, queues the answers to the
 * coming message boxes and then closes. The outcome is read from the file on disk, the link's
 * counters and the modified flag. Answers must be queued before the close, because the boxes are
 * answered while it runs.
 */
#include "tests/app/AppFixture.h"

using Closing = AppTest;

TEST_F(Closing, WithoutChangesNothingIsAskedOffLineOrOnLine) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(app->Document()->CanCloseFrame(Frame()));
    GoOnLine();
    EXPECT_TRUE(app->Document()->CanCloseFrame(Frame()));
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(link.sendChangesCalls, 0);
}

TEST_F(Closing, NoClosesAndLeavesFileAndFrameAlone) {
    ASSERT_TRUE(Start());
    std::string path = MakeConfigFile("keep.cfg", "Kept");
    files.openPath = path;
    ASSERT_EQ(View()->OnFileOpen(), 1);
    // The bytes are kept for comparison, so even a rewrite with different content under the same
    // name would be noticed.
    std::string before = testsupport::ReadFile(path);
    ChangeImage("Changed");
    boxes.Answer(platform::IDNO);
    EXPECT_TRUE(Frame()->close());
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"The current configuration file has changed and not been saved.\n Save changes?"});
    EXPECT_EQ(boxes.Shown()[0].title, "ORVEDIT");
    EXPECT_EQ(testsupport::ReadFile(path), before);
    EXPECT_EQ(link.sendChangesCalls, 0);
}

TEST_F(Closing, CancelOrAFailedSaveGivenUpKeepsTheProgramOpen) {
    struct Case { const char* name; std::vector<int> answers; } cases[] = {
        {"Cancel", {platform::IDCANCEL}},
        {"Yes, save fails, Cancel", {platform::IDYES, platform::IDCANCEL}},
    };
    // Each case gets an application of its own: Stop at the end makes the next Start create a new
    // one, and Clear drops the boxes shown so far.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Start());
        app->SetFilePath(dir.file("no-folder/x.cfg"));  // cannot be written
        ChangeImage("Changed");
        for (int a : c.answers) boxes.Answer(a);
        EXPECT_FALSE(Frame()->close());
        EXPECT_TRUE(app->IsModified());
        EXPECT_EQ(ConfigNameInImage(), "Changed");
        // No answer may be left over, which proves that the failed save led to a second question.
        EXPECT_EQ(boxes.PendingAnswers(), 0u);
        boxes.Clear();
        Stop();
    }
}

TEST_F(Closing, YesOffLineSavesAndSendsNothing) {
    ASSERT_TRUE(Start());
    // No file has been opened, so the save takes its path from the scripted dialog.
    files.savePath = dir.file("closing.cfg");
    ChangeImage("Closing");
    boxes.Answer(platform::IDYES);
    EXPECT_TRUE(Frame()->close());
    CConfigImage saved(0);
    ASSERT_EQ(saved.LoadConfigFile(dir.file("closing.cfg")), 1);
    EXPECT_EQ(saved.SlotText(model::layout::ConfigurationName.first, model::layout::ConfigurationName.size), "Closing");
    EXPECT_EQ(link.sendChangesCalls, 0);
}

TEST_F(Closing, YesOnLineSendsUnderTheTransferFlagAndAFailedSendStillCloses) {
    ASSERT_TRUE(Start());
    GoOnLine();
    app->SetFilePath(dir.file("live.cfg"));
    ChangeImage("Live");
    // The scripted link shows its own error for any result but 1, and that is the last text
    // expected below.
    link.sendChangesResult = 0;
    boxes.Answer(platform::IDYES);
    EXPECT_TRUE(Frame()->close());
    EXPECT_EQ(link.fileNameCalls, 1);
    EXPECT_EQ(link.sendChangesCalls, 1);
    EXPECT_TRUE(link.busyDuringExchange);
    // The flag must be released even though the send failed.
    EXPECT_FALSE(app->IsExchangeBusy());
    EXPECT_EQ(boxes.Texts().back(), "ERROR: Could not transfer Configuration to frame!");
    // The program is ending: nothing is marked applied.
    EXPECT_TRUE(app->IsModified());
}

TEST_F(Closing, ExitCommandAsksTheSameQuestion) {
    ASSERT_TRUE(Start());
    ChangeImage("Changed");
    boxes.Answer(platform::IDCANCEL);
    // RunCommand reports that the command was handled, not that the program ended, so it is true
    // despite the Cancel.
    ASSERT_TRUE(Frame()->RunCommand(cmd::AppExit));
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_TRUE(app->IsModified());
}
