// The serial link against the simulated frame over a real pseudo-terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <thread>
#include <vector>

#include "framelink/MessageTable.h"
#include "framelink/SerialLink.h"
#include "tests/framesim/FrameSimulator.h"
#include "tests/support/EventWait.h"
#include "tests/support/TempDir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using framesim::Fault;
using framesim::FaultKind;
using Clock = std::chrono::steady_clock;

constexpr int kBaud = 115200;  // adds trunc(5,000,000 / 115,200) = 43 ms to every time-out
const Bytes kStatusRequest = {2, 0, 5, 6, 50, 0, 0, 0};

class SerialLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(link.OpenPort(frame.PortPath(), kBaud, 0), 1) << link.LastError();
        // Short waits keep the failure paths quick; the rule is the same.
        link.SetReadTimeout(200);
    }
    int Transact(const Bytes& message) {
        return link.Transact(receive, message.data(), static_cast<int>(message.size()));
    }
    Bytes Reply(int total) const { return Bytes(receive, receive + (total - 6)); }

    framesim::FrameSimulator frame;
    CSerialLink link;
    std::uint8_t receive[wire::kReceiveBufferSize] = {};
};

TEST(SerialLinkPort, ANameThatDoesNotExistFailsAndIsTriedAgainNextTime) {
    CSerialLink link;
    EXPECT_EQ(link.OpenPort("/dev/orvedit-no-such-port", kBaud, 0), 0);
    EXPECT_FALSE(link.IsOpen());
    EXPECT_FALSE(link.LastError().empty());
    framesim::FrameSimulator frame;
    EXPECT_EQ(link.OpenPort(frame.PortPath(), kBaud, 0), 1);
    EXPECT_TRUE(link.IsOpen());
}

TEST(SerialLinkPort, ARegularFileIsNotASerialPort) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.file("port"), "x");
    CSerialLink link;
    EXPECT_EQ(link.OpenPort(dir.file("port"), kBaud, 0), 0);
    EXPECT_EQ(testsupport::ReadFile(dir.file("port")), "x");
}

TEST(SerialLinkPort, BaudRatesThePortCannotTakeAreRefusedBeforeOpening) {
    framesim::FrameSimulator frame;
    CSerialLink link;
    for (int baud : {0, -57600, 12345}) {
        EXPECT_EQ(link.OpenPort(frame.PortPath(), baud, 0), 0) << baud;
        EXPECT_FALSE(link.IsOpen());
    }
    ASSERT_EQ(link.OpenPort(frame.PortPath(), 9600, 0), 1);
    // Refused also while open, keeping the rate in use.
    EXPECT_EQ(link.OpenPort(frame.PortPath(), 0, 0), 0);
    EXPECT_EQ(link.Baud(), 9600);
    EXPECT_EQ(link.SetDefaultReadTimeout(), 1);
    EXPECT_EQ(link.ReadTimeout(), 400 + 520);
}

TEST(SerialLinkPort, ThePortIsNotShared) {
    framesim::FrameSimulator frame;
    CSerialLink first, second;
    ASSERT_EQ(first.OpenPort(frame.PortPath(), kBaud, 0), 1);
    EXPECT_EQ(second.OpenPort(frame.PortPath(), kBaud, 0), 0);
    first.ClosePort();
    EXPECT_EQ(second.OpenPort(frame.PortPath(), kBaud, 0), 1);
}

