// SortOrders.Dat and ColumnSizes.Dat: exact layout, round trips, and files
// that are missing, short, long or garbage.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>

#include "controls/ColumnWidths.h"
#include "controls/GridSorter.h"
#include "tests/support/TempDir.h"

using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// Tests two tables that live in memory for the whole program and are saved as plain little-endian
// 32-bit integers. A sort record is 47 integers: sorted column, direction, then 15 modes, 15
// secondary columns and 15 key columns. CGridSorter objects write into the record of their grid
// number, so tests drive a sorter and then look at the table or the file. Since the tables are
// shared, each fixture resets its own before a test. A missing file resets the sort records but
// leaves the column widths alone.
std::int32_t IntAt(const std::string& bytes, std::size_t offset) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
    return std::int32_t(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                        std::uint32_t(b[3]) << 24);
}

// The reverse of IntAt. The shift is done on an unsigned value, so -1 comes out as four FF bytes.
std::string LittleEndian(std::initializer_list<std::int32_t> values) {
    std::string s;
    for (std::int32_t v : values)
        for (int k = 0; k < 4; ++k) s.push_back(char((std::uint32_t(v) >> (8 * k)) & 0xFF));
    return s;
}

// Takes the table's memory as it is, to compare states within one run; it relies on the table
// being as large as the file.
std::string TableBytes() {
    std::string s(kSortOrdersFileSize, '\0');
    std::memcpy(s.data(), GridSortStates().data(), s.size());
    return s;
}

class SortOrders : public ::testing::Test {
protected:
    // Loading from a folder without the file puts every record back to uninitialised, so sorts
    // from an earlier test cannot leak in. Nothing may be written to this folder.
    void SetUp() override { LoadSortOrdersFile(empty.path()); }
    TempDir empty;
    TempDir dir;
};

TEST_F(SortOrders, MissingFileLeavesEveryRecordUninitialised) {
    // Made dirty first, so the test fails if the load just leaves the table as it was.
    GridSortStates()[4].sortedColumn = 3;
    std::string reason;
    EXPECT_FALSE(LoadSortOrdersFile(dir.path(), &reason));
    EXPECT_FALSE(reason.empty());
    for (const auto& s : GridSortStates()) {
        EXPECT_EQ(s.sortedColumn, -1);
        EXPECT_EQ(s.direction, 0);
    }
}

TEST_F(SortOrders, SavedFileIs31RecordsOf47LittleEndianIntegers) {
    CGridSorter sorter(gridno::kLinking);
    // 2 is the default column and 4 its own secondary. The other columns get 2 as their secondary,
    // as the checks on slots 0 and 2 show.
    sorter.Attach(nullptr, 2, 4);
    sorter.SetKeyColumn(14, 13);
    sorter.SetReverseFirst(0);
    sorter.SortByColumn(14);
    ASSERT_TRUE(SaveSortOrdersFile(dir.path()));
    const std::string bytes = ReadFile((dir.path() / "SortOrders.Dat").string());
    ASSERT_EQ(bytes.size(), 5828u);
    // 30 * 188 = 5640, the start of the last record.
    const std::size_t rec = 30 * 47 * 4;
    EXPECT_EQ(IntAt(bytes, rec + 0), 14);        // sorted column
    EXPECT_EQ(IntAt(bytes, rec + 4), 0);         // direction: a first sort keeps the saved one
    EXPECT_EQ(IntAt(bytes, rec + 4 * 2), 0);     // mode[0], reverse first
    EXPECT_EQ(IntAt(bytes, rec + 4 * 3), 1);     // mode[1]
    EXPECT_EQ(IntAt(bytes, rec + 4 * 17), 2);    // secondary[0]: the default column
    EXPECT_EQ(IntAt(bytes, rec + 4 * 19), 4);    // secondary[2]
    // Keys start at integer 2 + 15 + 15 = 32, so key[14] is integer 46, the last four bytes of the
    // file.
    EXPECT_EQ(IntAt(bytes, rec + 4 * 46), 13);   // key[14]
    EXPECT_EQ(IntAt(bytes, 29 * 47 * 4), -1);    // the record before is uninitialised
}

