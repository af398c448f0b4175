#pragma once
// Colours are kept as the classic 0x00BBGGRR values that pages, the image and
// the stored settings use (red in the lowest byte, not Qt's ARGB order).
#include <QColor>
#include <cstdint>

namespace platform {

using ColorRef = std::uint32_t;

inline constexpr ColorRef kColorWhite = 0xFFFFFF;
inline constexpr ColorRef kColorGrey = 0xC0C0C0;
inline constexpr ColorRef kColorTeal = 0x808000;
// Read as a cell's colour: the cell has none of its own.
inline constexpr std::int32_t kNoColor = -1;

inline QColor FromColorRef(ColorRef c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

inline ColorRef ToColorRef(const QColor& c) {
    return ColorRef(c.red()) | (ColorRef(c.green()) << 8) | (ColorRef(c.blue()) << 16);
}

}  // namespace platform
