// The drawing's object model as the maps drive it: objects and the current
// object, groups with parts in order, duplication and moves, properties,
// bounds (texts' follow their text) and the Container attribute.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <ostream>
#include <set>
#include <vector>

#include "controls/MDrawPro.h"

namespace {

// Every property call acts on the current object, so the tests choose it before each read or
// write, and the helpers below change it. Coordinates are not limited by the size set here:
// objects placed at 925 report 925 back.
class DrawObjects : public ::testing::Test {
protected:
    void SetUp() override { draw.resize(500, 500); }

    // A compound object built the way the maps build one: group, group edit
    // on, parts given the group as container, group current again, edit off.
    std::int32_t AddGroup(const std::vector<std::array<std::int32_t, 5>>& parts) {
        // The handle is read at once, because each part added below becomes the current object in
        // its turn.
        draw.AddObject(CMDrawPro::kGroup, 0, 0, 0, 0);
        const std::int32_t group = draw.GetCurrentObject();
        draw.SetGroupEdit(true);
        for (const auto& p : parts) {
            // The first number is the kind and the other four are the coordinates. The new part is
            // current, so the Container attribute on the next line goes to it.
            draw.AddObject(short(p[0]), p[1], p[2], p[3], p[4]);
            // EXPECT rather than ASSERT, since an ASSERT can only be used in a function that
            // returns void.
            EXPECT_TRUE(draw.SetAttribute("Container", QVariant(group)));
        }
        // Makes the group current in place of the last part, so the caller can set its properties
        // straight away.
        draw.SetCurrentObject(group);
        draw.SetGroupEdit(false);
        draw.SetSelected(false);
        return group;
    }

    // Within group edit, item numbers address the parts from 1. An index past the end leaves no
    // current object, and as no handle is 0 that ends the loop: a group of three stops at i = 4.
    // Afterwards the group is current again, not whatever the caller had chosen.
    std::vector<std::int32_t> PartHandles(std::int32_t group) {
        std::vector<std::int32_t> handles;
        draw.SetCurrentObject(group);
        draw.SetGroupEdit(true);
        for (std::int32_t i = 1;; ++i) {
            draw.SetCurrentItem(i);
            if (draw.GetCurrentObject() == 0)
                break;
            handles.push_back(draw.GetCurrentObject());
        }
        draw.SetGroupEdit(false);
        return handles;
    }

    struct Box {
        std::int32_t l, t, r, b;
        bool operator==(const Box&) const = default;
        // GoogleTest finds this by argument-dependent lookup and prints the corners when a
        // comparison fails, instead of raw bytes.
        friend void PrintTo(const Box& b, std::ostream* os) {
            *os << "(" << b.l << "," << b.t << ")-(" << b.r << "," << b.b << ")";
        }
    };
    // Reads the current object only. With none chosen, all four values are 0.
    Box Bounds() { return {draw.GetLeft(), draw.GetTop(), draw.GetRight(), draw.GetBottom()}; }

