// The layout arithmetic of one table entry, and the page tables as data.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "controls/LayoutTables.h"

namespace {

// Feeds single table entries to ComputeControlRect with plain rectangles, so the arithmetic is
// tested without widgets, and then checks the page tables themselves. An entry's actions are a
// list of four-bit codes run from the lowest upwards and ended by a zero. The table checks matter
// because a code that lines up with another control reads that control's rectangle, so the order
// of entries counts.
const LayoutRect kOld{0, 0, 400, 300};
const LayoutRect kWide{0, 0, 600, 300};   // 200 wider
const LayoutRect kTall{0, 0, 400, 340};   // 40 taller
// Grows by 201 and 51, so centring moves by 100 and 25.
const LayoutRect kBig{0, 0, 601, 351};    // odd growth: halves truncate

// Every entry is laid out from kOld. The lookup stands in for a page's controls and returns false
// for an id that refs does not hold.
LayoutRect Compute(int actions, int reference, int options, LayoutRect rect, LayoutRect newArea,
                   const std::map<int, LayoutRect>& refs = {}, bool* moveOnly = nullptr) {
    LayoutEntry e{1, actions, reference, options, rect};
    return ComputeControlRect(
        e, kOld, newArea,
        [&](int id, LayoutRect& out) {
            auto it = refs.find(id);
            if (it == refs.end()) return false;
            out = it->second;
            return true;
        },
        moveOnly);
}

TEST(ControlLayout, EachActionCode) {
    const LayoutRect r{10, 20, 110, 70};
    struct Case {
        const char* name;
        // For codes 7 to 10 the reference is a control id and the options pick its edge. For code
        // 3 it picks the axis instead: 0 both, 1 horizontal, 2 vertical.
        int actions, reference, options;
        LayoutRect area, expected;
    };
    // Edges are left, top, right, bottom. Just one edge of the entry is moved to the reference, so
    // "left to right edge" gives left 220 with right still 110; nothing puts them in order.
    const std::map<int, LayoutRect> refs = {{77, {200, 150, 220, 160}}};
    const Case cases[] = {
        {"widen", 0x1, 0, 0, kWide, {10, 20, 310, 70}},
        {"heighten", 0x2, 0, 0, kTall, {10, 20, 110, 110}},
        {"centre both", 0x3, 0, 0, kBig, {110, 45, 210, 95}},
        {"centre horizontal", 0x3, 1, 0, kBig, {110, 20, 210, 70}},
        {"centre vertical", 0x3, 2, 0, kBig, {10, 45, 110, 95}},
        {"move right", 0x4, 0, 0, kWide, {210, 20, 310, 70}},
        {"move down", 0x5, 0, 0, kTall, {10, 60, 110, 110}},
        {"scale x keeps width", 0x6, 0, 0, kWide, {15, 20, 115, 70}},
        {"left to right edge", 0x7, 77, 2, kOld, {220, 20, 110, 70}},
        {"left to left edge", 0x7, 77, 1, kOld, {200, 20, 110, 70}},
        {"right to right edge", 0x8, 77, 0, kOld, {10, 20, 220, 70}},
        {"right to left edge", 0x8, 77, 1, kOld, {10, 20, 200, 70}},
        {"top to bottom edge", 0x9, 77, 8, kOld, {10, 160, 110, 70}},
        {"top to top edge", 0x9, 77, 4, kOld, {10, 150, 110, 70}},
        {"bottom to bottom edge", 0xA, 77, 0, kOld, {10, 20, 110, 160}},
        {"bottom to top edge", 0xA, 77, 4, kOld, {10, 20, 110, 150}},
        {"missing reference", 0x8, 78, 0, kOld, r},
        {"zero nibble ends the list", 0x301, 0, 0, kBig, {10, 20, 311, 70}},
        {"no codes", 0x0, 0, 0, kBig, r},
        {"unknown codes do nothing", 0xFC, 0, 0, kBig, r},
        {"widen and heighten", LayoutCodes({1, 2}), 0, 0, kBig, {10, 20, 311, 121}},
    };
    // Two to trace: scaling takes left 10 to 10 * 600 / 400 = 15 and keeps the width of 100; 0x301
    // widens the right edge to 110 + 201 = 311, then stops at the zero, so the 3 is not run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Compute(c.actions, c.reference, c.options, r, c.area, refs), c.expected);
    }
}