TEST_F(SortOrders, RoundTripRestoresTheTableByteForByte) {
    for (int g = 0; g < gridno::kCount; g += 3) {
        CGridSorter s(g);
        s.Attach(nullptr, g % 15, (g + 1) % 15);
        s.SetKeyColumn(1, g % 7);
        s.SortByColumn(1);
    }
    const std::string before = TableBytes();
    ASSERT_TRUE(SaveSortOrdersFile(dir.path()));
    // Clears the table through the missing file. Without this the comparison at the end would pass
    // even if loading did nothing.
    LoadSortOrdersFile(empty.path());
    ASSERT_NE(TableBytes(), before);
    ASSERT_TRUE(LoadSortOrdersFile(dir.path()));
    EXPECT_EQ(TableBytes(), before);
}

// The file is 188 + 12 + 2 = 202 bytes. Record 1 gets its first three integers and its next mode
// reads 0, while record 2 and the last stay uninitialised.
TEST_F(SortOrders, ShortFileFillsOnlyTheStart) {
    // Record 0 whole, then the first three integers of record 1.
    std::string bytes(47 * 4, '\0');
    std::memcpy(bytes.data(), LittleEndian({5, 1}).data(), 8);
    bytes += LittleEndian({7, 1, 2});
    bytes += "\x01\x02";  // a torn integer is not taken
    WriteFile((dir.path() / "SortOrders.Dat").string(), bytes);
    ASSERT_TRUE(LoadSortOrdersFile(dir.path()));
    const auto& t = GridSortStates();
    EXPECT_EQ(t[0].sortedColumn, 5);
    EXPECT_EQ(t[1].sortedColumn, 7);
    EXPECT_EQ(t[1].direction, 1);
    EXPECT_EQ(t[1].mode[0], 2);
    EXPECT_EQ(t[1].mode[1], 0);
    EXPECT_EQ(t[2].sortedColumn, -1);
    EXPECT_EQ(t[30].sortedColumn, -1);
}

TEST_F(SortOrders, LongFileIsReadOnlyAsFarAsTheTable) {
    std::string bytes(kSortOrdersFileSize, '\0');
    // These 16 bytes lie past the last record. They must be ignored without making the load fail.
    bytes += LittleEndian({9, 9, 9, 9});
    WriteFile((dir.path() / "SortOrders.Dat").string(), bytes);
    ASSERT_TRUE(LoadSortOrdersFile(dir.path()));
    EXPECT_EQ(GridSortStates()[30].sortedColumn, 0);
}

TEST_F(SortOrders, GarbageRecordsAreUsedWithoutLeavingTheirSlots) {
    // A fixed seed, so a failing round can be repeated.
    std::mt19937 rng(1234);
    for (int round = 0; round < 20; ++round) {
        std::string bytes(kSortOrdersFileSize, '\0');
        for (auto& b : bytes) b = char(rng());
        // Some records with a usable sorted column but wild slots.
        for (int g = 0; g < gridno::kCount; g += 2)
            std::memcpy(bytes.data() + g * 188, LittleEndian({int(rng() % 15)}).data(), 4);
        WriteFile((dir.path() / "SortOrders.Dat").string(), bytes);
        ASSERT_TRUE(LoadSortOrdersFile(dir.path()));
        for (int g = 0; g < gridno::kCount; ++g) {
            const int sorted = GridSortStates()[std::size_t(g)].sortedColumn;
            // Checked before any sorter is attached, so the load itself must have turned an
            // unusable sorted column into -1.
            EXPECT_TRUE(sorted == -1 || (sorted >= 0 && sorted < kMaxSortColumns)) << sorted;
            CGridSorter s(g);
            s.Attach(nullptr, 0, 1);
            s.Reapply();
            // Runs past both ends of the 15 slots while the stored keys and secondaries are still
            // random; neither may lead outside a record.
            for (int c = -2; c < 40; ++c) s.SortByColumn(c);
        }
    }
}

