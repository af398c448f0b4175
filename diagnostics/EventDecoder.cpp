/*
 * Turns a log record's type and four data bytes into category, severity, expert flag and text, and
 * converts between packed event times and calendar fields. DecodeEventRecord switches on the type
 * and hands clock events to DecodeClockEvent, which fills the same result. Texts with values go
 * through Format, which caps their length. Nothing is kept between calls, so a record can be
 * decoded again when the context changes.
 */
#include "diagnostics/EventDecoder.h"

#include <algorithm>
#include <cstdio>

#include "diagnostics/FirmwareVersionText.h"
#include "model/CodeTables.h"
#include "model/ConfigImage.h"
#include "res/StringTable.h"

namespace {

// Indexed by a two-bit level, 0 to 3, so four entries cover every value that clock events and
// GroupLevel can produce.
const char* const kIntegrity[4] = {"Good", "Borderline", "Outofrange", "Broken"};
// Indexed by the high four bits of b3. Codes without a real signal keep a placeholder entry, so
// all sixteen values stay inside the array.
const char* const kSignals[16] = {
    "No signal",         "Primary Sync",        "Primary 10Mhz Clock",
    "Primary 16Mhz Clock", "No signal 4",        "No signal 5",
    "No signal 6",       "No signal 7",         "No signal 8",
    "Secondary External Sync", "Secondary External 10Mhz Clock", "Secondary External 16Mhz Clock",
    "No signal c",       "Secondary Internal Sync", "Secondary Internal 10Mhz Clock",
    "Secondary Internal 16Mhz Clock"};
const char* const kSelectLine[2] = {"Selecting Primary Clock Group", "Selecting Secondary Clock Group"};
// First ids of runs of consecutive strings; the decoded number is added to the base, so the order
// of the strings in the table matters.
constexpr unsigned kSelectionNames = 58249;
constexpr unsigned kStateMachineNames = 58277;
constexpr unsigned kCategoryNames = 58331;

template <typename... Args>
std::string Format(const char* format, Args... args) {
    // snprintf cuts at 139 characters and still ends the text with a zero. The arguments go
    // through C varargs, so strings must be passed as char pointers and must match the format.
    char buffer[kMaxEventText + 1];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

// Highest level of a five-bit group: two 2-bit levels and a "broken" bit.
int GroupLevel(unsigned bits) {
    // For bits 01001 the two levels are 1 and 2, giving 2; with the fifth bit also set (11001) the
    // result is 3 whatever the levels are.
    int level = std::max<int>(bits & 3, (bits >> 2) & 3);
    if (bits & 16) level = 3;
    return level;
}

bool IsSyncSignal(int signal) { return signal == 1 || signal == 9 || signal == 13; }

// The low five bits of b4 choose the kind of event and its top two bits give the integrity. What
// b1 to b3 mean depends on that kind, so all readings are computed first and each case uses those
// that apply.
void DecodeClockEvent(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4, DecodedEvent& out) {
    const int kind = b4 % 32;
    const int integrity = b4 / 64;
    const int signal = b3 / 16;
    // A 20-bit number whose top four bits are the low half of b3; the high half is the signal.
    // With b1 = 0x03, b2 = 0x02 and b3 = 0x21 the signal is 2 and the frequency prints as 10203,
    // because the text uses %x.
    const unsigned frequency = b1 + 256u * b2 + 65536u * (b3 % 16);
    const unsigned status = b1 + 256u * b2 + 65536u * b3;
    // State and select line share the low half of b3: for b3 = 0x05 the state is 2 and the select
    // line is 1.
    const int state = (status >> 17) & 7;
    const int selectLine = (status >> 16) & 1;
    switch (kind) {
    case 1:
    case 2: {
        const char* verb = kind == 1 ? "changed" : "glitched";
        // This string is itself a format: its two %s are filled below with signal and integrity.
        // Only fixed words may be joined in, since a percent sign in them would be read as a
        // conversion.
        const std::string head = std::string("%s Integrity ") + verb + " to %s";
        if (IsSyncSignal(signal))
            out.text = Format(head.c_str(), kSignals[signal], kIntegrity[integrity]);
        else
            out.text = Format((head + ";   Clock Frequency: %x Hz").c_str(), kSignals[signal], kIntegrity[integrity],
                              frequency);
        if (kind == 1) {
            // For a change, Good gives 0, Borderline 1 and the two worse levels 2. A glitch is 1
            // at any level and is left to experts.
            out.severity = integrity == 0 ? 0 : integrity == 1 ? 1 : 2;
        } else {
            out.severity = 1;
            out.expertOnly = true;
        }
        break;
    }
    case 3:
        out.text = Format("Clock selection changed to %s", res::LoadString(kSelectionNames + state).c_str());
        out.severity = 1;
        break;
    case 4:
        out.text = "Invalid signal selected by software.";
        out.severity = 2;
        break;
    case 5:
        out.text = "Frequency counter watchdog timeout.";
        out.severity = 2;
        break;
    case 6:
        out.text = Format("TDM secondary-clock select line stuck %s.", kSelectLine[selectLine]);
        out.severity = 2;
        break;
    case 7:
        out.text = Format("TDM clock state machine stuck %s.", res::LoadString(kStateMachineNames + state).c_str());
        out.severity = 2;
        break;
    case 8:
        out.text = "TDM clock frequency counter error.";
        out.severity = 2;
        out.expertOnly = true;
        break;
    // An unknown kind keeps the clock category but has an empty text.
    default: out.severity = 0; break;
    }
}

std::string OperatorLabel(const EventDecodeContext& context, int id, int set) {
    // The label set matters only for texts from the image; the default label depends on the id
    // alone.
    if (context.onLine && context.image) return context.image->GetLabelText(id, set);
    return CConfigImage::GetDefaultLabelText(id);
}

}  // namespace

std::string EventCategoryName(int category) {
    // Keeps the string id inside the nine category names, also for a negative number.
    if (category < 0 || category >= kEventCategoryCount) return {};
    return res::LoadString(kCategoryNames + unsigned(category));
}

std::string FormatEventTime(std::uint32_t time) {
    // From the lowest bit up: hour 5 bits, minute 6, half seconds 5, year code 7, month 4, day 5,
    // which fills the 32 bits exactly.
    const int hour = time & 0x1F;
    const int minute = (time >> 5) & 0x3F;
    const int second = ((time >> 11) & 0x1F) * 2;
    const int yearCode = (time >> 16) & 0x7F;
    // The remainder of a negative number is negative in C++, so 128 is added before the second
    // modulo. Code 72 gives year 24; code 5 gives -43, then 85.
    const int year = (((yearCode - 48) % 128 + 128) % 128) % 100;
    const int month = (time >> 23) & 0x0F;
    const int day = (time >> 27) & 0x1F;
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%02i:%02i:%02i  %02i/%02i/%02i", hour, minute, second, month, day, year);
    return buffer;
}

std::uint32_t PackEventTime(const std::tm& local) {
    // The year code is shown as ((code - 48) mod 128) mod 100.
    const std::uint32_t yearCode = static_cast<std::uint32_t>(48 + (local.tm_year + 1900) % 100) & 0x7F;
    // The inverse of FormatEventTime, except that an odd second is lost: 37 is stored as 18 and
    // shown as 36. The month is raised by one because tm counts from 0. The year code wraps past
    // 127, so year 85 gives 133, stored as 5.
    return static_cast<std::uint32_t>(local.tm_hour & 0x1F) | static_cast<std::uint32_t>(local.tm_min & 0x3F) << 5 |
           static_cast<std::uint32_t>((local.tm_sec / 2) & 0x1F) << 11 | yearCode << 16 |
           static_cast<std::uint32_t>((local.tm_mon + 1) & 0x0F) << 23 |
           static_cast<std::uint32_t>(local.tm_mday & 0x1F) << 27;
}

DecodedEvent DecodeEventRecord(const EventRecord& record, const EventDecodeContext& context) {
    // Starts as a debug event of severity 0 with no text; a case sets only what differs.
    DecodedEvent out;
    const std::uint8_t b1 = record.data[0], b2 = record.data[1], b3 = record.data[2], b4 = record.data[3];
    // Equipment changes name what came when b2 is set, what went (b3) otherwise.
    const bool connected = b2 != 0;
    switch (record.type) {
    case 1:
        out.category = kEventAlarm;
        out.severity = 2;
        out.text = Format(b2 == 1 ? "Power supply restoration detected by Card %i" : "Power supply failure detected by Card %i",
                          int(b1));
        break;
    case 2:
    case 3:
        out.category = kEventAlarm;
        out.severity = b1 == 1 ? 2 : 0;
        out.text = std::string(record.type == 2 ? "Internal" : "External") +
                   (b1 == 1 ? " Alarm Activated" : " Alarm Deactivated");
        break;
    case 4: {
        out.category = kEventSystemClock;
        // Three five-bit groups: bits 0-4 are the primary clock, 5-9 and 10-14 the two secondary
        // ones, of which the worse counts. With b1 = 0x40 and the rest 0, the text says Primary
        // Good, Secondary Outofrange, and the severity is 2.
        const unsigned status = b1 + 256u * b2 + 65536u * b3;
        const int primary = GroupLevel(status & 31);
        const int secondary = std::max(GroupLevel((status >> 5) & 31), GroupLevel((status >> 10) & 31));
        out.severity = primary != 0 || secondary != 0 ? 2 : 0;
        out.text = Format("Clock Initialization Complete;  Primary %s,  Secondary %s", kIntegrity[primary],
                          kIntegrity[secondary]);
        break;
    }
    case 5:
        out.category = kEventSystemClock;
        DecodeClockEvent(b1, b2, b3, b4, out);
        break;
    case 6:
        out.category = kEventEquipment;
        out.text = "SCK-9 Configuration Card Inserted";
        break;
    case 7:
        out.category = kEventEquipment;
        out.severity = connected ? 0 : 1;
        out.text = connected ? Format("%s connected to Port %i", PortFunctionName(b2).c_str(), int(b1))
                             : Format("%s disconnected from Port %i", PortFunctionName(b3).c_str(), int(b1));
        break;
    case 8:
        out.category = kEventEquipment;
        out.severity = connected ? 0 : 1;
        out.text = connected ? Format("%s Interface connected to Port %i", InterfaceName(b2).c_str(), int(b1))
                             : Format("%s Interface disconnected from Port %i", InterfaceName(b3).c_str(), int(b1));
        break;
    case 9:
        out.category = kEventEquipment;
        out.severity = connected ? 0 : 1;
        out.text = connected ? Format("%s Matrix Card inserted in Slot %i", CardName(b2).c_str(), int(b1))
                             : Format("%s Matrix Card removed from Slot %i", CardName(b3).c_str(), int(b1));
        break;
    case 10: {
        out.category = kEventOperator;
        // b4 of 0 or 1 is talk on or off, 2 or 3 listen on or off. Higher values leave both words
        // empty and use label set 2.
        const char* direction = b4 <= 1 ? "Talk" : b4 <= 3 ? "Listen" : "";
        const char* action = b4 == 0 || b4 == 2 ? "activated" : b4 == 1 || b4 == 3 ? "deactivated" : "";
        const int set = b4 <= 1 ? 1 : 2;
        const std::string source = OperatorLabel(context, b1, set);
        // The destination id takes two bytes, high byte first: b2 = 1 and b3 = 4 name label 260.
        // The source has only b1, so it stays below 256.
        const std::string destination = OperatorLabel(context, 256 * b2 + b3, set);
        out.text = Format("%s  Selector Key/Code %s from %s to %s", direction, action, source.c_str(),
                          destination.c_str());
        break;
    }
    case 11:
        out.category = kEventOperator;
        // Configurations are stored from 0 and shown from 1.
        out.text = Format("Operating Configuration changed from %i to %i", b1 + 1, b2 + 1);
        break;
    case 12: {
        out.category = kEventThermal;
        // The byte is signed: 0xF6 is -10 C, shown as 14 F.
        const int t = static_cast<std::int8_t>(b1);
        // 11 to 59 C is normal, 1 to 10 and 60 to 69 a warning, anything else severity 2. The
        // Fahrenheit value is cut to a whole number: 37 C shows as 98 F.
        out.severity = (t > 10 && t < 60) ? 0 : (t > 0 && t < 70) ? 1 : 2;
        out.text = Format("Temperature inside frame at %i C (%i F)", t, t * 9 / 5 + 32);
        break;
    }
    case kEventFirmwareVersion: {
        out.category = kEventFirmware;
        out.expertOnly = true;
        // The severity comes from the formatted line, and the event log lets non-experts see a
        // firmware row when it is 1 or more.
        FirmwareVersionLine line = FormatFirmwareVersion(b1, b2, b3, b4, FirmwareLayout::Event, context.expert);
        out.text = std::move(line.text);
        out.severity = line.severity;
        break;
    }
    case kEventNoCommunication:
        out.category = kEventWindows;
        out.severity = 2;
        out.text = "No Communication between PC and Frame";
        break;
    case kEventInvalidCode:
        out.category = kEventDebug;
        out.severity = 2;
        // b1 holds the record's original type, which the polling code moves there before it sets
        // this one.
        out.text = Format("Event Code %i is Invalid", int(b1));
        break;
    case 16:
        out.category = kEventInitialization;
        out.severity = 1;
        out.text = "System Powerup Event";
        break;
    case 17: {
        out.category = kEventEquipment;
        out.severity = connected ? 0 : 1;
        const char* module = b1 == 1 ? "RMX-6" : b1 == 2 ? "GIX-6" : "";
        out.text = Format(connected ? "%s connected" : "%s disconnected", module);
        break;
    }
    case 18:
        out.category = kEventDebug;
        out.severity = 1;
        out.expertOnly = true;
        out.text = Format("Card %i reports %d out of %d Message buffers have been used", int(b1), int(b2), int(b3));
        break;
    case 19:
        out.category = kEventDebug;
        out.severity = 2;
        out.expertOnly = true;
        out.text = Format("TDM Stacking Overflow Event on Card %i (Packet Codes: %d / %d", int(b1), int(b2), int(b3));
        break;
    case 20:
        out.category = kEventDebug;
        out.expertOnly = true;
        out.text = Format("TDM Transmitter Active Override Event on card %i", int(b1));
        break;
    case 21:
        out.category = kEventDebug;
        out.severity = 1;
        out.expertOnly = true;
        out.text = Format("Card %i failed to acknowledge TDM message from card %i", int(b2), int(b1));
        break;
    case 22:
        out.category = kEventDebug;
        out.severity = 1;
        out.expertOnly = true;
        out.text = Format("Card %i sent repeated TDM message to card %i (Sequence #: %d", int(b2), int(b1), int(b3));
        break;
    // Other types stay debug events with an empty text.
    default: break;
    }
    // Format has already limited its own texts; this also covers those assigned directly, such as
    // the firmware line.
    if (out.text.size() > kMaxEventText) out.text.resize(kMaxEventText);
    return out;
}
