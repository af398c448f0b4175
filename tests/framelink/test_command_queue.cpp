// The outgoing queue, short and long commands, and message building.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/framelink/LinkTestSupport.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Each test gets a fresh CodecState, which builds the message table, empties the global queue and
// points g_pConfig at a default image. Its destructor empties the queue again and restores the
// pointer, so no entry passes from one test to the next.
class CommandQueueTest : public ::testing::Test {
protected:
    // Turns a result of 0 (nothing built) and of -1 (entry dropped) alike into an empty vector, so
    // tests that must tell them apart call BuildNextMessage themselves.
    Bytes BuildNext() {
        std::uint8_t out[600];
        int n = g_CommandQueue.BuildNextMessage(out, sizeof out);
        return n > 0 ? Bytes(out, out + n) : Bytes {};
    }
    linktest::CodecState state;
};

TEST_F(CommandQueueTest, ShortCommandBuildsItsEightBytesAndFreesItsSlot) {
    ASSERT_EQ(QueueCommand(kCmdRequestBlock, 50, 0, 0, 0), 0);
    EXPECT_EQ(ShortCommandSlotsInUse(), 1);
    EXPECT_EQ(g_CommandQueue.GetCount(), 1);
    // The third byte counts what follows it: 5 is the command byte, 6, plus its four arguments 50,
    // 0, 0, 0.
    EXPECT_EQ(BuildNext(), (Bytes {2, 0, 5, 6, 50, 0, 0, 0}));
    EXPECT_EQ(ShortCommandSlotsInUse(), 0);
    EXPECT_FALSE(g_CommandQueue.HasPending());
}

TEST_F(CommandQueueTest, CommandsGoOutInTheOrderQueued) {
    QueueCommand(kCmdSelectConfig, 2);
    g_CommandQueue.Enqueue(kMsgTemplateFileName, 0, nullptr);
    QueueCommand(kCmdEventLog, kEventToggleFlag, 1);
    EXPECT_EQ(BuildNext(), (Bytes {2, 0, 5, 2, 2, 0, 0, 0}));
    // Two leading bytes, code and index, plus 100 bytes of payload. Sitting between two short
    // commands, it shows that blocks and commands share one order.
    EXPECT_EQ(BuildNext().size(), 102u);
    EXPECT_EQ(BuildNext(), (Bytes {2, 0, 5, 9, 3, 1, 0, 0}));
}

TEST_F(CommandQueueTest, BuildingAnEmptyQueueWritesNothing) {
    std::uint8_t out[16];
    // The fill makes a stray write visible, since any changed byte no longer reads 0xCC.
    std::memset(out, 0xCC, sizeof out);
    EXPECT_EQ(g_CommandQueue.BuildNextMessage(out, sizeof out), 0);
    for (std::uint8_t b : out) EXPECT_EQ(b, 0xCC);
}

TEST_F(CommandQueueTest, SevenHundredEntriesFillTheQueueAndTheHeadWraps) {
    for (int i = 0; i < CCommandQueue::kCapacity; ++i) ASSERT_EQ(g_CommandQueue.Enqueue(52, 0, nullptr), 0);
    EXPECT_EQ(g_CommandQueue.Enqueue(10, 0, nullptr), 1);
    EXPECT_EQ(QueueCommand(kCmdBeginSession), 1);
    EXPECT_EQ(ShortCommandSlotsInUse(), 0);  // a refused command keeps no slot
    EXPECT_EQ(g_CommandQueue.GetCount(), CCommandQueue::kCapacity);

    // The queue is global, so positions are compared with the head found here and not with an
    // assumed 0.
    const int head = g_CommandQueue.Head();
    for (int i = 0; i < CCommandQueue::kCapacity - 1; ++i) ASSERT_EQ(BuildNext(), (Bytes {52, 0}));
    // 699 builds leave the head one place before where it started; from 0 it would stand at 699.
    // Building the last old entry then brings it round to the start.
    EXPECT_EQ(g_CommandQueue.Head(), (head + CCommandQueue::kCapacity - 1) % CCommandQueue::kCapacity);
    // New entries take the places freed at the start of the ring.
    ASSERT_EQ(g_CommandQueue.Enqueue(10, 0, nullptr), 0);
    EXPECT_EQ(BuildNext(), (Bytes {52, 0}));
    EXPECT_EQ(g_CommandQueue.Head(), head);
    EXPECT_EQ(BuildNext().size(), 402u);
    EXPECT_FALSE(g_CommandQueue.HasPending());
}

