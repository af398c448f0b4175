// Where the pointer is in the drawing: pixel/drawing-unit conversions, hit
// tests that find a part's group, and the four events the maps receive.
#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <vector>

#include "controls/MDrawPro.h"

namespace {

// Drives a CMDrawPro drawing with hand-built mouse events and direct hit tests, and checks which
// object becomes current and which events are raised. Tests name positions in drawing units; Pixel
// turns them into control pixels, and Send wraps those in a Qt event for the inner control.
// DrawEvents adds signal handlers that append to a log, which a test compares with the expected
// order after the input. A hit test makes what it finds the current object, so the order of hit
// tests and attribute calls matters throughout.
class DrawPointer : public ::testing::Test {
protected:
    void SetUp() override {
        draw.resize(500, 500);
        draw.show();
        // Runs the events queued by resize and show before a test reads any pixel position.
        QApplication::processEvents();
    }

    // Frame box of the Link Map at (x, y): rectangle, two texts, a line.
    std::int32_t AddFrameBox(int x, int y) {
        // The group comes first because each part needs its handle for the Container attribute.
        draw.AddObject(CMDrawPro::kGroup, 0, 0, 0, 0);
        const std::int32_t group = draw.GetCurrentObject();
        draw.SetGroupEdit(true);
        draw.AddObject(CMDrawPro::kRectangle, x - 57, y - 75, x + 58, y + 75);
        draw.SetAttribute("Container", group);
        draw.AddObject(CMDrawPro::kTextBox, x - 28, y - 25, x + 29, y);
        draw.SetAttribute("Container", group);
        draw.SetText("Frame 1");
        draw.AddObject(CMDrawPro::kLine, x - 57, y + 25, x + 58, y + 25);
        draw.SetAttribute("Container", group);
        // AddObject left the line as the current object, so the group has to be made current again
        // or the flags would go to the line. Tests tell a group from a part by them: 7 for the
        // group, 0 for a part.
        draw.SetCurrentObject(group);
        draw.SetObjectFlags(7);
        draw.SetGroupEdit(false);
        draw.SetSelected(false);
        return group;
    }

    // With the fixture's 500 pixels for 1000 units, (520, 460) becomes pixel (260, 230).
    QPoint Pixel(int worldX, int worldY) {
        return {draw.Control()->WorldToPixelX(worldX), draw.WorldToPixelY(worldY)};
    }

    // The events a window system delivers for a user's press, release and
    // double click on the drawing.
    void Send(QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at) {
        QWidget* target = draw.Control();
        // Qt's held buttons describe the state after the event: a press includes its own button, a
        // release no longer does.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(button);
        QMouseEvent event(type, at, target->mapToGlobal(at), button, held, modifiers);
        // sendEvent returns only after the handlers have run, so the caller can check results at
        // once.
        QApplication::sendEvent(target, &event);
    }
    void Click(Qt::MouseButton button, QPoint at) {
        Send(QEvent::MouseButtonPress, button, Qt::NoModifier, at);
        Send(QEvent::MouseButtonRelease, button, Qt::NoModifier, at);
    }
    // Qt replaces the second press of a double click by MouseButtonDblClick, so the sequence is
    // press, release, double click, release.
    void DoubleClick(Qt::MouseButton button, QPoint at) {
        Click(button, at);
        Send(QEvent::MouseButtonDblClick, button, Qt::NoModifier, at);
        Send(QEvent::MouseButtonRelease, button, Qt::NoModifier, at);
    }

