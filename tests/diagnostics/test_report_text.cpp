// The configuration report's text, section by section, against small images
// built in the test.
#include <gtest/gtest.h>

#include <regex>

#include "diagnostics/ReportText.h"
#include "model/CodeTables.h"
#include "model/ConfigImage.h"

namespace {

using Sections = std::array<bool, kReportSectionCount>;

// Switches on a single section, so that a test's line numbers and counts are not disturbed by the
// others. The section must be below kReportSectionCount, as the index is not checked.
Sections Only(int section) {
    Sections s {};
    s[static_cast<std::size_t>(section)] = true;
    return s;
}

// Keeps empty lines, since tests address lines by position. A closing line break adds no empty
// element, but text after the last break does count as a line, which the title page needs.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find("\r\n", start)) != std::string::npos; start = nl + 2)
        lines.push_back(text.substr(start, nl - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// Counts occurrences that do not overlap. The text searched for must not be empty, or the position
// would not advance and the loop would not end.
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t pos = 0; (pos = text.find(what, pos)) != std::string::npos; pos += what.size()) ++n;
    return n;
}

// GoogleTest creates a new fixture for each test, so every test starts with a fresh image and sees
// only the labels it sets itself.
class ReportText : public ::testing::Test {
protected:
    CConfigImage image {1};
    std::string Report(int section) { return BuildConfigurationReport(image, Only(section)); }
    // Gives a port its function and writes the same name as text 1 and text 2, so a test need not
    // care which of the two a section prints.
    void Station(int port, int function, const std::string& talk) {
        image.SetPortFunction(port, function);
        image.SetLabelText(port, talk, 1);
        image.SetLabelText(port, talk, 2);
    }
};

TEST_F(ReportText, TitlePageWithoutFileNameEndsInTheCaptionAndThreeBlanks) {
    image.SetTemplateFileName("");
    EXPECT_EQ(Report(kReportTitlePage), "\r\n\r\n*** Orvanta 3 Configuration Report ***\r\n\r\nConfiguration File:   ");
    image.SetTemplateFileName("/cfg/studio.cfg");
    // The title page does not end in a line break, so the file name with its two closing blanks is
    // the unfinished last line that Lines keeps.
    EXPECT_EQ(Lines(Report(kReportTitlePage)).back(), "Configuration File: /cfg/studio.cfg  ");
}

// A password prints as one asterisk per character: "1234" as four, "987" as three. All eight DTMF
// and four menu lines appear even though only one of each is set. An option that is off prints
// blank, not NO.
TEST_F(ReportText, FrameAndSystemListsAllPortsAndMasksThePasswords) {
    image.SetDtmfAccessCode(0, "1234");
    image.SetMenuAccessCode(3, "987");
    image.SetIfbInterruptsTalks();
    image.ClearIsoInterruptsListens();
    image.SetMultipleIfbSources();
    const std::string text = Report(kReportFrameAndSystem);
    const auto lines = Lines(text);
    int portLines = 0;
    for (const std::string& l : lines)
        if (std::regex_search(l, std::regex("^ *[0-9]+    .*   +[0-9]+    "))) ++portLines;
    EXPECT_EQ(portLines, 200);
    EXPECT_NE(text.find("IFB Interrupts Other Talks:  YES\r\n"), std::string::npos);
    EXPECT_NE(text.find("ISO Interrupts Other Listens:  \r\n"), std::string::npos);
    EXPECT_NE(text.find("Multiple IFB Sources for Assign. Panels::  YES\r\n"), std::string::npos);
    EXPECT_NE(text.find("DTMF Inward Access Password:   ****\r\n"), std::string::npos);
    EXPECT_NE(text.find("Station Menu Access Password:   ***\r\n"), std::string::npos);
    // Searches the whole section, so the password may not show up in clear anywhere else either.
    EXPECT_EQ(text.find("1234"), std::string::npos);
    EXPECT_EQ(Count(text, "DTMF Inward Access Password:"), 8);
    EXPECT_EQ(Count(text, "Station Menu Access Password:"), 4);
}

// Label 265 is a fixed group and 201 a party line, to which nine stations are attached by their
// talk presets. Nine fill one member line exactly, so the tenth shows the wrap.
TEST_F(ReportText, GroupsPrintTheirHeadingAndMembersNinePerLine) {
    image.SetLabelDefined(265);
    image.SetLabelText(265, "GRPA");
    image.SetLabelDefined(201);
    image.SetLabelText(201, "PLONE");
    for (int p = 1; p <= 9; ++p) {
        Station(p, model::portfn::Vks720, "ST" + std::to_string(p));
        image.SetPresetTalk(p, 201);
    }
    const auto groups = Lines(Report(kReportFixedGroupMembers));
    // A fixed group without members: its line once, no member line.
    ASSERT_EQ(groups.size(), 6u) << ::testing::PrintToString(groups);
    EXPECT_EQ(groups[4].rfind("   GRPA  Group  1 ", 0), 0u) << groups[4];
    EXPECT_EQ(groups[5], "");

    const auto parties = Lines(Report(kReportPartyLinePresets));
    ASSERT_EQ(parties.size(), 7u) << ::testing::PrintToString(parties);
    // Names are right-aligned, the first ending at column 13 and each further one seven columns
    // on.
    EXPECT_EQ(parties[5], "          ST1    ST2    ST3    ST4    ST5    ST6    ST7    ST8    ST9");

    // The tenth member starts a second line.
    Station(10, model::portfn::Vks720, "ST10");
    image.SetPresetTalk(10, 201);
    const auto more = Lines(Report(kReportPartyLinePresets));
    // Index 6 held the closing empty line before; now the tenth name stands there, aligned with
    // the first column.
    EXPECT_EQ(more[6], "         ST10");
}

TEST_F(ReportText, LabelListsWrapAfterNineAndEndWithAnEmptyLine) {
    std::string text;
    // The writer passes its output to this function, which appends to text, so text has to be
    // cleared between two lists. The labels are set after the writer is made and still appear, so
    // it reads the image when it writes.
    CReportText writer(image, [&text](const std::string& s) { text += s; });
    writer.WriteLabelList("Empty", {}, 1);
    EXPECT_EQ(text, "Empty:\r\n\r\n");
    text.clear();
    for (int p = 1; p <= 10; ++p) image.SetLabelText(p, "L" + std::to_string(p));
    writer.WriteLabelList("Ten", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1);
    // Each name takes five columns, right-aligned, and two blanks, after an indent of six. The
    // wrapped line is indented in the same way, so L10 ends under L1.
    EXPECT_EQ(text, "Ten:\r\n      "
                    "   L1     L2     L3     L4     L5     L6     L7     L8     L9  \r\n"
                    "        L10  \r\n\r\n");
}

// Ten keys of six columns give the width of 60. From the title on come the border, the listen row,
// the separator, four talk rows and the closing border, at offsets 1 to 8.
TEST_F(ReportText, MainKeyTableTakesItsShapeFromThePortFunction) {
    Station(3, model::portfn::Vks160, "KEYS");  // 10 keys, no swap row
    const std::string text = Report(kReportStationKeyAssignments);
    EXPECT_EQ(Count(text, "Main Window Selector Keys:\r\n"), 1);
    EXPECT_EQ(Count(text, "Swap Window Selector Keys:"), 0);
    const auto lines = Lines(text);
    const auto title = std::find(lines.begin(), lines.end(), "Main Window Selector Keys:");
    // Stops here if the title is missing, because the lines below step on from this position.
    ASSERT_NE(title, lines.end());
    EXPECT_EQ(*(title + 1), " " + std::string(60, '=') + "= ");
    EXPECT_EQ(*(title + 3), "|" + std::string(60, '-') + "-|");
    // Listen row, separator, four talk rows, border.
    for (int r = 4; r <= 7; ++r) EXPECT_EQ((title + r)->size(), 2u + 60u + 1u) << *(title + r);
    EXPECT_EQ(*(title + 8), *(title + 1));
}

TEST_F(ReportText, SwapRowAndPanelsFollowTheMainRow) {
    Station(4, model::portfn::Vks720, "SWAP");
    image.SetExpansionPanelCount(4, 2);
    image.SetAssignmentPanelCount(4, 1);
    image.SetKeyTalkLabel(4, 1, 1, 4);    // main row key 1
    // The swap row's keys follow the 16 of the main row, so key 17 is its first.
    image.SetKeyTalkLabel(4, 17, 1, 4);   // swap row key 1
    const std::string text = Report(kReportStationKeyAssignments);
    EXPECT_EQ(Count(text, "Main Window Selector Keys:"), 1);
    EXPECT_EQ(Count(text, "Swap Window Selector Keys:"), 1);
    EXPECT_NE(text.find("Expansion Key Panel Set  1:"), std::string::npos);
    EXPECT_NE(text.find("Expansion Key Panel Set  2:"), std::string::npos);
    EXPECT_NE(text.find("Assignment Key Panel Set  1:"), std::string::npos);
    // The bar in front ties the match to the left edge of a row, that is to key 1. Both keys carry
    // label 4, the station's own name.
    EXPECT_EQ(Count(text, "|   SWAP"), 2) << "key 1 of the main and of the swap row";
}

TEST_F(ReportText, SelectorStationPrintsEightTablesAndTheSixthEndsWithKey63) {
    Station(5, model::portfn::Vks835, "SEL");
    image.SetExpansionPanelCount(5, 1);
    image.SetLabelText(7, "K63", 1);
    // Key numbers run on from the main tables into the expansion tables. Key 63 is thus the last
    // column of the table headed 9 - 16, the sixth of the eight.
    image.SetKeyTalkLabel(5, 63, 1, 7);
    const std::string text = Report(kReportStationKeyAssignments);
    EXPECT_EQ(Count(text, "Main Selector Keys:"), 4);
    EXPECT_EQ(Count(text, "Expansion Selector Keys:"), 4);
    const auto lines = Lines(text);
    const auto sixth = std::find(lines.begin(), lines.end(), "Expansion Selector Keys:   9 - 16");
    ASSERT_NE(sixth, lines.end());
    // Offset 4 from the title is the first talk row, after border, listen row and separator.
    const std::string talkRow = *(sixth + 4);
    EXPECT_EQ(talkRow.substr(talkRow.size() - 7), "   K63|");
    EXPECT_NE(text.find("Main Selector Keys:   1 - 7\r\n"), std::string::npos);
    EXPECT_NE(text.find("Main Selector Keys:   24 - 31\r\n"), std::string::npos);
}

// Relay controls start at 201: 209 - 201 = 8 is one full module, so it is relay 1 of module 2.
// Numbers outside the known ranges give a text with the number in it instead of failing.
TEST_F(ReportText, AttachmentTextsCountEightRelaysPerModule) {
    struct Case {
        int id;
        std::string text;
    };
    image.SetAutoDialSequence(262, "12#4");
    for (const Case& c : {Case {0, "No Control"}, Case {201, "Relay @ RMX-8 Module: 1 Relay: 1"},
                          Case {209, "Relay @ RMX-8 Module: 2 Relay: 1"}, Case {262, "DTMF Sequence   12#4"},
                          Case {400, "Bad control index 400"}})
        EXPECT_EQ(FormatAttachmentReportText(image, c.id), c.text) << c.id;
    Station(2, model::portfn::Vks720, "SRC");
    image.SetRouteSource(281, 2);
    // Only the first 24 characters are compared, which end after the source's name and its two
    // blanks.
    EXPECT_EQ(FormatAttachmentReportText(image, 281).substr(0, 24), "Route  1 Source:   SRC  ");
}

TEST_F(ReportText, AttachmentSectionListsTheLabelsCarryingIt) {
    Station(6, model::portfn::Vks720, "CARRY");
    image.SetAttachmentAvailable(201);
    image.SetAttachmentName(201, "Door");
    image.AddAttachment(6, 201);
    const auto lines = Lines(Report(kReportLabelAttachments));
    // Finds the attachment by the start of its line, so the test does not depend on how many lines
    // come before it.
    const auto it = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Door", 0) == 0; });
    ASSERT_NE(it, lines.end());
    EXPECT_EQ(*it, "Door                     Relay @ RMX-8 Module: 1 Relay: 1");
    EXPECT_EQ(*(it + 1), "        CARRY");
    EXPECT_EQ(*(it + 2), "");
}

TEST_F(ReportText, LabelKindLinesByClass) {
    Station(8, model::portfn::Vks720, "PORT8");
    image.SetLabelDescription(8, "Studio desk");
    // The function name is padded to 20 columns. The expected text computes the padding, so the
    // name may have at most 20 characters.
    EXPECT_EQ(FormatLabelKindLine(image, 8), "Port   8  " + std::string(PortFunctionName(model::portfn::Vks720)) +
                                                  std::string(20 - PortFunctionName(model::portfn::Vks720).size(), ' ') +
                                                  " Studio desk");
    EXPECT_EQ(FormatLabelKindLine(image, 0), "(No label available)");
    // Controls are numbered within their class: label 300 is shown as 4.
    EXPECT_EQ(FormatLabelKindLine(image, 300).substr(0, 9), "Ctrl   4 ");
    EXPECT_EQ(FormatPortHeading(image, 8).substr(0, 16), "PORT8  (PORT8)  ");
}

}  // namespace
