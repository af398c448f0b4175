/*
 * Builds a message from a string-table pattern by copying it and putting the arguments in place of
 * their markers.
 */
#include "framelink/FirmwareMessages.h"

#include <vector>

#include "res/StringTable.h"

namespace fwtext {

std::string Text(unsigned id, std::initializer_list<std::string> args) {
    const std::string pattern = res::LoadString(id);
    const std::vector<std::string> values(args);
    std::string out;
    // One pass, so an argument that itself holds "%2" is not expanded again.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            std::size_t n = static_cast<std::size_t>(pattern[i + 1] - '1');
            // A marker without an argument vanishes: "%3" with two arguments adds nothing. One
            // digit counts, so "%12" is argument 1 followed by "2".
            if (n < values.size()) out += values[n];
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace fwtext
