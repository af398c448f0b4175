/*
 * Checks how the shell decides to go on-line, stay there or drop off-line, with a scripted link in
 * place of a frame. Each test starts the application, scripts results or callbacks on link, and
 * then runs a command or calls OnTimer itself as one tick. The callbacks duringGoOnLine and
 * duringPoll run inside the exchange, so a test can act at the moment when a message box would be
 * open. Results are read from the on-line state, the title, the boxes and the link's call
 * counters.
 */
#include "tests/app/AppFixture.h"

using OnLine = AppTest;
using StatusPoll = AppTest;

TEST_F(OnLine, GoingOnLineReadsUnderTheTransferFlagAndRefreshes) {
    ASSERT_TRUE(Start());
    link.duringGoOnLine = [&] {
        // Counted from 0, so 2 must appear as #3 in the title.
        app->SetOperatingConfig(2);
        g_pConfig->SetSlotText(model::layout::ConfigurationName.first, model::layout::ConfigurationName.size, "Frame");
        // A poll tick while the sequence shows a box must not start an exchange.
        Frame()->OnTimer();
    };
    ASSERT_TRUE(Frame()->RunCommand(cmd::ToolOnLine));
    EXPECT_TRUE(app->IsOnLine());
    EXPECT_TRUE(link.busyDuringExchange);
    EXPECT_EQ(link.pollCalls, 0);
    EXPECT_FALSE(app->IsExchangeBusy());
    EXPECT_EQ(Title(), "Orvanta 3 - Untitled - On-Line  Current System Configuration: #3.");
    EXPECT_EQ(link.readLinkCalls, 1);
    EXPECT_TRUE(*g_pConfigSnapshot == *g_pConfig);
    EXPECT_TRUE(Enabled(cmd::GoOffLine));
}

TEST_F(OnLine, FailureLeavesTheProgramOffLine) {
    ASSERT_TRUE(Start());
    link.goOnLineResult = 0;
    View()->OnOnLine();
    EXPECT_FALSE(app->IsOnLine());
    EXPECT_EQ(Title(), "Orvanta 3 - Untitled - Off-Line");
    EXPECT_FALSE(Enabled(cmd::GoOffLine));
}

TEST_F(OnLine, QuestionsBeforeGoingOnLine) {
    ASSERT_TRUE(Start());
    // Off-line with changes: No refuses, and Hardware Status then stays shut.
    int hardwareStatusRuns = 0;
    // The handler is replaced by a counter, which shows whether the command got past the question
    // about going on-line first.
    View()->SetCommandHandler(cmd::HardwareStatus, [&] { ++hardwareStatusRuns; });
    ChangeImage("Pending");
    boxes.Answer(platform::IDNO);
    ASSERT_TRUE(Frame()->RunCommand(cmd::HardwareStatus));
    EXPECT_TRUE(View()->OnLineRefused());
    EXPECT_EQ(hardwareStatusRuns, 0);
    EXPECT_EQ(link.goOnLineCalls, 0);
    EXPECT_EQ(boxes.Texts().back(),
              "Warning:  All changes to the Configuration that have not been applied with be discarded.  Continue?");
    // Yes discards them.
    boxes.Answer(platform::IDYES);
    ASSERT_TRUE(Frame()->RunCommand(cmd::HardwareStatus));
    EXPECT_FALSE(View()->OnLineRefused());
    EXPECT_EQ(hardwareStatusRuns, 1);
    EXPECT_FALSE(app->IsModified());
    // Already on-line: asked whether to reload; No leaves everything.
    boxes.Answer(platform::IDNO);
    View()->OnOnLine();
    // The one call comes from the Yes above. The refused attempt before it and the No just given
    // never reached the link.
    EXPECT_EQ(link.goOnLineCalls, 1);
    EXPECT_EQ(boxes.Shown().back().title, "Question?");
    EXPECT_TRUE(app->IsOnLine());
}

TEST_F(OnLine, GoOffLineAsksTheSaveQuestionAndKeepsThePort) {
    ASSERT_TRUE(Start());
    GoOnLine();
    ChangeImage("Pending");
    boxes.Answer(platform::IDNO);
    ASSERT_TRUE(Frame()->RunCommand(cmd::GoOffLine));
    EXPECT_FALSE(app->IsOnLine());
    // No skips the saving but does not cancel going off-line, and the edits stay in memory, still
    // marked as changes.
    EXPECT_TRUE(app->IsModified());
    EXPECT_EQ(Title(), "Orvanta 3 - Untitled - Off-Line");
    EXPECT_EQ(link.closePortCalls, 0);
}

TEST_F(OnLine, WithoutAFrameLinkTheFrameCommandsAreDisabled) {
    ASSERT_TRUE(Start({}, false));
    EXPECT_FALSE(Enabled(cmd::OnLine));
    EXPECT_FALSE(Enabled(cmd::ToolOnLine));
    EXPECT_TRUE(Enabled(cmd::FileOpen));
    // Called directly, past the disabled command: without a link it must return with the program
    // still off-line.
    View()->OnOnLine();
    EXPECT_FALSE(app->IsOnLine());
}

