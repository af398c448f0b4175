#include "platform/gui/DialogOwner.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace platform {
namespace {

constexpr char kPassOver[] = "orveditPassOverAsOwner";

QPointer<QWidget>& MainWindow() {
    static QPointer<QWidget> window;
    return window;
}

// The last window the user was in that may own a box.
QPointer<QWidget>& LastUsed() {
    static QPointer<QWidget> window;
    return window;
}

bool CanOwn(const QWidget* w) {
    if (!w || !w->isWindow() || !w->isVisible() || w->isMinimized()) return false;
    switch (w->windowType()) {
    case Qt::SplashScreen:
    case Qt::Popup:
    case Qt::ToolTip: return false;
    default: break;
    }
    return !w->property(kPassOver).toBool();
}

QWidget* WidgetOf(const QWindow* window) {
    if (!window) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window) return w;
    return nullptr;
}

void FollowTheUser() {
    static QPointer<QCoreApplication> following;
    if (!qApp || following == qApp) return;
    following = qApp;
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* window) {
        if (QWidget* w = WidgetOf(window); CanOwn(w)) LastUsed() = w;
    });
}

}  // namespace

void SetDialogOwner(QWidget* mainWindow) {
    MainWindow() = mainWindow;
    LastUsed() = nullptr;
    if (mainWindow) FollowTheUser();
}

QWidget* DialogOwner() {
    if (QWidget* active = QApplication::activeWindow(); CanOwn(active)) return active;
    if (CanOwn(LastUsed())) return LastUsed();
    return MainWindow();
}

void PassOverAsOwner(QWidget* window) { window->setProperty(kPassOver, true); }

OwnerFocus::OwnerFocus(QWidget* owner) : m_owner(owner), m_focus(owner ? owner->focusWidget() : nullptr) {}

void OwnerFocus::Restore() const {
    if (!CanOwn(m_owner)) return;
    // The user is back in it now, whenever the platform gets to saying so:
    // a box raised straight after this one belongs to it too.
    LastUsed() = m_owner;
    if (m_focus && m_focus->window() == m_owner && m_focus->isVisible() && m_focus->isEnabled())
        m_focus->setFocus(Qt::ActiveWindowFocusReason);
    // Where the platform has handed the activation back by itself (X11 gives
    // it to the box's owner as the box goes), asking again only reaches the
    // window manager later, and takes it from a window opened meanwhile.
    if (QApplication::activeWindow() != m_owner) m_owner->activateWindow();
}

}  // namespace platform
