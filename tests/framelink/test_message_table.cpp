// The message table: where each code's payload lives, in both directions, and
// how replies that would reach outside their place are refused.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/framelink/LinkTestSupport.h"

namespace {

using linktest::CodecState;
using linktest::Concat;
using linktest::Record;
using Bytes = std::vector<std::uint8_t>;

// Enqueue followed by BuildNextMessage turns a code and index into a message whose payload comes
// from the working image, and ParseReply takes the opposite way and stores payloads into the image
// or the global buffers. These tests compare both directions with offsets written out by hand. A
// reply may hold several records, each starting with a code and an index byte, and it is stored
// completely or not at all. The image, buffers and queue are globals shared between calls, so the
// order of calls within a test matters.
struct BlockCase {
    std::uint8_t code;
    std::uint8_t index;
    std::size_t offset;  // image byte of the payload's first byte
    // Payload bytes only; the code and index in front make the message two bytes longer.
    std::size_t size;
};

// Offsets written out from the byte map, not from the layout table.
const BlockCase kImageBlocks[] = {
    {10, 0, 17342, 400},   {11, 1, 18142, 500},   {11, 3, 19142, 500},   {11, 4, 19642, 500},
    {12, 1, 20142, 500},   {12, 2, 20642, 500},   {14, 0, 21142, 400},   {15, 1, 21542, 402},
    {15, 2, 21944, 402},   {16, 0, 22546, 100},   {17, 0, 17115, 227},   {20, 1, 24916, 400},
    {20, 200, 104516, 400}, {21, 1, 110916, 400}, {21, 200, 190516, 400}, {22, 1, 104916, 30},
    {22, 200, 110886, 30}, {34, 1, 22646, 400},   {34, 4, 23846, 400},   {35, 0, 17742, 400},
    {36, 0, 22346, 200},   {38, 0, 24246, 150},   {40, 0, 24396, 420},   {41, 0, 24816, 100},
    {42, 1, 190917, 500},  {42, 4, 192417, 500},  {43, 1, 192917, 500},  {43, 2, 193417, 500},
    {44, 0, 193917, 400},  {45, 0, 194317, 23},
};

// The tests use the image of this state object as the one the command queue reads and writes, and
// switch to another only by changing g_pConfig themselves.
class MessageTableTest : public ::testing::Test {
protected:
    CodecState state;
};

TEST_F(MessageTableTest, EachImageCodeIsSentFromItsSlice) {
    for (const auto& c : kImageBlocks) {
        SCOPED_TRACE(testing::Message() << "code " << int(c.code) << " index " << int(c.index));
        std::uint8_t* image = state.Image().Data();
        // The pattern changes from byte to byte and starts differently for each code, so a slice
        // read one byte too early or too late does not compare equal. Code 10 begins 10, 17, 24.
        for (std::size_t i = 0; i < c.size; ++i) image[c.offset + i] = static_cast<std::uint8_t>(i * 7 + c.code);
        ASSERT_EQ(g_CommandQueue.Enqueue(c.code, c.index, nullptr), 0);
        std::uint8_t out[600] = {};
        // The return value is the message length: 402 for the 400 payload bytes of code 10. The
        // largest message here takes 502 bytes, so the buffer has room to spare.
        ASSERT_EQ(g_CommandQueue.BuildNextMessage(out, sizeof out), static_cast<int>(2 + c.size));
        EXPECT_EQ(out[0], c.code);
        EXPECT_EQ(out[1], c.index);
        EXPECT_EQ(std::memcmp(out + 2, image + c.offset, c.size), 0);
    }
}

TEST_F(MessageTableTest, EachImageCodeIsStoredIntoItsSliceAndNowhereElse) {
    for (const auto& c : kImageBlocks) {
        SCOPED_TRACE(testing::Message() << "code " << int(c.code) << " index " << int(c.index));
        CConfigImage before = state.Image();
        Bytes reply = Record(c.code, c.index, c.size, 0xA5);
        ASSERT_EQ(g_CommandQueue.ParseReply(reply.data(), reply.size()), 1);
        const std::uint8_t* image = state.Image().Data();
        // The whole image is walked, not just the slice, so that a stray byte anywhere else is
        // found too.
        for (std::size_t i = 0; i < model::kImageSize; ++i) {
            bool inside = i >= c.offset && i < c.offset + c.size;
            if (inside) ASSERT_EQ(image[i], 0xA5) << "byte " << i;
            else ASSERT_EQ(image[i], before.Data()[i]) << "byte " << i;
        }
        // Without this the 0xA5 of earlier cases would stay in the image, and a later record that
        // wrongly wrote 0xA5 there would go unnoticed.
        state.Image().CopyFrom(before);
    }
}

TEST_F(MessageTableTest, AddressFunctionsFollowTheIndexRules) {
    const std::uint8_t* base = state.Image().Data();
    EXPECT_EQ(GetTalkLabelsBlock(2) - base, 18642);
    EXPECT_EQ(GetListenLabelsBlock(2) - base, 20642);
    EXPECT_EQ(GetGroupMembersBlock(1) - base, 21542);
    // The constant is where an index of 0 would lie; the tables start at index 1. Port 1 is
    // therefore at 24516 + 400 = 24916, and port 7 at 27316.
    EXPECT_EQ(GetPortRelationsBlock(7) - base, 24516 + 400 * 7);
    EXPECT_EQ(GetPortKeysBlock(7) - base, 110516 + 400 * 7);
    EXPECT_EQ(GetPortSettingsBlock(7) - base, 104886 + 30 * 7);
    EXPECT_EQ(GetAttachmentListsBlock(3) - base, 22246 + 400 * 3);
    EXPECT_EQ(GetAliasTalkLabelsBlock(2) - base, 191417);
    EXPECT_EQ(GetAliasListenLabelsBlock(2) - base, 193417);
    // Outside their tables there is no address at all.
    EXPECT_EQ(GetTalkLabelsBlock(0), nullptr);
    EXPECT_EQ(GetTalkLabelsBlock(5), nullptr);
    EXPECT_EQ(GetPortKeysBlock(0), nullptr);
    // Port 200 is the last one. The address for 201 would lie directly behind the table, in bytes
    // that belong to something else.
    EXPECT_EQ(GetPortKeysBlock(201), nullptr);
    EXPECT_EQ(GetGroupMembersBlock(3), nullptr);
}

TEST_F(MessageTableTest, BlocksFollowTheImageThatIsWorkingNow) {
    CConfigImage other(1);
    // This is the first payload byte of code 10. It is set only in the second image, so the
    // message shows which image was read.
    other.Data()[17342] = 0x77;
    CConfigImage* working = g_pConfig;
    g_pConfig = &other;
    ASSERT_EQ(g_CommandQueue.Enqueue(10, 0, nullptr), 0);
    std::uint8_t out[600];
    ASSERT_EQ(g_CommandQueue.BuildNextMessage(out, sizeof out), 402);
    EXPECT_EQ(out[2], 0x77);
    // The second image is a local object, so the global pointer must not keep its address after
    // the test.
    g_pConfig = working;
}

TEST_F(MessageTableTest, BufferCodesLandInTheirBuffers) {
    Bytes reply = Concat({Record(18, 0, 200, 0x01), {50, 0, 0x32}, Record(48, 0, 116, 0x00)});
    // Port n lies at position n - 1 of the payload, behind the two header bytes, so port 200 is
    // the last byte of this record.
    reply[2 + 199] = 0x09;  // port 200
    ASSERT_EQ(g_CommandQueue.ParseReply(reply.data(), reply.size()), 1);
    EXPECT_EQ(g_StationStatus[0], 0x01);
    EXPECT_EQ(g_StationStatus[199], 0x09);
    EXPECT_EQ(g_FrameStatus, 0x32);
}

TEST_F(MessageTableTest, FrameStatusRecordTouchesNothingElse) {
    CConfigImage before = state.Image();
    auto longBefore = g_LongReply;
    auto linkBefore = g_LinkBuffer;
    auto stationBefore = g_StationStatus;
    const Bytes reply = {50, 0, 0x32};
    ASSERT_EQ(g_CommandQueue.ParseReply(reply.data(), reply.size()), 1);
    EXPECT_EQ(g_FrameStatus, 0x32);
    EXPECT_TRUE(state.Image() == before);
    EXPECT_EQ(g_LongReply, longBefore);
    EXPECT_EQ(g_LinkBuffer, linkBefore);
    EXPECT_EQ(g_StationStatus, stationBefore);
    // A status record must not count as a link-change notice either.
    EXPECT_EQ(g_LinkChanged, 0);
}

TEST_F(MessageTableTest, RecordsWithoutPayloadTakeTwoBytes) {
    // A link-change notice and a code the table does not know, each followed by a status record.
    for (Bytes prefix : {Bytes {52, 0}, Bytes {99, 7}, Bytes {0, 0}}) {
        // Cleared in each round, since the 0x32 of the round before would otherwise hide a status
        // record that was missed.
        g_FrameStatus = 0;
        CConfigImage before = state.Image();
        // The status record only lands correctly if exactly two bytes are skipped in front of it.
        // One byte more or less and the parser would take a wrong byte for the next code.
        Bytes reply = Concat({prefix, {50, 0, 0x32}});
        ASSERT_EQ(g_CommandQueue.ParseReply(reply.data(), reply.size()), 1) << int(prefix[0]);
        EXPECT_EQ(g_FrameStatus, 0x32) << int(prefix[0]);
        EXPECT_TRUE(state.Image() == before);
    }
}

TEST_F(MessageTableTest, RecordsAreStoredInOrderAndASecondCopyWins) {
    Bytes reply = Concat({Record(10, 0, 400, 0x11), Record(14, 0, 400, 0x22), Record(10, 0, 400, 0x33)});
    ASSERT_EQ(g_CommandQueue.ParseReply(reply.data(), reply.size()), 1);
    EXPECT_EQ(state.Image().Data()[17342], 0x33);
    // 17741 is the last byte of the 400 that start at 17342, so the second copy has replaced the
    // first over its full length.
    EXPECT_EQ(state.Image().Data()[17741], 0x33);
    EXPECT_EQ(state.Image().Data()[21142], 0x22);
}

TEST_F(MessageTableTest, OperatingConfigurationFollowsCommandZeroAnswers) {
    linktest::RecordingHost host;
    // After code and index come a count of 5, the echoed command 0 and the new configuration 3.
    // Only an answer to command 0 reaches the host.
    const Bytes setTo3 = {2, 0, 5, 0, 3, 0, 0, 0};
    ASSERT_EQ(g_CommandQueue.ParseReply(setTo3.data(), setTo3.size()), 1);
    EXPECT_EQ(host.operatingConfig, 3);
    // A value no answer can deliver, so that an unwanted call to the host shows.
    host.operatingConfig = -1;
    const Bytes otherCommand = {2, 0, 5, 1, 2, 0, 0, 0};
    ASSERT_EQ(g_CommandQueue.ParseReply(otherCommand.data(), otherCommand.size()), 1);
    EXPECT_EQ(host.operatingConfig, -1);
    // A count of 0 leaves no echoed command of an older answer behind.
    const Bytes empty = {2, 0, 0};
    ASSERT_EQ(g_CommandQueue.ParseReply(empty.data(), empty.size()), 1);
    EXPECT_EQ(host.operatingConfig, -1);
}

TEST_F(MessageTableTest, EventAnswersGoToTheOpenEventLogOnly) {
    // The count of 15 covers everything from the echoed command 9 to the end. The event itself
    // begins with its type, six bytes after that command.
    const Bytes event = {1, 0, 15, 9, 1, 0, 0, 0, 0, /*type*/ 7, 1, 2, 3, 4, /*time*/ 0x12, 0x34, 0x56, 0x78};
    // No Event Log open: stored nowhere, no failure.
    ASSERT_EQ(g_CommandQueue.ParseReply(event.data(), event.size()), 1);

    auto store = std::make_unique<EventRecordStore>();
    // The count is also the index of the next free slot, so this event has to land in records[5].
    store->count = 5;
    store->records[5].unused[0] = 0xEE;
    g_pOpenEventStore = store.get();
    ASSERT_EQ(g_CommandQueue.ParseReply(event.data(), event.size()), 1);
    const EventRecord& r = store->records[5];
    EXPECT_EQ(r.type, 7);
    EXPECT_EQ(r.data[0], 1);
    EXPECT_EQ(r.data[3], 4);
    // The four time bytes arrive with the highest first.
    EXPECT_EQ(r.time, 0x12345678u);
    EXPECT_EQ(r.unused[0], 0xEE);  // bytes 5-7 of the slot are left as they were
    EXPECT_EQ(store->count, 5);     // the dialog counts its records itself

    // Another echoed command is not an event.
    Bytes clock = event;
    // The echoed command is now 7. The type is changed as well, so storing this answer by mistake
    // would turn the recorded 7 into 9.
    clock[3] = 7;
    clock[9] = 9;
    ASSERT_EQ(g_CommandQueue.ParseReply(clock.data(), clock.size()), 1);
    EXPECT_EQ(store->records[5].type, 7);

    // A full store takes nothing.
    store->count = EventRecordStore::kCapacity;
    ASSERT_EQ(g_CommandQueue.ParseReply(event.data(), event.size()), 1);
}

TEST_F(MessageTableTest, ShortEventAnswerDoesNotRepeatTheLastEvent) {
    auto store = std::make_unique<EventRecordStore>();
    g_pOpenEventStore = store.get();
    const Bytes event = {1, 0, 15, 9, 1, 0, 0, 0, 0, 7, 1, 2, 3, 4, 0, 0, 0, 1};
    ASSERT_EQ(g_CommandQueue.ParseReply(event.data(), event.size()), 1);
    store->count = 1;
    // The count of 6 ends just before the type byte. The event of the previous answer must not be
    // taken for part of this one, so the new slot gets type 0.
    const Bytes bare = {1, 0, 6, 9, 1, 0, 0, 0, 0};
    ASSERT_EQ(g_CommandQueue.ParseReply(bare.data(), bare.size()), 1);
    EXPECT_EQ(store->records[1].type, 0);  // no further event
}

// ---- replies that must be refused whole ---------------------------------------------

struct BadReply {
    // Names the broken rule in the test output.
    const char* what;
    Bytes reply;
};

std::vector<BadReply> BadReplies() {
    // The count is sent with its high byte first: 0x0641 is 1601. The last byte is the frame id, 0
    // here, so that only the count is wrong.
    Bytes linkCount = {46, 0, 0, 0, 0x06, 0x41, 0};  // 1601 links
    Bytes frameId = {46, 0, 0, 0, 0, 5, 8};           // frame id 8
    Bytes directory = Record(48, 0, 116, 0);
    // Two bytes, high first: 0x0191 is 256 + 145 = 401.
    directory[2 + 8 * 2 + 4 + 2] = 0x01;  // frame 3 count 401 (0x191)
    directory[2 + 8 * 2 + 4 + 3] = 0x91;
    Bytes pathCount = Record(51, 1, 504, 0);
    pathCount[2] = 32;
    // Eight count bytes lead the payload, one for each list. List 2, counted from 0, begins 124
    // bytes behind them, after two lists of 62 bytes each.
    Bytes pathFrame = Record(51, 1, 504, 0);
    pathFrame[2 + 2] = 1;            // list 2 holds one entry
    pathFrame[2 + 8 + 124] = 8;      // its frame number - 1 is 8
    // Link entries are 6 bytes long, and ports are stored as port number minus 1. The highest
    // valid value is thus 199, and 200 means port 201.
    Bytes tablePort = Record(47, 1, 504, 0);
    // Most of the records in the list below have the right length and break a single rule, so that
    // a refusal cannot come from some other error. The last few break the framing itself: a record
    // cut short, a count that is missing, or one that promises more bytes than follow.
    tablePort[2 + 6 * 3 + 3] = 200;  // entry 4, port B
    return {
        {"keys of port 0", Record(21, 0, 400, 0xEE)},
        {"keys of port 201", Record(21, 201, 400, 0xEE)},
        {"talk labels index 0", Record(11, 0, 500, 0xEE)},
        {"talk labels index 5", Record(11, 5, 500, 0xEE)},
        {"listen labels index 3", Record(12, 3, 500, 0xEE)},
        {"group members index 0", Record(15, 0, 402, 0xEE)},
        {"group members index 3", Record(15, 3, 402, 0xEE)},
        {"relations of port 0", Record(20, 0, 400, 0xEE)},
        {"settings of port 255", Record(22, 255, 30, 0xEE)},
        {"attachment lists index 5", Record(34, 5, 400, 0xEE)},
        {"alias talk index 0", Record(42, 0, 500, 0xEE)},
        {"alias listen index 3", Record(43, 3, 500, 0xEE)},
        {"link table block 0", Record(47, 0, 504, 0)},
        {"link table block 21", Record(47, 21, 504, 0)},
        {"linked labels block 64", Record(49, 64, 496, 0)},
        {"record running past the end", Record(10, 0, 399, 0xEE)},
        {"a lone trailing byte", Concat({{50, 0, 0x32}, {10}})},
        {"counted record without its count", {2, 0}},
        {"short answer counting 7 bytes", {2, 0, 7, 1, 2, 3, 4, 5, 6, 7}},
        {"long answer shorter than its count", {1, 0, 20, 9, 0, 0}},
        {"operating configuration 4", {2, 0, 5, 0, 4, 0, 0, 0}},
        {"operating configuration missing", {2, 0, 1, 0}},
        {"1601 links", linkCount},
        {"local frame id 8", frameId},
        {"401 linked labels", directory},
        {"32 port paths", pathCount},
        {"port path to frame 9", pathFrame},
        {"link to port 201", tablePort},
    };
}

TEST_F(MessageTableTest, RepliesReachingOutsideTheirPlaceAreRefusedAndChangeNothing) {
    for (const auto& bad : BadReplies()) {
        SCOPED_TRACE(bad.what);
        // A good record ahead of the bad one must not be stored either.
        Bytes reply = Concat({Record(14, 0, 400, 0x5C), {50, 0, 0x32}, bad.reply});
        // The image and buffers are recorded before the call, because the reply has to be checked
        // to its end before the first byte is stored. A parser that stored as it went would leave
        // the 0x5C block and the status byte behind.
        CConfigImage before = state.Image();
        auto shortBefore = g_ShortReply;
        auto linkBefore = g_LinkBuffer;
        auto longBefore = g_LongReply;
        std::string reason;
        EXPECT_EQ(g_CommandQueue.ParseReply(reply.data(), reply.size(), &reason), 0);
        // A caller that passes a string gets an explanation. The argument is optional, as the
        // other tests show.
        EXPECT_FALSE(reason.empty());
        EXPECT_TRUE(state.Image() == before);
        EXPECT_EQ(g_FrameStatus, 0);
        EXPECT_EQ(g_ShortReply, shortBefore);
        EXPECT_EQ(g_LinkBuffer, linkBefore);
        EXPECT_EQ(g_LongReply, longBefore);
    }
}

TEST_F(MessageTableTest, ImageRecordsAreRefusedWithoutAWorkingImage) {
    CConfigImage* working = g_pConfig;
    // With no image there is no address for the payload, so the record is refused instead of being
    // written through a null pointer.
    g_pConfig = nullptr;
    Bytes reply = Record(10, 0, 400, 1);
    EXPECT_EQ(g_CommandQueue.ParseReply(reply.data(), reply.size()), 0);
    g_pConfig = working;
}

TEST_F(MessageTableTest, LinkTablePaddingPastTheAnnouncedCountIsNotJudged) {
    // This record has to come first, since it tells how many entries of the following table blocks
    // are checked.
    const Bytes count = {46, 0, 0, 0, 0, 2, 1};  // 2 links, this frame id 1
    ASSERT_EQ(g_CommandQueue.ParseReply(count.data(), count.size()), 1);
    // A block of 504 bytes holds 84 entries of 6 bytes. All start as 0xFF, which would be invalid
    // as a port or frame, and only the first two are then given valid values.
    Bytes block = Record(47, 1, 504, 0xFF);
    // Bytes 4 and 5 keep their 0xFF even in the two announced entries, and the block is still
    // accepted.
    for (int k = 0; k < 2; ++k) {
        block[2 + 6 * k] = 0;
        block[2 + 6 * k + 1] = 199;
        block[2 + 6 * k + 2] = 7;
        block[2 + 6 * k + 3] = 0;
    }
    ASSERT_EQ(g_CommandQueue.ParseReply(block.data(), block.size()), 1);
    EXPECT_EQ(g_LinkBuffer[1], 199);
    block[2 + 6 * 1 + 2] = 8;  // the second announced link names frame id 8
    // The same block is refused once an announced entry is out of range, which shows that the 0xFF
    // entries passed because of the count and not because checking was off.
    EXPECT_EQ(g_CommandQueue.ParseReply(block.data(), block.size()), 0);
}

}  // namespace
