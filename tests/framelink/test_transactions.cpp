// Transactions against the simulated frame, and the dispatch of poll answers.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framelink/FrameExchange.h"
#include "platform/MessageBox.h"
#include "tests/framelink/LinkTestSupport.h"
#include "tests/framesim/FrameSimulator.h"
#include "tests/support/EventWait.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using framesim::Fault;
using framesim::FaultKind;
using linktest::Concat;
using linktest::Record;
// Silence leaves one request unanswered. A message gets three tries, so a test that wants it to
// fail injects three of these in a row; after two, the third try is answered and the message still
// succeeds.
const Fault kSilence {FaultKind::Silence, 0, {}};

const std::string kNotResponding = "The Frame is Not Responding!  Check Serial Port Connections.";
const std::string kPortError = "Error:  Specified Serial Comunications Port could not be initialized.";
// A Late fault with a delay of 0 is an ordinary answer. Faults are used up in the order they were
// injected, so this one works as a spacer that moves a real fault on to a later message.
const Fault kNoFault {FaultKind::Late, 0, {}};

// Joins a simulated frame, an open link and a recording host. A test queues messages, calls
// RunTransaction and then compares three things: the packets the frame received, the bytes in the
// working image and the boxes shown. The queue is a global and not a member, so what one
// transaction left in it would go out with the next.
class TransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // RunTransaction opens a closed link with the host's settings, so the host has to name the
        // simulator's port too, and not just the link opened below.
        host.settings = {frame.PortPath(), 115200, 0};
        ASSERT_EQ(link.OpenPort(frame.PortPath(), 115200, 0), 1);
        link.SetReadTimeout(200);  // short waits keep the failure paths quick
    }
    // A failed ASSERT leaves only this helper: the calling test runs on, marked as failed.
    void QueueRequest(std::uint8_t code, std::uint8_t index = 0) { ASSERT_EQ(QueueCommand(kCmdRequestBlock, code, index), 0); }
    std::vector<std::string> Boxes() const { return boxes.Texts(); }

    framesim::FrameSimulator frame;
    CSerialLink link;
    linktest::RecordingHost host;
    linktest::CodecState state;
    platform::ScriptedMessageBoxes boxes;
    CFrameExchange exchange {&link};
};

TEST_F(TransactionTest, NothingQueuedStillOpensThePortAndSucceeds) {
    // The fixture's link gives up the port so that a second link, not opened yet, can take it.
    // With an empty queue RunTransaction still has to open the port, but no packet may reach the
    // frame.
    link.ClosePort();
    CSerialLink closed;
    CFrameExchange fresh(&closed);
    EXPECT_EQ(fresh.RunTransaction(), 1);
    EXPECT_TRUE(closed.IsOpen());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(frame.ReceivedCount(), 0u);
}

TEST_F(TransactionTest, APortThatCannotOpenIsReportedAlwaysAndLeavesNothingQueued) {
    struct Case {
        const char* port;
        // The first port does not exist. In the second case the null stands for the simulator's
        // own port, so there it is the baud rate of 0 that makes the opening fail.
        int baud;
    } cases[] = {{"/dev/orvedit-no-such-port", 115200}, {nullptr, 0}};
    for (const auto& c : cases) {
        boxes.Clear();
        CSerialLink closed;
        CFrameExchange fresh(&closed);
        fresh.DisableErrorMessage();  // does not silence this one
        host.settings = {c.port ? c.port : frame.PortPath(), c.baud, 0};
        // Two requests are queued because a failed opening has to drop the whole queue and give
        // back both short command slots. Anything left would be sent by the next transaction on
        // another link.
        QueueRequest(kMsgFrameStatus);
        QueueRequest(kMsgLabelKinds);
        EXPECT_EQ(fresh.RunTransaction(), 0);
        EXPECT_EQ(Boxes(), std::vector<std::string> {kPortError});
        ASSERT_FALSE(boxes.Shown().empty());
        EXPECT_EQ(boxes.Shown()[0].title, "Error!");
        EXPECT_EQ(boxes.Shown()[0].icon, platform::BoxIcon::Error);
        EXPECT_EQ(g_CommandQueue.GetCount(), 0);
        EXPECT_EQ(ShortCommandSlotsInUse(), 0);
        EXPECT_FALSE(fresh.LastError().empty());
    }
}

