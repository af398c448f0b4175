#pragma once
// The 58 type pictures (16 x 16) shown beside labels, ports and attachments:
// index 0 fixed group, 1 party line, the key panels of the station models,
// interfaces, relays, routes and the small signs of the diagnostics. Index 57
// is the empty slot: it draws nothing.
#include <QImage>
#include <QPixmap>

namespace res {

inline constexpr int kTypePictureCount = 58;
inline constexpr int kEmptyTypePicture = 57;
inline constexpr int kTypePictureSize = 16;

// A fresh 16 x 16 picture; a null image for 57 and for indexes outside 0-57.
QImage DrawTypePicture(int index);
// The same, drawn once and kept (needs a running GUI application).
QPixmap TypePicture(int index);

}  // namespace res
