#pragma once
// What every fuzz target shares: a check that stops the run like a crash, so
// libFuzzer keeps the input, and a scratch folder for targets that go
// through files.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tests/support/TempDir.h"

#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)

namespace fuzz {

// One folder for the whole run, removed when the process ends normally.
inline const testsupport::TempDir& Scratch() {
    static testsupport::TempDir dir;
    return dir;
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
