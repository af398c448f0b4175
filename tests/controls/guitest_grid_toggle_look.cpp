// A toggle cell looks like what it is: a check box the user can flip where
// the cell can change, a disabled one where it cannot. The grid's own grey
// must not show through a box that can be flipped.
#include <gtest/gtest.h>

#include "GridTestSupport.h"
#include "tests/support/CheckCellLook.h"

using gridtest::GridHarness;
using platform::GridColumnKind;
using platform::kColorGrey;
using platform::kColorWhite;
using testsupport::Describe;
using testsupport::LookOfCheckCell;

namespace {

constexpr int kLabel = 0, kEditable = 1, kReadOnly = 2, kLocked = 3;

class GridToggleLook : public ::testing::Test {
protected:
    void SetUp() override {
        CDatatbl& g = h.grid;
        CDatatblColumns cols = g.GetColumns();
        cols.SetCount(4);
        cols.GetColumn(kLabel).SetBackColor(kColorGrey);
        cols.GetColumn(kLabel).SetEditMode(2);
        for (int c : {kEditable, kReadOnly, kLocked}) cols.GetColumn(c).SetKind(GridColumnKind::Toggle);
        // Shown only: grey and not editable.
        cols.GetColumn(kReadOnly).SetBackColor(kColorGrey);
        cols.GetColumn(kReadOnly).SetEditMode(2);
        // White, but its edit mode lets nothing change.
        cols.GetColumn(kLocked).SetEditMode(2);
        g.SetBackColor(kColorGrey);
        g.SetRedraw(false);
        for (int r = 0; r < 4; ++r) {
            const auto on = GridValue::I2(std::int16_t(r % 2));
            g.GetRows().AddRow(-2, {GridValue::Text("row"), on, on, on});
        }
        g.SetRedraw(true);
        // A cell that does not apply to its row.
        g.GetCells().GetCell(2, kEditable).SetBackColor(std::int32_t(kColorGrey));
        g.GetCells().GetCell(3, kEditable).SetBackColor(std::int32_t(kColorGrey));
        h.Show();
    }
    GridHarness h;
};

TEST_F(GridToggleLook, OnlyACellThatCanChangeLooksEnabled) {
    const struct {
        int row, column;
        bool enabled;
        platform::ColorRef fill;
    } cases[] = {
        {0, kEditable, true, kColorWhite},  {1, kEditable, true, kColorWhite},
        {2, kEditable, false, kColorGrey},  {3, kEditable, false, kColorGrey},
        {0, kReadOnly, false, kColorGrey},  {1, kReadOnly, false, kColorGrey},
        {0, kLocked, false, kColorGrey},    {1, kLocked, false, kColorGrey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row) + " column " + std::to_string(c.column));
        const auto look = LookOfCheckCell(*h.grid.Control(), c.row, c.column);
        ASSERT_TRUE(look.painted);
        EXPECT_EQ(look.enabled, c.enabled) << Describe(look);
        EXPECT_EQ(look.fill, c.fill) << Describe(look);
        const Qt::ItemFlags flags = h.grid.Control()->Model().index(c.row, c.column).flags();
        EXPECT_EQ(bool(flags & Qt::ItemIsUserCheckable), c.enabled);
    }
}

TEST_F(GridToggleLook, TheLookFollowsColourAndEditModeChanges) {
    platform::GridControl& g = *h.grid.Control();
    // A greyed cell given back its column's colour can change again.
    h.grid.GetCells().GetCell(2, kEditable).SetBackColor(platform::kNoColor);
    EXPECT_TRUE(LookOfCheckCell(g, 2, kEditable).enabled);
    // A column made read-only takes every box with it.
    h.grid.GetColumns().GetColumn(kEditable).SetEditMode(2);
    h.grid.GetColumns().GetColumn(kEditable).SetBackColor(kColorGrey);
    for (int r = 0; r < 4; ++r) EXPECT_FALSE(LookOfCheckCell(g, r, kEditable).enabled) << r;
    // And back.
    h.grid.GetColumns().GetColumn(kEditable).SetEditMode(0);
    h.grid.GetColumns().GetColumn(kReadOnly).SetEditMode(0);
    h.grid.GetColumns().GetColumn(kReadOnly).SetBackColor(kColorWhite);
    for (int r = 0; r < 2; ++r) {
        const auto look = LookOfCheckCell(g, r, kReadOnly);
        EXPECT_TRUE(look.enabled) << r;
        EXPECT_EQ(look.fill, kColorWhite) << Describe(look);
    }
}

}  // namespace
