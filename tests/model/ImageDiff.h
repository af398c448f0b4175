#pragma once
// Which bytes of an image an operation changed, for byte-map checks.
#include <cstddef>
#include <vector>

#include "model/ConfigImage.h"

namespace testsupport {

inline std::vector<std::size_t> ChangedBytes(const CConfigImage& before, const CConfigImage& after) {
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < CConfigImage::Size(); ++i)
        if (before.Data()[i] != after.Data()[i]) changed.push_back(i);
    return changed;
}

// Every offset from first to last, for comparing with ChangedBytes.
inline std::vector<std::size_t> Span(std::size_t first, std::size_t last) {
    std::vector<std::size_t> v;
    for (std::size_t i = first; i <= last; ++i) v.push_back(i);
    return v;
}

}  // namespace testsupport
