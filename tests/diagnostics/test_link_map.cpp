// The link table turned into frames, ports and lines, and the demonstration table.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "diagnostics/LinkMapData.h"

using namespace linkmap;

namespace {
// Takes plain ints in the order of the table's fields: frame and port of one end, frame and port
// of the other, data state, audio state. The casts are needed because brace initialisation does
// not allow narrowing from int.
LinkTableEntry E(int a, int pa, int b, int pb, int data, int audio) {
    return {std::uint8_t(a), std::uint8_t(pa), std::uint8_t(b), std::uint8_t(pb), std::uint8_t(data),
            std::uint8_t(audio)};
}
}  // namespace

// Data states set the two low bits alike at both ends: 1 gives 0x01, and 2 and 4 give 0x03. Audio
// state 1 gives 0x04 at both ends, but an audio trunk in use is marked by end: 0x0C at the first,
// 0x14 at the second. The parts are combined, so 3/3 gives 0x03 | 0x0C = 0x0F and 0x03 | 0x14 =
// 0x17. States outside the table, such as data 5 or audio 9, set nothing.
TEST(LinkMapFlags, TrunkStatesGiveThePortFlagsOfEachEnd) {
    struct Case {
        int data, audio, sideA, sideB;
    } cases[] = {
        {0, 0, 0x00, 0x00}, {1, 0, 0x01, 0x01}, {2, 0, 0x03, 0x03}, {4, 0, 0x03, 0x03}, {5, 0, 0x00, 0x00},
        {0, 1, 0x04, 0x04}, {0, 2, 0x0C, 0x14}, {0, 4, 0x0C, 0x14}, {3, 3, 0x0F, 0x17}, {0, 9, 0x00, 0x00},
    };
    for (const Case& c : cases) {
        LinkMapFrameBlock block;
        const LinkTableEntry e = E(0, 10, 1, 20, c.data, c.audio);
        BuildFrameBlock(block, &e, 1, 0, 1);
        ASSERT_EQ(block.count, 2);
        // Table frames count from 0 and frame numbers from 1, so frame 0 is found as 1. Ports keep
        // their number as index.
        EXPECT_EQ(block.FindFrame(1)->flags[10], c.sideA) << c.data << "/" << c.audio;
        EXPECT_EQ(block.FindFrame(2)->flags[20], c.sideB) << c.data << "/" << c.audio;
    }
}

// Each entry is written into both frames, each end naming the other. The first entry joins frame 2
// port 5 to frame 0 port 7, so frame 1 has far frame 3 and far port 5 at index 7.
TEST(LinkMapBlock, EntriesFillBothEndsWithFarFrameAndPort) {
    const LinkTableEntry entries[] = {E(2, 5, 0, 7, 1, 0), E(0, 8, 2, 6, 0, 1), E(0, 9, 3, 1, 0, 2)};
    LinkMapFrameBlock block;
    BuildFrameBlock(block, entries, 3, 0, 1);
    ASSERT_EQ(block.count, 3);
    // Records are given in the order frames first appear.
    EXPECT_EQ(block.records[0].frameNumber, 3);
    EXPECT_EQ(block.records[1].frameNumber, 1);
    EXPECT_EQ(block.localRecord, 1);
    const LinkMapFrameRecord& local = *block.FindFrame(1);
    EXPECT_EQ(local.farFrame[7], 3);
    EXPECT_EQ(local.farPort[7], 5);
    EXPECT_EQ(local.farFrame[9], 4);
    EXPECT_EQ(block.FindFrame(4)->farPort[1], 9);
    // The result holds indexes into records, not frame numbers: record 1 is frame 1, record 0 is
    // frame 3 and record 2 is frame 4.
    EXPECT_EQ(DisplayOrder(block), (std::vector<int> {1, 0, 2}));
}

TEST(LinkMapBlock, NoEntriesGiveOnlyThisFrameNumberedFromTheImage) {
    LinkMapFrameBlock block;
    BuildFrameBlock(block, nullptr, 0, 0, 3);
    ASSERT_EQ(block.count, 1);
    EXPECT_EQ(block.localRecord, 0);
    // The number 3 comes from the last argument; the fourth one, 0, would give frame 1.
    EXPECT_EQ(block.records[0].frameNumber, 3);
    EXPECT_EQ(block.FindFrame(3), &block.records[0]);
}

// The first entry names frame 8 and the second port 200, both past the block's arrays. Such
// entries must be left out before they are used as an index.
TEST(LinkMapBlock, EntriesBeyondTheBlockAreSkippedAndThisFrameStillStands) {
    const LinkTableEntry entries[] = {E(8, 1, 1, 1, 1, 0), E(1, 200, 2, 3, 1, 0), E(1, 4, 2, 5, 1, 1)};
    LinkMapFrameBlock block;
    BuildFrameBlock(block, entries, 3, 0, 1);
    // Frames 2 and 3 from the last entry, then frame 1 (the local one) added.
    ASSERT_EQ(block.count, 3);
    EXPECT_EQ(block.records[block.localRecord].frameNumber, 1);
    EXPECT_EQ(block.FindFrame(2)->flags[4], 0x05);
    EXPECT_EQ(block.FindFrame(9), nullptr);
    // A count past the table's size is cut to it.
    std::vector<LinkTableEntry> many(2000, E(0, 1, 1, 2, 1, 1));
    // The block still holds three frames from the call above; a count of 2 shows that each build
    // starts afresh.
    BuildFrameBlock(block, many.data(), 2000, 0, 1);
    EXPECT_EQ(block.count, 2);
}

