// Sorting a real grid: physical, stable, on up to two keys, with hidden key
// columns travelling with their rows; the sorter's heading-click rules; and
// the stored column widths.
#include <gtest/gtest.h>

#include "GridTestSupport.h"
#include "controls/ColumnWidths.h"
#include "controls/GridSorter.h"
#include "tests/support/TempDir.h"

using gridtest::GridHarness;

namespace {

// Rows: visible name, visible group, hidden sort key, hidden id.
struct Row {
    const char* name;
    const char* group;
    int key;
    int id;
};
constexpr int kName = 0, kGroup = 1, kKey = 2, kRowId = 3;

class GridSort : public ::testing::Test {
protected:
    // Sort orders and column widths live in tables shared by all grids and outlast a single test.
    // Both are reset here, or an order or width left by one test would decide the result of the
    // next.
    void SetUp() override {
        testsupport::TempDir empty;
        LoadSortOrdersFile(empty.path());  // every record uninitialised
        ColumnWidths() = ColumnWidthTable{};
        CDatatblColumns cols = h.grid.GetColumns();
        cols.SetCount(4);
        cols.GetColumn(kKey).SetHidden(true);
        cols.GetColumn(kRowId).SetHidden(true);
    }

    void Fill(const std::vector<Row>& rows, CGridSorter* sorter = nullptr) {
        CDatatbl& g = h.grid;
        g.SetRedraw(false);
        g.GetRows().RemoveAll();
        GridValues v(4);
        for (const Row& r : rows) {
            v[kName] = GridValue::Text(r.name);
            v[kGroup] = GridValue::Text(r.group);
            v[kKey] = GridValue::I2(std::int16_t(r.key));
            v[kRowId] = GridValue::I2(std::int16_t(r.id));
            g.GetRows().AddRow(kGridAppendRow, v);
        }
        // The sorter runs after the last row is in and before redraw comes back, so the rows are
        // first shown in their final order. Without a sorter they stay in the order they were
        // added, unless a test sorts them itself.
        if (sorter) sorter->Reapply();
        g.SetRedraw(true);
    }

    // Reads the hidden ids from top to bottom. As the ids travel with their rows, this list is the
    // physical row order the tests compare.
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (int r = 0; r < h.grid.GetRows().GetCount(); ++r) ids.push_back(h.Id(r, kRowId));
        return ids;
    }

    // Sets all keys inside one batch, level 0 being the main key and the next level breaking its
    // ties. The sort happens when the batch ends, so the grid is not sorted on a half-set list of
    // keys.
    void Sort(const std::vector<std::pair<int, bool>>& keys) {
        CDatatblColumns cols = h.grid.GetColumns();
        cols.SetSortBatch(true);
        int level = 0;
        for (auto [col, asc] : keys) {
            cols.SetSortKey(level, col);
            cols.SetSortAscending(level, asc);
            ++level;
        }
        cols.SetSortBatch(false);
    }

    GridHarness h;
    const std::vector<Row> rows_ = {
        {"beta", "B", 3, 1}, {"alpha", "A", 9, 2}, {"Beta", "A", 1, 3}, {"gamma", "B", 3, 4}, {"alpha", "B", 5, 5},
    };
};

TEST_F(GridSort, TiesKeepTheirOrderAndIdsTravelWithTheirRows) {
    Fill(rows_);
    Sort({{kGroup, true}});
    EXPECT_EQ(Ids(), (std::vector<int>{2, 3, 1, 4, 5}));
    // This sort starts from 2, 3, 1, 4, 5. The B rows 1, 4, 5 move to the front but keep their
    // order, as do 2 and 3; simply reversing the ascending result would give 5, 4, 1, 3, 2.
    Sort({{kGroup, false}});
    EXPECT_EQ(Ids(), (std::vector<int>{1, 4, 5, 2, 3})) << "descending is still stable among equals";
    for (int r = 0; r < 5; ++r) {
        const int id = h.Id(r, kRowId);
        // Ids count from 1 in the order of rows_, so id - 1 finds the source row, and the name
        // must be the one that was added with that id.
        EXPECT_EQ(h.Text(r, kName), rows_[std::size_t(id - 1)].name);
    }
}

