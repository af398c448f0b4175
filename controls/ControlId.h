#pragma once
// Controls of a page or dialog are found by the numeric id of their dialog
// template, kept as a property of the widget.
#include <QRect>

class QWidget;

void SetControlId(QWidget* control, int id);
// 0 when the widget has none.
int ControlIdOf(const QWidget* control);
// The descendant of parent with that id, or null.
QWidget* FindControl(const QWidget* parent, int id);

// Gives a new control its id and its place; returns it for the page to keep.
template <class Control>
Control* PlaceControl(Control* control, int id, const QRect& rect) {
    SetControlId(control, id);
    control->setGeometry(rect);
    return control;
}