    CMDrawPro draw;
};

TEST_F(DrawPointer, PixelsAndDrawingUnitsConvertBothWaysForEveryScale) {
    struct Case {
        int width, height, mode;
        float scaleWidth, scaleHeight;
    } cases[] = {
        {500, 500, 0, 1000, 1000},
        {640, 300, 0, 1000, 1000},
        {500, 500, 1, 1000, 1400},  // a tall detailed map, centred
        {333, 777, 1, 1000, 1000},
    };
    // One drawing goes through all the cases, so each turn sets size, mode and both scales and
    // nothing carries over from the turn before.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " mode " << c.mode);
        draw.resize(c.width, c.height);
        draw.SetScaleMode(c.mode);
        draw.SetScaleWidth(c.scaleWidth);
        draw.SetScaleHeight(c.scaleHeight);
        // Both directions must round to match. At 300 rows for 1000 units, row 1 starts at unit
        // 3.33; cut to 3, that is 0.9 of a row and still has to come back as row 1.
        for (int row = 0; row < c.height; ++row)
            ASSERT_EQ(draw.WorldToPixelY(draw.PixelToWorldY(row)), row);
        for (int col = 0; col < c.width; col += 7)
            ASSERT_EQ(draw.Control()->WorldToPixelX(draw.PixelToWorldX(col)), col);
        // Far corner of the scale lands on the far edge (stretched) or on the
        // limiting edge (proportional).
        const int bottom = draw.WorldToPixelY(int(c.scaleHeight));
        const int right = draw.Control()->WorldToPixelX(c.scaleWidth);
        if (c.mode == 0) {
            EXPECT_EQ(bottom, c.height);
            EXPECT_EQ(right, c.width);
        } else {
            // The smaller factor serves both axes. For 500x500 with a 1000x1400 scale it is
            // 500/1400 = 0.357, so the height fills and the width takes 357 pixels. For 333x777
            // the width limits at 0.333.
            EXPECT_TRUE(bottom == c.height || right == c.width);
            // centred: equal margins on the slack axis
            const int left = draw.Control()->WorldToPixelX(0), top = draw.WorldToPixelY(0);
            // One pixel of slack allows for rounding: 500 - 357 leaves 143 pixels, which cannot be
            // split evenly.
            EXPECT_LE(std::abs(left - (c.width - right)), 1);
            EXPECT_LE(std::abs(top - (c.height - bottom)), 1);
        }
    }
}

TEST_F(DrawPointer, NonPositiveScaleIsIgnored) {
    draw.SetScaleHeight(0.0f);
    draw.SetScaleWidth(-5.0f);
    EXPECT_EQ(draw.GetScaleWidth(), 1000.0f);
    EXPECT_EQ(draw.GetScaleHeight(), 1000.0f);
    // Still two units per pixel, so the conversion kept the old scale as well as the getters.
    EXPECT_EQ(draw.PixelToWorldY(250), 500);
}

TEST_F(DrawPointer, HitOnAPartFindsItsGroupOrWithGroupEditThePart) {
    const std::int32_t box = AddFrameBox(500, 500);
    // The box covers 443-558 by 425-575 and its text starts at y 475, so this point lies on the
    // rectangle alone.
    const QPoint onRect = Pixel(520, 460);
    EXPECT_EQ(draw.HitTest(onRect.x(), onRect.y(), 2), 1);
    EXPECT_EQ(draw.GetCurrentObject(), box);
    EXPECT_EQ(draw.GetObjectFlags(), 7);

    // The same pixel now yields the rectangle itself, and its Container leads back to the group.
    draw.SetGroupEdit(true);
    draw.HitTest(onRect.x(), onRect.y(), 2);
    const std::int32_t part = draw.GetCurrentObject();
    EXPECT_NE(part, box);
    EXPECT_EQ(draw.GetAttribute("Container").toInt(), box);
    EXPECT_EQ(draw.GetObjectFlags(), 0);
    draw.SetGroupEdit(false);
}

TEST_F(DrawPointer, EmptySpaceHiddenObjectsAndTheTopmostObject) {
    const std::int32_t below = AddFrameBox(500, 500);
    // The boxes span x 443-558 and 483-598, so x 520 is in both and x 460 only in the first. The
    // one added later counts as the upper one.
    const std::int32_t above = AddFrameBox(540, 500);  // overlaps the right part
    const QPoint overlap = Pixel(520, 450), belowOnly = Pixel(460, 450), empty = Pixel(100, 100);

    EXPECT_EQ(draw.HitTest(empty.x(), empty.y(), 2), 0);
    // AddFrameBox left a group current, so 0 here shows that a miss clears the current object
    // instead of keeping the last one.
    EXPECT_EQ(draw.GetCurrentObject(), 0);

    draw.HitTest(overlap.x(), overlap.y(), 2);
    EXPECT_EQ(draw.GetCurrentObject(), above);

    draw.SetCurrentObject(above);
    // SetVisible works on the current object, which is why the line before selects it.
    draw.SetVisible(false);
    draw.HitTest(overlap.x(), overlap.y(), 2);
    EXPECT_EQ(draw.GetCurrentObject(), below);

    // A group whose parts are all hidden is not hit either.
    draw.SetCurrentObject(below);
    // With group edit on, items 1 to 3 are the parts of the current group. The group's own
    // visibility is not touched, so the miss below comes from its parts alone.
    draw.SetGroupEdit(true);
    for (int i = 1; i <= 3; ++i) {
        draw.SetCurrentItem(i);
        draw.SetVisible(false);
    }
    draw.SetGroupEdit(false);
    draw.HitTest(belowOnly.x(), belowOnly.y(), 2);
    EXPECT_EQ(draw.GetCurrentObject(), 0);
}