TEST_F(SortOrders, ColumnsFifteenAndAboveNeverTouchTheRecords) {
    CGridSorter local(gridno::kLocalAdvTarget);
    local.Attach(nullptr, 16, 3);
    // Taken after Attach, which fills the fresh record; later differences come from the setters
    // alone.
    const std::string before = TableBytes();
    // The limit of 15 applies to the column used as index. As stored values, 16 and 17 are fine in
    // the slots of columns 0 and 1.
    local.SetKeyColumn(0, 16);
    local.SetKeyColumn(1, 17);
    local.SetReverseFirst(15);
    local.SetSecondaryColumn(16, 2);
    local.SetSecondaryColumn(40, 2);
    local.SetReverseFirst(-1);
    std::string after = TableBytes();
    // Only key[0] and key[1] of grid 23 may differ.
    const std::size_t rec = std::size_t(gridno::kLocalAdvTarget) * 188;
    for (std::size_t i = 0; i < after.size(); ++i) {
        const bool keySlot = i >= rec + 4 * 32 && i < rec + 4 * 34;
        if (!keySlot) {
            ASSERT_EQ(after[i], before[i]) << "byte " << i;
        }
    }
    // Settings for columns 15 and 16 read back although the record did not change, so the sorter
    // keeps them itself and they are not saved.
    EXPECT_EQ(local.Mode(15), 0);
    EXPECT_EQ(local.Secondary(16), 2);
    EXPECT_EQ(local.Secondary(0), 16) << "the default column of a fresh record";
    ASSERT_TRUE(local.SortByColumn(0));
    ASSERT_TRUE(local.SortByColumn(15));
    EXPECT_EQ(GridSortStates()[gridno::kLocalAdvTarget].sortedColumn, 15);
    // The first sort, on column 0, keeps the stored 0; the move to column 15 then takes that
    // column's mode, also 0.
    EXPECT_EQ(GridSortStates()[gridno::kLocalAdvTarget].direction, 0);
    ASSERT_TRUE(SaveSortOrdersFile(dir.path()));
    EXPECT_EQ(ReadFile((dir.path() / "SortOrders.Dat").string()).size(), 5828u);
}

TEST_F(SortOrders, SorterRulesForClicks) {
    CGridSorter s(gridno::kHardwarePorts);
    s.Attach(nullptr, 1, -1);
    s.SetKeyColumn(0, 12);
    s.SetReverseFirst(7);
    // A reference into the shared record, so it shows each click's effect without being fetched
    // again.
    const auto& st = *s.State();
    struct Step {
        int click;
        int sorted, direction;
    };
    // Reapply keeps the stored direction, a new heading takes its mode, the
    // same heading again flips.
    s.Reapply();
    EXPECT_EQ(st.direction, 0);
    // Column 7 is reverse-first and starts at 0, then flips to 1 and back to 0. Column 0 starts at
    // the usual 1 and flips to 0. Returning to 7 starts at 0 again, not at the direction it had
    // when it was left.
    const Step steps[] = {{7, 7, 0}, {7, 7, 1}, {7, 7, 0}, {0, 0, 1}, {0, 0, 0}, {7, 7, 0}, {2, 2, 1}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.click);
        ASSERT_TRUE(s.SortByColumn(step.click));
        EXPECT_EQ(st.sortedColumn, step.sorted);
        EXPECT_EQ(st.direction, step.direction);
    }
    // Sorting again by the stored column must not count as a second click, so 1 is not flipped.
    s.Reapply();
    EXPECT_EQ(st.sortedColumn, 2);
    EXPECT_EQ(st.direction, 1);
    EXPECT_EQ(s.LastClickedColumn(), 2);
}

TEST_F(SortOrders, AttachKeepsAnInitialisedRecordAndABadGridNumberSortsNothing) {
    CGridSorter first(gridno::kGroups);
    first.Attach(nullptr, 2, 3);
    first.SetReverseFirst(4);
    CGridSorter again(gridno::kGroups);
    again.Attach(nullptr, 0, 1);
    // Still 2, 0 and 3 from the first sorter: the defaults given to Attach apply only to an
    // uninitialised record.
    EXPECT_EQ(again.State()->sortedColumn, 2);
    EXPECT_EQ(again.Mode(4), 0);
    EXPECT_EQ(again.Secondary(2), 3);
    // Grid numbers run from 0 to 30, so 31 has no record and State() is null; sorting and Reapply
    // have to cope with that.
    CGridSorter none(31);
    none.Attach(nullptr, 0, 1);
    EXPECT_EQ(none.State(), nullptr);
    EXPECT_FALSE(none.SortByColumn(0));
    none.Reapply();
}

class ColumnSizes : public ::testing::Test {
protected:
    // Zeroes all widths, as the table outlives each test.
    void SetUp() override { ColumnWidths() = ColumnWidthTable{}; }
    TempDir dir;
};

