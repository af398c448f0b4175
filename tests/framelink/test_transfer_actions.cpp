// The Transfers actions against the simulated frame: what goes on the wire,
// what lands in the frame's stored configurations, the working image and the
// files, the questions answered both ways and the failures of a silent frame.
// Every exchange must run under the transfer flag (checked after each test).
#include <filesystem>
#include <functional>

#include "tests/framelink/test_transfer_support.h"
#include "tests/support/EventWait.h"
#include "tests/support/TempDir.h"

namespace {

using namespace transfertest;
using platform::IDCANCEL;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;
using Strings = std::vector<std::string>;

// A delay of 0 makes this an ordinary answer. It is used to count off the messages that shall
// succeed before a silence begins.
const framesim::Fault kAnswered {framesim::FaultKind::Late, 0, {}};
// Memory is the working image and file a configuration file on disk. The stored configurations are
// given as plain numbers from 0, while the boxes count from 1: destination 2 is System
// Configuration #3 in a message.
constexpr int M = kTransferMemory, F = kTransferFile;

// Runs the transfer actions against a simulated frame, with scripted answers to the questions and
// a shell that records what it is asked to do. Most tests open a session, mark configurations with
// a label of their own, queue the answers, run one action and then compare the outcome, the boxes,
// the commands on the wire and the labels. Where the label ends up tells which configuration was
// copied, read or kept.
class TransferActions : public TransferTest {
protected:
    // These checks come before the base class is torn down, while the host and the shell still
    // hold what the test left. They apply to every test here, so an action that fails or is
    // declined also has to clear the transfer flag and end its wait display.
    void TearDown() override {
        EXPECT_EQ(host.exchangesWithoutFlag, 0) << "an exchange ran without the transfer flag";
        EXPECT_FALSE(host.busy) << "the transfer flag was left set";
        EXPECT_EQ(shell.waitDepth, 0);
        TransferTest::TearDown();
    }
    // The time-out is a base of 400 ms plus a share that depends on the baud rate: 5000000 /
    // 115200 is 43 in whole numbers, so 443 ms. Long commands replace the 400 and keep the 43.
    int DefaultTimeout() const { return 400 + 5000000 / 115200; }
    // Makes a file whose only mark is its first label. EXPECT is used because a fatal assertion
    // cannot stand in a function that returns a value; after a failed save the path is still
    // returned.
    std::string WriteConfigFile(const std::string& name, const std::string& label) {
        CConfigImage image(1);
        image.SetLabelText(1, label);
        const std::string path = dir.file(name);
        EXPECT_EQ(image.SaveConfigFile(path), 1);
        return path;
    }
    // The label of a newly made image, which is what a stored configuration has to show once it is
    // back at factory defaults.
    std::string DefaultLabel() const { return CConfigImage(1).GetLabelText(1); }

    testsupport::TempDir dir;
};

// ---- opening ---------------------------------------------------------------------------------

TEST_F(TransferActions, OpeningChecksTheFrameAndBeginsASessionThatNamesTheOperatingConfiguration) {
    // Both values are set in the simulator alone, so the host can only have them from the frame:
    // the operating configuration and the fact that there are two configurations. In the wire
    // record a command is written as its number and two arguments, and 1/0/0 is BeginSession.
    frame.SetOperatingConfig(2);
    frame.SetConfigCount(2);
    EXPECT_TRUE(OpenTransferSession());
    EXPECT_EQ(Wire(), Strings{"cmd 1/0/0"});
    EXPECT_EQ(host.OperatingConfig(), 2);
    EXPECT_TRUE(host.twoConfig);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(TransferActions, OpeningWithASilentFrameReportsItAndOffersNoFrame) {
    // The three silences are used up by the check that comes before the session. No command
    // follows it, so the wire record stays empty and the failed opening is told in one box.
    frame.InjectFault(kSilence, 3);
    EXPECT_FALSE(OpenTransferSession());
    EXPECT_EQ(Boxes(), Strings{kNotResponding});
    EXPECT_TRUE(Wire().empty());
}

// ---- copies between stored configurations ----------------------------------------------------

TEST_F(TransferActions, CopyingAStoredConfigurationAsksThenCopiesWithTheLongTimeOut) {
    // OpenSession leaves the wire record empty, so that later comparisons contain only what the
    // action itself sent.
    OpenSession();
    StoreLabel(0, "SRC01");
    boxes.Answer(IDYES);
    EXPECT_EQ(TransferToFrame(0, 2, shell), TransferOutcome::Done);
    EXPECT_EQ(Boxes(), Strings{kOverwrite});
    EXPECT_EQ(Wire(), Strings{"cmd 3/0/2"});
    EXPECT_EQ(StoredLabel(2), "SRC01");
    // A copy takes the frame longer, so it is waited for by 1000 + 43 = 1043 ms. The time-out
    // belongs to the link and would apply to later messages too, so it has to return to 443 after
    // the command.
    EXPECT_EQ(host.timeouts, std::vector<int>{1000 + 5000000 / 115200});
    EXPECT_EQ(link.ReadTimeout(), DefaultTimeout()) << "the default time-out is back";
    EXPECT_TRUE(shell.calls.empty()) << "no re-read: the destination is not in use";
}

TEST_F(TransferActions, CopyDeclinedSendsNothing) {
    OpenSession();
    StoreLabel(2, "KEEP2");
    // The question comes before any exchange, so a no leaves both the wire and the stored label
    // untouched.
    boxes.Answer(IDNO);
    EXPECT_EQ(TransferToFrame(0, 2, shell), TransferOutcome::Declined);
    EXPECT_TRUE(Wire().empty());
    EXPECT_EQ(StoredLabel(2), "KEEP2");
}

// The working image is a copy of what the frame operates, so overwriting that configuration makes
// the image outdated and it has to be read again. Unapplied edits would be lost by this, which is
// why a second question follows the first when the shell reports changes.
TEST_F(TransferActions, CopyIntoTheOperatingConfigurationWhileOnLineReadsItAgain) {
    struct Case {
        bool modified;
        std::vector<int> answers;
        TransferOutcome outcome;
    } cases[] = {
        {false, {IDYES}, TransferOutcome::Done},
        {true, {IDYES, IDYES}, TransferOutcome::Done},
        {true, {IDYES, IDNO}, TransferOutcome::Declined},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "modified " << c.modified << " answers " << c.answers.size());
        // Each case starts from a new session; boxes and shell calls are kept across sessions and
        // have to be cleared here.
        OpenSession();
        boxes.Clear();
        shell.calls.clear();
        host.onLine = true;
        host.onLineCalls.clear();
        shell.modified = c.modified;
        StoreLabel(0, "OLD00");
        StoreLabel(1, "NEW01");
        // This label exists only in the working image. It has to give way to NEW01 after a copy
        // and has to survive a refusal.
        Image().SetLabelText(1, "EDIT1");
        for (int a : c.answers) boxes.Answer(a);

        EXPECT_EQ(TransferToFrame(1, 0, shell), c.outcome);
        if (c.outcome == TransferOutcome::Done) {
            const Strings wire = Wire();
            // Copy, then session, then at least one message of the read. The check stops the test
            // here if there are fewer, because the next lines index into the list.
            ASSERT_GE(wire.size(), 3u);
            EXPECT_EQ(wire[0], "cmd 3/1/0");
            EXPECT_EQ(wire[1], "cmd 1/0/0") << "the program goes on-line again";
            EXPECT_EQ(shell.calls, (Strings{"clear modified", "on-line", "refresh"}));
            // The program goes off-line before it goes on-line again, so the read is a full new
            // start and not a refresh under the old state.
            EXPECT_EQ(host.onLineCalls, (std::vector<bool>{false, true}));
            EXPECT_EQ(Image().GetLabelText(1), "NEW01");
            EXPECT_EQ(Boxes().size(), c.modified ? 2u : 1u);
        } else {
            // The second no comes after a yes to the overwrite question, and still nothing was
            // sent: both questions are asked before the copy starts.
            EXPECT_TRUE(Wire().empty());
            EXPECT_EQ(Image().GetLabelText(1), "EDIT1") << "the unapplied change is kept";
            EXPECT_TRUE(shell.modified);
            EXPECT_EQ(StoredLabel(0), "OLD00");
        }
        // With changes pending, the discard question is the last box; otherwise the overwrite
        // question is the only one.
        EXPECT_EQ(Boxes().back(), c.modified ? kDiscard : kOverwrite);
    }
}

// ---- sending memory or a file -----------------------------------------------------------------

TEST_F(TransferActions, SendingMemoryToAStoredConfigurationWritesItAndSelectsTheOperatingOneAgain) {
    // Writing to configuration 2 means selecting it first. Afterwards the frame has to be back at
    // 0, because later messages work on the selected configuration and would otherwise reach the
    // wrong one.
    OpenSession();
    Image().SetLabelText(1, "MEM01");
    boxes.Answer(IDYES);
    EXPECT_EQ(TransferToFrame(M, 2, shell), TransferOutcome::Done);
    EXPECT_EQ(StoredLabel(2), "MEM01");
    // The configuration the frame operates keeps its default label, so the blocks went to the
    // selected one only.
    EXPECT_EQ(StoredLabel(0), DefaultLabel());
    EXPECT_EQ(frame.SelectedConfig(), 0);
    EXPECT_TRUE(WireHas("cmd 2/2/0"));
    EXPECT_FALSE(host.onLine);
    EXPECT_TRUE(shell.calls.empty());
}

// The same send is run twice, once with answers and once with three silences. The program may call
// itself on-line only if the frame now really operates the image in memory, so a failure must
// leave it off-line and refresh nothing.
TEST_F(TransferActions, SendingMemoryToTheOperatingConfigurationOffLineGoesOnLineOnlyWhenItWorked) {
    for (bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "silent frame" : "answering frame");
        OpenSession();
        boxes.Clear();
        shell.calls.clear();
        host.onLine = false;
        Image().SetLabelText(1, "MEM00");
        // Injected after OpenSession, so that the silences meet the send and not the opening.
        if (silent) frame.InjectFault(kSilence, 3);
        boxes.Answer(IDYES);
        const TransferOutcome outcome = TransferToFrame(M, 0, shell);
        if (silent) {
            EXPECT_EQ(outcome, TransferOutcome::Failed);
            EXPECT_EQ(Boxes(), (Strings{kOverwrite, kNotResponding}));
            EXPECT_FALSE(host.onLine) << "a failed send is not reported as success";
            EXPECT_TRUE(shell.calls.empty());
        } else {
            EXPECT_EQ(outcome, TransferOutcome::Done);
            EXPECT_EQ(StoredLabel(0), "MEM00");
            EXPECT_TRUE(host.onLine);
            EXPECT_EQ(shell.calls, Strings{"refresh"});
        }
    }
}

