#include "platform/gui/ExitWhenShown.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

class FirstPaintWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_bSeen && event->type() == QEvent::Paint && qobject_cast<QMainWindow*>(watched)) {
            m_bSeen = true;
            // After the rest of this paint: the window is on the screen then.
            QTimer::singleShot(0, [] {
                std::fflush(nullptr);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    bool m_bSeen = false;
};

}  // namespace

void ExitWhenMainWindowShown() { qApp->installEventFilter(new FirstPaintWatcher(qApp)); }

}  // namespace platform
