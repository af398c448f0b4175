#pragma once
// Waits for what the window system does to a top-level window. Offscreen it
// does it at once; on an X display (the xcb platform) the window manager
// frames, places, maximises and restores a window when it gets to it, and
// the test waits for its events.
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "platform/gui/WindowFrame.h"
#include "tests/support/EventWait.h"
#include "tests/support/Settle.h"

namespace testsupport {

inline bool OnRealWindowSystem() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// The shown window framed and activated by the window manager: only then
// are its frame and the place the manager gave it known.
inline bool WaitFramed(QWidget* window) {
    Settle();
    if (!OnRealWindowSystem()) return true;
    const bool framed = QTest::qWaitFor(
        [&] { return !platform::WindowFrameMargins(window).isNull() && window->isActiveWindow(); }, kEventWaitMs);
    Settle();
    return framed;
}

// The window in the given state as the window system sees it, and its
// geometry as the window system has it for that state.
inline bool WaitState(QWidget* window, Qt::WindowStates state) {
    const bool reached = QTest::qWaitFor(
        [&] {
            if (window->windowState() != state || window->windowHandle()->windowStates() != state) return false;
            if (!OnRealWindowSystem()) return true;
            // The state reads as asked at once; the window manager's doing
            // shows in the window's exposure and geometry.
            if ((state & Qt::WindowMinimized) && window->windowHandle()->isExposed()) return false;
            if (state != Qt::WindowMaximized) return true;
            const QRect area = window->screen()->availableGeometry();
            // Its place too, not only its size: the manager may move and
            // resize the frame in two steps.
            const QRect frame = window->frameGeometry();
            return frame.width() == area.width() && frame.topLeft() == area.topLeft();
        },
        kEventWaitMs);
    Settle();
    return reached;
}

// Waits until the condition holds (at once offscreen).
template <typename Condition>
inline bool WaitUntil(Condition condition) {
    const bool held = QTest::qWaitFor(condition, kEventWaitMs);
    Settle();
    return held;
}

}  // namespace testsupport