TEST_F(DrawPointer, ThinLinesAreHitWithinAFewPixels) {
    draw.AddObject(CMDrawPro::kLine, 100, 500, 900, 500);
    const std::int32_t line = draw.GetCurrentObject();
    const int row = draw.WorldToPixelY(500);
    const int col = draw.Control()->WorldToPixelX(500);
    // Offsets are pixels from the line's row. Two pixels must hit and six must miss; the distances
    // between are left open.
    struct Case {
        int offset;
        bool hit;
    } cases[] = {{0, true}, {2, true}, {-2, true}, {6, false}, {-6, false}};
    for (const Case& c : cases) {
        draw.HitTest(col, row + c.offset, 2);
        // A miss resets the current object to 0, so a hit from an earlier turn cannot pass for one
        // here.
        EXPECT_EQ(draw.GetCurrentObject() == line, c.hit) << c.offset;
    }
}

// One log entry for all four events, so fields change meaning with what. For activated and
// highlight, current is the current object; for down and up it is the interaction state. The field
// a holds the highlight state or the button bit, b the shift bits, x and y client pixels.
struct Recorded {
    std::string what;
    std::int32_t object = 0;
    std::int32_t current = 0;
    int a = 0, b = 0, x = 0, y = 0;
};

class DrawEvents : public DrawPointer {
protected:
    void SetUp() override {
        DrawPointer::SetUp();
        // The current object is read inside the handler, because tests check what a map would see
        // during the event, not afterwards.
        QObject::connect(&draw, &CMDrawPro::ObjectActivated, [this](std::int32_t o, std::int32_t) {
            events.push_back({"activated", o, draw.GetCurrentObject()});
        });
        QObject::connect(&draw, &CMDrawPro::ObjectHighlight,
                         [this](std::int32_t o, std::int32_t, short* state) {
                             // The state arrives by pointer, so its value is copied into the log
                             // while the event is running.
                             events.push_back({"highlight", o, draw.GetCurrentObject(), *state});
                         });
        QObject::connect(&draw, &CMDrawPro::MouseDown,
                         [this](short button, short shift, std::int32_t x, std::int32_t y) {
                             events.push_back({"down", 0, draw.GetInteractionState(), button, shift, x, y});
                         });
        QObject::connect(&draw, &CMDrawPro::MouseUp,
                         [this](short button, short shift, std::int32_t x, std::int32_t y) {
                             events.push_back({"up", 0, draw.GetInteractionState(), button, shift, x, y});
                         });
    }