TEST_F(CommandQueueTest, AClosedQueueTakesNothingAndSaysSoWithZero) {
    CCommandQueue closed;
    EXPECT_FALSE(closed.IsOpen());
    // A closed queue returns the same 0 as a successful call, so the result alone does not prove
    // that an entry was stored.
    EXPECT_EQ(closed.Enqueue(10, 0, nullptr), 0);
    EXPECT_EQ(closed.GetCount(), 0);
    EXPECT_FALSE(closed.HasPending());
}

TEST_F(CommandQueueTest, ABlockGoesOutWithTheBytesOfTheMomentItIsBuilt) {
    ASSERT_EQ(g_CommandQueue.Enqueue(kMsgPortSettings, 5, nullptr), 0);
    // Records are 30 bytes long, so index 5 lies 150 bytes past 104886. Queuing keeps no copy of
    // the block, and the edit therefore shows in the message.
    state.Image().Data()[104886 + 30 * 5] = 0x42;  // edited after queuing
    Bytes message = BuildNext();
    ASSERT_EQ(message.size(), 32u);
    EXPECT_EQ(message[2], 0x42);
}

TEST_F(CommandQueueTest, LongCommandCarriesItsDataAndASecondOneOverwritesIt) {
    const std::uint8_t clock[] = {24, 12, 31, 23, 59, 58};
    ASSERT_EQ(QueueLongCommand(kCmdSetClock, clock, 6), 0);
    // The length byte is the data size plus 6, here 6 + 6 = 12, and the whole message is 9 + 6 =
    // 15 bytes.
    EXPECT_EQ(BuildNext(), (Bytes {1, 0, 12, 7, 0, 0, 0, 0, 0, 24, 12, 31, 23, 59, 58}));

    const std::uint8_t first[] = {1, 2, 3};
    const std::uint8_t second[] = {9};
    // Both entries stay in the queue but share one data buffer that is read at build time. The
    // second call replaces data, command and arguments, so a long command must be built before the
    // next is queued.
    QueueLongCommand(kCmdSetClock, first, 3, 1, 2, 3, 4);
    QueueLongCommand(kCmdEventLog, second, 1);
    EXPECT_EQ(BuildNext(), (Bytes {1, 0, 7, 9, 0, 0, 0, 0, 0, 9}));
    EXPECT_EQ(BuildNext(), (Bytes {1, 0, 7, 9, 0, 0, 0, 0, 0, 9}));
}

TEST_F(CommandQueueTest, LongCommandLimits) {
    std::vector<std::uint8_t> data(250, 1);
    EXPECT_EQ(QueueLongCommand(kCmdSetClock, data.data(), kMaxLongCommandData), 0);
    EXPECT_EQ(BuildNext().size(), 9u + kMaxLongCommandData);
    // With 6 added to the data size, 249 bytes give 255, the most that the length byte can hold;
    // 250 would not fit.
    EXPECT_EQ(QueueLongCommand(kCmdSetClock, data.data(), 250), 1);
    EXPECT_EQ(QueueLongCommand(kCmdSetClock, nullptr, 3), 1);
    EXPECT_FALSE(g_CommandQueue.HasPending());
}