TEST(SerialLinkPort, ReadTimeOutsAddFiveHundredCharactersAtTheBaudRate) {
    framesim::FrameSimulator frame;
    CSerialLink link;
    EXPECT_EQ(link.SetReadTimeout(100), 0);  // closed: nothing happens
    struct Case {
        int baud, delay, defaultMs, longCopyMs, longDefaultsMs;
    } cases[] = {
        {57600, 0, 400 + 86, 1000 + 86, 4000 + 86},
        {9600, 0, 400 + 520, 1000 + 520, 4000 + 520},
        {115200, 250, 650 + 43, 1250 + 43, 4250 + 43},
        {57600, kMaxNetworkDelayMs, kMaxNetworkDelayMs + 486, kMaxNetworkDelayMs + 1086, kMaxNetworkDelayMs + 4086},
        // Whatever a caller passes, the sums stop at the largest time-out instead of wrapping.
        {9600, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {9600, INT_MAX - 600, INT_MAX, INT_MAX, INT_MAX},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(link.OpenPort(frame.PortPath(), c.baud, c.delay), 1);
        EXPECT_EQ(link.SetDefaultReadTimeout(), 1);
        EXPECT_EQ(link.ReadTimeout(), c.defaultMs) << c.baud;
        link.SetLongReadTimeout(1000);
        EXPECT_EQ(link.ReadTimeout(), c.longCopyMs) << c.baud;
        link.SetLongReadTimeout(4000);
        EXPECT_EQ(link.ReadTimeout(), c.longDefaultsMs) << c.baud;
    }
}

TEST_F(SerialLinkTest, OpeningTheFirstTimeSetsTheDefaultTimeOut) {
    CSerialLink fresh;
    link.ClosePort();
    ASSERT_EQ(fresh.OpenPort(frame.PortPath(), 57600, 30), 1);
    EXPECT_EQ(fresh.ReadTimeout(), 430 + 86);
}

TEST_F(SerialLinkTest, ALongTimeOutSurvivesTheDrainOfTheNextOpen) {
    link.SetLongReadTimeout(1000);
    ASSERT_EQ(link.OpenPort(frame.PortPath(), kBaud, 0), 1);
    EXPECT_EQ(link.ReadTimeout(), 1000 + 43);
    // And the frame that takes 700 ms over a copy is waited for.
    frame.InjectFault({FaultKind::Late, 700, {}});
    const Bytes copy = {2, 0, 5, 3, 0, 1, 0, 0};
    EXPECT_EQ(Transact(copy), 14);
    EXPECT_EQ(frame.Messages().size(), 1u);
}

TEST_F(SerialLinkTest, OpeningDrainsWhatArrivedBefore) {
    // An answer nobody read (9 bytes) is waiting at the program's end of
    // the line; the open must find all of it there.
    ASSERT_EQ(link.SendFrame(static_cast<int>(kStatusRequest.size()), kStatusRequest.data()), 0);
    ASSERT_TRUE(frame.WaitForUnreadAtPort(9, testsupport::kEventWaitMs));
    ASSERT_EQ(link.OpenPort(frame.PortPath(), kBaud, 0), 1);
    EXPECT_EQ(link.ReceiveFrame(receive), -1);

    link.DisableFlushOnOpen();
    ASSERT_EQ(link.SendFrame(static_cast<int>(kStatusRequest.size()), kStatusRequest.data()), 0);
    ASSERT_TRUE(frame.WaitForUnreadAtPort(9, testsupport::kEventWaitMs));
    ASSERT_EQ(link.OpenPort(frame.PortPath(), kBaud, 0), 1);
    EXPECT_EQ(link.ReceiveFrame(receive), 9);
}

TEST_F(SerialLinkTest, AGoodAnswerIsReturnedWithItsLength) {
    int total = Transact(kStatusRequest);
    ASSERT_EQ(total, 9);
    EXPECT_EQ(Reply(total), (Bytes {50, 0, 0x32}));
    ASSERT_EQ(frame.Received().size(), 1u);
    EXPECT_EQ(frame.Received()[0].bytes, CSerialLink::BuildCommandFrame(kStatusRequest.data(), 8));
}

TEST_F(SerialLinkTest, AnswersThatTrickleInAtTheirOwnPaceArriveWhole) {
    // The read sleeps through the time the bytes still expected need at the
    // pace it learnt; a frame slower than the port's rate, late to turn
    // round, or whose bytes the port hands over a few at a time must still be
    // read to the end by the first attempt.
    frame.SetImageBytes(0, 18142, Bytes(500, 'T'));
    const Bytes request = {2, 0, 5, 6, kMsgTalkLabels, 1, 0, 0};
    struct Case {
        int pace, turnaroundMs;
        std::size_t handOver;
    } cases[] = {{kBaud, 0, 1}, {kBaud, 0, 8}, {kBaud, 10, 3}, {kBaud, 10, 64}, {38400, 2, 1}, {38400, 0, 16}};
    std::size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pace << " baud, " << c.turnaroundMs << " ms, by " << c.handOver);
        frame.SetLinePace(c.pace, c.turnaroundMs);
        frame.SetHandOver(c.handOver);
        const int total = Transact(request);
        ASSERT_EQ(total, 2 + 500 + 6) << link.LastError();
        EXPECT_EQ(Reply(total)[501], 'T');
        EXPECT_EQ(frame.Messages().size(), ++sent) << "no retry was needed";
    }
}

