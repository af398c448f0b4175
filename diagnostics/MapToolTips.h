#pragma once
// Tool tips of a map control: the hit test runs on every pointer move (it
// tracks what is under the pointer) and gives the tip text when Qt asks.
#include <functional>

#include <QPoint>
#include <QString>

class QEvent;
class QObject;
class QWidget;

// True when the event was a tool-tip request and has been answered.
bool HandleMapToolTipEvent(QObject* watched, QEvent* event, QWidget* mapControl,
                           const std::function<QString(const QPoint&)>& hitTest);
