// Cell values read back the way the pages read them, sort in a sensible
// order, and texts survive the trip through the display.
#include <gtest/gtest.h>

#include "platform/gui/GridText.h"
#include "platform/gui/GridValue.h"

using platform::GridValue;

// Covers how a cell value is read as a 16-bit id, as text and as a picture number, how mixed
// values sort, and how code page bytes survive conversion to display text and back. Reading never
// fails outright: what cannot be read as an id gives 0, and what is no picture gives index -1.
TEST(GridValue, ReadsBackAsSixteenBitIdsAndTexts) {
    struct Case {
        GridValue value;
        std::int16_t id;
        std::string text;
    };
    // An id keeps the low 16 bits, so 0x12345 gives 0x2345, while its text is the full 74565.
    // Blanks around a number are skipped for the id but stay in the text. Digits too large for an
    // integer give 0, not a cut-off number.
    const Case cases[] = {
        {GridValue::I2(356), 356, "356"},
        {GridValue::I2(-1), -1, "-1"},
        {GridValue::Byte(200), 200, "200"},
        {GridValue::I4(0x12345), 0x2345, "74565"},
        {GridValue::Text(" 42 "), 42, " 42 "},
        {GridValue::Text("PL01 "), 0, "PL01 "},
        {GridValue::Text("99999999999"), 0, "99999999999"},
        {GridValue::Picture(20), 0, ""},
        {GridValue(), 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value.ToInt16(), c.id);
        EXPECT_EQ(c.value.ToText(), c.text);
    }
    EXPECT_EQ(GridValue::Picture(20).PictureIndex(), 20);
    EXPECT_EQ(GridValue::I2(20).PictureIndex(), -1);
}

TEST(GridValue, OrderIsEmptyNumbersTextsPictures) {
    const GridValue ordered[] = {GridValue(),          GridValue::I2(-5),      GridValue::Byte(3),
                                 GridValue::I4(70000), GridValue::Text("abc"), GridValue::Text("ABD"),
                                 GridValue::Text("b"), GridValue::Picture(0),  GridValue::Picture(56)};
    const int n = int(std::size(ordered));
    // Each pair is compared both ways round, so the order must be consistent, and only a value
    // against itself may give 0. "abc" before "ABD" shows that case is ignored at first.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const int cmp = GridValue::Compare(ordered[i], ordered[j]);
            EXPECT_EQ(cmp < 0, i < j) << i << " vs " << j;
            EXPECT_EQ(cmp == 0, i == j) << i << " vs " << j;
        }
    EXPECT_LT(GridValue::Compare(GridValue::Text("Beta"), GridValue::Text("beta")), 0)
        << "texts equal but for case still have a fixed order";
}

TEST(GridText, CodePageBytesRoundTripThroughTheDisplay) {
    std::string all;
    // Byte 0 is left out; the other 255 must all come back unchanged.
    for (int b = 1; b < 256; ++b) all.push_back(char(b));
    EXPECT_EQ(platform::GridTextFromDisplay(platform::GridTextToDisplay(all)), all);
    // Half-width katakana bytes show as the half-width katakana block.
    const std::string ka = "\xB6";
    EXPECT_EQ(platform::GridTextToDisplay(ka), QString(QChar(0xFF76)));
    // A character without a byte in the code page turns into a question mark, so this direction
    // can lose text.
    EXPECT_EQ(platform::GridTextFromDisplay(QString::fromUtf8("a\u00E9\u20AC")), std::string("a\xE9?"));
}
