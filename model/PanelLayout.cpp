/*
 * Holds a constant table of panel layouts keyed by port function, and hands it out whole or one
 * row at a time. The table lives as long as the program, so callers may keep the span or a row
 * pointer.
 */
#include "model/PanelLayout.h"

#include <array>

namespace {

// clang-format off
constexpr std::array<StationPanelLayout, 17> kLayouts{{
    // fn rows cols num first head 2nd  xr xc xp  ar ac ap
    { 1,  2,  1,  1,  0,  1,  0,   0, 0, 0,   0, 0, 0},
    { 2,  2,  2,  1,  0,  1,  0,   0, 0, 0,   0, 0, 0},
    { 3,  2,  4,  1,  0,  1,  0,   0, 0, 0,   0, 0, 0},
    {12,  5,  6,  1,  1,  1,  0,   2, 10, 2,  2, 10, 2},
    {10,  5,  7,  1,  1,  1,  0,   2, 10, 2,  2, 10, 2},
    {13,  5, 10,  1,  1,  1,  0,   2, 10, 2,  2, 10, 2},
    { 9,  5, 10,  1,  0,  1,  0,   2, 10, 2,  2, 10, 2},
    { 8, 10, 12,  1,  0,  1,  1,   2, 10, 2,  2, 10, 2},
    { 7,  5, 13,  1,  1,  1,  0,   2, 10, 2,  2, 10, 2},
    { 6, 10, 13,  1,  1,  1,  1,   2, 10, 2,  2, 10, 2},
    {14, 10, 12,  1,  0,  1,  1,   2, 10, 2,  2, 10, 2},
    {11,  5, 12,  1,  0,  1,  0,   2, 10, 2,  2, 10, 2},
    {15, 10,  9,  1,  0,  1,  1,   2, 10, 2,  2, 10, 2},
    {17,  4,  8,  1,  1,  1,  0,   4, 4, 4,   0, 0, 0},
    {16,  4, 16,  1,  1,  1,  0,   4, 4, 4,   0, 0, 0},
    {18,  4, 16,  1,  1,  1,  0,   4, 4, 4,   0, 0, 0},
    {19,  4,  8,  1,  1,  1,  0,   4, 4, 4,   0, 0, 0},
}};
// clang-format on

}  // namespace

std::span<const StationPanelLayout> StationPanelLayouts() { return kLayouts; }

// Searches row by row because the table is not in number order (12 stands before 10), so a
// function number is no index. Functions without a row, such as 4 or 5, give nullptr, which
// callers must test for.
const StationPanelLayout* FindStationPanelLayout(int portFunction) {
    for (const auto& layout : kLayouts)
        if (layout.portFunction == portFunction) return &layout;
    return nullptr;
}
