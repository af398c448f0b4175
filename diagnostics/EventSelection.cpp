/*
 * Holds one flag per event category in a global array and carries it between memory and a small
 * binary file. Loading resets the array first and then overlays what was read, so an unreadable or
 * short file still leaves a defined selection. Saving writes the array as it stands, and the
 * visibility test reads that same array.
 */
#include "diagnostics/EventSelection.h"

#include <cstdint>

#include "platform/FileRead.h"
#include "platform/FileSave.h"

std::array<int, kEventCategoryCount> g_EventCategoryFlags {1, 0, 0, 0, 0, 0, 0, 0, 0};

bool EventCategoryShown(int category) {
    // An out-of-range category counts as hidden; the range tests come first because they guard the
    // index.
    return category >= 0 && category < kEventCategoryCount &&
           g_EventCategoryFlags[static_cast<std::size_t>(category)] != 0;
}

void LoadEventSelection(const std::filesystem::path& directory) {
    g_EventCategoryFlags.fill(0);
    g_EventCategoryFlags[kEventAlarm] = 1;
    std::uint8_t bytes[kEventSelectionFileSize] = {};
    const platform::FileReadResult read =
        platform::ReadRegularFile((directory / kEventSelectionFileName).string(), bytes);
    if (!read.Ok()) return;
    // Only whole flags that arrived replace the defaults.
    const std::size_t flags = read.size / 4;
    for (std::size_t i = 0; i < flags && i < g_EventCategoryFlags.size(); ++i) {
        // Building the value by shifts makes the result independent of the host's byte order: 01
        // 00 00 00 gives 1.
        const std::uint32_t v = std::uint32_t(bytes[4 * i]) | std::uint32_t(bytes[4 * i + 1]) << 8 |
                                std::uint32_t(bytes[4 * i + 2]) << 16 | std::uint32_t(bytes[4 * i + 3]) << 24;
        g_EventCategoryFlags[i] = static_cast<std::int32_t>(v);
    }
}

bool SaveEventSelection(const std::filesystem::path& directory, std::string* reason) {
    std::uint8_t bytes[kEventSelectionFileSize];
    for (std::size_t i = 0; i < g_EventCategoryFlags.size(); ++i) {
        const auto v = static_cast<std::uint32_t>(g_EventCategoryFlags[i]);
        for (int b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<std::uint8_t>(v >> (8 * b));
    }
    const platform::SaveResult saved =
        platform::SaveFileReplacing((directory / kEventSelectionFileName).string(), bytes);
    if (!saved.Ok() && reason) *reason = saved.what;
    return saved.Ok();
}
