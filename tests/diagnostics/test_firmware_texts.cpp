// Firmware version lines in their three layouts, and the report built from
// the firmware records: grouping, order and the empty report.
#include <gtest/gtest.h>

#include "diagnostics/EventDecoder.h"
#include "diagnostics/FirmwareVersionText.h"

namespace {

// Arguments and expected results of one FormatFirmwareVersion call. b1 to b4 are the data bytes of
// a firmware record in order: location, device, then two bytes of version and release.
struct LineCase {
    const char* name;
    std::uint8_t b1, b2, b3, b4;
    FirmwareLayout layout;
    bool expert;
    const char* text;
    int severity;
};

class FirmwareLines : public ::testing::TestWithParam<LineCase> {};

// Texts are compared whole, trailing blanks included, because the two report layouts line up their
// columns with spaces.
TEST_P(FirmwareLines, FormatsLineAndSeverity) {
    const LineCase& c = GetParam();
    const FirmwareVersionLine line = FormatFirmwareVersion(c.b1, c.b2, c.b3, c.b4, c.layout, c.expert);
    EXPECT_EQ(line.text, c.text);
    EXPECT_EQ(line.severity, c.severity);
}

using L = FirmwareLayout;
// The version is read as low half of b4, high half of b4, low half of b3: 0x42 with 0x01 gives
// 2.4.1, and a zero third part is left out, so 0x11 with 0x00 gives 1.1. The high half of b3 is
// the release: 3 is Beta Release 3, 9 is Interim Release 2, 0xE is Under Construction. In
// NotCompatible the device byte 0x8B is device 11 with the top bit set, which yields the remark
// and severity 2. A zero low half of b4 gives a letter, whose b3 value is shown only to experts.
const LineCase kLines[] = {
    {"EventPort", 12, 27, 0x01, 0x42, L::Event, false, "VKS-740 Firmware  Version 2.4.1  connected to Port 12", 0},
    {"EventBeta", 12, 27, 0x31, 0x42, L::Event, false,
     "VKS-740 Firmware  Version 2.4.1 (Beta Release 3) connected to Port 12", 1},
    {"EventInterim", 12, 27, 0x91, 0x42, L::Event, false,
     "VKS-740 Firmware  Version 2.4.1 (Interim Release 2) connected to Port 12", 1},
    {"UnderConstruction", 1, 1, 0xE0, 0x12, L::Event, false, "SCK-9 Firmware  Version 2.1  (Under Construction) ", 1},
    {"NotCompatible", 3, 0x8B, 0x00, 0x13, L::Event, false,
     "QMC/QVC-H6 Firmware  Version 3.1   in Card Slot 3 not compatible", 2},
    {"VersionZero", 3, 11, 0x00, 0x00, L::Event, false, "QMC/QVC-H6 Firmware  Version ?(0)  in Card Slot 3", 0},
    {"LetteredVersion", 3, 11, 0x05, 0x10, L::Event, false, "QMC/QVC-H6 Firmware  Version A   in Card Slot 3", 0},
    {"LetteredVersionExpert", 3, 11, 0x05, 0x10, L::Event, true, "QMC/QVC-H6 Firmware  Version A(5)  in Card Slot 3", 0},
    // Device 50: the release nibble is the panel number, 15 the front panel.
    {"FrontPanelModule", 9, 50, 0xF1, 0x21, L::Event, false,
     "ZKM module  Version 1.2.1  connected to Port 9 (Front Panel)", 0},
    {"SecondPanelModule", 9, 51, 0x21, 0x21, L::ByLocation, false,
     "BQM module                1.2.1                      Port 9 (Panel 2)", 0},
    {"SwitchModuleExpansion", 9, 52, 0x11, 0x21, L::ByLocation, false,
     "835 Switch Module         1.2.1                      Port 9(Expansion Panel)", 0},
    {"SwitchModuleFront", 9, 52, 0x01, 0x21, L::ByLocation, false,
     "835 Switch Module         1.2.1                      Port 9 (Front Panel)", 0},
    {"AudioFpgaNumberedByLocation", 4, 63, 0x00, 0x11, L::ByLocation, false,
     "QMC-H6/G6/K6 Audio FPGA (2)  1.1                        Card Slot 4", 0},
    {"AudioFpgaUnnumberedByType", 4, 63, 0x00, 0x11, L::ByType, false, "QMC-H6/G6/K6 Audio FPGA   1.1  ", 0},
    {"UnknownDevice", 4, 99, 0x00, 0x11, L::Event, false, " Version 1.1   ", 0},
};
INSTANTIATE_TEST_SUITE_P(Layouts, FirmwareLines, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

// Builds a firmware record for the report tests; the arguments stand in the order of the data
// bytes. With b3 = 0, b4 = 0x12 reads as version 2.1.
EventRecord Fw(std::uint8_t location, std::uint8_t device, std::uint8_t b3, std::uint8_t b4) {
    EventRecord r;
    r.type = 13;
    r.data[0] = location;
    r.data[1] = device;
    r.data[2] = b3;
    r.data[3] = b4;
    return r;
}

// A fixed time, so that the report's date line can be compared: year 126 counts from 1900 and
// month 11 from 0, which prints as 12-17-26 / 12:05.
std::tm Noon() {
    std::tm t {};
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = 17;
    t.tm_hour = 12;
    t.tm_min = 5;
    return t;
}

// The lines of the report between its "----" rule and the next "====" rule.
std::vector<std::string> Section(const std::string& report, int which) {
    // The report has one dash rule per section, so which = 0 selects the list by type and which =
    // 1 the list by location. The report must contain more than which such rules.
    std::vector<std::string> lines;
    std::size_t pos = 0;
    // Each round moves just past the next rule of 78 dashes, so the following search cannot find
    // the same rule again.
    for (int i = 0; i <= which; ++i) pos = report.find(std::string(78, '-'), pos) + 78;
    const std::size_t end = report.find(std::string(78, '='), pos);
    std::string body = report.substr(pos, end - pos);
    std::size_t start = 0;
    // Empty lines are dropped, so the expected lists need not follow the report's vertical
    // spacing. Text without a closing line break is not collected.
    for (std::size_t nl; (nl = body.find("\r\n", start)) != std::string::npos; start = nl + 2)
        if (nl > start) lines.push_back(body.substr(start, nl - start));
    return lines;
}

// Even without records both sections carry the line of the configuration program itself. Every
// other report test therefore finds its first firmware line at index 1.
TEST(FirmwareReport, EmptyWindowShowsOnlyTheProgramLines) {
    const std::string report = BuildFirmwareVersionReport({}, "1.0", Noon(), false);
    EXPECT_EQ(Section(report, 0), std::vector<std::string>({"  1     PC Configuration Program  1.0"}));
    EXPECT_EQ(Section(report, 1), std::vector<std::string>({" PC Configuration Program  1.0"}));
    const std::string head = "\r\n" + std::string(78, '=') + "\r\n                    Version Report (by Firmware Type)\r\n";
    // The report must open with this heading, not merely contain it.
    EXPECT_EQ(report.rfind(head, 0), 0u);
    EXPECT_NE(report.find(std::string(78, '=') + "\r\n 12-17-26 / 12:05\r\n\r\n\r\n"), std::string::npos);
}

// Equal kind and equal version make one line with a count. Devices 62 and 63 count as one kind,
// giving 3, while 64 and 65 stay apart even though 65 prints the same name as 62. For device 50
// the high half of b3 is a panel number, so 0xF0 and 0x10 do not split the group.
TEST(FirmwareReport, GroupsEqualVersionsOfOneKind) {
    const std::vector<EventRecord> records = {
        Fw(1, 62, 0, 0x11), Fw(2, 63, 0, 0x11), Fw(3, 62, 0, 0x11),  // one line of 3
        Fw(1, 64, 0, 0x11), Fw(1, 65, 0, 0x11),                      // never together
        Fw(5, 11, 0, 0x21), Fw(6, 11, 0, 0x31),                      // versions differ
        Fw(9, 50, 0xF0, 0x11), Fw(9, 50, 0x10, 0x11),                // panels of one module kind group
    };
    const auto lines = Section(BuildFirmwareVersionReport(records, "1.0", Noon(), false), 0);
    // The lines come out by device code, 11, 50, 62, 64, 65, and not in the order of the records.
    // The two versions of device 11 stay separate, with the lower one first.
    const std::vector<std::string> expected = {
        "  1     PC Configuration Program  1.0",
        "  1     QMC/QVC-H6 Firmware       1.2  ",
        "  1     QMC/QVC-H6 Firmware       1.3  ",
        "  2     ZKM module                1.1  ",
        "  3     QMC-H6/G6/K6 Audio FPGA   1.1  ",
        "  1     QMC-H6/G6/K6 Control FPGA  1.1  ",
        "  1     QMC-H6/G6/K6 Audio FPGA   1.1  ",
    };
    EXPECT_EQ(lines, expected);
}

// The records are given in reverse order, so the result proves sorting: slot 2 with device 11,
// slot 2 with device 12, then port 7.
TEST(FirmwareReport, LocationSectionIsOrderedBySlotThenDevice) {
    const std::vector<EventRecord> records = {Fw(7, 21, 0, 0x12), Fw(2, 12, 0, 0x12), Fw(2, 11, 0, 0x12)};
    const auto lines = Section(BuildFirmwareVersionReport(records, "1.0", Noon(), false), 1);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], " QMC/QVC-H6 Firmware       2.1                        Card Slot 2");
    EXPECT_EQ(lines[2], " QMC/QVC-G6 Firmware       2.1                        Card Slot 2");
    EXPECT_EQ(lines[3], " VKS-720 Firmware          2.1                        Port 7");
}