TEST_F(CommandQueueTest, AnEntryOutsideItsTableIsDroppedNotSent) {
    // Enqueue does not check the index. Building does: it returns -1 and removes the entry, so a
    // bad one cannot block the command behind it.
    ASSERT_EQ(g_CommandQueue.Enqueue(kMsgPortKeys, 0, nullptr), 0);
    ASSERT_EQ(g_CommandQueue.Enqueue(kMsgPortKeys, 201, nullptr), 0);
    ASSERT_EQ(QueueCommand(kCmdBeginSession), 0);
    std::uint8_t out[600];
    EXPECT_EQ(g_CommandQueue.BuildNextMessage(out, sizeof out), -1);
    EXPECT_EQ(g_CommandQueue.BuildNextMessage(out, sizeof out), -1);
    EXPECT_EQ(BuildNext(), (Bytes {2, 0, 5, 1, 0, 0, 0, 0}));
}

TEST_F(CommandQueueTest, AMessageAboveTheMaximumStaysQueued) {
    // No row of the real table is that long; a table of our own shows the rule.
    MessageDescriptor rows[2];
    rows[0].code = 60;
    rows[0].place = PayloadPlace::LongReply;
    // With code and index the message would take 526 bytes, which still fits the 600-byte buffer
    // below, so the refusal comes from the maximum and not from the buffer.
    rows[0].size = 524;
    CCommandQueue queue;
    queue.AttachTable(rows, 2, 525);
    queue.Open();
    ASSERT_EQ(queue.Enqueue(60, 0, nullptr), 0);
    std::uint8_t out[600];
    EXPECT_EQ(queue.BuildNextMessage(out, sizeof out), 0);
    EXPECT_EQ(queue.GetCount(), 1);
    // Nor is a message built into a buffer too small for it.
    ASSERT_EQ(g_CommandQueue.Enqueue(kMsgLabelKinds, 0, nullptr), 0);
    // Unlike -1, a result of 0 here leaves the entry in place, so 0 does not by itself mean an
    // empty queue.
    EXPECT_EQ(g_CommandQueue.BuildNextMessage(out, 100), 0);
    EXPECT_EQ(g_CommandQueue.GetCount(), 1);
}

TEST_F(CommandQueueTest, UnknownCodesAreTwoByteMessages) {
    EXPECT_EQ(g_CommandQueue.FindDescriptor(99).code, 0);
    // 13 lies between codes that have rows, so a lookup must match the code exactly. A missing
    // code yields a descriptor with code 0 and no payload.
    EXPECT_EQ(g_CommandQueue.FindDescriptor(13).code, 0);
    ASSERT_EQ(g_CommandQueue.Enqueue(99, 3, nullptr), 0);
    EXPECT_EQ(BuildNext(), (Bytes {99, 3}));
}

TEST_F(CommandQueueTest, FillingTheTableAgainEmptiesTheQueueAndItsSlots) {
    QueueCommand(kCmdBeginSession);
    QueueCommand(kCmdSelectConfig, 1);
    // The slots must be freed together with the entries, because a slot is otherwise released when
    // its command is built, and these two never will be.
    InitMessageTable();
    EXPECT_TRUE(g_CommandQueue.IsOpen());
    EXPECT_EQ(g_CommandQueue.GetCount(), 0);
    EXPECT_EQ(ShortCommandSlotsInUse(), 0);
}

TEST_F(CommandQueueTest, TheTableHasOneRowPerCodeAndAClosingRow) {
    const std::uint8_t codes[] = {1,  2,  10, 11, 12, 14, 15, 16, 17, 18, 20, 21, 22, 34, 35,
                                  36, 38, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52};
    for (std::uint8_t code : codes) EXPECT_EQ(g_CommandQueue.FindDescriptor(code).code, code);
    // The closing row carries code 0, the same value a lookup without a match reports, so no real
    // message can use that code.
    EXPECT_EQ(g_MessageTable.back().code, 0);
    EXPECT_EQ(g_MessageTable.back().place, PayloadPlace::None);
}

}  // namespace