TEST_F(SerialLinkTest, OnAPacedLineLateAndInstantAnswersAreStillTakenAtOnce) {
    // Once an answer began to come, a read sleeps through the time the rest
    // needs at the pace it learnt. A frame that turns round late (60 ms), or
    // a line that stops pacing, must still be answered by the first attempt,
    // whatever the turnaround and the port's hand-over.
    const Bytes select = {2, 0, 5, 2, 1, 0, 0, 0};
    struct Case {
        int turnaroundMs;
        std::size_t handOver;
    } cases[] = {{0, 1}, {0, 8}, {2, 4}, {10, 8}};
    std::size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.turnaroundMs << " ms, by " << c.handOver);
        frame.SetLinePace(kBaud, c.turnaroundMs);
        frame.SetHandOver(c.handOver);
        ASSERT_EQ(Transact(select), 14) << link.LastError();
        frame.InjectFault({FaultKind::Late, 60, {}});
        ASSERT_EQ(Transact(select), 14) << link.LastError();
        frame.SetLinePace(0);
        ASSERT_EQ(Transact(kStatusRequest), 9) << link.LastError();
        sent += 3;
        EXPECT_EQ(frame.Messages().size(), sent) << "no retry was needed";
    }
}

TEST(SerialLinkPace, ALineFasterThanItsBaudRateIsAnsweredByFirstAttempts) {
    // Answers that arrive far faster than 9,600 baud, whole at once or at
    // 115,200 baud a few bytes at a time, are taken as they come: 20 blocks
    // of 400 bytes, each answered by its first attempt. (That they take far
    // less than the 8 s of their line time at 9,600 is measured in
    // bench_line_pace.)
    struct Case {
        int pace, turnaroundMs;
        std::size_t handOver;
    } cases[] = {{0, 0, 8}, {115200, 0, 8}, {115200, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pace << " baud, " << c.turnaroundMs << " ms, by " << c.handOver);
        framesim::FrameSimulator frame;
        frame.SetLinePace(c.pace, c.turnaroundMs);
        frame.SetHandOver(c.handOver);
        CSerialLink link;
        ASSERT_EQ(link.OpenPort(frame.PortPath(), 9600, 0), 1);
        Bytes block = {kMsgTalkLabels, 1};
        block.resize(2 + 400, 'A');
        std::uint8_t receive[wire::kReceiveBufferSize];
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ(link.Transact(receive, block.data(), static_cast<int>(block.size())), 6) << link.LastError();
        EXPECT_EQ(frame.Messages().size(), 20u);
    }
}

TEST_F(SerialLinkTest, AnEmptyAnswerCountsAsSuccess) {
    std::vector<std::uint8_t> block = {kMsgTalkLabels, 1};
    block.resize(502, 'A');
    EXPECT_EQ(Transact(block), 6);
}

