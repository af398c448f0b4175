#pragma once
// The frame a window manager puts around a top-level window. On X11 a window
// gets its frame only once the window manager has mapped it: until then its
// margins read as none, although it will have them.
#include <QMargins>

#include <functional>

class QWidget;

namespace platform {

QMargins WindowFrameMargins(const QWidget* window);

// Tests stand in for a window manager; an empty probe restores the real one.
using WindowFrameProbe = std::function<QMargins(const QWidget*)>;
WindowFrameProbe SetWindowFrameProbe(WindowFrameProbe probe);

}  // namespace platform