// 31 grids of 20 columns of 4 bytes. Column 19 of grid 13 is therefore at (13 * 20 + 19) * 4 =
// 1116.
TEST_F(ColumnSizes, RoundTripIs2480LittleEndianBytes) {
    ColumnWidths()[0][0] = 55;
    ColumnWidths()[13][19] = 300;
    ColumnWidths()[30][5] = -2;
    ASSERT_TRUE(SaveColumnSizesFile(dir.path()));
    const std::string bytes = ReadFile((dir.path() / "ColumnSizes.Dat").string());
    ASSERT_EQ(bytes.size(), 2480u);
    EXPECT_EQ(IntAt(bytes, 0), 55);
    EXPECT_EQ(IntAt(bytes, (13 * 20 + 19) * 4), 300);
    EXPECT_EQ(IntAt(bytes, (30 * 20 + 5) * 4), -2);
    // A copy, because the next line clears the table itself.
    const ColumnWidthTable saved = ColumnWidths();
    ColumnWidths() = ColumnWidthTable{};
    ASSERT_TRUE(LoadColumnSizesFile(dir.path()));
    EXPECT_EQ(ColumnWidths(), saved);
}

TEST_F(ColumnSizes, MissingShortAndLongFiles) {
    ColumnWidths()[3][3] = 42;
    EXPECT_FALSE(LoadColumnSizesFile(dir.path()));
    EXPECT_EQ(ColumnWidths()[3][3], 42) << "a missing file leaves the table";

    // Three whole integers and one stray byte: the stray byte leaves the fourth width at 0, and
    // [3][3], at byte 252, lies beyond the file.
    WriteFile((dir.path() / "ColumnSizes.Dat").string(), LittleEndian({10, 20, 30}) + "\x05");
    ASSERT_TRUE(LoadColumnSizesFile(dir.path()));
    EXPECT_EQ(ColumnWidths()[0][2], 30);
    EXPECT_EQ(ColumnWidths()[0][3], 0);
    EXPECT_EQ(ColumnWidths()[3][3], 42) << "a short file fills only the start";

    std::string big(kColumnSizesFileSize + 400, '\x01');
    WriteFile((dir.path() / "ColumnSizes.Dat").string(), big);
    ASSERT_TRUE(LoadColumnSizesFile(dir.path()));
    EXPECT_EQ(ColumnWidths()[30][19], 0x01010101);
}

// A FIFO or a folder in place of either table: start-up neither waits nor
// reads, and the end of the run leaves it as it is.
TEST_F(ColumnSizes, WhatIsNoRegularFileIsNeitherReadNorReplaced) {
    // A plain open of a pipe for reading waits until someone writes, so a loader that tried it
    // would hang here.
    ASSERT_EQ(mkfifo((dir.path() / kColumnSizesFileName).c_str(), 0600), 0);
    std::filesystem::create_directory(dir.path() / kSortOrdersFileName);
    ColumnWidths()[3][3] = 42;
    std::string reason;
    EXPECT_FALSE(LoadColumnSizesFile(dir.path(), &reason));
    EXPECT_NE(reason.find("a named pipe"), std::string::npos) << reason;
    EXPECT_EQ(ColumnWidths()[3][3], 42);
    EXPECT_FALSE(LoadSortOrdersFile(dir.path(), &reason));
    EXPECT_NE(reason.find("a folder"), std::string::npos) << reason;

    // Opening the pipe for writing could wait for a reader in the same way, so saving has to
    // refuse by file type too.
    EXPECT_FALSE(SaveColumnSizesFile(dir.path(), &reason));
    EXPECT_FALSE(SaveSortOrdersFile(dir.path(), &reason));
    EXPECT_TRUE(std::filesystem::is_fifo(dir.path() / kColumnSizesFileName));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / kSortOrdersFileName));
}

TEST_F(ColumnSizes, UnwritableFolderReportsWhy) {
    std::string reason;
    // Saving does not create the missing parent folders.
    EXPECT_FALSE(SaveColumnSizesFile(dir.path() / "no" / "such" / "folder", &reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(SaveSortOrdersFile(dir.path() / "no" / "such" / "folder", &reason));
}

}  // namespace