struct FailureCase {
    const char* name;
    Fault fault;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class SerialLinkRetry : public SerialLinkTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SerialLinkRetry, OneBadAnswerIsFollowedByASecondAttemptThatSucceeds) {
    frame.InjectFault(GetParam().fault);
    int total = Transact(kStatusRequest);
    ASSERT_EQ(total, 9) << link.LastError();
    EXPECT_EQ(Reply(total), (Bytes {50, 0, 0x32}));
    // A late answer only 122 ms past the time-out can still be taken by the
    // first attempt when the machine stalls the reader that long; or it is
    // taken while the retry is still on its way to the frame, which records
    // the retry only after the transaction returned.
    const bool late = GetParam().fault.kind == FaultKind::Late;
    if (!late) EXPECT_EQ(frame.Messages(), (std::vector<Bytes> {kStatusRequest, kStatusRequest}));
    // Nothing of the bad answer is left for the next exchange.
    const Bytes select = {2, 0, 5, 2, 1, 0, 0, 0};
    total = Transact(select);
    ASSERT_EQ(total, 14);
    EXPECT_EQ(Reply(total), select);
    const std::vector<Bytes> sent = frame.Messages();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), select);
    const std::size_t statusSends = sent.size() - 1;
    EXPECT_TRUE(statusSends == 2u || (late && statusSends == 1u)) << statusSends << " status requests";
    for (std::size_t i = 0; i < statusSends; ++i) EXPECT_EQ(sent[i], kStatusRequest) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SerialLinkRetry,
    ::testing::Values(FailureCase {"silence", {FaultKind::Silence, 0, {}}},
                      FailureCase {"badcheck", {FaultKind::BadCheck, 0, {}}},
                      FailureCase {"short", {FaultKind::Short, 0, {}}},
                      FailureCase {"garbage", {FaultKind::GarbageBefore, 0, {0x00, 0x13, 0xFE, 0x55, 0x01, 0x02, 0x7F}}},
                      FailureCase {"late", {FaultKind::Late, 365, {}}},
                      FailureCase {"oversize", {FaultKind::Oversize, 0, {}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SerialLinkTest, ThreeFailedAttemptsGiveUp) {
    frame.InjectFault({FaultKind::BadCheck, 0, {}}, 3);
    EXPECT_EQ(Transact(kStatusRequest), -1);
    EXPECT_EQ(frame.Messages().size(), 3u);
    EXPECT_EQ(frame.PendingFaults(), 0u);
}

TEST_F(SerialLinkTest, NoAnswerAtAllMeansThreeSendsAndFailure) {
    frame.InjectFault({FaultKind::Silence, 0, {}}, 3);
    auto start = Clock::now();
    EXPECT_EQ(Transact(kStatusRequest), -1);
    EXPECT_TRUE(frame.WaitForPackets(3, testsupport::kEventWaitMs));
    EXPECT_EQ(frame.Messages().size(), 3u);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(3 * (200 + 43)));
}

TEST_F(SerialLinkTest, AMessageWhoseAttemptsAllWentUnansweredMarksTheFrameGone) {
    // Only attempts that brought back no byte at all count; the next message
    // is answered by its first attempt.
    const Fault silence {FaultKind::Silence, 0, {}}, badCheck {FaultKind::BadCheck, 0, {}};
    struct Case {
        const char* what;
        std::vector<Fault> faults;
        int result;
        bool silent;
    } cases[] = {
        {"three silent attempts", {silence, silence, silence}, -1, true},
        {"three broken answers", {badCheck, badCheck, badCheck}, -1, false},
        {"two silent attempts, then a broken answer", {silence, silence, badCheck}, -1, false},
        {"a silent attempt, then an answer", {silence}, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame.ClearReceived();
        for (const Fault& f : c.faults) frame.InjectFault(f);
        EXPECT_EQ(Transact(kStatusRequest), c.result);
        EXPECT_EQ(link.WentSilent(), c.silent);
        const Bytes select = {2, 0, 5, 2, 1, 0, 0, 0};
        const int total = Transact(select);
        ASSERT_EQ(total, 14) << link.LastError();
        EXPECT_EQ(Reply(total), select);
        EXPECT_FALSE(link.WentSilent());
        EXPECT_TRUE(frame.WaitForPackets(std::max<std::size_t>(c.faults.size(), 2) + 1, testsupport::kEventWaitMs));
        EXPECT_EQ(frame.Messages().back(), select);
    }
}

TEST_F(SerialLinkTest, LateOrBrokenAnswersDoNotShiftTheNextOne) {
    // Late: every answer comes 57 ms (or 367 ms) after its attempt gave up
    // (time-out 243 ms), and the frame takes the packets one after the other. The first
    // answer arrives during the second try of the same message and is its
    // answer; the second try's own answer must not pass for the next
    // message's. Broken: the retry follows the end of the broken answer.
    const FailureCase cases[] = {
        {"badcheck", {FaultKind::BadCheck, 0, {}}},
        {"short", {FaultKind::Short, 0, {}}},
        {"garbage", {FaultKind::GarbageBefore, 0, {0x01, 0x02, 0x03}}},
        {"late", {FaultKind::Late, 300, {}}},
        // 2.5 time-outs late: the answer taken comes during the third try and
        // the other two follow it as late again, beyond twice a time-out.
        {"late twice over", {FaultKind::Late, 610, {}}},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        frame.ClearReceived();
        frame.InjectFault(c.fault, c.fault.kind == FaultKind::Late ? 3 : 2);
        int total = Transact(kStatusRequest);
        ASSERT_EQ(total, 9);
        EXPECT_EQ(Reply(total), (Bytes {50, 0, 0x32}));
        const Bytes select = {2, 0, 5, 2, 3, 0, 0, 0};
        total = Transact(select);
        ASSERT_EQ(total, 14);
        EXPECT_EQ(Reply(total), select);
        // A late answer is taken while the retry that it answers in time is
        // still on its way to the frame.
        EXPECT_TRUE(frame.WaitForPackets(4, testsupport::kEventWaitMs));
        EXPECT_EQ(frame.Messages().size(), 4u);
    }
}

TEST_F(SerialLinkTest, HeaderBytesOtherThanTheStartAreNotExamined) {
    frame.InjectFault({FaultKind::WrongHeader, 0, {}});
    EXPECT_EQ(Transact(kStatusRequest), 9);
    EXPECT_EQ(frame.Messages().size(), 1u);
}

TEST_F(SerialLinkTest, AnAnswerTooLongForTheBufferIsRefused) {
    // 600 bytes of message: more than a 550-byte buffer holds.
    Fault big {FaultKind::Replace, 0, Bytes(600, 0x33)};
    frame.InjectFault(big);
    std::uint8_t guard[wire::kReceiveBufferSize + 64];
    std::fill(std::begin(guard), std::end(guard), 0xCC);
    int total = link.Transact(guard, kStatusRequest.data(), 8, wire::kReceiveBufferSize);
    EXPECT_EQ(total, 9);  // the second attempt
    for (std::size_t i = wire::kReceiveBufferSize; i < sizeof guard; ++i) ASSERT_EQ(guard[i], 0xCC);
}

TEST(SerialLinkClosed, TransactFailsQuicklyAndTimeOutsAreNotSet) {
    CSerialLink link;
    std::uint8_t receive[wire::kReceiveBufferSize];
    auto start = Clock::now();
    EXPECT_EQ(link.Transact(receive, kStatusRequest.data(), 8), -1);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_TRUE(link.WentSilent());
    EXPECT_EQ(link.SetReadTimeout(10), 0);
    EXPECT_EQ(link.SetDefaultReadTimeout(), 0);
    EXPECT_EQ(link.SendFrame(8, kStatusRequest.data()), -1);
    EXPECT_EQ(link.SendControlPacket(0), 0);
    // The packet is still built.
    EXPECT_EQ(link.ControlBuffer()[0], 0xFC);
    EXPECT_EQ(link.ControlBuffer()[7], 0x42);
}

// ---- identify ------------------------------------------------------------------------

TEST_F(SerialLinkTest, IdentifyExchangeReadsTheFramesFields) {
    frame.SetFirmwareVersion(0x0032);
    frame.SetConfigCount(2);
    ASSERT_EQ(link.SendControlPacket(0), 1);
    ASSERT_EQ(link.ReceiveControlPacket(), 1);
    int status = -1, info = -1, version = -1;
    const std::uint8_t* count = link.GetControlFields(&status, &info, &version);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(info, 1);
    EXPECT_EQ(version, 0x0032);
    EXPECT_EQ(*count, 2);
    EXPECT_EQ(link.ControlBuffer()[1], 0);
    EXPECT_EQ(link.ControlBuffer()[2], 0);
    // The first request is the plain identify request; the next one echoes bytes 9-13.
    auto received = frame.Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].bytes, (Bytes {0xFC, 0x01, 0x40, 0, 0, 1, 0x01, 0x42, 0, 0, 0, 0, 0, 0}));
    ASSERT_EQ(link.SendControlPacket(0), 1);
    ASSERT_TRUE(frame.WaitForPackets(2, testsupport::kEventWaitMs));
    EXPECT_EQ(frame.Received()[1].bytes[9], 2);
    EXPECT_TRUE(frame.Received()[1].valid);
}

