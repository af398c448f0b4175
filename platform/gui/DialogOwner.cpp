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
    if (m_focus && m_focus->window() == m_owner && m_focus->isVisible() && m_focus->isEnabled())
        m_focus->setFocus(Qt::ActiveWindowFocusReason);
    m_owner->activateWindow();
}

}  // namespace platform