TEST_F(GridSort, TwoLevelsAndHiddenKeyColumns) {
    Fill(rows_);
    Sort({{kGroup, true}, {kName, true}});
    // Group A gives alpha (2) and Beta (3); group B gives alpha (5), beta (1) and gamma (4).
    EXPECT_EQ(Ids(), (std::vector<int>{2, 3, 5, 1, 4}));
    Sort({{kKey, true}});  // a hidden column
    EXPECT_EQ(Ids(), (std::vector<int>{3, 1, 4, 5, 2}));
    Sort({{kKey, false}, {kName, false}});
    // Keys descending are 9, 5, 3, 3, 1. The two rows with key 3 are decided by the second level,
    // also descending, so gamma (4) comes before beta (1).
    EXPECT_EQ(Ids(), (std::vector<int>{2, 5, 4, 1, 3}));
}

// Whether the rows still stand where the last sort put them, had they been
// added in id order: an edited key cell can leave a row out of place.
TEST_F(GridSort, RowsInSortOrderNoticesARowAnEditLeftOutOfPlace) {
    const struct {
        const char* name;
        std::vector<std::pair<int, bool>> keys;
        int editedRow;  // -1: no edit
        int column;
        const char* text;
        bool inOrder;
    } cases[] = {
        {"just sorted, two levels", {{kGroup, true}, {kName, true}}, -1, 0, "", true},
        {"just sorted, descending", {{kGroup, false}}, -1, 0, "", true},
        {"never sorted: id order", {}, -1, 0, "", true},
        {"key edited past its neighbour", {{kName, true}}, 0, kName, "zeta", false},
        {"key edited within its place", {{kName, true}}, 4, kName, "gammb", true},
        {"a column that is no key", {{kName, true}}, 0, kGroup, "Z", true},
        {"ties out of id order", {{kGroup, true}}, 1, kGroup, "B", false},
        {"descending key edited", {{kGroup, false}}, 4, kGroup, "C", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(rows_);
        Sort(c.keys);
        // Changing a value does not sort again, so the row stays where it was, and InSortOrder has
        // to find the mismatch by comparing rows.
        if (c.editedRow >= 0) h.grid.GetCells().GetCell(c.editedRow, c.column).SetValue(GridValue::Text(c.text));
        EXPECT_EQ(h.grid.GetRows().InSortOrder(kRowId), c.inOrder);
    }
}

TEST_F(GridSort, NumbersSortByValueNotText) {
    // Compared as text, 10 and 100 would both come before 9. By value the order is -1, 9, 10, 100,
    // which is ids 3, 2, 1, 4.
    Fill({{"a", "", 10, 1}, {"b", "", 9, 2}, {"c", "", -1, 3}, {"d", "", 100, 4}});
    Sort({{kKey, true}});
    EXPECT_EQ(Ids(), (std::vector<int>{3, 2, 1, 4}));
}

TEST_F(GridSort, KeysOutsideTheColumnsAreIgnoredAndABatchWithoutKeysSortsNothing) {
    Fill(rows_);
    // The grid has four columns, so 17 is past the end and -3 is below the start. Both keys are
    // dropped and the rows stay as added.
    Sort({{17, true}, {-3, true}});
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3, 4, 5}));
    Sort({});
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(GridSort, FirstShowSortsByTheDefaultColumnDescendingAsTheFreshTableSays) {
    CGridSorter sorter(gridno::kGroups);
    sorter.Attach(&h.grid, kName, kGroup);
    Fill(rows_, &sorter);
    // Direction 0 is descending and 1 is ascending, here and in the tests below.
    EXPECT_EQ(sorter.State()->direction, 0);
    // beta and Beta count as equal names, so the group decides between them: B (1) before A (3).
    // The two alphas are settled the same way, 5 before 2.
    EXPECT_EQ(Ids(), (std::vector<int>{4, 1, 3, 5, 2})) << "name descending, then group descending";
}

