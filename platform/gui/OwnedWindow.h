#pragma once
// A window owned by another: the window manager keeps a dialog-type window
// above the window it belongs to (its transient parent), where a plain
// top-level window drops behind at the owner's first click. The caption
// keeps its minimise, maximise and close boxes.
#include <Qt>

namespace platform {

inline constexpr Qt::WindowFlags kOwnedWindowFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                     Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;

}  // namespace platform