// On-line, the frame now operates the image that was sent, unapplied edits
// and all: what the program takes the frame to hold (the snapshot a discard
// goes back to, the base the next send of changes compares with) must be it.
TEST_F(TransferActions, SendingMemoryToTheOperatingConfigurationOnLineIsWhatTheProgramThenTakesTheFrameToHold) {
    OpenSession();
    host.onLine = true;
    StoreLabel(0, "OLD00");
    // Three places hold a label here: the frame and the snapshot have OLD00, the working image has
    // MEM00. After the send all three have to agree on MEM00, and the shell may no longer report
    // changes.
    snapshot.SetLabelText(1, "OLD00");  // as read when going on-line
    Image().SetLabelText(1, "MEM00");   // an edit not yet applied
    shell.modified = true;
    boxes.Answer(IDYES);

    ASSERT_EQ(TransferToFrame(M, 0, shell), TransferOutcome::Done);
    ASSERT_EQ(StoredLabel(0), "MEM00");
    EXPECT_TRUE(host.onLine);
    EXPECT_EQ(snapshot.GetLabelText(1), "MEM00") << "a discard would bring back a label the frame no longer holds";
    EXPECT_FALSE(shell.modified) << "the edits reached the frame";
}

// On-line, a send into the operating configuration that fails once part of
// it went out: the frame may operate a mixture, so the program goes off-line,
// and the one box says so, whatever the link saw.
TEST_F(TransferActions, AFailedSendIntoTheOperatingConfigurationOnLineSaysTheProgramIsNowOffLine) {
    // The two kinds of fault give the same outcome and differ only in the reason at the end of the
    // box: a silent frame is reported as not responding, a bad check as a damaged answer.
    for (framesim::FaultKind kind : {framesim::FaultKind::BadCheck, framesim::FaultKind::Silence}) {
        const bool silent = kind == framesim::FaultKind::Silence;
        SCOPED_TRACE(silent ? "silent" : "bad checks");
        // The state is set again for each kind, since the round before ended off-line with its
        // boxes still recorded.
        frame.SetOperatingConfig(0);
        OpenSession();
        boxes.Clear();
        shell.calls.clear();
        host.onLine = true;
        host.titleUpdates = 0;
        Image().SetLabelText(1, "MEM00");
        boxes.Answer(IDYES);
        // BeginSession and SelectConfig answered; every block after them not.
        const int first = frame.CommandFrameCount() + 3;
        // With n command frames so far, BeginSession is n + 1, SelectConfig n + 2 and the first
        // block n + 3. The range is far longer than the send, so each retry is hit as well and
        // none of the blocks is confirmed.
        frame.InjectFaultOnCommands(first, first + 1000, {kind, 0, {}});
        EXPECT_EQ(TransferToFrame(M, 0, shell), TransferOutcome::Failed);
        EXPECT_EQ(Boxes(), (Strings{kOverwrite, "ERROR: Could not transfer Configuration to frame!  Only part of it "
                                                "reached System Configuration #1." +
                                                    kNowOffLine + "\n\n" + (silent ? kNotResponding : kAnswerDamaged)}));
        EXPECT_FALSE(host.onLine);
        // The title shows the on-line state, so it is updated once when that state ends.
        EXPECT_EQ(host.titleUpdates, 1);
        EXPECT_TRUE(shell.calls.empty());
        // The fault range reaches far past this send and would also spoil the session of the next
        // round.
        frame.ClearFaults();
    }
}

