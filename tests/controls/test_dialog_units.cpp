// Dialog units to pixels: a quarter of the base width across, an eighth of
// the base height down, rounded to the nearest pixel; rectangles convert
// their edges so controls that touch in units touch in pixels.
#include <gtest/gtest.h>

#include "controls/DialogUnits.h"

namespace {

TEST(DialogUnits, UnitsScaleWithTheBaseUnitsAndRoundToTheNearestPixel) {
    const struct {
        int baseX, baseY, du, x, y;
    } cases[] = {
        {6, 13, 4, 6, 7},      // 6.5 down rounds up
        {6, 13, 384, 576, 624},
        {7, 14, 2, 4, 4},      // 3.5 across rounds up
        {7, 14, 163, 285, 285},
        {7, 14, 0, 0, 0},
        {7, 14, -3, -5, -5},   // half away from zero below it too
    };
    for (const auto& c : cases) {
        const DialogUnits du(c.baseX, c.baseY);
        EXPECT_EQ(du.X(c.du), c.x) << c.baseX << " " << c.du;
        EXPECT_EQ(du.Y(c.du), c.y) << c.baseY << " " << c.du;
    }
}

TEST(DialogUnits, NeighboursStayNeighbours) {
    const DialogUnits du(7, 14);
    const QRect left = du.Rect(7, 11, 41, 12), right = du.Rect(48, 11, 41, 12);
    EXPECT_EQ(left.right() + 1, right.left()) << "touching, neither overlapping nor apart";
    EXPECT_EQ(du.Rect(0, 0, 384, 163).size(), du.Size(384, 163));
}

}  // namespace
