#pragma once
// Turns one record of the frame's event log into what a row of the Event Log
// shows: category, severity, whether only experts see it, and its text.
#include <cstdint>
#include <ctime>
#include <string>

#include "framelink/EventStore.h"

class CConfigImage;

enum EventCategory : int {
    kEventAlarm = 0,
    kEventSystemClock = 1,
    kEventThermal = 2,
    kEventEquipment = 3,
    kEventWindows = 4,
    kEventInitialization = 5,
    kEventDebug = 6,
    kEventOperator = 7,
    kEventFirmware = 8,
};
inline constexpr int kEventCategoryCount = 9;

// Record types the program makes itself.
inline constexpr std::uint8_t kEventNoCommunication = 14;
inline constexpr std::uint8_t kEventInvalidCode = 15;
inline constexpr std::uint8_t kEventFirmwareVersion = 13;
inline constexpr std::uint8_t kFirstInvalidEventType = 23;

// Longest description a row holds; longer texts are cut.
inline constexpr std::size_t kMaxEventText = 139;

struct DecodedEvent {
    EventCategory category = kEventDebug;
    int severity = 0;  // 0-2; 2 is shown whatever the category filter
    bool expertOnly = false;
    std::string text;
};

struct EventDecodeContext {
    // On-line, operator events name labels by the image's texts; off-line by
    // their default texts.
    bool onLine = false;
    bool expert = false;  // the /X switch
    const CConfigImage* image = nullptr;
};

DecodedEvent DecodeEventRecord(const EventRecord& record, const EventDecodeContext& context);

// "hh:mm:ss  mm/dd/yy" of the packed event time.
std::string FormatEventTime(std::uint32_t time);
// A local time packed as the frame packs its event times, for the records the
// program makes itself.
std::uint32_t PackEventTime(const std::tm& local);

// "Alarm", "System Clock", ...; empty outside 0-8.
std::string EventCategoryName(int category);