// A file goes to the frame by way of the working image: it is opened into memory, then memory is
// sent. That is why pending edits need consent here, although the frame's own configuration is not
// the one replaced.
TEST_F(TransferActions, SendingAFileLoadsItFirstAndAsksBeforeReplacingUnappliedChanges) {
    const std::string path = WriteConfigFile("desk.cfg", "FIL01");
    struct Case {
        bool modified;
        // An empty path stands for a file dialog that was cancelled. The action then ends as
        // declined, with the open dialog recorded but no refresh and nothing sent.
        std::string openPath;
        std::vector<int> answers;
        TransferOutcome outcome;
        Strings calls;
    } cases[] = {
        {false, path, {IDYES}, TransferOutcome::Done, {"open", "refresh"}},
        {true, path, {IDYES, IDYES}, TransferOutcome::Done, {"open", "refresh"}},
        {true, path, {IDYES, IDNO}, TransferOutcome::Declined, {}},
        {false, "", {IDYES}, TransferOutcome::Declined, {"open"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "modified " << c.modified << " path '" << c.openPath << "'");
        OpenSession();
        StoreLabel(3, "OLD03");
        shell.calls.clear();
        shell.modified = c.modified;
        shell.openPath = c.openPath;
        for (int a : c.answers) boxes.Answer(a);
        EXPECT_EQ(TransferToFrame(F, 3, shell), c.outcome);
        // In the refused case even the open dialog is missing from the calls, so the question
        // about the edits comes before the choice of a file.
        EXPECT_EQ(shell.calls, c.calls);
        EXPECT_EQ(StoredLabel(3), c.outcome == TransferOutcome::Done ? "FIL01" : "OLD03");
        // Nothing may have been sent in either declined case, and the stored label is still OLD03.
        if (c.outcome != TransferOutcome::Done) {
            EXPECT_TRUE(Wire().empty());
        }
    }
}

// ---- reading into memory or a file -------------------------------------------------------------

// On-line the image would then be sent to the operating configuration as if
// it were its own: the program goes off-line instead.
TEST_F(TransferActions, ReadingAnotherStoredConfigurationRefreshesNothingAndEndsTheOnLineState) {
    // Both states are tried because the result has to be the same, off-line, while the way there
    // differs: only a program that was on-line has a state to end.
    for (bool onLine : {false, true}) {
        SCOPED_TRACE(onLine ? "on-line" : "off-line");
        OpenSession();
        host.onLine = onLine;
        host.onLineCalls.clear();
        StoreLabel(2, "RD002");
        EXPECT_EQ(TransferToPc(2, M, shell), TransferOutcome::Done);
        EXPECT_EQ(Image().GetLabelText(1), "RD002");
        // The read starts by selecting configuration 2, so the block requests after it are
        // answered from that one.
        EXPECT_EQ(Wire().front(), "cmd 2/2/0");
        // When the program is already off-line the state is not set a second time; the list of
        // calls stays empty.
        EXPECT_EQ(host.onLineCalls, onLine ? std::vector<bool>{false} : std::vector<bool>{});
        EXPECT_FALSE(host.onLine);
        EXPECT_TRUE(shell.calls.empty());
    }
}

TEST_F(TransferActions, ReadingTheOperatingConfigurationGoesOnLineAndRefreshes) {
    // On-line means that the image equals what the frame operates. After reading configuration 0
    // this is true, so the program goes on-line by itself and the windows are refreshed.
    OpenSession();
    StoreLabel(0, "RD000");
    EXPECT_EQ(TransferToPc(0, M, shell), TransferOutcome::Done);
    EXPECT_EQ(Image().GetLabelText(1), "RD000");
    EXPECT_TRUE(host.onLine);
    EXPECT_EQ(shell.calls, Strings{"refresh"});
}

TEST_F(TransferActions, ReadingOverUnappliedChangesNeedsConsent) {
    OpenSession();
    StoreLabel(2, "RD002");
    // An edit that is in memory only. The question must come before the first request, because the
    // read would replace the label.
    Image().SetLabelText(1, "EDIT1");
    shell.modified = true;
    boxes.Answer(IDNO);
    EXPECT_EQ(TransferToPc(2, M, shell), TransferOutcome::Declined);
    EXPECT_EQ(Boxes(), Strings{kDiscard});
    EXPECT_TRUE(Wire().empty());
    EXPECT_EQ(Image().GetLabelText(1), "EDIT1");
}

// The read has to be all or nothing: blocks that arrived before the silence may not be left in the
// working image. The copy taken before the transfer is compared as a whole to show this.
TEST_F(TransferActions, AReadThatStopsHalfWayLeavesTheWorkingImageAndPathAsTheyWere) {
    OpenSession();
    StoreLabel(2, "RD002");
    Image().SetLabelText(1, "MINE1");
    host.filePath = dir.file("mine.cfg");
    const CConfigImage before = Image();
    // Select and the first requests are answered, then the frame falls silent.
    for (int i = 0; i < 8; ++i) frame.InjectFault(kAnswered);
    // The eight answers above are used by the select command and seven requests; the ninth message
    // then fails all of its three tries.
    frame.InjectFault(kSilence, 3);
    EXPECT_EQ(TransferToPc(2, F, shell), TransferOutcome::Failed);
    EXPECT_EQ(Boxes(), Strings{kNotResponding});
    // More than eight commands on the wire mean that the read got past the answered ones. If it
    // had failed at the start, the unchanged image would prove nothing.
    EXPECT_GT(Wire().size(), 8u) << "the read was under way";
    EXPECT_TRUE(Image() == before);
    EXPECT_EQ(host.filePath, dir.file("mine.cfg"));
    EXPECT_TRUE(shell.calls.empty()) << "nothing is saved after a failed read";
}

TEST_F(TransferActions, StoredConfigurationToFileIsReadThenSaved) {
    OpenSession();
    StoreLabel(3, "RD003");
    // The destination is chosen through the shell's save dialog, which returns this path. The
    // dialog comes after the read, so a failed read does not ask for a name.
    shell.savePath = dir.file("copy3.cfg");
    EXPECT_EQ(TransferToPc(3, F, shell), TransferOutcome::Done);
    EXPECT_EQ(shell.calls, Strings{"save as"});
    // The file is loaded into a separate image, so the label compared comes from the disk and not
    // from memory.
    CConfigImage saved(1);
    ASSERT_EQ(saved.LoadConfigFile(shell.savePath), 1);
    EXPECT_EQ(saved.GetLabelText(1), "RD003");
}

// No session is opened here, and the frame must not have received a single packet by the end. A
// transfer between memory and a file has to work with no frame connected.
TEST_F(TransferActions, PcSideTransfersNeverTouchTheFrame) {
    const std::string path = WriteConfigFile("in.cfg", "FIL01");
    struct Case {
        int source, destination;
        Strings calls;
    } cases[] = {
        {M, F, {"save as"}},
        {F, M, {"open", "refresh"}},
    };
    for (const Case& c : cases) {
        shell.calls.clear();
        shell.openPath = path;
        // Both paths are set for both cases, though each case uses just one of them; the recorded
        // calls show which dialog was asked for.
        shell.savePath = dir.file("out.cfg");
        EXPECT_EQ(TransferToPc(c.source, c.destination, shell), TransferOutcome::Done) << c.source;
        EXPECT_EQ(shell.calls, c.calls) << c.source << "->" << c.destination;
    }
    EXPECT_EQ(frame.ReceivedCount(), 0u);
    EXPECT_TRUE(Boxes().empty());
}

// ---- the trash can ------------------------------------------------------------------------------

TEST_F(TransferActions, TrashCanSetsAStoredConfigurationBackToFactoryDefaults) {
    // The no comes first, while the stored label is still the old one; the yes in the second round
    // then really changes it.
    for (int answer : {IDNO, IDYES}) {
        OpenSession();
        boxes.Clear();
        StoreLabel(2, "OLD02");
        boxes.Answer(answer);
        const TransferOutcome outcome = TransferToTrash(2, shell);
        EXPECT_EQ(Boxes(), Strings{kToDefaults});
        if (answer == IDNO) {
            EXPECT_EQ(outcome, TransferOutcome::Declined);
            EXPECT_TRUE(Wire().empty());
            EXPECT_EQ(StoredLabel(2), "OLD02");
        } else {
            EXPECT_EQ(outcome, TransferOutcome::Done);
            // One command is enough: the frame restores the defaults itself and no blocks are
            // sent. It is given 4000 + 43 = 4043 ms to answer, after which the link is back at
            // 443.
            EXPECT_EQ(Wire(), Strings{"cmd 4/2/0"});
            EXPECT_EQ(StoredLabel(2), DefaultLabel());
            EXPECT_EQ(host.timeouts, std::vector<int>{4000 + 5000000 / 115200});
            EXPECT_EQ(link.ReadTimeout(), DefaultTimeout());
        }
    }
    EXPECT_TRUE(shell.calls.empty());
}

TEST_F(TransferActions, FactoryDefaultsOfTheOperatingConfigurationOnLineAreReadBack) {
    OpenSession();
    host.onLine = true;
    StoreLabel(0, "OLD00");
    // The working image matches the frame before the command. Once the frame has restored its
    // defaults, the image is outdated, so it has to be read back as after a copy into this
    // configuration.
    Image().SetLabelText(1, "OLD00");
    boxes.Answer(IDYES);
    EXPECT_EQ(TransferToTrash(0, shell), TransferOutcome::Done);
    EXPECT_EQ(Wire().front(), "cmd 4/0/0");
    // The calls come in this order because pending changes must be dropped before the program goes
    // on-line again, and the windows can be refreshed only after the read.
    EXPECT_EQ(shell.calls, (Strings{"clear modified", "on-line", "refresh"}));
    EXPECT_EQ(Image().GetLabelText(1), DefaultLabel());
    EXPECT_TRUE(host.onLine);
}

TEST_F(TransferActions, AnAnswerLostBeforeALongCommandDelaysItByTheLostMessagesTimeOutOnly) {
    // The session's first BeginSession goes unanswered and its retry is
    // answered at once. Before the long command the link waits for that late
    // answer by the time-out BeginSession was waited for, not by the long
    // command's own, which would hold the command back for twice as long.
    struct Case {
        const char* what;
        std::string command;
        // Used just for the text of a failed check; the time-out expected is the default one.
        int longMs;
        std::function<TransferOutcome()> run;
    } cases[] = {
        {"copy", "cmd 3/0/2", kCopyConfigTimeoutMs, [this] { return TransferToFrame(0, 2, shell); }},
        {"factory defaults", "cmd 4/2/0", kFactoryDefaultsTimeoutMs, [this] { return TransferToTrash(2, shell); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The session is part of what is compared here, so the record is cleared before it and not
        // after.
        frame.ClearReceived();
        const int beginSession = frame.CommandFrameCount() + 1;
        // First and last number are the same, so only the first BeginSession is left unanswered.
        // Its retry is the next command frame and gets an answer.
        frame.InjectFaultOnCommands(beginSession, beginSession, kSilence);
        ASSERT_TRUE(OpenTransferSession());
        // The counter is read after the session, so that the difference covers the long command
        // alone.
        const int waits = link.LateAnswerWaits();
        boxes.Answer(IDYES);
        EXPECT_EQ(c.run(), TransferOutcome::Done);
        // BeginSession appears twice, the lost try and its retry, while the long command is sent
        // once.
        EXPECT_EQ(Wire(), (Strings{"cmd 1/0/0", "cmd 1/0/0", c.command}));

        EXPECT_EQ(link.LateAnswerWaits(), waits + 1) << "one wait, for the lost answer";
        const CSerialLink::LateAnswerWait wait = link.LastLateAnswerWait();
        EXPECT_EQ(wait.owed, 1);
        // The wait has to use 443 ms. With the command's own time-out it would use 1043 ms for the
        // copy and 4043 ms for the defaults.
        EXPECT_EQ(wait.timeoutMs, DefaultTimeout())
            << "the long command's time-out is " << c.longMs + 5000000 / 115200 << " ms";
        EXPECT_EQ(link.ReadTimeout(), DefaultTimeout());
    }
    EXPECT_TRUE(shell.calls.empty());
}

TEST_F(TransferActions, ALateAnswerToALongCommandDoesNotHoldBackTheNextMessageOnceItsRetryIsAnswered) {
    // The copy's first answer comes after its long time-out, right before the
    // answer to its retry, and is taken for the retry's. The retry's own
    // answer is at the port when the next exchange opens it: counted off
    // there, nothing is owed any more. Drained unseen, it would be waited for
    // until overdue (about twice the long time-out).
    const int longTimeout = kCopyConfigTimeoutMs + 5000000 / 115200;
    ASSERT_TRUE(OpenTransferSession());
    frame.ClearReceived();
    const int copy = frame.CommandFrameCount() + 1;
    // The delay is 1043 + 443 = 1486 ms, so the first answer comes after the first try has been
    // given up and while the retry is waiting. The fault covers the first frame only; the retry is
    // answered normally.
    frame.InjectFaultOnCommands(copy, copy, {framesim::FaultKind::Late, longTimeout + DefaultTimeout(), {}});
    boxes.Answer(IDYES);
    EXPECT_EQ(TransferToFrame(0, 2, shell), TransferOutcome::Done);
    EXPECT_EQ(boxes.Texts().size(), 1u) << "only the question";
    EXPECT_EQ(Wire(), (Strings{"cmd 3/0/2", "cmd 3/0/2"}));
    // Without this wait the next session could open the port before the retry's answer has come,
    // and the test would depend on timing. The length asked for is that of one answer without
    // data.
    ASSERT_TRUE(frame.WaitForUnreadAtPort(wire::kCommandOverhead, testsupport::kEventWaitMs))
        << "the retry's answer never reached the port";

    const int waits = link.LateAnswerWaits();
    ASSERT_TRUE(OpenTransferSession());
    EXPECT_EQ(link.LateAnswerWaits(), waits + 1);
    const CSerialLink::LateAnswerWait wait = link.LastLateAnswerWait();
    EXPECT_EQ(wait.owed, 1);
    EXPECT_EQ(wait.timeoutMs, longTimeout) << "the copy's answer is waited for by the copy's time-out";
    // One answer was owed when the wait began and none is missing at its end, so the link found it
    // at the port and did not have to wait until it was overdue.
    EXPECT_EQ(wait.unreceived, 0) << "the answer that had come was not counted off";
    // The copy was carried out although it was sent twice; repeating it gives the same content.
    EXPECT_EQ(frame.Image(2), frame.Image(0));
}

TEST_F(TransferActions, TrashCanDeletesAChosenFile) {
    const std::string path = WriteConfigFile("old.cfg", "OLD01");
    // An empty path stands for a cancelled dialog: the action is declined and the file stays.
    shell.deletePath = "";
    EXPECT_EQ(TransferToTrash(F, shell), TransferOutcome::Declined);
    EXPECT_TRUE(std::filesystem::exists(path));

    shell.deletePath = path;
    EXPECT_EQ(TransferToTrash(F, shell), TransferOutcome::Done);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(frame.ReceivedCount(), 0u);
}

TEST_F(TransferActions, AFileThatCannotBeDeletedIsReported) {
    const std::string folder = dir.file("folder.cfg");
    // The folder is empty, and std::filesystem::remove would delete an empty directory. The action
    // has to refuse it, and the last check of the test makes sure that it is still there.
    std::filesystem::create_directory(folder);
    for (const std::string& path : {folder, dir.file("missing.cfg")}) {
        boxes.Clear();
        shell.deletePath = path;
        EXPECT_EQ(TransferToTrash(F, shell), TransferOutcome::Failed) << path;
        ASSERT_EQ(Boxes().size(), 1u);
        // rfind with position 0 tests for a prefix: the box has to begin with this text and the
        // path, and what follows is left open.
        EXPECT_EQ(Boxes()[0].rfind("Could not delete the file " + path, 0), 0u) << Boxes()[0];
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST_F(TransferActions, TrashingMemoryIsFileNew) {
    // Memory cannot be deleted, so the action asks the shell for a new configuration instead, and
    // the frame is not involved.
    EXPECT_EQ(TransferToTrash(M, shell), TransferOutcome::Done);
    EXPECT_EQ(shell.calls, Strings{"new"});
    EXPECT_EQ(frame.ReceivedCount(), 0u);
}

// ---- Reset System -----------------------------------------------------------------------------

TEST_F(TransferActions, ResetSystemNeedsBothConfirmations) {
    // The second question has OK and Cancel, not Yes and No, so the answers in the table differ by
    // position. A no to the first question means that the second is not shown.
    struct Case {
        std::vector<int> answers;
        TransferOutcome outcome;
        Strings boxes;
    } cases[] = {
        {{IDNO}, TransferOutcome::Declined, {kResetStop}},
        {{IDYES, IDCANCEL}, TransferOutcome::Declined, {kResetStop, kResetConfirm}},
        {{IDYES, IDOK}, TransferOutcome::Done, {kResetStop, kResetConfirm}},
    };
    for (const Case& c : cases) {
        OpenSession();
        boxes.Clear();
        // Set again for each case. A refusal has to leave the on-line state alone, while a
        // completed reset ends it.
        host.onLine = true;
        host.titleUpdates = 0;
        for (int a : c.answers) boxes.Answer(a);
        EXPECT_EQ(ResetSystem(), c.outcome);
        EXPECT_EQ(Boxes(), c.boxes);
        if (c.outcome == TransferOutcome::Done) {
            EXPECT_EQ(Wire(), Strings{"cmd 10/0/0"});
            // A successful reset also takes the program off-line, since the image in memory can no
            // longer be assumed to match the frame.
            EXPECT_FALSE(host.onLine);
            EXPECT_EQ(host.titleUpdates, 1);
        } else {
            EXPECT_TRUE(Wire().empty());
            EXPECT_TRUE(host.onLine);
        }
    }
    EXPECT_EQ(boxes.Shown().back().icon, platform::BoxIcon::Error);
}

// The program goes off-line before the box, which says so only when it was
// on-line until then.
TEST_F(TransferActions, FailedResetSaysSoAndStillGoesOffLine) {
    for (framesim::FaultKind kind : {framesim::FaultKind::Silence, framesim::FaultKind::BadCheck}) {
        for (bool onLine : {true, false}) {
            const bool silent = kind == framesim::FaultKind::Silence;
            SCOPED_TRACE(testing::Message() << (silent ? "silent" : "bad checks") << (onLine ? " on-line" : " off-line"));
            OpenSession();
            boxes.Clear();
            host.onLine = onLine;
            host.titleUpdates = 0;
            // Three faults make each try of the reset command fail. The frame may have carried it
            // out all the same, so the program cannot stay on-line after either kind of failure.
            frame.InjectFault({kind, 0, {}}, 3);
            boxes.Answer(IDYES);
            boxes.Answer(IDOK);
            EXPECT_EQ(ResetSystem(), TransferOutcome::Failed);
            // The sentence about going off-line stands between the failure and its reason, and is
            // left out when the program was not on-line.
            EXPECT_EQ(Boxes(), (Strings{kResetStop, kResetConfirm,
                                        kResetFailed + (onLine ? kNowOffLine : std::string()) + "\n\n" +
                                            (silent ? kNotResponding : kAnswerDamaged)}));
            EXPECT_FALSE(host.onLine);
            // Off-line nothing changes for the title, so it is not updated.
            EXPECT_EQ(host.titleUpdates, onLine ? 1 : 0);
            frame.ClearFaults();
        }
    }
}

// ---- the operating configuration ----------------------------------------------------------------

TEST_F(TransferActions, AnInvalidOperatingConfigurationStopsEverything) {
    OpenSession();
    // The two bad values lie on either side of the range: -1 is below it, and 2 is just past the
    // end when the frame has two configurations, 0 and 1.
    EXPECT_EQ(ChangeOperatingConfiguration(-1, 0, shell), TransferOutcome::Invalid);
    frame.SetConfigCount(2);
    // The program learns the number of configurations when a session begins, so a second session
    // is needed after the change in the simulator. It does not clear the boxes, and both messages
    // are compared together.
    OpenSession();
    EXPECT_EQ(ChangeOperatingConfiguration(2, 0, shell), TransferOutcome::Invalid);
    EXPECT_EQ(Boxes(), (Strings{kInvalid, kInvalid}));
    EXPECT_EQ(boxes.Shown()[0].icon, platform::BoxIcon::Error);
    EXPECT_TRUE(Wire().empty());
}

TEST_F(TransferActions, AnUnchangedOperatingConfigurationAsksNothing) {
    OpenSession();
    // The first argument is the configuration wanted, the second the one in use. When they are
    // equal the action ends before the question.
    EXPECT_EQ(ChangeOperatingConfiguration(0, 0, shell), TransferOutcome::Nothing);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(Wire().empty());
}

TEST_F(TransferActions, ChangingTheOperatingConfigurationOffLine) {
    // With the no first, the frame is still at configuration 0 when the yes changes it to 2.
    for (int answer : {IDNO, IDYES}) {
        OpenSession();
        boxes.Clear();
        boxes.Answer(answer);
        const TransferOutcome outcome = ChangeOperatingConfiguration(2, 0, shell);
        EXPECT_EQ(Boxes(), Strings{kChangeOperating});
        if (answer == IDNO) {
            EXPECT_EQ(outcome, TransferOutcome::Declined);
            EXPECT_TRUE(Wire().empty());
            EXPECT_EQ(frame.OperatingConfig(), 0);
        } else {
            EXPECT_EQ(outcome, TransferOutcome::Done);
            // The change is followed by a BeginSession, because its answer names the configuration
            // the frame really operates. The host takes its value from there and not from the one
            // that was asked for.
            EXPECT_EQ(Wire(), (Strings{"cmd 0/2/0", "cmd 1/0/0"})) << "the frame's operating configuration is asked back";
            EXPECT_EQ(frame.OperatingConfig(), 2);
            EXPECT_EQ(host.OperatingConfig(), 2) << "taken from the frame's answer";
        }
    }
    EXPECT_FALSE(host.onLine);
    EXPECT_TRUE(shell.calls.empty());
}

// On-line the working image has to follow the frame, so a change of configuration leads to a read
// of the new one. This replaces the image, and pending edits need a second consent before anything
// is sent.
TEST_F(TransferActions, ChangingTheOperatingConfigurationOnLineReadsTheNewOne) {
    struct Case {
        bool modified;
        std::vector<int> answers;
        TransferOutcome outcome;
    } cases[] = {
        {false, {IDYES}, TransferOutcome::Done},
        {true, {IDYES, IDNO}, TransferOutcome::Declined},
        {true, {IDYES, IDYES}, TransferOutcome::Done},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "modified " << c.modified << " answers " << c.answers.size());
        // A completed case leaves the frame at configuration 1, so it is put back to 0 before the
        // session reads it.
        frame.SetOperatingConfig(0);
        OpenSession();
        boxes.Clear();
        shell.calls.clear();
        host.onLine = true;
        shell.modified = c.modified;
        StoreLabel(1, "OPR01");
        Image().SetLabelText(1, "EDIT1");
        for (int a : c.answers) boxes.Answer(a);
        EXPECT_EQ(ChangeOperatingConfiguration(1, 0, shell), c.outcome);
        if (c.outcome == TransferOutcome::Done) {
            EXPECT_EQ(Wire().front(), "cmd 0/1/0");
            // The select command with argument 1 shows that the read is aimed at the new
            // configuration. The label OPR01, stored there alone, confirms it.
            EXPECT_TRUE(WireHas("cmd 2/1/0")) << "the new operating configuration is read";
            EXPECT_EQ(shell.calls, (Strings{"clear modified", "on-line", "refresh"}));
            EXPECT_EQ(Image().GetLabelText(1), "OPR01");
            EXPECT_TRUE(host.onLine);
        } else {
            // A no to the second question also cancels the change that had been agreed to in the
            // first, so the frame stays where it was.
            EXPECT_TRUE(Wire().empty());
            EXPECT_EQ(frame.OperatingConfig(), 0);
            EXPECT_EQ(Image().GetLabelText(1), "EDIT1");
        }
        EXPECT_EQ(Boxes().back(), c.modified ? kDiscard : kChangeOperating);
    }
}

// A command that may have replaced a configuration and then failed: the one
// box says that it could not be confirmed, and why (silence, or damaged
// answers). On-line, when it was the operating configuration, the program
// then reads the one the frame reports and says so, or goes off-line and
// says so when the frame is gone.
TEST_F(TransferActions, AFailedCommandOnTheOperatingConfigurationIsConfirmedOrEndsTheOnLineState) {
    // Three commands, two kinds of failure and both states make twelve rounds. The expected box is
    // put together from parts: what could not be confirmed, what the program did about it, and the
    // reason.
    struct Case {
        const char* name;
        std::string question;
        std::string notConfirmed;
        std::function<TransferOutcome()> run;
    } cases[] = {
        {"copy", kOverwrite,
         "Error: The copy of System Configuration #2 to System Configuration #1 could not be confirmed.",
         [&] { return TransferToFrame(1, 0, shell); }},
        {"defaults", kToDefaults,
         "Error: Setting System Configuration #1 back to factory defaults could not be confirmed.",
         [&] { return TransferToTrash(0, shell); }},
        {"change", kChangeOperating,
         "Error: The change of the Operating System Configuration to System Configuration #2 could not be confirmed.",
         [&] { return ChangeOperatingConfiguration(1, 0, shell); }},
    };
    for (const Case& c : cases) {
        for (framesim::FaultKind kind : {framesim::FaultKind::Silence, framesim::FaultKind::BadCheck}) {
            for (bool onLine : {true, false}) {
                const bool gone = kind == framesim::FaultKind::Silence;
                const std::string reason = gone ? kNotResponding : kAnswerDamaged;
                SCOPED_TRACE(testing::Message() << c.name << (gone ? " silent" : " bad checks")
                                                << (onLine ? " on-line" : " off-line"));
                frame.SetOperatingConfig(0);
                OpenSession();
                StoreLabel(0, "OPR01");
                // Unlike any stored label, so it shows whether the image was read again.
                Image().SetLabelText(1, "EDIT1");
                boxes.Clear();
                shell.calls.clear();
                host.onLine = onLine;
                host.titleUpdates = 0;
                boxes.Answer(IDYES);  // yes to the question
                // The three command frames covered are the three tries of the command itself. What
                // follows is answered again, so a read after bad checks can succeed.
                frame.InjectFaultOnCommands(frame.CommandFrameCount() + 1, frame.CommandFrameCount() + 3,
                                            {kind, 0, {}});
                // The outcome is only required not to be Done, since what is compared here is the
                // box and the state afterwards.
                EXPECT_NE(c.run(), TransferOutcome::Done);
                EXPECT_EQ(link.ReadTimeout(), DefaultTimeout());
                // Off-line the program makes no claim about what the frame holds, so it reads
                // nothing and keeps its image.
                if (!onLine) {
                    EXPECT_EQ(Boxes(), (Strings{c.question, c.notConfirmed + "\n\n" + reason}));
                    EXPECT_TRUE(shell.calls.empty());
                    EXPECT_EQ(Image().GetLabelText(1), "EDIT1");
                    EXPECT_FALSE(host.onLine);
                } else if (gone) {
                    EXPECT_EQ(Boxes(), (Strings{c.question, c.notConfirmed + kNowOffLine + "\n\n" + reason}));
                    EXPECT_TRUE(shell.calls.empty()) << "a frame that is gone is not asked again";
                    EXPECT_FALSE(host.onLine);
                    EXPECT_GE(host.titleUpdates, 1);
                } else {
                    // A frame that answers, even badly, can be asked which configuration it
                    // operates. The number is taken from the simulator after the command, because
                    // the frame may have carried out a change whose answer was damaged: 0 gives #1
                    // and 1 gives #2.
                    const std::string readAgain = "  The program has read again the configuration the frame "
                                                  "operates, System Configuration #" +
                                                  std::to_string(frame.OperatingConfig() + 1) + ".";
                    EXPECT_EQ(Boxes(), (Strings{c.question, c.notConfirmed + readAgain + "\n\n" + reason}));
                    EXPECT_EQ(shell.calls, (Strings{"clear modified", "on-line", "refresh"}));
                    EXPECT_TRUE(host.onLine);
                    EXPECT_EQ(Image().GetLabelText(1), StoredLabel(frame.OperatingConfig()))
                        << "the image is the one the frame operates";
                }
            }
        }
    }
}

// The same commands on a configuration the program does not hold: off-line,
// or on-line into another one. Nothing is read again.
TEST_F(TransferActions, AFailedCommandOnAnotherConfigurationCouldNotBeConfirmed) {
    // The destination is 2 in both cases while the frame operates 0, so the image in memory stays
    // right whatever became of the command.
    struct Case {
        const char* name;
        std::string question;
        std::string notConfirmed;
        std::function<TransferOutcome()> run;
    } cases[] = {
        {"copy", kOverwrite,
         "Error: The copy of System Configuration #1 to System Configuration #3 could not be confirmed.",
         [&] { return TransferToFrame(0, 2, shell); }},
        {"defaults", kToDefaults,
         "Error: Setting System Configuration #3 back to factory defaults could not be confirmed.",
         [&] { return TransferToTrash(2, shell); }},
    };
    for (const Case& c : cases) {
        for (framesim::FaultKind kind : {framesim::FaultKind::Silence, framesim::FaultKind::BadCheck}) {
            for (bool onLine : {false, true}) {
                const bool silent = kind == framesim::FaultKind::Silence;
                const std::string reason = silent ? kNotResponding : kAnswerDamaged;
                SCOPED_TRACE(testing::Message() << c.name << (silent ? " silent" : " bad")
                                                << (onLine ? " on-line" : " off-line"));
                frame.SetOperatingConfig(0);
                OpenSession();
                boxes.Clear();
                shell.calls.clear();
                host.onLine = onLine;
                boxes.Answer(IDYES);
                // Again exactly the three tries of one command.
                frame.InjectFaultOnCommands(frame.CommandFrameCount() + 1, frame.CommandFrameCount() + 3,
                                            {kind, 0, {}});
                EXPECT_EQ(c.run(), TransferOutcome::Failed);
                // A frame gone silent takes the program off-line, and only
                // then does the box say so.
                const bool wentOffLine = onLine && silent;
                EXPECT_EQ(Boxes(), (Strings{c.question, c.notConfirmed + (wentOffLine ? kNowOffLine : std::string()) +
                                                            "\n\n" + reason}));
                EXPECT_EQ(host.onLine, onLine && !silent);
                EXPECT_TRUE(shell.calls.empty());
                frame.ClearFaults();
            }
        }
    }
}

// On-line, a command that leaves the operating configuration alone and finds
// the frame gone: one message, which says the program is now off-line, so
// that the status poll does not tell it again. A frame that answers, however
// badly, is not gone: the program stays on-line.
TEST_F(TransferActions, AFrameGoneInATransferBesideTheOperatingConfigurationEndsTheOnLineState) {
    // The cases differ in who reports. A copy or a reset to defaults has a sentence of its own to
    // which the reason is added; a read or a send is reported by the exchange, and its sentence is
    // left empty here.
    struct Case {
        const char* name;
        std::string question;
        std::string notConfirmed;  // a command's own sentence; the exchange's box has none
        std::function<TransferOutcome()> run;
    } cases[] = {
        {"copy #3 to #2", kOverwrite,
         "Error: The copy of System Configuration #3 to System Configuration #2 could not be confirmed.",
         [&] { return TransferToFrame(2, 1, shell); }},
        {"factory defaults of #3", kToDefaults,
         "Error: Setting System Configuration #3 back to factory defaults could not be confirmed.",
         [&] { return TransferToTrash(2, shell); }},
        {"read of #2", "", "", [&] { return TransferToPc(1, M, shell); }},
        {"memory to #2", kOverwrite, "", [&] { return TransferToFrame(M, 1, shell); }},
    };
    for (const Case& c : cases) {
        for (framesim::FaultKind kind : {framesim::FaultKind::Silence, framesim::FaultKind::BadCheck}) {
            const bool gone = kind == framesim::FaultKind::Silence;
            SCOPED_TRACE(testing::Message() << c.name << (gone ? " silent" : " bad checks"));
            frame.SetOperatingConfig(0);
            OpenSession();
            boxes.Clear();
            shell.calls.clear();
            host.onLine = true;
            host.titleUpdates = 0;
            // The read asks nothing because no changes are pending, so no answer is queued for it.
            if (!c.question.empty()) boxes.Answer(IDYES);
            // Every command frame from here on: the identify exchange of a
            // send is not one, so the send fails at its BeginSession.
            frame.InjectFaultOnCommands(frame.CommandFrameCount() + 1, frame.CommandFrameCount() + 1000,
                                        {kind, 0, {}});
            EXPECT_EQ(c.run(), TransferOutcome::Failed);
            Strings expected;
            if (!c.question.empty()) expected.push_back(c.question);
            const std::string offLine = gone ? kNowOffLine : std::string();
            // The exchange's own box has the same text for silence and for bad checks, so here
            // only the added sentence tells them apart. A command's box names damaged answers
            // separately.
            if (c.notConfirmed.empty())
                expected.push_back(kNotResponding + offLine);
            else
                expected.push_back(c.notConfirmed + offLine + "\n\n" + (gone ? kNotResponding : kAnswerDamaged));
            EXPECT_EQ(Boxes(), expected);
            EXPECT_EQ(host.onLine, !gone);
            if (gone) EXPECT_GE(host.titleUpdates, 1) << "the title still says On-Line";
            // The range covers a thousand command frames and has to be lifted before the next
            // session.
            frame.ClearFaults();
        }
    }
}

// A command the frame confirmed, then a read of the configuration it now
// operates that fails: one message, which says what the command did (a
// switch, or only new content) and that the read failed, and the program is
// off-line.
TEST_F(TransferActions, AConfirmedCommandWhoseReadFailsIsToldOnceAsSuch) {
    struct Case {
        const char* name;
        std::string question;
        // Needed to place the fault behind the command. A copy or a reset is one frame; a change
        // is two, because a BeginSession follows it to ask what the frame operates now.
        int commandFrames;  // those of the command itself, before the read
        int operatingAfter;
        std::string text;
        std::function<TransferOutcome()> run;
    } cases[] = {
        {"copy", kOverwrite, 1, 0,
         "Error: The frame copied System Configuration #2 to System Configuration #1, which it operates, but the "
         "program could not read it again.",
         [&] { return TransferToFrame(1, 0, shell); }},
        {"defaults", kToDefaults, 1, 0,
         "Error: The frame set System Configuration #1, which it operates, back to factory defaults, but the program "
         "could not read it again.",
         [&] { return TransferToTrash(0, shell); }},
        {"change", kChangeOperating, 2, 1,
         "Error: The frame changed its Operating System Configuration to System Configuration #2, but the program "
         "could not read it.",
         [&] { return ChangeOperatingConfiguration(1, 0, shell); }},
    };
    for (const Case& c : cases) {
        for (framesim::FaultKind kind : {framesim::FaultKind::Silence, framesim::FaultKind::BadCheck}) {
            const std::string reason = kind == framesim::FaultKind::Silence ? kNotResponding : kAnswerDamaged;
            SCOPED_TRACE(testing::Message() << c.name << (kind == framesim::FaultKind::Silence ? " silent" : " bad"));
            frame.SetOperatingConfig(0);
            OpenSession();
            boxes.Clear();
            shell.calls.clear();
            host.onLine = true;
            boxes.Answer(IDYES);
            // The read's BeginSession, all three tries.
            const int first = frame.CommandFrameCount() + c.commandFrames + 1;
            // With n frames before the action, the read's three tries are n + 2 to n + 4 for a
            // copy and n + 3 to n + 5 for a change. The command itself is answered, so the box can
            // say what the frame did.
            frame.InjectFaultOnCommands(first, first + 2, {kind, 0, {}});
            EXPECT_EQ(c.run(), TransferOutcome::Failed);
            EXPECT_EQ(Boxes(), (Strings{c.question, c.text + kNowOffLine + "\n\n" + reason}));
            // The refresh is missing: the program had started to go on-line again when the read
            // failed, so there is no new image to show.
            EXPECT_EQ(shell.calls, (Strings{"clear modified", "on-line"}));
            EXPECT_FALSE(host.onLine);
            // The command took effect although the action as a whole failed: after a change the
            // frame operates configuration 1.
            EXPECT_EQ(frame.OperatingConfig(), c.operatingAfter);
            frame.ClearFaults();
        }
    }
}

// The frame answers that it kept an operating configuration other than the
// one the program holds; on-line the program then reads that one. One box
// says both what the frame answered and whether the read after it failed.
TEST_F(TransferActions, AFrameThatKeptItsOperatingConfigurationIsToldOnceWithTheReadAfterIt) {
    const std::string kept =
        "Error: The frame did not change its Operating System Configuration.  It still operates System "
        "Configuration #1.";
    struct Case {
        const char* name;
        // Empty means that the read is answered. The action still counts as failed, since the
        // frame did not make the change, but the program stays on-line.
        std::optional<framesim::FaultKind> readFault;
        std::string text;
    } cases[] = {
        {"read", std::nullopt, kept},
        {"read silent", framesim::FaultKind::Silence,
         kept + "  The program could not read it." + kNowOffLine + "\n\n" + kNotResponding},
        {"read damaged", framesim::FaultKind::BadCheck,
         kept + "  The program could not read it." + kNowOffLine + "\n\n" + kAnswerDamaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame.SetOperatingConfig(0);
        // The simulated frame answers the change but keeps configuration 0, so only the
        // BeginSession after it reveals that nothing changed.
        frame.SetIgnoresUpperConfigs(true);
        OpenSession();
        // Set after the session, which had just taken 0 from the frame. The program now believes
        // in configuration 1 and asks for 2, while the frame operates 0, so the configuration
        // reported back is neither of them.
        host.operatingConfig = 1;
        boxes.Clear();
        shell.calls.clear();
        host.onLine = true;
        boxes.Answer(IDYES);
        // SetOperatingConfig and BeginSession answered; then the read's BeginSession, all three tries.
        const int first = frame.CommandFrameCount() + 3;
        // Frame n + 1 is the change and n + 2 the BeginSession that asks back; the read's three
        // tries are n + 3 to n + 5.
        if (c.readFault) frame.InjectFaultOnCommands(first, first + 2, {*c.readFault, 0, {}});
        EXPECT_EQ(ChangeOperatingConfiguration(2, 1, shell), TransferOutcome::Failed);
        EXPECT_EQ(Boxes(), (Strings{kChangeOperating, c.text}));
        EXPECT_EQ(host.onLine, !c.readFault);
        EXPECT_EQ(frame.OperatingConfig(), 0);
        frame.ClearFaults();
    }
}

// ---- dispatch and the status poll ---------------------------------------------------------------

TEST_F(TransferActions, NothingChosenDoesNothingAndImpossibleChoicesAreRefused) {
    OpenSession();
    frame.SetConfigCount(2);
    // The new count reaches the program through this second session. The choice of configuration 3
    // is refused because of it.
    OpenSession();
    // A side left unchosen is no error and gives Nothing, even if the other side is set. The same
    // configuration on both sides, or the trash can as a source, is an impossible pair and gives
    // Invalid.
    EXPECT_EQ(RunTransfer(kTransferNone, 2, shell), TransferOutcome::Nothing);
    EXPECT_EQ(RunTransfer(0, kTransferNone, shell), TransferOutcome::Nothing);
    EXPECT_EQ(RunTransfer(1, 1, shell), TransferOutcome::Invalid);
    EXPECT_EQ(RunTransfer(kTransferTrash, M, shell), TransferOutcome::Invalid);
    EXPECT_EQ(RunTransfer(0, 3, shell), TransferOutcome::Invalid) << "#4 on a two-configuration frame";
    EXPECT_EQ(RunTransfer(3, M, shell), TransferOutcome::Invalid);
    // Refusals made here show no box, unlike an invalid operating configuration, which is
    // reported.
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(Wire().empty());
}

TEST_F(TransferActions, WhileAPollExchangeRunsEveryFrameActionIsRefusedWithoutWaiting) {
    OpenSession();
    // Set after the session was opened, because opening one is refused as well while a poll runs,
    // as the check near the end shows.
    host.polling = true;
    struct Case {
        const char* name;
        std::vector<int> answers;
        std::function<TransferOutcome()> run;
    } cases[] = {
        {"copy", {IDYES}, [&] { return TransferToFrame(0, 1, shell); }},
        {"send", {IDYES}, [&] { return TransferToFrame(M, 1, shell); }},
        {"read", {}, [&] { return TransferToPc(1, M, shell); }},
        {"defaults", {IDYES}, [&] { return TransferToTrash(1, shell); }},
        {"operating", {IDYES}, [&] { return ChangeOperatingConfiguration(1, 0, shell); }},
        {"reset", {IDYES, IDOK}, [&] { return ResetSystem(); }},
    };
    for (const Case& c : cases) {
        boxes.Clear();
        // The questions are still asked and answered before the refusal, so each case queues the
        // answers its action needs, and the busy message is the last box and not the only one.
        for (int a : c.answers) boxes.Answer(a);
        EXPECT_EQ(c.run(), TransferOutcome::Refused) << c.name;
        ASSERT_FALSE(Boxes().empty()) << c.name;
        EXPECT_EQ(Boxes().back(), kBusy) << c.name;
    }
    EXPECT_FALSE(OpenTransferSession());
    // Nothing reached the frame in any of the cases, so no action had started an exchange before
    // it noticed the poll.
    EXPECT_EQ(frame.ReceivedCount(), 0u);
    EXPECT_TRUE(shell.calls.empty());
}

}  // namespace