TEST_F(GridSort, HeadingClicksFollowModesAndReverseOnTheSecondClick) {
    CGridSorter sorter(gridno::kGroups);
    sorter.Attach(&h.grid, kName, -1);
    sorter.SetKeyColumn(kGroup, kKey);  // "group" heading sorts through the hidden key
    // The second key is registered on the hidden key column, not on the heading that was clicked,
    // because ties are looked up under the column that is really sorted.
    sorter.SetSecondaryColumn(kKey, kName);
    sorter.SetReverseFirst(kRowId);
    Fill(rows_, &sorter);

    ASSERT_TRUE(sorter.SortByColumn(kGroup));
    EXPECT_EQ(sorter.State()->direction, 1);
    EXPECT_EQ(Ids(), (std::vector<int>{3, 1, 4, 5, 2})) << "key ascending, ties by name";
    ASSERT_TRUE(sorter.SortByColumn(kGroup));
    // The second click turns both levels round. Keys run 9, 5, 3, 3, 1, and within key 3 gamma (4)
    // now precedes beta (1).
    EXPECT_EQ(Ids(), (std::vector<int>{2, 5, 4, 1, 3}));
    ASSERT_TRUE(sorter.SortByColumn(kRowId));
    EXPECT_EQ(Ids(), (std::vector<int>{5, 4, 3, 2, 1})) << "reverse-first column";
    EXPECT_EQ(sorter.State()->sortedColumn, kRowId);
}

TEST_F(GridSort, ARefillComesBackInTheUsersOrderAcrossARestart) {
    testsupport::TempDir dir;
    {
        CGridSorter sorter(gridno::kGroups);
        sorter.Attach(&h.grid, kName, -1);
        Fill(rows_, &sorter);
        sorter.SortByColumn(kGroup);
        sorter.SortByColumn(kGroup);  // group descending
        // Adds the rows again in id order, so the expected order can only come from the sorter.
        // Group B comes first, and inside each group the names descend: gamma, beta, alpha and
        // then Beta, alpha.
        Fill(rows_, &sorter);
        EXPECT_EQ(Ids(), (std::vector<int>{4, 1, 5, 3, 2}));
        ASSERT_TRUE(SaveSortOrdersFile(dir.path()));
    }
    testsupport::TempDir empty;
    // The order is kept in a shared table that outlives the sorter above. Loading from an empty
    // directory clears it, so the next load has to bring the order back from the saved file, as
    // after a restart.
    LoadSortOrdersFile(empty.path());
    ASSERT_TRUE(LoadSortOrdersFile(dir.path()));
    CGridSorter sorter(gridno::kGroups);
    // Attach gives kName as its default, but that applies only while the grid has no order yet. If
    // it overwrote a loaded one, the rows would come back sorted by name.
    sorter.Attach(&h.grid, kName, -1);  // the loaded order stays
    Fill(rows_, &sorter);
    EXPECT_EQ(Ids(), (std::vector<int>{4, 1, 5, 3, 2}));
}

TEST_F(GridSort, AnUnsortableColumnChangesNothing) {
    CGridSorter sorter(gridno::kGroups);
    sorter.Attach(&h.grid, kName, -1);
    Fill(rows_, &sorter);
    const std::vector<int> before = Ids();
    // Mode 2 marks a column that cannot be sorted. It is set after the first sort, so the refused
    // click can be checked against an existing order: rows and sorted column must both stay.
    GridSortStates()[gridno::kGroups].mode[kGroup] = 2;
    EXPECT_FALSE(sorter.SortByColumn(kGroup));
    EXPECT_EQ(Ids(), before);
    EXPECT_EQ(sorter.State()->sortedColumn, kName);
}