TEST_F(TransactionTest, EveryQueuedMessageIsExchangedAndStored) {
    // The two blocks have different fills. One is checked at its first byte, 17342, the other at
    // its last, 21142 + 399 = 21541, so a shifted start or a copy that ends early would show.
    frame.SetImageBytes(0, 17342, Bytes(400, 0x0C));
    frame.SetImageBytes(0, 21142, Bytes(400, 0x04));
    QueueRequest(kMsgLabelKinds);
    QueueRequest(kMsgGlobalLabelOptions);
    EXPECT_EQ(exchange.RunTransaction(), 1);
    EXPECT_EQ(state.Image().Data()[17342], 0x0C);
    EXPECT_EQ(state.Image().Data()[21541], 0x04);
    // The requests differ only in their fifth byte, 10 and 14, the code of the block asked for,
    // and they arrive in the order they were queued.
    EXPECT_EQ(frame.Messages(), (std::vector<Bytes> {{2, 0, 5, 6, 10, 0, 0, 0}, {2, 0, 5, 6, 14, 0, 0, 0}}));
    EXPECT_FALSE(g_CommandQueue.HasPending());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(TransactionTest, AFailedFirstOfTwoShowsOneMessageAndLeavesNothingForLater) {
    frame.InjectFault({FaultKind::Silence, 0, {}}, 3);
    QueueRequest(kMsgFrameStatus);
    // This command tells whether the second message was sent after all: the frame would then have
    // configuration 1 selected at the end instead of 0.
    QueueCommand(kCmdSelectConfig, 1);
    EXPECT_EQ(exchange.RunTransaction(), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string> {kNotResponding});
    EXPECT_TRUE(frame.WaitForPackets(3, testsupport::kEventWaitMs));  // the last try is not answered: wait until it is in
    EXPECT_EQ(frame.Messages().size(), 3u);  // three tries of the first, none of the second
    EXPECT_EQ(exchange.Exchanged(), 0);
    EXPECT_FALSE(g_CommandQueue.HasPending());
    EXPECT_EQ(ShortCommandSlotsInUse(), 0);
    // The next transaction, whoever runs it, sends only its own.
    QueueRequest(kMsgFrameStatus);
    EXPECT_EQ(exchange.RunTransaction(), 1);
    auto messages = frame.Messages();
    // Three tries from the failed run and one request from this run make four packets, so index 3
    // is the new one.
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[3], (Bytes {2, 0, 5, 6, 50, 0, 0, 0}));
    EXPECT_EQ(frame.SelectedConfig(), 0);
}

TEST_F(TransactionTest, AQueuedBlockCarriesTheBytesOfTheImageItWasQueuedFrom) {
    CConfigImage other(1);
    std::memset(other.Data() + 17342, 0x21, 400);
    std::memset(state.Image().Data() + 17342, 0x12, 400);
    CConfigImage* working = g_pConfig;
    // The global is swapped for one Enqueue and put back before the transaction runs. If the image
    // were looked up when sending, both packets would carry 0x12; the 0x21 in the first shows that
    // the entry is tied to the image current when it was queued.
    g_pConfig = &other;
    g_CommandQueue.Enqueue(kMsgLabelKinds, 0, nullptr);
    g_pConfig = working;
    g_CommandQueue.Enqueue(kMsgLabelKinds, 0, nullptr);
    EXPECT_EQ(exchange.RunTransaction(), 1);
    auto messages = frame.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0][2], 0x21);
    EXPECT_EQ(messages[1][2], 0x12);
    // An image that goes away takes its queued blocks with it.
    g_CommandQueue.Enqueue(kMsgLabelKinds, 0, nullptr, &other);
    QueueRequest(kMsgFrameStatus);
    // Of the two entries only the block queued from this image may go. The status request belongs
    // to no image and has to stay, which the count and the code of the remaining entry show.
    g_CommandQueue.DiscardImage(&other);
    ASSERT_EQ(g_CommandQueue.GetCount(), 1);
    EXPECT_EQ(g_CommandQueue.Entries()[0].code, kMsgShortCommand);
    // These entries were never sent, so the test empties the global queue itself.
    g_CommandQueue.DiscardAll();
}

