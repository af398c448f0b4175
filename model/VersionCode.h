#pragma once
// Program, firmware and frame versions as one 16-bit code: major, minor,
// build and release kind in four nibbles from the lowest.
#include <cstddef>
#include <cstdint>
#include <string>

using VersionCode = std::uint16_t;

namespace model {
// Release kinds: 0 release, 1-7 beta 1-7, 8-13 interim 1-6, 14, 15.
inline constexpr int kReleaseUnderConstruction = 14;
inline constexpr int kReleaseCustom = 15;
}  // namespace model

// Each value keeps its low 4 bits.
VersionCode PackVersionCode(int major, int minor, int build, int kind);
void UnpackVersionCode(unsigned code, int& major, int& minor, int& build, int& kind);
VersionCode GetProgramVersionCode();
// 1 for configuration-card firmware this program works with, else 0.
int IsConfigCardFirmwareSupported(unsigned firmwareCode);

// Whether version texts show the build of a lettered version (switch /X).
void SetVersionTextExpert(bool expert);
bool IsVersionTextExpert();

// The text form, e.g. "2.4.1 (Beta Release 3)".
std::string FormatVersionCode(unsigned code, bool expert);
std::string FormatVersionCode(unsigned code);  // with the /X setting
// Into a caller's buffer of at least 48 bytes (every text fits); returns it.
char* FormatVersionCode(unsigned code, char* buffer, std::size_t bufferSize);