    CMDrawPro draw;
};

TEST_F(DrawObjects, EveryAddedObjectIsCurrentWithItsOwnHandleNeverThePageValue) {
    std::set<std::int32_t> handles;
    for (short kind : {CMDrawPro::kGroup, CMDrawPro::kLine, CMDrawPro::kRectangle,
                       CMDrawPro::kTextBox}) {
        draw.AddObject(kind, 10, 20, 30, 40);
        const std::int32_t h = draw.GetCurrentObject();
        EXPECT_NE(h, 0);
        EXPECT_NE(h, CMDrawPro::kPage);
        handles.insert(h);
    }
    // A set drops duplicates, so a size of 4 shows that the four handles differ.
    EXPECT_EQ(handles.size(), 4u);
}

TEST_F(DrawObjects, UnknownKindAddsNothingAndLeavesNoCurrentObject) {
    // Without a valid object first, the 0 below could just be the starting state. It shows instead
    // that a refused add clears the current object while keeping the rectangle.
    draw.AddObject(CMDrawPro::kRectangle, 0, 0, 10, 10);
    draw.AddObject(7, 0, 0, 10, 10);
    EXPECT_EQ(draw.GetCurrentObject(), 0);
    EXPECT_EQ(draw.Control()->ObjectCount(), 1u);
}

TEST_F(DrawObjects, RectangleAndLineReportTheirCornersWhateverTheOrderGiven) {
    // The corners are given from lower right to upper left and come back sorted: left 100, top
    // 200, right 300, bottom 400. The line below is also given right to left and has no height.
    draw.AddObject(CMDrawPro::kRectangle, 300, 400, 100, 200);
    EXPECT_EQ(Bounds(), (Box{100, 200, 300, 400}));
    draw.AddObject(CMDrawPro::kLine, 443, 125, 57, 125);
    EXPECT_EQ(Bounds(), (Box{57, 125, 443, 125}));
}

TEST_F(DrawObjects, GroupPartsAreAddressedInOrderOfAdditionAndLeaveTheTopLevel) {
    // Takes item number 1 at the top level, so the group has to be number 2 and not simply the
    // first item found.
    draw.AddObject(CMDrawPro::kRectangle, 0, 0, 5, 5);  // a top-level object before the group
    const std::int32_t group = AddGroup({{2, 10, 10, 50, 50}, {10, 12, 12, 40, 20}, {1, 10, 30, 50, 30}});
    const std::vector<std::int32_t> parts = PartHandles(group);
    ASSERT_EQ(parts.size(), 3u);
    // Handles grow with each object created, so ascending handles mean the parts come in the order
    // they were added.
    EXPECT_LT(parts[0], parts[1]);
    EXPECT_LT(parts[1], parts[2]);
    for (std::int32_t part : parts) {
        draw.SetCurrentObject(part);
        EXPECT_EQ(draw.GetAttribute("Container").toInt(), group);
    }
    // The parts no longer count as top-level objects: item 2 is the group.
    draw.SetCurrentObject(CMDrawPro::kPage);
    // With the page current and group edit off, item numbers count top-level objects from 1. If
    // the parts still counted, item 3 would find one; both 3 and 0 must find nothing.
    draw.SetCurrentItem(2);
    EXPECT_EQ(draw.GetCurrentObject(), group);
    draw.SetCurrentItem(3);
    EXPECT_EQ(draw.GetCurrentObject(), 0);
    draw.SetCurrentItem(0);
    EXPECT_EQ(draw.GetCurrentObject(), 0);
}

TEST_F(DrawObjects, LeavingGroupEditMakesTheEditedGroupCurrentAgain) {
    const std::int32_t group = AddGroup({{2, 10, 10, 50, 50}, {2, 60, 10, 90, 50}});
    draw.SetCurrentObject(group);
    draw.SetGroupEdit(true);
    // In group edit this picks the second part, so hiding it next must not hide the group or its
    // other part.
    draw.SetCurrentItem(2);
    EXPECT_NE(draw.GetCurrentObject(), group);
    draw.SetVisible(false);
    draw.SetGroupEdit(false);
    EXPECT_EQ(draw.GetCurrentObject(), group);
    // Goes to the group, which became current when group edit ended. The maps depend on that to
    // tag a group after changing its parts.
    draw.SetTag("3 Frame:0 Port:4");
    EXPECT_EQ(draw.GetTag(), "3 Frame:0 Port:4");
    // The hidden part keeps its own setting.
    draw.SetGroupEdit(true);
    draw.SetCurrentItem(2);
    EXPECT_FALSE(draw.GetVisible());
    draw.SetCurrentItem(1);
    EXPECT_TRUE(draw.GetVisible());
}

TEST_F(DrawObjects, GroupBoundsAreTheUnionOfItsParts) {
    // The third part sticks out above the other two, so the top comes from it, 700, while left
    // 443, right 558 and bottom 925 come from the first.
    const std::int32_t group = AddGroup({{2, 443, 775, 558, 925}, {1, 443, 875, 558, 875}, {2, 480, 700, 490, 710}});
    draw.SetCurrentObject(group);
    EXPECT_EQ(Bounds(), (Box{443, 700, 558, 925}));
}

TEST_F(DrawObjects, ContainerAttributeIsEmptyForTopLevelAndRefusesBadGroups) {
    draw.AddObject(CMDrawPro::kRectangle, 0, 0, 10, 10);
    const std::int32_t rect = draw.GetCurrentObject();
    // An object without a group and an attribute name that is not known both give an invalid
    // variant, so a caller cannot tell them apart by the result.
    EXPECT_FALSE(draw.GetAttribute("Container").isValid());
    EXPECT_FALSE(draw.GetAttribute("Colour").isValid());

    draw.AddObject(CMDrawPro::kGroup, 0, 0, 0, 0);
    const std::int32_t group = draw.GetCurrentObject();
    draw.AddObject(CMDrawPro::kGroup, 0, 0, 0, 0);
    const std::int32_t inner = draw.GetCurrentObject();
    // The inner group is current at this point, so it goes inside the outer one. The cases below
    // need this nesting.
    ASSERT_TRUE(draw.SetAttribute("Container", group));

    // Putting a group into itself or into its own part would close a loop, and a walk from part to
    // container would then never end.
    struct Case {
        const char* what;
        std::int32_t object;
        QVariant container;
    } refused[] = {
        {"not a group", group, QVariant(rect)},
        {"unknown handle", rect, QVariant(99999)},
        {"the object itself", group, QVariant(group)},
        {"its own part", group, QVariant(inner)},
        {"not a number", rect, QVariant(QStringLiteral("x"))},
    };
    for (const Case& c : refused) {
        draw.SetCurrentObject(c.object);
        // Read before the attempt, since a refused change must keep the old container and not just
        // return false.
        const QVariant before = draw.GetAttribute("Container");
        EXPECT_FALSE(draw.SetAttribute("Container", c.container)) << c.what;
        EXPECT_EQ(draw.GetAttribute("Container"), before) << c.what;
    }
    // An empty variant takes a part back out to the top level.
    draw.SetCurrentObject(inner);
    EXPECT_TRUE(draw.SetAttribute("Container", QVariant()));
    EXPECT_FALSE(draw.GetAttribute("Container").isValid());
    // The object taken out goes to the end of the top level, behind the outer group, and does not
    // return to an earlier place.
    EXPECT_EQ(draw.Control()->TopLevel().back()->Handle(), inner);
}

TEST_F(DrawObjects, DuplicateCopiesTheGroupWithNewPartsThatMoveAndChangeOnTheirOwn) {
    // The union of the three parts is 262,141 to 412,198. The copy starts with exactly these
    // bounds.
    const std::int32_t row = AddGroup({{10, 262, 141, 262, 198}, {2, 282, 141, 412, 198}, {1, 282, 150, 412, 150}});
    draw.SetCurrentObject(row);
    draw.SetObjectFlags(7);
    draw.SetTag("69 Frame:1 Port:0");
    // The copy becomes the current object, so the checks that follow read the copy's flags, tag
    // and bounds.
    draw.SetEditCommand(CMDrawPro::kEditDuplicate);
    const std::int32_t copy = draw.GetCurrentObject();
    ASSERT_NE(copy, row);
    ASSERT_NE(copy, 0);
    EXPECT_EQ(draw.GetObjectFlags(), 7);
    EXPECT_EQ(draw.GetTag(), "69 Frame:1 Port:0");
    EXPECT_EQ(Bounds(), (Box{262, 141, 412, 198}));

    std::int32_t dx = 306, dy = 75;
    // Returns 1 when an object was moved. The whole group shifts: 262 + 306 = 568 and 412 + 306 =
    // 718 across, 141 + 75 = 216 and 198 + 75 = 273 down.
    EXPECT_EQ(draw.MoveObject(&dx, &dy, 4096), 1);
    EXPECT_EQ(Bounds(), (Box{568, 216, 718, 273}));

    const std::vector<std::int32_t> copyParts = PartHandles(copy);
    const std::vector<std::int32_t> rowParts = PartHandles(row);
    ASSERT_EQ(copyParts.size(), 3u);
    for (std::size_t i = 0; i < copyParts.size(); ++i) {
        EXPECT_NE(copyParts[i], rowParts[i]);
        draw.SetCurrentObject(copyParts[i]);
        // The copied parts must name the copy as their container. If they still named the
        // original, later changes to the copy would go astray.
        EXPECT_EQ(draw.GetAttribute("Container").toInt(), copy);
    }
    // Changing a part of the copy leaves the original's part as it was.
    draw.SetCurrentObject(copy);
    draw.SetGroupEdit(true);
    draw.SetCurrentItem(3);
    draw.SetVisible(false);
    draw.SetGroupEdit(false);
    // A part can be made current by its handle without group edit. Its bounds below also show that
    // moving the copy did not drag the original along.
    draw.SetCurrentObject(rowParts[2]);
    EXPECT_TRUE(draw.GetVisible());
    EXPECT_EQ(Bounds(), (Box{282, 150, 412, 150}));
    // The copy is the last top-level object: item 2.
    draw.SetCurrentObject(CMDrawPro::kPage);
    draw.SetCurrentItem(2);
    EXPECT_EQ(draw.GetCurrentObject(), copy);
}

TEST_F(DrawObjects, SetBoundsPlacesObjectsAndKeepsALinesDirection) {
    draw.AddObject(CMDrawPro::kRectangle, 443, 800, 558, 850);
    draw.SetBounds(430, 800, 571, 850, 0);
    EXPECT_EQ(Bounds(), (Box{430, 800, 571, 850}));

    // An arrowhead stroke from its tip back up-left keeps pointing that way.
    draw.AddObject(CMDrawPro::kLine, 412, 200, 404, 196);
    const std::int32_t line = draw.GetCurrentObject();
    draw.SetBounds(500, 300, 520, 310, 0);
    EXPECT_EQ(Bounds(), (Box{500, 300, 520, 310}));
    // The line runs from lower right to upper left, yet its rectangle has a positive width and
    // height.
    const QRectF moved = draw.Control()->Find(line)->Bounds();
    EXPECT_EQ(moved, QRectF(500, 300, 20, 10));

    const std::int32_t group = AddGroup({{2, 0, 0, 100, 100}, {2, 100, 100, 200, 200}});
    draw.SetCurrentObject(group);
    // The group grows from 200 by 200 to 400 by 200, so its parts are stretched twofold across and
    // keep their height: the second goes from 100..200 to 200..400 horizontally.
    draw.SetBounds(0, 0, 400, 200, 0);
    EXPECT_EQ(Bounds(), (Box{0, 0, 400, 200}));
    draw.SetGroupEdit(true);
    draw.SetCurrentItem(2);
    EXPECT_EQ(Bounds(), (Box{200, 100, 400, 200}));
    draw.SetGroupEdit(false);
}

TEST_F(DrawObjects, ShortenedTextKeepsItsAnchorEdgeAndItsOtherEdgeFollows) {
    // Alignment 0 holds the left edge, 2 the right edge, and 1 the middle, so with 1 both edges
    // move.
    struct Case {
        std::int32_t align;
        bool keepsLeft, keepsRight;
    } cases[] = {{0, true, false}, {2, false, true}, {1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        draw.AddObject(CMDrawPro::kTextBox, 472, 875, 529, 925);
        draw.SetFontSize(4.0f);
        draw.SetTextAlign(c.align);
        draw.SetText("Recording Studio 1");
        const Box longer = Bounds();
        draw.SetText("Rec");
        const Box shorter = Bounds();
        EXPECT_LT(shorter.r - shorter.l, longer.r - longer.l);
        // Comparing against the flag checks both directions: the anchored edge must stay and the
        // other one must really move.
        EXPECT_EQ(shorter.l == longer.l, c.keepsLeft);
        EXPECT_EQ(shorter.r == longer.r, c.keepsRight);
        if (c.align == 0) {
            EXPECT_EQ(shorter.l, 472);
        } else if (c.align == 2) {
            EXPECT_EQ(shorter.r, 529);
        } else {
            // The box was given as 472 to 529, whose middle is 500.5. One unit of tolerance covers
            // edges reported as whole numbers.
            EXPECT_NEAR((shorter.l + shorter.r) / 2.0, 500.5, 1.0);
        }
        // The box's height is kept when the text fits in it.
        EXPECT_EQ(shorter.t, 875);
        EXPECT_EQ(shorter.b, 925);
    }
}

TEST_F(DrawObjects, TextExtentGrowsWithFontSizeAndEmptyTextHasNoWidth) {
    // The box starts with no size at all, so the measured width and height come entirely from the
    // text.
    draw.AddObject(CMDrawPro::kTextBox, 100, 100, 100, 100);
    draw.SetText("Frame 8");
    draw.SetFontSize(4.0f);
    const std::int32_t small = draw.GetRight() - draw.GetLeft();
    draw.SetFontSize(6.0f);
    const std::int32_t large = draw.GetRight() - draw.GetLeft();
    EXPECT_GT(small, 0);
    // Going from size 4 to 6 should widen the text by 6 / 4 = 1.5. The tolerance leaves room for
    // rounding in font metrics and coordinates.
    EXPECT_NEAR(double(large) / small, 1.5, 0.1);
    // Negative, NaN and infinite sizes are ignored, so the text keeps the width it had at size 6.
    for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity()}) {
        draw.SetFontSize(bad);
        EXPECT_EQ(draw.GetRight() - draw.GetLeft(), large) << bad;
    }
    // A zero-height box grows to the text's height.
    EXPECT_GT(draw.GetBottom(), 100);
    draw.SetText("");
    EXPECT_EQ(draw.GetRight(), draw.GetLeft());
}