// The centre is 500, 500 with half axes of 385 across and 350 down, and y grows downwards. Index 0
// is therefore at y = 850, and with four frames index 1 lies on the left at 500 - 385 = 115, so
// the order runs clockwise.
TEST(LinkMapLayout, FramesGoRoundTheEllipseFromTheBottom) {
    EXPECT_EQ(FramePosition(0, 2), (MapPoint {500, 850}));
    EXPECT_EQ(FramePosition(1, 2), (MapPoint {500, 150}));
    EXPECT_EQ(FramePosition(0, 1), (MapPoint {500, 850}));
    EXPECT_EQ(FramePosition(1, 4), (MapPoint {115, 500}));
    EXPECT_EQ(FramePosition(3, 4), (MapPoint {885, 500}));
}

// Frame 1 has audio trunks in states 1, 3 and 2. All three count as audio, but state 1 is idle,
// leaving two active. The data trunk on port 3 adds to neither number.
TEST(LinkMapLayout, CountsAudioTrunksAndThoseInUse) {
    const LinkTableEntry entries[] = {E(0, 1, 1, 1, 0, 1), E(0, 2, 1, 2, 0, 3), E(0, 3, 1, 3, 2, 0),
                                      E(0, 4, 2, 4, 0, 2)};
    LinkMapFrameBlock block;
    BuildFrameBlock(block, entries, 4, 0, 1);
    const TrunkCounts local = CountFrameTrunks(*block.FindFrame(1));
    EXPECT_EQ(local.audio, 3);
    EXPECT_EQ(local.active, 2);
    const LinkCounts to2 = CountLink(*block.FindFrame(1), *block.FindFrame(2));
    EXPECT_TRUE(to2.linked);
    EXPECT_EQ(to2.audio, 2);
    EXPECT_EQ(to2.active, 1);
    EXPECT_FALSE(CountLink(*block.FindFrame(2), *block.FindFrame(3)).linked);
    // A data trunk alone still draws the line.
    const LinkTableEntry dataOnly = E(0, 3, 1, 3, 1, 0);
    BuildFrameBlock(block, &dataOnly, 1, 0, 1);
    const LinkCounts c = CountLink(*block.FindFrame(1), *block.FindFrame(2));
    EXPECT_TRUE(c.linked);
    EXPECT_EQ(c.audio, 0);
}

// The seeds are fixed and std::mt19937 gives the same sequence on every platform, so a failure
// repeats with the seed it prints.
TEST(LinkMapDemo, RandomTablesHaveTwoToEightFramesAllHungOffTheHub) {
    std::set<int> frameCounts;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937 gen(seed);
        // The mask clears the top bit of the 32-bit number, so the generator receives no negative
        // int.
        const auto table = GenerateRandomLinkTable([&] { return int(gen() & 0x7FFFFFFF); });
        ASSERT_FALSE(table.empty());
        ASSERT_LE(table.size(), std::size_t(kMaxEntries));
        // The loop below reads entries in pairs, i and i + 1, and relies on this even size.
        ASSERT_EQ(table.size() % 2, 0u);
        std::set<int> frames;
        std::set<int> hubbed;
        for (std::size_t i = 0; i < table.size(); i += 2) {
            const LinkTableEntry& a = table[i];
            const LinkTableEntry& m = table[i + 1];
            // Every entry is followed by its mirror.
            ASSERT_EQ(a.frameA, m.frameB);
            ASSERT_EQ(a.portA, m.portB);
            ASSERT_EQ(a.dataState, m.dataState);
            ASSERT_LT(a.frameA, kMaxFrames);
            ASSERT_LT(a.portA, kPorts);
            ASSERT_TRUE(a.audioState == 1 || a.audioState == 3);
            frames.insert(a.frameA);
            frames.insert(a.frameB);
            // Collects the frames that frame 0 reaches over a trunk with data state 3. Together
            // with frame 0 itself they must be all frames of the table.
            if (a.frameA == 0 && a.dataState == 3) hubbed.insert(a.frameB);
        }
        frameCounts.insert(int(frames.size()));
        ASSERT_TRUE(frames.count(0));
        EXPECT_EQ(hubbed.size() + 1, frames.size()) << "seed " << seed;
    }
    // Checked over all seeds together: a single table shows one size, but the 300 must reach both
    // ends of the range.
    EXPECT_EQ(*frameCounts.begin(), 2);
    EXPECT_EQ(*frameCounts.rbegin(), 8);
}

TEST(LinkMapDemo, SampleNamesAreDrawnWithoutRepeats) {
    std::mt19937 gen(7);
    const auto names = DrawSampleNames(16, [&] { return int(gen() & 0x7FFFFFFF); });
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 16u);
    // Asking for more names than exist gives the 16 there are instead of repeating some.
    EXPECT_EQ(DrawSampleNames(20, [&] { return int(gen() & 0x7FFFFFFF); }).size(), 16u);
    EXPECT_EQ(LimitFrameName(std::string(300, 'x')).size(), kMaxNameBytes);
}
