#pragma once
// Which event categories the Event Log shows, kept in EventSelection.Dat in
// the program folder: nine 32-bit little-endian flags in category order.
#include <array>
#include <filesystem>
#include <string>

#include "diagnostics/EventDecoder.h"

inline constexpr const char* kEventSelectionFileName = "EventSelection.Dat";
inline constexpr std::size_t kEventSelectionFileSize = 36;

// Non-zero = the category is shown. The file may hold any value; it is kept
// as it is and written back unchanged.
extern std::array<int, kEventCategoryCount> g_EventCategoryFlags;

// The one reading of a flag, for the rows and the menu's tick alike.
bool EventCategoryShown(int category);

// Only Alarm selected, then whatever the file holds (up to 36 bytes); a
// missing file leaves that default.
void LoadEventSelection(const std::filesystem::path& directory);
// false, with a reason, when the file could not be written.
bool SaveEventSelection(const std::filesystem::path& directory, std::string* reason = nullptr);