TEST_F(GridSort, ColumnsFifteenAndAboveSortThroughTheirKeys) {
    // Global Advanced: visible column 1 sorts through hidden key column 15;
    // Local Advanced asks reverse-first for its visible column 15.
    CDatatblColumns cols = h.grid.GetColumns();
    cols.SetCount(18);
    h.grid.SetRedraw(false);
    GridValues v(18);
    for (int i = 0; i < 4; ++i) {
        v[1] = GridValue::Text(std::string(1, char('a' + i)));
        v[15] = GridValue::I2(std::int16_t((i * 3) % 4));  // 0 3 2 1
        v[17] = GridValue::I2(std::int16_t(i));
        h.grid.GetRows().AddRow(kGridAppendRow, v);
    }
    h.grid.SetRedraw(true);
    CGridSorter sorter(gridno::kGlobalAdvanced);
    sorter.Attach(&h.grid, 1, -1);
    sorter.SetKeyColumn(1, 15);
    sorter.SetSecondaryColumn(15, 17);
    sorter.SetReverseFirst(15);
    sorter.SetReverseFirst(16);
    EXPECT_EQ(sorter.Key(1), 15);
    EXPECT_EQ(sorter.Secondary(15), 17);
    // Mode 0 is what SetReverseFirst leaves behind, here on a column above 15.
    EXPECT_EQ(sorter.Mode(16), 0);
    // Sorting by another column first makes the next click on column 1 a first click, which starts
    // ascending, rather than a repeat that reverses.
    ASSERT_TRUE(sorter.SortByColumn(0));
    ASSERT_TRUE(sorter.SortByColumn(1));
    std::vector<int> order;
    for (int r = 0; r < 4; ++r) order.push_back(h.Id(r, 17));
    // The keys of rows 0 to 3 are 0, 3, 2, 1, so ascending by key the rows come as 0, 3, 2, 1.
    EXPECT_EQ(order, (std::vector<int>{0, 3, 2, 1}));
    ASSERT_TRUE(sorter.SortByColumn(16));
    EXPECT_EQ(sorter.State()->direction, 0);
    // Column numbers run from 0, so kMaxSortColumns itself is the first one out of range and has
    // to be refused.
    EXPECT_FALSE(sorter.SortByColumn(kMaxSortColumns));
}

TEST_F(GridSort, StoredWidthsAreTruncatedAndOnlyTheFirstTwentyKept) {
    CDatatblColumns cols = h.grid.GetColumns();
    cols.SetCount(25);
    for (int c = 0; c < 25; ++c) {
        if (c == 3)
            cols.GetColumn(c).SetWidth(70);  // a page's default: not the user's choice
        else
            cols.GetColumn(c).SetChosenWidth(40.9f + float(c));
    }
    StoreColumnWidths(gridno::kEventLog, h.grid);
    // Widths lose their fraction: 40.9 is stored as 40, and column 19 with 59.9 as 59, where
    // rounding would give 60. Column 19 fills the last slot, so columns 20 to 24 must not be
    // written, or they would run into the row of the next grid.
    const auto& row = ColumnWidths()[gridno::kEventLog];
    EXPECT_EQ(row[0], 40);
    EXPECT_EQ(row[19], 59);
    EXPECT_EQ(row[3], 0) << "stored as no width, so the grid's own default applies next time";
    EXPECT_EQ(ColumnWidths()[gridno::kEventLog + 1][0], 0) << "the next grid's row is untouched";
}

TEST_F(GridSort, RestoreSkipsZeroAndDamagedWidths) {
    CDatatblColumns cols = h.grid.GetColumns();
    cols.SetCount(22);
    for (int c = 0; c < 22; ++c) cols.GetColumn(c).SetWidth(50);
    // Zero and negative widths count as not stored, so columns 0 and 2 keep their 50. The largest
    // int is a positive width and is applied, but only up to a limit.
    auto& row = ColumnWidths()[gridno::kKeyStrips];
    row[0] = 0;
    row[1] = 77;
    row[2] = -5;
    row[3] = 2147483647;
    for (int c = 4; c < kColumnWidthSlots; ++c) row[std::size_t(c)] = 61;
    RestoreColumnWidths(gridno::kKeyStrips, h.grid);
    EXPECT_FLOAT_EQ(cols.GetColumn(0).GetWidth(), 50);
    EXPECT_FLOAT_EQ(cols.GetColumn(1).GetWidth(), 77);
    EXPECT_FLOAT_EQ(cols.GetColumn(2).GetWidth(), 50);
    EXPECT_LE(cols.GetColumn(3).GetWidth(), 4000) << "a huge width is bounded";
    EXPECT_FLOAT_EQ(cols.GetColumn(19).GetWidth(), 61);
    EXPECT_FLOAT_EQ(cols.GetColumn(20).GetWidth(), 50) << "columns past 20 keep their width";
    // A grid number outside the table, above or below, must return without reading a row.
    RestoreColumnWidths(31, h.grid);  // no such grid number
    RestoreColumnWidths(-1, h.grid);
}

