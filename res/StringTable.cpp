/*
 * Looks up texts by id in a hash map built from the entry array at the first lookup and kept from
 * then on.
 */
#include "res/StringTable.h"

#include <algorithm>
#include <unordered_map>

namespace res {
namespace {

const std::unordered_map<unsigned, const char*>& Table() {
    static const std::unordered_map<unsigned, const char*> table = [] {
        std::unordered_map<unsigned, const char*> t;
        t.reserve(detail::kStringEntryCount);
        // emplace keeps the first entry when an id occurs twice.
        for (std::size_t i = 0; i < detail::kStringEntryCount; ++i)
            t.emplace(detail::kStringEntries[i].id, detail::kStringEntries[i].text);
        return t;
    }();
    return table;
}

}  // namespace

std::string LoadString(unsigned id) {
    auto it = Table().find(id);
    return it == Table().end() ? std::string() : std::string(it->second);
}

bool HasString(unsigned id) { return Table().count(id) != 0; }

}  // namespace res
