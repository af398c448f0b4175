/*
 * Packs version numbers into one 16-bit code, checks configuration-card firmware against the
 * accepted versions and turns codes into display text. The support check and the text formatter
 * both unpack the code into its nibbles first. The shorter formatting overloads take the expert
 * setting from a shared flag, so it must be set before they are called.
 */
#include "model/VersionCode.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kProgramMajor = 2, kProgramMinor = 4, kProgramBuild = 1, kProgramKind = 0;
// Configuration-card firmware of major 2: the current minor and older ones
// that still speak the same protocol.
constexpr int kSupportedMajor = 2;
constexpr int kCurrentMinor = 4;
constexpr int kOlderSupportedMinors[] = {3};

bool g_expert = false;

}  // namespace

// Masking keeps an oversized number out of its neighbour's nibble: minor 16 becomes 0. Version
// 2.4.1 of kind 3 packs to 0x3142.
VersionCode PackVersionCode(int major, int minor, int build, int kind) {
    return static_cast<VersionCode>((major & 0xF) | (minor & 0xF) << 4 | (build & 0xF) << 8 |
                                    (kind & 0xF) << 12);
}

void UnpackVersionCode(unsigned code, int& major, int& minor, int& build, int& kind) {
    major = static_cast<int>(code & 0xF);
    minor = static_cast<int>(code >> 4 & 0xF);
    build = static_cast<int>(code >> 8 & 0xF);
    kind = static_cast<int>(code >> 12 & 0xF);
}

VersionCode GetProgramVersionCode() {
    return PackVersionCode(kProgramMajor, kProgramMinor, kProgramBuild, kProgramKind);
}

// Build and kind are ignored, so a beta of an accepted minor passes too.
int IsConfigCardFirmwareSupported(unsigned firmwareCode) {
    int major, minor, build, kind;
    UnpackVersionCode(firmwareCode, major, minor, build, kind);
    if (major != kSupportedMajor) return 0;
    if (minor == kCurrentMinor) return 1;
    for (int older : kOlderSupportedMinors)
        if (minor == older) return 1;
    return 0;
}

void SetVersionTextExpert(bool expert) { g_expert = expert; }
bool IsVersionTextExpert() { return g_expert; }

std::string FormatVersionCode(unsigned code, bool expert) {
    int major, minor, build, kind;
    UnpackVersionCode(code, major, minor, build, kind);
    char text[64];
    int n;
    // Major 0 marks a lettered version: minor 1 gives "A" (64 + 1), and the build shows only in
    // expert mode. With minor also 0 there is no letter, hence "?".
    if (major != 0) {
        n = build != 0 ? std::snprintf(text, sizeof text, "%i.%i.%i ", major, minor, build)
                       : std::snprintf(text, sizeof text, "%i.%i  ", major, minor);
    } else if (minor == 0) {
        n = std::snprintf(text, sizeof text, "?(%i) ", build);
    } else {
        n = expert ? std::snprintf(text, sizeof text, "%c(%i) ", minor + 64, build)
                   : std::snprintf(text, sizeof text, "%c  ", minor + 64);
    }
    // Kind 0 adds no suffix, so a plain release keeps its trailing blanks, as in "2.4.1 ".
    std::string result(text, static_cast<std::size_t>(n));
    if (kind == model::kReleaseUnderConstruction) {
        result += "(Under Construction)";
    } else if (kind == model::kReleaseCustom) {
        result += "(Custom)";
    } else if (kind >= 1 && kind <= 7) {
        std::snprintf(text, sizeof text, "(Beta Release %i)", kind);
        result += text;
    } else if (kind >= 8 && kind <= 13) {
        // Kinds 8-13 count from 1 again: kind 10 reads "Interim Release 3".
        std::snprintf(text, sizeof text, "(Interim Release %i)", kind - 7);
        result += text;
    }
    return result;
}

std::string FormatVersionCode(unsigned code) { return FormatVersionCode(code, g_expert); }

char* FormatVersionCode(unsigned code, char* buffer, std::size_t bufferSize) {
    if (bufferSize == 0) return buffer;
    const std::string text = FormatVersionCode(code);
    // Text that doesn't fit is cut, leaving one byte for the terminator.
    const std::size_t n = text.size() < bufferSize ? text.size() : bufferSize - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return buffer;
}
