/*
 * Checks how a version is packed into 16 bits, turned into text and tested for firmware support.
 * From the lowest nibble up, a code holds major, minor, build and kind, and the formatting and
 * support checks work on that layout. The text also depends on an expert choice, given as an
 * argument or taken from a shared setting.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "model/VersionCode.h"

namespace {

TEST(VersionCode, PacksFourNibblesFromTheLowest) {
    EXPECT_EQ(PackVersionCode(2, 4, 1, 0), 0x0142);
    EXPECT_EQ(PackVersionCode(15, 15, 15, 15), 0xFFFF);
    EXPECT_EQ(PackVersionCode(1, 2, 3, 9), 0x9321);
    // a value too large for its nibble must not spill into the next field
    EXPECT_EQ(PackVersionCode(0x12, 0, 0, 0), 0x0002);
    EXPECT_EQ(GetProgramVersionCode(), 0x0142);

    int major, minor, build, kind;
    UnpackVersionCode(0x9321, major, minor, build, kind);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 2);
    EXPECT_EQ(build, 3);
    EXPECT_EQ(kind, 9);
    UnpackVersionCode(0xABCD0142u, major, minor, build, kind);  // only the low 16 bits count
    EXPECT_EQ(major, 2);
    EXPECT_EQ(kind, 0);
}

// Kinds 1 to 7 are beta numbers, 8 to 13 are interim releases numbered from 1 (0xD gives 6), 14
// and 15 have fixed texts. With major 0 the minor becomes a letter, 1 for A and 15 for O.
TEST(VersionCode, TextForms) {
    const struct {
        unsigned code;
        bool expert;
        const char* text;
    } cases[] = {
        {0x0142, false, "2.4.1 "},
        {0x0042, false, "2.4  "},
        {0x3142, false, "2.4.1 (Beta Release 3)"},
        {0x1142, false, "2.4.1 (Beta Release 1)"},
        {0x7042, false, "2.4  (Beta Release 7)"},
        {0x8142, false, "2.4.1 (Interim Release 1)"},
        {0x9142, false, "2.4.1 (Interim Release 2)"},
        {0xD142, false, "2.4.1 (Interim Release 6)"},
        {0xE000, false, "?(0) (Under Construction)"},
        {0xF500, false, "?(5) (Custom)"},
        {0x0510, false, "A  "},
        {0x0510, true, "A(5) "},
        {0x0AF0, true, "O(10) "},
        {0x0F0F, true, "15.0.15 "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatVersionCode(c.code, c.expert), c.text) << std::hex << c.code;
}

TEST(VersionCode, ExpertSettingChangesOnlyLetteredVersions) {
    SetVersionTextExpert(true);
    EXPECT_EQ(FormatVersionCode(0x0510), "A(5) ");
    EXPECT_EQ(FormatVersionCode(0x0142), "2.4.1 ");
    // The setting outlives the test, so it is put back to false.
    SetVersionTextExpert(false);
    EXPECT_EQ(FormatVersionCode(0x0510), "A  ");
}

TEST(VersionCode, BufferFormFitsTheLongestTextInFortyEightBytes) {
    char buffer[48];
    // The filler makes a missing terminator show up in the comparison.
    std::memset(buffer, 'x', sizeof buffer);
    FormatVersionCode(0xDFFF, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "15.15.15 (Interim Release 6)");
    char tiny[4];
    FormatVersionCode(0x0142, tiny, sizeof tiny);  // cut, never overrun
    EXPECT_STREQ(tiny, "2.4");
}

// Only the low byte decides: major 2 with minor 3 or 4.
TEST(VersionCode, ConfigCardFirmwareSupport) {
    const struct {
        unsigned code;
        int supported;
    } cases[] = {
        {0x0032, 1}, {0x0F42, 1}, {0x0142, 1}, {0xE042, 1},  // 2.3, 2.4.15, 2.4.1, any kind
        {0x0052, 0}, {0x0041, 0}, {0x0022, 0}, {0x0043, 0}, {0x0000, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(IsConfigCardFirmwareSupported(c.code), c.supported) << std::hex << c.code;
}

}  // namespace
