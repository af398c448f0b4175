/*
 * Measures the frame around a window as the gaps between its outer and client rectangles, unless
 * an installed probe answers instead.
 */
#include "platform/gui/WindowFrame.h"

#include <QWidget>

namespace platform {

namespace {
WindowFrameProbe& Probe() {
    static WindowFrameProbe probe;
    return probe;
}
}  // namespace

QMargins WindowFrameMargins(const QWidget* window) {
    if (!window) return {};
    if (Probe()) return Probe()(window);
    // A frame starting at x = 100 around a client starting at 104 gives a left margin of 4.
    const QRect frame = window->frameGeometry(), client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

WindowFrameProbe SetWindowFrameProbe(WindowFrameProbe probe) {
    WindowFrameProbe previous = std::move(Probe());
    Probe() = std::move(probe);
    return previous;
}

}  // namespace platform