// Default widths: a refill widens a column until its heading, its widest
// value and its longest list choice show whole; widths the user chose stay.
class GridDefaultWidths : public GridSort {
protected:
    // The returned column refers to the grid's own column and is not a snapshot, so one fetched
    // before a refill reports the new width after it.
    CDatatblColumn Column(int c) const { return h.grid.GetColumns().GetColumn(c); }
    // Measures with the grid's own font, so the expected widths hold whatever font the machine
    // uses.
    int TextWidth(const char* text) const { return h.grid.Widget()->fontMetrics().horizontalAdvance(text); }
};

TEST_F(GridDefaultWidths, ARefillWidensAColumnToWhatItShows) {
    const struct {
        const char* what;
        const char* heading;
        const char* value;
        const char* listItem;
        const char* widest;
    } cases[] = {
        {"the longest value", "Port", "VKS-740 Four Wire Panel Station", "", "VKS-740 Four Wire Panel Station"},
        {"a heading line", "Activate with Listen and Talk\nFlag", "x", "", "Activate with Listen and Talk"},
        {"a list choice", "Fn", "x", "(None)\tVKS-730 Twenty-Four Key Panel Station", "VKS-730 Twenty-Four Key Panel Station"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CDatatblColumn name = Column(kName);
        // Starts far narrower than the text. SetWidth sets a page default, which a refill may
        // widen, unlike a width the user chose.
        name.SetWidth(40);
        name.SetHeading(c.heading);
        name.SetListItems(c.listItem);
        Fill({{c.value, "g", 1, 1}});
        EXPECT_GT(name.GetWidth(), TextWidth(c.widest));
        EXPECT_LT(name.GetWidth(), TextWidth(c.widest) + 60) << "not far wider than needed";
    }
}

TEST_F(GridDefaultWidths, AWideColumnIsNotNarrowedAndHiddenColumnsAreLeftAlone) {
    // 500 is far more than "a" needs, and a refill only ever widens. The hidden column keeps its 7
    // although its value would need more room, since nobody sees it.
    Column(kName).SetWidth(500);
    Column(kKey).SetWidth(7);
    Fill({{"a", "b", 123456, 1}});
    EXPECT_FLOAT_EQ(Column(kName).GetWidth(), 500);
    EXPECT_FLOAT_EQ(Column(kKey).GetWidth(), 7);
}

TEST_F(GridDefaultWidths, StoredAndDraggedWidthsStayAcrossRefills) {
    // A width restored from the table counts as the user's choice, so the refill keeps 30 even
    // though the text is wider.
    ColumnWidths()[gridno::kEventLog][kName] = 30;
    RestoreColumnWidths(gridno::kEventLog, h.grid);
    h.Show();
    // Resizing the section through the header, as a drag does, marks the width as chosen too. It
    // has to come before Fill, which would otherwise widen the column to its text.
    h.grid.Control()->View()->horizontalHeader()->resizeSection(kGroup, 25);  // as a drag ends
    Fill({{"A label much wider than thirty pixels", "A group much wider than twenty-five", 1, 1}});
    EXPECT_FLOAT_EQ(Column(kName).GetWidth(), 30);
    EXPECT_FLOAT_EQ(Column(kGroup).GetWidth(), 25);
}

}  // namespace