TEST_F(TransactionTest, WithTheReportSwitchedOffAFailureShowsNothing) {
    exchange.DisableErrorMessage();
    // Three bad checks use up the three tries. The same failure is then repeated with the report
    // switched on, and the single box at the end shows that the first run added none.
    frame.InjectFault({FaultKind::BadCheck, 0, {}}, 3);
    QueueRequest(kMsgFrameStatus);
    EXPECT_EQ(exchange.RunTransaction(), 0);
    EXPECT_TRUE(Boxes().empty());
    exchange.EnableErrorMessage();
    frame.InjectFault({FaultKind::BadCheck, 0, {}}, 3);
    QueueRequest(kMsgFrameStatus);
    EXPECT_EQ(exchange.RunTransaction(), 0);
    EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(TransactionTest, ProgressIsShownFromThreeMessagesAndRemovedAlsoAfterAFailure) {
    QueueRequest(kMsgFrameStatus);
    QueueRequest(kMsgFrameStatus);
    EXPECT_EQ(exchange.RunTransaction(), 1);
    EXPECT_TRUE(host.progress.empty());

    for (int i = 0; i < 3; ++i) QueueRequest(kMsgFrameStatus);
    EXPECT_EQ(exchange.RunTransaction(), 1);
    // One step is counted for each message, between one begin, which carries the number queued,
    // and one end.
    EXPECT_EQ(host.progress, (std::vector<std::string> {"begin 3", "step", "step", "step", "end"}));

    host.progress.clear();
    // Two spacers let the first two messages succeed, and the three silences fail the third. The
    // step of the failing message is counted as well, so 2 + 1 = 3 steps appear out of 5, and the
    // end still follows. The last two messages are dropped unsent.
    frame.InjectFault(kNoFault, 2);
    frame.InjectFault({FaultKind::Silence, 0, {}}, 3);
    for (int i = 0; i < 5; ++i) QueueRequest(kMsgFrameStatus);
    EXPECT_EQ(exchange.RunTransaction(), 0);
    EXPECT_EQ(host.progress, (std::vector<std::string> {"begin 5", "step", "step", "step", "end"}));
    EXPECT_EQ(g_CommandQueue.GetCount(), 0);
}

TEST_F(TransactionTest, ANullHostShowsNoProgressAndUsesItsDefaults) {
    // Without a host LinkHost() still returns a usable object with default settings. Three
    // messages would be enough for progress to be shown, so the empty list shows that none reached
    // the fixture's host.
    SetLinkHost(nullptr);
    EXPECT_EQ(LinkHost().PortSettings().portName, "COM1");
    EXPECT_EQ(LinkHost().PortSettings().baudRate, 57600);
    // The port is open already: the default settings only change the time-out rule.
    for (int i = 0; i < 3; ++i) QueueRequest(kMsgFrameStatus);
    EXPECT_EQ(exchange.RunTransaction(), 1);
    SetLinkHost(&host);
    EXPECT_TRUE(host.progress.empty());
}

// One bad block spoils the whole answer: the status before it is valid, yet the image has to stay
// as it was. A single fault is injected, so a second try would have been answered properly; the
// result 0 therefore shows that this failure is not retried.
TEST_F(TransactionTest, AnAnswerWithAnIndexOutsideItsTableChangesNothing) {
    // The status asked for, with a block appended whose index lies outside its table.
    frame.InjectFault({FaultKind::Replace, 0, Concat({Record(kMsgFrameStatus, 0, 1, 0x32),
                                                      Record(kMsgPortKeys, 0, 400, 0xEE)})});
    QueueRequest(kMsgFrameStatus);
    QueueRequest(kMsgFrameStatus);
    // A full copy, so that a change anywhere in the image is noticed and not just one in the block
    // concerned.
    const CConfigImage before = state.Image();
    EXPECT_EQ(exchange.RunTransaction(), 0);
    EXPECT_TRUE(state.Image() == before);
    EXPECT_EQ(Boxes(), std::vector<std::string> {kNotResponding});
    EXPECT_NE(exchange.LastError().find("index"), std::string::npos);
    EXPECT_EQ(g_CommandQueue.GetCount(), 0);
}

TEST_F(TransactionTest, AnAnswerWithoutTheBlockAskedForFailsAndChangesNothing) {
    struct Case {
        const char* name;
        Bytes reply;
    } cases[] = {
        {"another code", Record(kMsgGlobalLabelOptions, 0, 400, 0xEE)},
        {"another index", Record(kMsgPortKeys, 2, 400, 0xEE)},
        {"nothing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.Clear();
        // The request asks for index 1 of the port keys. Each of the three tries gets the same
        // wrong reply, so a retry cannot rescue the message. Even the empty reply counts as an
        // answer, and the frame is not taken as silent.
        frame.InjectFault({FaultKind::Replace, 0, c.reply}, 3);
        QueueRequest(kMsgPortKeys, 1);
        const CConfigImage before = state.Image();
        EXPECT_EQ(exchange.RunTransaction(), 0);
        EXPECT_TRUE(state.Image() == before);
        EXPECT_EQ(Boxes(), std::vector<std::string> {kNotResponding});
        EXPECT_FALSE(exchange.FrameWentSilent()) << "the frame answered";
    }
}

// Only a message none of whose attempts brought a byte back means the frame
// is gone; a garbled or cut answer does not.
TEST_F(TransactionTest, TheFrameCountsAsGoneOnlyWhenNoAttemptGotAByteBack) {
    struct Case {
        const char* name;
        std::vector<framesim::Fault> faults;
        int result;
        bool silent;
    } cases[] = {
        {"three silent attempts", {kSilence, kSilence, kSilence}, 0, true},
        {"three lost requests", std::vector<framesim::Fault>(3, {FaultKind::Lost, 0, {}}), 0, true},
        {"garbled, then silent twice", {{FaultKind::BadCheck, 0, {}}, kSilence, kSilence}, 0, false},
        {"silent twice, then cut short", {kSilence, kSilence, {FaultKind::Short, 0, {}}}, 0, false},
        {"silent twice, then answered", {kSilence, kSilence}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The faults meet the tries one by one. With two silences the third try finds no fault
        // left and succeeds, while one garbled answer among three failures is enough to keep
        // FrameWentSilent false.
        for (const framesim::Fault& f : c.faults) frame.InjectFault(f);
        QueueRequest(kMsgFrameStatus);
        EXPECT_EQ(exchange.RunTransaction(), c.result);
        EXPECT_EQ(exchange.FrameWentSilent(), c.silent);
        // No fault may be left over: it would hit the next case, and it would mean that fewer
        // tries were made than the case lists.
        ASSERT_EQ(frame.PendingFaults(), 0u);
    }
}

TEST_F(TransactionTest, ALateAnswerIsNotTakenForTheNextMessage) {
    frame.SetImageBytes(0, 17342, Bytes(400, 0x0A));
    frame.SetImageBytes(0, 21142, Bytes(400, 0x0E));
    // The time-out of 243 ms is the fixture's 200 plus 5000000 / 115200 = 43. The late answer
    // comes while the link is already past its first try, and the different fills show whether it
    // ended up in the wrong block.
    frame.InjectFault({FaultKind::Late, 365, {}});  // 122 ms after the 243 ms time-out
    QueueRequest(kMsgLabelKinds);
    QueueRequest(kMsgGlobalLabelOptions);
    EXPECT_EQ(exchange.RunTransaction(), 1) << exchange.LastError();
    EXPECT_EQ(state.Image().Data()[17342], 0x0A);
    EXPECT_EQ(state.Image().Data()[21142], 0x0E);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(TransactionTest, RetriedAnswersAreStoredOnce) {
    const Fault faults[] = {{FaultKind::BadCheck, 0, {}}, {FaultKind::Short, 0, {}},
                            {FaultKind::GarbageBefore, 0, {0xFE, 0x01}}, {FaultKind::Silence, 0, {}}};
    for (const Fault& f : faults) {
        // The fill is the fault's number plus 1, so it changes with each round and bytes stored by
        // the round before cannot pass. Block 9 starts at 104886 + 270 = 105156, and its last
        // byte, 105185, is the one compared.
        frame.SetImageBytes(0, 104886 + 30 * 9, Bytes(30, static_cast<std::uint8_t>(f.kind) + 1));
        frame.InjectFault(f);
        QueueRequest(kMsgPortSettings, 9);
        EXPECT_EQ(exchange.RunTransaction(), 1) << static_cast<int>(f.kind);
        EXPECT_EQ(state.Image().Data()[104886 + 30 * 9 + 29], static_cast<std::uint8_t>(f.kind) + 1);
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(TransactionTest, BeginSessionAnswerSetsTheOperatingConfiguration) {
    frame.SetOperatingConfig(2);
    QueueCommand(kCmdBeginSession);
    EXPECT_EQ(exchange.RunTransaction(), 1);
    EXPECT_EQ(host.operatingConfig, 2);
}

TEST_F(TransactionTest, EventLogAnswersReachTheOpenStore) {
    auto store = std::make_unique<EventRecordStore>();
    // The answer is stored through this global pointer, so it has to be set before the transaction
    // runs.
    g_pOpenEventStore = store.get();
    frame.AddEvent(5, {1, 2, 3, 4}, 0xCAFEF00D);
    QueueCommand(kCmdEventLog, kEventFirst);
    EXPECT_EQ(exchange.RunTransaction(), 1);
    EXPECT_EQ(store->records[0].type, 5);
    EXPECT_EQ(store->records[0].time, 0xCAFEF00Du);
}

TEST_F(TransactionTest, ABlockSentIsStoredByTheFrame) {
    std::uint8_t* keys = GetPortKeysBlock(17);
    // The values wrap after 255, so byte 256 is 0 again. The frame has to hold the same 400 bytes
    // from 110516 + 400 * 17 = 117316 on.
    for (int i = 0; i < 400; ++i) keys[i] = static_cast<std::uint8_t>(i);
    g_CommandQueue.Enqueue(kMsgPortKeys, 17, nullptr);
    EXPECT_EQ(exchange.RunTransaction(), 1);
    auto image = frame.Image(0);
    EXPECT_TRUE(std::equal(keys, keys + 400, image.begin() + 110516 + 400 * 17));
}

// ---- dispatch of poll answers ------------------------------------------------------------

TEST_F(TransactionTest, AReadAnswerChangesTheImageButMarksNoPage) {
    frame.SetImageBytes(0, 104886 + 30 * 5, Bytes(30, 0x5A));
    QueueRequest(kMsgPortSettings, 5);
    EXPECT_EQ(exchange.RunTransaction(), 1);
    EXPECT_EQ(state.Image().Data()[104886 + 150], 0x5A);
    // The host is neither polling nor told to dispatch always, so the new bytes at 104886 + 150 =
    // 105036 are stored without any page being marked.
    EXPECT_TRUE(host.setupPages.empty());
    EXPECT_TRUE(host.configurePages.empty());
}

TEST_F(TransactionTest, ThePollsAnswerIsDispatched) {
    // Either condition alone is enough to have pages marked: a poll in progress, or a host that
    // asks for dispatch always.
    for (bool viaDialog : {false, true}) {
        host.configurePages.clear();
        host.polling = !viaDialog;
        host.dispatchAlways = viaDialog;
        QueueRequest(kMsgPortSettings, 5);
        EXPECT_EQ(exchange.RunTransaction(), 1);
        EXPECT_EQ(host.configurePages, std::vector<int> {5});
    }
}

TEST_F(TransactionTest, AStatusAnswerWithAppendedBlocksAndALinkNotice) {
    host.polling = true;
    frame.AppendToNextStatus(Record(kMsgPortKeys, 3, 400, 0x21));
    frame.NoticeLinkChange();
    // Cleared first, so that kFrameAlive can only come from this answer.
    g_FrameStatus = 0;
    QueueRequest(kMsgFrameStatus);
    EXPECT_EQ(exchange.RunTransaction(), 1);
    EXPECT_EQ(g_FrameStatus, kFrameAlive);
    EXPECT_EQ(state.Image().Data()[110516 + 1200], 0x21);
    // The 3 is the page number for port keys and not the block's index, which happens to be 3 too;
    // keys with index 9 mark the same page in the dispatch table below.
    EXPECT_EQ(host.configurePages, std::vector<int> {3});
    EXPECT_EQ(g_LinkChanged, 1);
}

// One reply given straight to DispatchReply, with the pages it has to mark in either window and
// whether it has to set the link flag. The page lists are compared in order.
struct DispatchCase {
    const char* what;
    Bytes reply;
    bool linking;
    std::vector<int> setup;
    std::vector<int> configure;
    bool linkChanged;
};

TEST(Dispatch, PagesMarkedPerCode) {
    linktest::CodecState state;
    // The linking flag adds setup page 3 for port functions but nothing for talk labels. In the
    // last case the pages come as 5, then 3, the order of the blocks in the reply, and the link
    // notice between them does not stop the walk.
    const DispatchCase cases[] = {
        {"port functions", Record(10, 0, 400, 0), false, {0, 1}, {1, 2, 3, 4, 5, 6, 7}, false},
        {"port functions, linking", Record(10, 0, 400, 0), true, {0, 1, 3}, {1, 2, 3, 4, 5, 6, 7}, false},
        {"global label options", Record(14, 0, 400, 0), false, {0}, {6}, false},
        {"group members", Record(15, 1, 402, 0), false, {}, {1}, false},
        {"hardware", Record(17, 0, 227, 0), false, {0}, {5}, false},
        {"relations", Record(20, 9, 400, 0), false, {}, {1, 7}, false},
        {"keys", Record(21, 9, 400, 0), false, {}, {3}, false},
        {"settings", Record(22, 9, 30, 0), false, {}, {5}, false},
        {"link change", {52, 0}, false, {}, {}, true},
        {"talk labels and status", Concat({Record(11, 1, 500, 0), {50, 0, 0x32}}), true, {}, {}, false},
        {"two blocks", Concat({Record(22, 1, 30, 0), {52, 0}, Record(21, 2, 400, 0)}), false, {}, {5, 3}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        linktest::RecordingHost host;
        host.linking = c.linking;
        // The flag is a global that dispatch sets, so it is cleared before each case; the host is
        // new each time and starts with empty lists.
        g_LinkChanged = 0;
        DispatchReply(c.reply.data(), c.reply.size());
        EXPECT_EQ(host.setupPages, c.setup);
        EXPECT_EQ(host.configurePages, c.configure);
        EXPECT_EQ(g_LinkChanged, c.linkChanged ? 1 : 0);
    }
}

TEST(TransactionWithoutFrame, AWriteThatFailsIsAFailedAttempt) {
    // Held by pointer so that the simulator can be destroyed while the link is still open.
    auto frame = std::make_unique<framesim::FrameSimulator>();
    CSerialLink link;
    ASSERT_EQ(link.OpenPort(frame->PortPath(), 115200, 0), 1);
    link.SetReadTimeout(20);
    frame.reset();  // the far end is gone: writes fail
    const Bytes status = {2, 0, 5, 6, 50, 0, 0, 0};
    // The failure values differ: SendFrame and Transact return -1, but SendControlPacket returns
    // 0.
    EXPECT_EQ(link.SendFrame(8, status.data()), -1);
    std::uint8_t receive[wire::kReceiveBufferSize];
    EXPECT_EQ(link.Transact(receive, status.data(), 8), -1);
    EXPECT_EQ(link.SendControlPacket(0), 0);
}

}  // namespace