TEST_F(SerialLinkTest, IdentifyAnswersThatAreWrongAreRefused) {
    for (Fault f : {Fault {FaultKind::BadCheck, 0, {}}, Fault {FaultKind::Silence, 0, {}},
                    Fault {FaultKind::Short, 0, {}}}) {
        frame.InjectFault(f);
        ASSERT_EQ(link.SendControlPacket(0), 1);
        EXPECT_EQ(link.ReceiveControlPacket(), 0) << static_cast<int>(f.kind);
    }
    // A good one afterwards is read cleanly.
    ASSERT_EQ(link.SendControlPacket(0), 1);
    EXPECT_EQ(link.ReceiveControlPacket(), 1);
}

// ---- firmware blocks -------------------------------------------------------------------

class FirmwareBlocks : public SerialLinkTest {
protected:
    std::uint8_t data[512] = {1, 2, 3};
};

TEST_F(FirmwareBlocks, AnAcknowledgedBlockSucceedsOnce) {
    EXPECT_EQ(link.SendBlock(1, 0x20, 5, data, 7), 1);
    auto blocks = frame.Blocks();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].block, 7);
    EXPECT_EQ(blocks[0].location, 1);
    EXPECT_EQ(blocks[0].type, 0x20);
    EXPECT_EQ(blocks[0].destination, 5);
    EXPECT_EQ(blocks[0].data[2], 3);
}