TEST_F(DrawObjects, CuttingANameCharacterByCharacterEndsWithinTheLimit) {
    // The Link Map fits a frame name into its box this way.
    const std::int32_t x = 500;
    draw.AddObject(CMDrawPro::kTextBox, x - 28, 875, x + 29, 925);
    draw.SetFontSize(4.0f);
    QString name = QStringLiteral("A Frame Name Much Longer Than Any Box");
    draw.SetText(name);
    // The full name must overflow the limit of 550 first; otherwise the loop would not run and the
    // test would show nothing.
    ASSERT_GT(draw.GetRight(), x + 50);
    // Relies on the bounds following each SetText at once. The check for an empty name ends the
    // loop even if the text never got narrow enough.
    while (draw.GetRight() > x + 50 && !name.isEmpty()) {
        name.chop(1);
        draw.SetText(name);
    }
    EXPECT_FALSE(name.isEmpty());
    EXPECT_LE(draw.GetRight(), x + 50);
    // No alignment was set, and the left edge stays at 472 while the text shrinks, so cutting
    // moves only the right edge.
    EXPECT_EQ(draw.GetLeft(), x - 28);
}

TEST_F(DrawObjects, WithoutACurrentObjectPropertiesReadEmptyAndWritesChangeNothing) {
    draw.AddObject(CMDrawPro::kRectangle, 10, 10, 20, 20);
    const std::int32_t rect = draw.GetCurrentObject();
    draw.SetTag("kept");
    // No object, the page, and a handle that was never given out all have to behave alike: writes
    // are dropped and reads give empty values.
    for (std::int32_t current : {std::int32_t(0), CMDrawPro::kPage, std::int32_t(123456)}) {
        SCOPED_TRACE(current);
        draw.SetCurrentObject(current);
        draw.SetTag("lost");
        draw.SetObjectFlags(7);
        draw.SetVisible(false);
        draw.SetBounds(0, 0, 1, 1, 0);
        std::int32_t dx = 5, dy = 5;
        // Returns 0 when there is nothing to move.
        EXPECT_EQ(draw.MoveObject(&dx, &dy, 4096), 0);
        draw.SetEditCommand(CMDrawPro::kEditDuplicate);
        EXPECT_EQ(draw.GetTag(), "");
        EXPECT_EQ(draw.GetObjectFlags(), 0);
        EXPECT_FALSE(draw.GetVisible());
        EXPECT_EQ(Bounds(), (Box{0, 0, 0, 0}));
    }
    // Three attempts to duplicate without an object have added nothing, so only the rectangle is
    // left.
    EXPECT_EQ(draw.Control()->ObjectCount(), 1u);
    draw.SetCurrentObject(rect);
    EXPECT_EQ(draw.GetTag(), "kept");
    EXPECT_TRUE(draw.GetVisible());
    EXPECT_EQ(Bounds(), (Box{10, 10, 20, 20}));
}

