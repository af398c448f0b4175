#pragma once
// Controls of a page or dialog are found by the numeric id of their dialog
// template, kept as a property of the widget.
class QWidget;

void SetControlId(QWidget* control, int id);
// 0 when the widget has none.
int ControlIdOf(const QWidget* control);
// The descendant of parent with that id, or null.
QWidget* FindControl(const QWidget* parent, int id);