    // A move with no button held, as when the pointer only passes over the drawing.
    void MoveTo(QPoint p) {
        QMouseEvent move(QEvent::MouseMove, p, draw.Control()->mapToGlobal(p), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(draw.Control(), &move);
    }

    std::vector<Recorded> events;
};

TEST_F(DrawEvents, ButtonsShiftAndClientPixelsReachMouseDownAndMouseUp) {
    // Button bits are 1, 2 and 4 for left, right and middle. Shift gives 1, and Ctrl with Alt
    // gives 6.
    struct Case {
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        int bit, shift;
    } cases[] = {
        {Qt::LeftButton, Qt::NoModifier, 1, 0},
        {Qt::RightButton, Qt::ShiftModifier, 2, 1},
        {Qt::MiddleButton, Qt::ControlModifier | Qt::AltModifier, 4, 6},
    };
    for (const Case& c : cases) {
        events.clear();
        const QPoint at(123, 45);
        Send(QEvent::MouseButtonPress, c.button, c.modifiers, at);
        Send(QEvent::MouseButtonRelease, c.button, c.modifiers, at);
        ASSERT_EQ(events.size(), 2u) << c.bit;
        EXPECT_EQ(events[0].what, "down");
        EXPECT_EQ(events[0].a, c.bit);
        EXPECT_EQ(events[0].b, c.shift);
        // In drawing units this point would be (246, 90), so 123 shows that client pixels are
        // passed on.
        EXPECT_EQ(events[0].x, 123);
        EXPECT_EQ(events[0].y, 45);
        EXPECT_NE(events[0].current, 0) << "interaction state while the button is down";
        EXPECT_EQ(events[1].what, "up");
        EXPECT_EQ(events[1].a, c.bit);
        // The interaction state is already back to 0 when MouseUp is raised.
        EXPECT_EQ(events[1].current, 0);
    }
}

TEST_F(DrawEvents, DoubleClickOnAnObjectActivatesItAsTheCurrentObject) {
    const std::int32_t box = AddFrameBox(500, 500);
    DoubleClick(Qt::LeftButton, Pixel(500, 540));
    // A double click also logs down and up entries, so the activations are picked out first.
    std::vector<Recorded> activated;
    for (const Recorded& e : events)
        if (e.what == "activated")
            activated.push_back(e);
    ASSERT_EQ(activated.size(), 1u);
    EXPECT_EQ(activated[0].object, box);
    EXPECT_EQ(activated[0].current, box);

    events.clear();
    // Neither a double click on empty space nor one with the right button may activate anything.
    DoubleClick(Qt::LeftButton, Pixel(100, 100));
    DoubleClick(Qt::RightButton, Pixel(500, 540));
    for (const Recorded& e : events)
        EXPECT_NE(e.what, "activated");
}

TEST_F(DrawEvents, PointerComingOntoAndLeavingObjectsRaisesHighlightStates) {
    const std::int32_t left = AddFrameBox(300, 500);
    const std::int32_t right = AddFrameBox(700, 500);
    MoveTo(Pixel(100, 100));
    MoveTo(Pixel(300, 500));
    MoveTo(Pixel(310, 510));  // still the same object: nothing new
    MoveTo(Pixel(700, 500));
    // No further move follows, so only the Leave event can end the highlight of the right box.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(draw.Control(), &leave);

    // State 0 means coming onto an object and 1 leaving it. The left box is left before the right
    // one is entered, and during that event it is still the current object although the pointer is
    // already over the other.
    struct Expected {
        std::int32_t object;
        int state;
    } expected[] = {{left, 0}, {left, 1}, {right, 0}, {right, 1}};
    ASSERT_EQ(events.size(), std::size(expected));
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].what, "highlight");
        EXPECT_EQ(events[i].object, expected[i].object) << i;
        EXPECT_EQ(events[i].current, expected[i].object) << i;
        EXPECT_EQ(events[i].a, expected[i].state) << i;
    }
}

TEST_F(DrawEvents, HighlightHandlerThatRebuildsTheDrawingIsSafe) {
    AddFrameBox(300, 500);
    AddFrameBox(700, 500);
    // The recording handler was connected earlier and runs first; this one then deletes the very
    // object the event is about. From then on only the box at 300 exists, so the move to 700 ends
    // on empty space.
    QObject::connect(&draw, &CMDrawPro::ObjectHighlight, [this](std::int32_t, std::int32_t, short*) {
        draw.ClearAll();
        AddFrameBox(300, 500);
    });
    MoveTo(Pixel(300, 500));
    MoveTo(Pixel(700, 500));
    MoveTo(Pixel(300, 500));
    // Only the two arrivals at 300 are certain to be logged, hence a lower bound.
    EXPECT_GE(events.size(), 2u);
}

TEST_F(DrawEvents, DisabledControlRaisesNoEvents) {
    AddFrameBox(500, 500);
    draw.SetEnabled(false);
    DoubleClick(Qt::LeftButton, Pixel(500, 540));
    Click(Qt::LeftButton, Pixel(500, 540));
    EXPECT_TRUE(events.empty());
    draw.SetEnabled(true);
    // The same click now logs one down and one up, so the silence before came from the disabled
    // state and not from a wrong position.
    Click(Qt::LeftButton, Pixel(500, 540));
    EXPECT_EQ(events.size(), 2u);
}

}  // namespace