TEST_F(DrawObjects, PageValueStaysCurrentAndUnknownHandlesClearIt) {
    draw.SetCurrentObject(CMDrawPro::kPage);
    EXPECT_EQ(draw.GetCurrentObject(), CMDrawPro::kPage);
    // An unknown handle clears the choice instead of leaving the page current, so later calls
    // cannot act on a stale one.
    draw.SetCurrentObject(4242);
    EXPECT_EQ(draw.GetCurrentObject(), 0);
}

TEST_F(DrawObjects, ClearAllRemovesEverythingAndOldHandlesFindNothing) {
    const std::int32_t group = AddGroup({{2, 0, 0, 10, 10}});
    draw.ClearAll();
    EXPECT_EQ(draw.GetCurrentObject(), 0);
    EXPECT_EQ(draw.Control()->ObjectCount(), 0u);
    draw.SetCurrentObject(group);
    EXPECT_EQ(draw.GetCurrentObject(), 0);
    // New objects never take an old handle.
    draw.AddObject(CMDrawPro::kGroup, 0, 0, 0, 0);
    // Numbering goes on after ClearAll and does not restart, so a handle kept from before can
    // never reach a new object.
    EXPECT_GT(draw.GetCurrentObject(), group);
}

TEST_F(DrawObjects, ColoursStyleAndFontLandOnTheCurrentPartOnly) {
    const std::int32_t group = AddGroup({{2, 0, 0, 10, 10}, {10, 0, 0, 10, 10}});
    const std::vector<std::int32_t> parts = PartHandles(group);
    // Each part is made current by its handle, so the setters work on it alone without group edit.
    draw.SetCurrentObject(parts[0]);
    draw.SetFillColor(0x828282);
    draw.SetLineColor(0xFFFFFF);
    draw.SetLineStyle(2);
    draw.SetLineWidth(2.0f);
    draw.SetCurrentObject(parts[1]);
    draw.SetTextColor(0x0000FF);
    draw.SetFontSize(6.0f);
    const platform::DrawingObject* rect = draw.Control()->Find(parts[0]);
    const platform::DrawingObject* text = draw.Control()->Find(parts[1]);
    EXPECT_EQ(rect->fillColor, 0x828282u);
    EXPECT_EQ(rect->lineColor, 0xFFFFFFu);
    EXPECT_EQ(rect->lineStyle, 2);
    EXPECT_EQ(rect->lineWidth, 2.0);
    EXPECT_EQ(text->textColor, 0x0000FFu);
    EXPECT_EQ(text->FontSize(), 6.0);
    // The first part's fill was set to 0x828282, so white here shows that the setter did not reach
    // the other part of the group.
    EXPECT_EQ(text->fillColor, 0xFFFFFFu);  // untouched default
}

}  // namespace
