#pragma once
// The program's string table: every user-visible text, keyed by its resource id.
#include <cstddef>
#include <string>

namespace res {

struct StringEntry {
    unsigned id;
    const char* text;
};

// Empty text when the id has no entry, as the resource loader gives.
std::string LoadString(unsigned id);
bool HasString(unsigned id);

namespace detail {
extern const StringEntry kStringEntries[];
extern const std::size_t kStringEntryCount;
}

}  // namespace res
