/*
 * Checks that string table ids are unique and that an unlisted id loads as empty text.
 */
#include <set>

#include <gtest/gtest.h>

#include "res/StringTable.h"

TEST(StringTable, EveryIdHasOneEntry) {
    // insert() returns false for an id it already holds, which exposes the duplicate.
    std::set<unsigned> seen;
    for (std::size_t i = 0; i < res::detail::kStringEntryCount; ++i)
        EXPECT_TRUE(seen.insert(res::detail::kStringEntries[i].id).second)
            << "id " << res::detail::kStringEntries[i].id << " is listed twice";
}

TEST(StringTable, MissingIdGivesEmptyText) {
    EXPECT_EQ(res::LoadString(1), "");
    EXPECT_FALSE(res::HasString(1));
    EXPECT_EQ(res::LoadString(58163), "Error!");
}