TEST_F(FirmwareBlocks, AcknowledgementFailures) {
    struct Case {
        const char* what;
        std::uint16_t block;
        Fault fault;
        int times;
        int result;
        std::size_t writes;
        bool silent;  // the frame is taken as gone
    } cases[] = {
        {"closing block without acknowledgement", 0xFFFF, {FaultKind::Silence, 0, {}}, 3, 1, 1, false},
        {"block 0 without acknowledgement", 0, {FaultKind::Silence, 0, {}}, 3, 0, 3, true},
        {"wrong number, then right", 4, {FaultKind::BadCheck, 0, {}}, 1, 1, 2, false},
        {"closing block acknowledged with wrong numbers", 0xFFFF, {FaultKind::BadCheck, 0, {}}, 3, 0, 3, false},
        {"short acknowledgement of block 2", 2, {FaultKind::Short, 0, {}}, 3, 0, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frame.ClearReceived();
        frame.InjectFault(c.fault, c.times);
        EXPECT_EQ(link.SendBlock(0, 1, 0, data, c.block), c.result);
        EXPECT_EQ(link.WentSilent(), c.silent);
        EXPECT_TRUE(frame.WaitForPackets(c.writes, testsupport::kEventWaitMs));
        EXPECT_EQ(frame.Blocks().size(), c.writes);
        // Faults not used up (the closing block stops early) must not leak into the next case.
        while (frame.PendingFaults() > 0) {
            link.SendBlock(0, 1, 0, data, 1);
        }
    }
}

}  // namespace
