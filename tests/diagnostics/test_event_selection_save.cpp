#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "diagnostics/EventSelection.h"
#include "tests/support/TempDir.h"

// A device that takes the open and the write but refuses the bytes when they
// are flushed: the file was not written, and the caller must hear so.
TEST(EventSelectionSave, AWriteThatFailsOnFlushIsReported) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    testsupport::TempDir dir;
    std::filesystem::create_symlink("/dev/full", dir.path() / kEventSelectionFileName);
    std::string reason;
    EXPECT_FALSE(SaveEventSelection(dir.path(), &reason));
    EXPECT_NE(reason.find(kEventSelectionFileName), std::string::npos);
}

TEST(EventSelectionSave, AWrittenFileIsReportedAndReadsBack) {
    testsupport::TempDir dir;
    g_EventCategoryFlags = {1, 0, 1, 0, 0, 0, 0, 1, 0};
    ASSERT_TRUE(SaveEventSelection(dir.path()));
    EXPECT_EQ(std::filesystem::file_size(dir.path() / kEventSelectionFileName), kEventSelectionFileSize);
    g_EventCategoryFlags.fill(0);
    LoadEventSelection(dir.path());
    EXPECT_EQ(g_EventCategoryFlags, (std::array<int, kEventCategoryCount> {1, 0, 1, 0, 0, 0, 0, 1, 0}));
}
