// What a row of the Event Log says about each kind of record: category,
// severity, whether only experts see it, and the text.
#include <gtest/gtest.h>

#include "diagnostics/EventDecoder.h"
#include "model/ConfigImage.h"

namespace {

// Builds a record from its type and up to four data bytes. Bytes left out become zero, so a short
// row such as Record(6) still has defined data. Parameter bN lands in data[N - 1], and the remarks
// in the tests below use b1 to b4 in that sense.
EventRecord Record(std::uint8_t type, std::uint8_t b1 = 0, std::uint8_t b2 = 0, std::uint8_t b3 = 0,
                   std::uint8_t b4 = 0) {
    EventRecord r;
    r.type = type;
    r.data[0] = b1;
    r.data[1] = b2;
    r.data[2] = b3;
    r.data[3] = b4;
    return r;
}

// One row of the table: a record and the four results DecodeEventRecord must give for it. The name
// becomes the suffix of the test's name, so it has to be unique and made of letters, digits and
// underscores, or GoogleTest refuses the suite.
struct Case {
    const char* name;
    EventRecord record;
    EventCategory category;
    int severity;
    bool expertOnly;
    const char* text;
};

class DecoderTable : public ::testing::TestWithParam<Case> {};

TEST_P(DecoderTable, DecodesCategorySeverityAndText) {
    const Case& c = GetParam();
    // The table passes no image, so each expected text must follow from the record's bytes and the
    // decoder's own names. A row that needs labels belongs in a separate test with a context of
    // its own.
    const DecodedEvent e = DecodeEventRecord(c.record, {});
    // EXPECT rather than ASSERT, so a row with a wrong category still reports its severity and
    // text in the same run.
    EXPECT_EQ(e.category, c.category);
    EXPECT_EQ(e.severity, c.severity);
    EXPECT_EQ(e.expertOnly, c.expertOnly);
    EXPECT_EQ(e.text, c.text);
}

// Several rows pin how bytes are packed. In ClockInitSecondaryBorderline b2 = 0x04 sets bit 10, so
// the group at bits 10-14 is 1, the one at bits 5-9 is 0, and the larger, 1, reads as Borderline.
// ClockIntegrityWithFrequency joins the low half of b3 (0xF), b2 (0x42) and b1 (0x40) to f4240,
// shown in hex. TemperatureBelowZero takes 0xEC as signed: 236 - 256 = -20, and -20 * 9 / 5 + 32 =
// -4 F. Temperatures 59 and 60 lie on either side of the step from severity 0 to 1.
const Case kCases[] = {
    {"PowerRestored", Record(1, 3, 1), kEventAlarm, 2, false, "Power supply restoration detected by Card 3"},
    {"PowerFailed", Record(1, 4, 0), kEventAlarm, 2, false, "Power supply failure detected by Card 4"},
    {"InternalAlarmOn", Record(2, 1), kEventAlarm, 2, false, "Internal Alarm Activated"},
    {"InternalAlarmOff", Record(2, 0), kEventAlarm, 0, false, "Internal Alarm Deactivated"},
    {"ExternalAlarmOn", Record(3, 1), kEventAlarm, 2, false, "External Alarm Activated"},
    {"ClockInitGood", Record(4, 0, 0, 0), kEventSystemClock, 0, false,
     "Clock Initialization Complete;  Primary Good,  Secondary Good"},
    {"ClockInitPrimaryBroken", Record(4, 0x10, 0, 0), kEventSystemClock, 2, false,
     "Clock Initialization Complete;  Primary Broken,  Secondary Good"},
    // Secondary = the larger of the groups at bits 5-9 and 10-14.
    {"ClockInitSecondaryBorderline", Record(4, 0x00, 0x04, 0), kEventSystemClock, 2, false,
     "Clock Initialization Complete;  Primary Good,  Secondary Borderline"},
    {"ClockIntegrityWithFrequency", Record(5, 0x40, 0x42, 0x2F, 0x81), kEventSystemClock, 2, false,
     "Primary 10Mhz Clock Integrity changed to Outofrange;   Clock Frequency: f4240 Hz"},
    {"SyncSignalHasNoFrequency", Record(5, 0x40, 0x42, 0x1F, 0x41), kEventSystemClock, 1, false,
     "Primary Sync Integrity changed to Borderline"},
    {"IntegrityGlitchIsExpertOnly", Record(5, 0, 0, 0x90, 0x02), kEventSystemClock, 1, true,
     "Secondary External Sync Integrity glitched to Good"},
    {"ClockSelection", Record(5, 0, 0, 0x04, 0x03), kEventSystemClock, 1, false,
     "Clock selection changed to Using Primary, Driving Secondary"},
    {"StateMachineStuck", Record(5, 0, 0, 0x04, 0x07), kEventSystemClock, 2, false,
     "TDM clock state machine stuck Using Primary Driving Secondary."},
    {"SelectLineStuck", Record(5, 0, 0, 0x01, 0x06), kEventSystemClock, 2, false,
     "TDM secondary-clock select line stuck Selecting Secondary Clock Group."},
    {"FrequencyCounterError", Record(5, 0, 0, 0, 0x08), kEventSystemClock, 2, true, "TDM clock frequency counter error."},
    {"UnknownClockKind", Record(5, 0, 0, 0, 0x1F), kEventSystemClock, 0, false, ""},
    {"CardInserted", Record(6), kEventEquipment, 0, false, "SCK-9 Configuration Card Inserted"},
    {"ModuleUnknownHasEmptyName", Record(17, 5, 1), kEventEquipment, 0, false, " connected"},
    {"RelayModuleGone", Record(17, 1, 0), kEventEquipment, 1, false, "RMX-6 disconnected"},
    {"OperatingConfigChange", Record(11, 0, 2), kEventOperator, 0, false, "Operating Configuration changed from 1 to 3"},
    {"TemperatureBelowZero", Record(12, 0xEC), kEventThermal, 2, false, "Temperature inside frame at -20 C (-4 F)"},
    {"Temperature59", Record(12, 59), kEventThermal, 0, false, "Temperature inside frame at 59 C (138 F)"},
    {"Temperature60", Record(12, 60), kEventThermal, 1, false, "Temperature inside frame at 60 C (140 F)"},
    {"Temperature70", Record(12, 70), kEventThermal, 2, false, "Temperature inside frame at 70 C (158 F)"},
    {"Temperature10", Record(12, 10), kEventThermal, 1, false, "Temperature inside frame at 10 C (50 F)"},
    {"Temperature0", Record(12, 0), kEventThermal, 2, false, "Temperature inside frame at 0 C (32 F)"},
    {"NoCommunication", Record(14), kEventWindows, 2, false, "No Communication between PC and Frame"},
    {"InvalidCode", Record(15, 25), kEventDebug, 2, false, "Event Code 25 is Invalid"},
    {"Powerup", Record(16), kEventInitialization, 1, false, "System Powerup Event"},
    {"MessageBuffers", Record(18, 2, 10, 40), kEventDebug, 1, true,
     "Card 2 reports 10 out of 40 Message buffers have been used"},
    {"StackingOverflow", Record(19, 2, 7, 8), kEventDebug, 2, true,
     "TDM Stacking Overflow Event on Card 2 (Packet Codes: 7 / 8"},
    {"TransmitterOverride", Record(20, 9), kEventDebug, 0, true, "TDM Transmitter Active Override Event on card 9"},
    // b2 is the card that failed, b1 the sender.
    {"NoAcknowledge", Record(21, 1, 5), kEventDebug, 1, true, "Card 5 failed to acknowledge TDM message from card 1"},
    {"RepeatedMessage", Record(22, 1, 5, 77), kEventDebug, 1, true,
     "Card 5 sent repeated TDM message to card 1 (Sequence #: 77"},
    {"FirmwareEventLine", Record(13, 12, 27, 0x01, 0x42), kEventFirmware, 0, true,
     "VKS-740 Firmware  Version 2.4.1  connected to Port 12"},
    {"FirmwareBetaRaisesSeverity", Record(13, 12, 27, 0x31, 0x42), kEventFirmware, 1, true,
     "VKS-740 Firmware  Version 2.4.1 (Beta Release 3) connected to Port 12"},
};

// Names each test after its row instead of its index, so a failure points at the row and inserting
// one does not rename the others.
INSTANTIATE_TEST_SUITE_P(Records, DecoderTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A type 9 record has the slot in b1, the new card code in b2 and the old one in b3. Codes 8, 0
// therefore read as an insertion with severity 0, and 0, 8 as a removal with severity 1.
TEST(EventDecoder, EquipmentChangesNameWhatCameOrWent) {
    // Port function, interface and card names come from the name tables.
    const DecodedEvent in = DecodeEventRecord(Record(9, 4, 8, 0), {});
    const DecodedEvent out = DecodeEventRecord(Record(9, 4, 0, 8), {});
    EXPECT_EQ(in.severity, 0);
    EXPECT_EQ(out.severity, 1);
    EXPECT_NE(in.text.find("Matrix Card inserted in Slot 4"), std::string::npos) << in.text;
    EXPECT_NE(out.text.find("Matrix Card removed from Slot 4"), std::string::npos) << out.text;
    // What stands before " Matrix" is the card's name. Comparing the two texts checks that both
    // directions look up code 8 without writing the name down here.
    EXPECT_EQ(in.text.substr(0, in.text.find(" Matrix")), out.text.substr(0, out.text.find(" Matrix")))
        << "both name the card of code 8";
    // Without this, two empty names would pass the comparison above.
    EXPECT_NE(in.text.substr(0, in.text.find(" Matrix")), "");
}

// Both contexts point at the same image and differ only in their first flag, so any difference
// between the texts comes from that flag alone.
TEST(EventDecoder, OperatorEventNamesLabelsFromImageOnlyWhenOnLine) {
    CConfigImage image(1);
    // Text 1 of a label is the one used for talk events and text 2 the one for listen events.
    // Giving label 7 two different texts shows which was picked.
    image.SetLabelText(7, "DIRCT", 1);
    image.SetLabelText(7, "DIRLS", 2);
    image.SetLabelText(300, "CTRLX", 1);
    EventDecodeContext onLine {true, false, &image};
    EventDecodeContext offLine {false, false, &image};

    // b4 0: talk activated; destination 256 * 1 + 44 = 300.
    EXPECT_EQ(DecodeEventRecord(Record(10, 7, 1, 44, 0), onLine).text,
              "Talk  Selector Key/Code activated from DIRCT to CTRLX");
    // Code 3 is listen deactivated, so text 2 is used at both ends. Label 300 was given only text
    // 1 above, which is why the expected name is asked of the image.
    EXPECT_EQ(DecodeEventRecord(Record(10, 7, 1, 44, 3), onLine).text,
              "Listen  Selector Key/Code deactivated from DIRLS to " + image.GetLabelText(300, 2));
    // Off line the image's "DIRCT" and "CTRLX" must not appear, although the context still points
    // at that image.
    EXPECT_EQ(DecodeEventRecord(Record(10, 7, 1, 44, 0), offLine).text,
              "Talk  Selector Key/Code activated from " + CConfigImage::GetDefaultLabelText(7) + " to " +
                  CConfigImage::GetDefaultLabelText(300));
    // A direction code out of range leaves both words empty.
    const std::string odd = DecodeEventRecord(Record(10, 7, 1, 44, 9), offLine).text;
    // rfind with position 0 tests for a prefix. The doubled spaces are what remains around the two
    // empty words.
    EXPECT_EQ(odd.rfind("  Selector Key/Code  from ", 0), 0u) << odd;
}

// The packed word holds, from the lowest bit: hour (5 bits), minute (6), seconds halved (5), year
// code (7), month (4) and day (5), 32 bits in all. The unsigned literals matter, because day 31
// shifted by 27 reaches the top bit.
TEST(EventDecoder, EventTimeUnpacksEveryField) {
    // 13:45:58 on 12/31, year code 48 + 26 = 74 -> 26.
    const std::uint32_t t = 13u | 45u << 5 | 29u << 11 | 74u << 16 | 12u << 23 | 31u << 27;
    // The seconds field holds 29, and 29 * 2 = 58.
    EXPECT_EQ(FormatEventTime(t), "13:45:58  12/31/26");
    // Year codes below 48 wrap round 128.
    const std::uint32_t early = 0u | 0u << 5 | 0u << 11 | 20u << 16 | 1u << 23 | 1u << 27;
    // Code 20 gives 20 - 48 + 128 = 100, of which two digits are shown: 00.
    EXPECT_EQ(FormatEventTime(early), "00:00:00  01/01/00");
}

// Round trip through PackEventTime and FormatEventTime. It checks that the two agree on the
// layout, while the test above fixes the layout itself.
TEST(EventDecoder, PackedLocalTimesReadBackAsTheyWere) {
    struct Case {
        int year, month, day, hour, minute, second;
        const char* shown;
    };
    // Odd seconds lose one: 59 is stored as 29 and comes back as 58, and 1 comes back as 0. Years
    // 2079 and 2080 lie on either side of the wrap: 79 + 48 = 127 still fits seven bits, 80 + 48 =
    // 128 becomes 0, and 0 - 48 + 128 = 80 again.
    const Case cases[] = {
        {2026, 12, 17, 16, 45, 59, "16:45:58  12/17/26"},  // seconds are kept in steps of two
        {2000, 1, 1, 0, 0, 0, "00:00:00  01/01/00"},
        {2079, 2, 28, 23, 59, 1, "23:59:00  02/28/79"},
        {2080, 6, 30, 12, 30, 30, "12:30:30  06/30/80"},  // the year code wraps round 128
    };
    for (const Case& c : cases) {
        std::tm t {};
        // std::tm counts years from 1900 and months from 0, whereas the table holds calendar
        // values.
        t.tm_year = c.year - 1900;
        t.tm_mon = c.month - 1;
        t.tm_mday = c.day;
        t.tm_hour = c.hour;
        t.tm_min = c.minute;
        t.tm_sec = c.second;
        EXPECT_EQ(FormatEventTime(PackEventTime(t)), c.shown) << c.year;
    }
}

TEST(EventDecoder, CategoryNames) {
    EXPECT_EQ(EventCategoryName(kEventAlarm), "Alarm");
    EXPECT_EQ(EventCategoryName(kEventFirmware), "Firmware");
    // A number without a category gives an empty name, so callers get a string in either case.
    EXPECT_EQ(EventCategoryName(9), "");
}

}  // namespace