TEST(FirmwareReport, OnlyFirmwareRecordsAreReported) {
    // A failed poll and an alarm that arrived between the firmware records.
    EventRecord noCommunication;
    noCommunication.type = kEventNoCommunication;
    // Read as firmware, these bytes would be device 1 in version zero, which prints as SCK-9 with
    // ?(0). The two searches for those strings below catch an alarm that slips through the filter.
    EventRecord alarm = Fw(3, 1, 0, 0);
    alarm.type = 1;
    const std::vector<EventRecord> records = {Fw(7, 21, 0, 0x12), noCommunication, alarm, Fw(2, 11, 0, 0x12)};
    const std::string report = BuildFirmwareVersionReport(records, "1.0", Noon(), false);
    EXPECT_EQ(Section(report, 0), (std::vector<std::string> {"  1     PC Configuration Program  1.0",
                                                             "  1     QMC/QVC-H6 Firmware       2.1  ",
                                                             "  1     VKS-720 Firmware          2.1  "}));
    // The program line and the two firmware records; the other two records must not add lines here
    // either.
    EXPECT_EQ(Section(report, 1).size(), 3u);
    EXPECT_EQ(report.find("?(0)"), std::string::npos);
    EXPECT_EQ(report.find("SCK-9"), std::string::npos);

    // The limit counts firmware records only.
    std::vector<EventRecord> many(5, noCommunication);
    // Were the limit applied to all records, the five failed polls would use up places and the
    // count would be 295. The device 22 record is firmware number 301, so it must not add a third
    // line.
    many.insert(many.end(), 300, Fw(1, 21, 0, 0x12));
    many.push_back(Fw(1, 22, 0, 0x12));
    const auto lines = Section(BuildFirmwareVersionReport(many, "1.0", Noon(), false), 0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(0, 3), "300");
}

// All 320 records are alike and make a single line, whose count shows where the reading stopped.
TEST(FirmwareReport, TakesAtMost300Records) {
    std::vector<EventRecord> records(320, Fw(1, 21, 0, 0x12));
    const auto lines = Section(BuildFirmwareVersionReport(records, "1.0", Noon(), false), 0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(0, 3), "300");
}

}  // namespace
