/*
 * Feeds pointer moves and tool-tip requests of one map control to the caller's hit test.
 */
#include "diagnostics/MapToolTips.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWidget>

bool HandleMapToolTipEvent(QObject* watched, QEvent* event, QWidget* mapControl,
                           const std::function<QString(const QPoint&)>& hitTest) {
    if (watched != mapControl) return false;
    if (event->type() == QEvent::MouseMove) {
        // The text is dropped: the call only lets the hit test note the object under the pointer,
        // and the control still gets the move.
        hitTest(static_cast<QMouseEvent*>(event)->position().toPoint());
        return false;
    }
    if (event->type() != QEvent::ToolTip) return false;
    auto* help = static_cast<QHelpEvent*>(event);
    const QString text = hitTest(help->pos());
    if (text.isEmpty()) QToolTip::hideText();
    else QToolTip::showText(help->globalPos(), text, mapControl);
    return true;
}
