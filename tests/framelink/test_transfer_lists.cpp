// The sources and destinations the Transfers dialog offers, and its item names.
#include <gtest/gtest.h>

#include <vector>

#include "framelink/TransferActions.h"

namespace {

using Items = std::vector<int>;
constexpr int M = kTransferMemory, F = kTransferFile, T = kTransferTrash;

// Items 0 to 3 stand for the frame's configurations. Without an answer they are left out whatever
// the count says, so both unanswered rows expect the same list.
TEST(TransferLists, SourcesFollowTheFrameAndItsConfigurationCount) {
    struct Case {
        bool answered, two;
        Items expected;
    } cases[] = {
        {true, false, {0, 1, 2, 3, M, F}},
        {true, true, {0, 1, M, F}},
        {false, false, {M, F}},
        {false, true, {M, F}},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so the streamed flags tell which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(TransferSources(c.answered, c.two), c.expected) << c.answered << c.two;
}

// Each expected list is the source list less the source itself, with the trash can appended: for
// source 0 on a two-configuration frame, {0, 1, M, F} becomes {1, M, F, T}.
TEST(TransferLists, DestinationsNeverOfferTheSourceAndAlwaysEndInTheTrashCan) {
    struct Case {
        int source;
        bool answered, two;
        Items expected;
    } cases[] = {
        {1, true, false, {0, 2, 3, M, F, T}},
        {0, true, true, {1, M, F, T}},
        {M, true, true, {0, 1, F, T}},
        {M, false, false, {F, T}},
        {F, false, false, {M, T}},
        {F, true, false, {0, 1, 2, 3, M, T}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TransferDestinations(c.source, c.answered, c.two), c.expected) << c.source;
}

TEST(TransferLists, TheSevenItemNamesComeFromOneTabSeparatedString) {
    EXPECT_EQ(TransferItemNames(),
              (std::vector<std::string>{"System Configuration #1", "System Configuration #2", "System Configuration #3",
                                        "System Configuration #4", "Computer Memory", "Computer File", "Trash Can"}));
}

}  // namespace