TEST_F(StatusPoll, OffLineOrBusyThePollSendsNothing) {
    ASSERT_TRUE(Start());
    Frame()->OnTimer();
    EXPECT_EQ(link.pollCalls, 0);
    GoOnLine();
    app->SetExchangeBusy(true);
    // A tick that finds an exchange running does nothing: no poll is sent and the program stays
    // on-line.
    Frame()->OnTimer();
    EXPECT_EQ(link.pollCalls, 0);
    EXPECT_TRUE(app->IsOnLine());
    EXPECT_TRUE(boxes.Shown().empty());
    app->SetExchangeBusy(false);
    Frame()->OnTimer();
    EXPECT_EQ(link.pollCalls, 1);
    EXPECT_TRUE(app->IsOnLine());
}

TEST_F(StatusPoll, AnythingButAliveTakesTheProgramOffLine) {
    // Alive means result 1 together with the character '2'. The number 2 in the second case is a
    // different value, and in the last case the failed result outweighs a good status.
    struct Case { int result; int status; } cases[] = {{1, '1'}, {1, 2}, {1, 0}, {0, '2'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.result << "/" << c.status);
        // A new script resets the counters and the answer left by the previous case; Stop at the
        // end lets Start run again.
        link = ScriptedLink();
        ASSERT_TRUE(Start());
        GoOnLine();
        link.pollAnswer = {c.result, c.status, false};
        Frame()->OnTimer();
        EXPECT_FALSE(app->IsOnLine());
        EXPECT_EQ(Title(), "Orvanta 3 - Untitled - Off-Line");
        EXPECT_FALSE(Frame()->IsPolling());
        Stop();
    }
}

TEST_F(StatusPoll, LinkChangeNoticeRereadsLinkDataOnceAndMarksKeyAssignmentsStale) {
    ASSERT_TRUE(Start());
    RecordingSheet configure;
    app->SetSheet(false, &configure);
    GoOnLine();
    int readsBefore = link.readLinkCalls;
    link.pollAnswer = {1, '2', true};
    Frame()->OnTimer();
    // The second tick below must leave this count as it is, because the notice was cleared once it
    // had been handled.
    EXPECT_EQ(link.readLinkCalls, readsBefore + 1);
    EXPECT_EQ(configure.stale, std::vector<int>{3});
    EXPECT_EQ(link.clearLinkChangedCalls, 1);
    Frame()->OnTimer();
    EXPECT_EQ(link.readLinkCalls, readsBefore + 1);
    EXPECT_TRUE(app->IsOnLine());
    app->SetSheet(false, nullptr);
}

TEST_F(StatusPoll, WatchdogTakesTheProgramOffLineWhileThePollsBoxIsOpen) {
    ASSERT_TRUE(Start());
    GoOnLine();
    std::vector<int> stateAfterTick;
    std::vector<int> exchangeRefused;
    link.pollAnswer = {0, 0, false};
    link.duringPoll = [&] {
        // Ticks that arrive while "The Frame is Not Responding!" is shown.
        for (int i = 0; i < 3; ++i) {
            Frame()->OnTimer();
            stateAfterTick.push_back(app->IsOnLine());
        }
        // A command started from inside that box does not wait for the poll.
        exchangeRefused.push_back(app->RunExchange([] { return 1; }));
    };
    Frame()->OnTimer();
    EXPECT_EQ(link.pollCalls, 1);
    // The first tick during the open poll still leaves the program on-line, the second takes it
    // off, and the third changes nothing. None of them starts a second poll.
    EXPECT_EQ(stateAfterTick, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(exchangeRefused, std::vector<int>{0});
    EXPECT_FALSE(app->IsOnLine());
    EXPECT_EQ(Title(), "Orvanta 3 - Untitled - Off-Line");
}

TEST_F(StatusPoll, GoodAnswerAfterTheWatchdogFiredComesBackOnLine) {
    ASSERT_TRUE(Start());
    GoOnLine();
    // Two ticks are just enough to trip the watchdog. The poll then returns its good answer, which
    // must put the program back on-line.
    link.duringPoll = [&] {
        Frame()->OnTimer();
        Frame()->OnTimer();
    };
    Frame()->OnTimer();
    EXPECT_TRUE(app->IsOnLine());
    EXPECT_EQ(Title(), "Orvanta 3 - Untitled - On-Line  Current System Configuration: #1.");
}

TEST_F(StatusPoll, LinkHostReportsThePollAndTheFlags) {
    ASSERT_TRUE(Start({"/K"}));
    ILinkHost& host = LinkHost();
    EXPECT_EQ(&host, &app->LinkHostAdapter());
    EXPECT_TRUE(host.IsLinking());
    GoOnLine();
    bool pollingSeen = false;
    // The flag has to be read inside the poll, since it is down again when OnTimer returns.
    link.duringPoll = [&] { pollingSeen = host.IsPolling(); };
    Frame()->OnTimer();
    EXPECT_TRUE(pollingSeen);
    EXPECT_FALSE(host.IsPolling());
    host.SetOperatingConfig(7);  // out of range: ignored
    EXPECT_EQ(app->OperatingConfig(), 0);
    host.SetOperatingConfig(3);
    EXPECT_EQ(app->OperatingConfig(), 3);
}