TEST(ControlLayout, EqualAreasGiveTheRecordedRectangle) {
    const LayoutRect r{10, 20, 110, 70};
    // Codes 7 to 10 are left out because they follow a reference, whatever the growth of the area.
    for (int code = 1; code <= 6; ++code) EXPECT_EQ(Compute(code, 0, 0, r, kOld), r) << code;
}

TEST(ControlLayout, MoveOnlyIsReported) {
    bool moveOnly = false;
    Compute(LayoutCodes({4, 11}), 0, 0, {1, 1, 5, 5}, kWide, {}, &moveOnly);
    EXPECT_TRUE(moveOnly);
    // The flag is still true from the call above, so this also shows that it is written as false
    // and not merely left alone.
    Compute(LayoutCodes({4}), 0, 0, {1, 1, 5, 5}, kWide, {}, &moveOnly);
    EXPECT_FALSE(moveOnly);
}

// Scaling would divide by the old width, 5 - 5 = 0; the recorded rectangle comes back instead.
// Code 6 needs no reference, so no lookup is passed.
TEST(ControlLayout, ScalingAFromZeroWideAreaDoesNotDivideByZero) {
    LayoutEntry e{1, 0x6, 0, 0, {10, 0, 20, 5}};
    EXPECT_EQ(ComputeControlRect(e, {5, 0, 5, 0}, kWide, nullptr), e.rect);
}

TEST(LayoutTables, EveryPageTableIsWellFormed) {
    const LayoutPage pages[] = {LayoutPage::HardwareLabels,   LayoutPage::SetupAttachments,
                                LayoutPage::SystemPreferences, LayoutPage::Linking,
                                LayoutPage::Applications,     LayoutPage::Groups,
                                LayoutPage::ConfigureAttachments, LayoutPage::GlobalAdvanced,
                                LayoutPage::DtmfAccess,       LayoutPage::LocalPreferences,
                                LayoutPage::LocalAdvanced};
    for (LayoutPage page : pages) {
        SCOPED_TRACE(int(page));
        const auto table = PageLayoutTable(page);
        ASSERT_FALSE(table.empty());
        // Holds the ids met so far, in table order; it serves both the duplicate check and the
        // reference check.
        std::set<int> seen;
        for (const LayoutEntry& e : table) {
            EXPECT_NE(e.controlId, 0);
            EXPECT_TRUE(seen.insert(e.controlId).second) << "id twice: " << e.controlId;
            // A 32-bit value has room for eight codes. Whatever lies above the first zero is not
            // run, so it is not checked either.
            for (int shift = 0; shift < 32; shift += 4) {
                const int code = (e.actions >> shift) & 0xF;
                if (code == 0) break;
                EXPECT_LE(code, 11);
                // A reference must already have been laid out.
                if (code >= 7 && code <= 10) {
                    EXPECT_TRUE(seen.count(e.reference)) << e.controlId;
                }
            }
        }
    }
}

TEST(LayoutTables, GroupsAndRoutesEntriesAsTheirPagesNeedThem) {
    const auto groups = PageLayoutTable(LayoutPage::Groups);
    ASSERT_EQ(groups.size(), 9u);
    EXPECT_EQ(groups[5].controlId, 1477);
    // Code 3 with reference 1 centres across only, then 11 marks the entry as move-only.
    EXPECT_EQ(groups[5].actions, 0xB3);
    EXPECT_EQ(groups[5].reference, 1);
    EXPECT_EQ(groups[8].controlId, 1033);
    // Widen, heighten, then set the left edge to the divider's right edge, which option 2 selects.
    // The divider's entry comes earlier, so its new place is known by then.
    EXPECT_EQ(groups[8].actions, 0x721);
    EXPECT_EQ(groups[8].reference, 1477);
    EXPECT_EQ(groups[8].options, 2);

    auto attachments = PageLayoutTable(LayoutPage::SetupAttachments);
    // Searches again on each call and returns a copy, so it sees every change to the table. An
    // absent entry comes back empty and fails the checks.
    auto routes = [&] {
        for (const auto& e : attachments)
            if (e.controlId == 1049) return e;
        return LayoutEntry{};
    };
    SetRoutesGridReference(attachments, true);
    EXPECT_EQ(routes().reference, 1471);
    EXPECT_EQ(routes().options, 1);
    SetRoutesGridReference(attachments, false);
    EXPECT_EQ(routes().reference, 1470);
    EXPECT_EQ(routes().options, 2);
    EXPECT_EQ(PageLayoutTable(LayoutPage::SystemPreferences).size(), 34u);
}

}  // namespace
