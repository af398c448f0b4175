#include "diagnostics/EventSelection.h"

#include <cstdint>
#include <fstream>

std::array<int, kEventCategoryCount> g_EventCategoryFlags {1, 0, 0, 0, 0, 0, 0, 0, 0};

void LoadEventSelection(const std::filesystem::path& directory) {
    g_EventCategoryFlags.fill(0);
    g_EventCategoryFlags[kEventAlarm] = 1;
    std::ifstream in(directory / kEventSelectionFileName, std::ios::binary);
    if (!in) return;
    unsigned char bytes[kEventSelectionFileSize] = {};
    in.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    // Only whole flags that arrived replace the defaults.
    const std::size_t flags = static_cast<std::size_t>(in.gcount()) / 4;
    for (std::size_t i = 0; i < flags && i < g_EventCategoryFlags.size(); ++i) {
        const std::uint32_t v = std::uint32_t(bytes[4 * i]) | std::uint32_t(bytes[4 * i + 1]) << 8 |
                                std::uint32_t(bytes[4 * i + 2]) << 16 | std::uint32_t(bytes[4 * i + 3]) << 24;
        g_EventCategoryFlags[i] = static_cast<std::int32_t>(v);
    }
}

bool SaveEventSelection(const std::filesystem::path& directory, std::string* reason) {
    unsigned char bytes[kEventSelectionFileSize];
    for (std::size_t i = 0; i < g_EventCategoryFlags.size(); ++i) {
        const auto v = static_cast<std::uint32_t>(g_EventCategoryFlags[i]);
        for (int b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<unsigned char>(v >> (8 * b));
    }
    const std::filesystem::path path = directory / kEventSelectionFileName;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    // The bytes reach the file only when flushed: a full disk shows up here.
    out.close();
    if (!out) {
        if (reason) *reason = "cannot write " + path.string();
        return false;
    }
    return true;
}
