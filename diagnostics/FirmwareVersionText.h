#pragma once
// Texts of the firmware version events (type 13) that the frame logs for every
// device carrying firmware, in the three layouts the Event Log and the
// Firmware Version Report use, and the report text itself.
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "framelink/EventStore.h"

enum class FirmwareLayout : int { Event = 0, ByType = 1, ByLocation = 2 };

struct FirmwareVersionLine {
    std::string text;
    int severity = 0;  // 1 for a pre-release, 2 for a device that is not compatible
};

// b1 location (slot or port), b2 device (bit 7: not compatible), b3/b4 the
// version word (high, low). expert shows the build of lettered versions.
FirmwareVersionLine FormatFirmwareVersion(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4,
                                          FirmwareLayout layout, bool expert);

// Most records one report takes.
inline constexpr int kMaxFirmwareReportRecords = 300;

// The whole report text from the firmware records (type 13) among `records`,
// at most kMaxFirmwareReportRecords of them, headed by the program's own
// version text; `now` is the time of writing.
std::string BuildFirmwareVersionReport(const std::vector<EventRecord>& records, const std::string& programVersion,
                                       const std::tm& now, bool expert);
