#pragma once
// The window that owns the program's message boxes: the main window, which
// lives as long as any box it holds. The active window will not do: a timer
// can close it (the splash window does) while a box on the stack belongs to
// it, and its end would delete the box under the caller.
class QWidget;

namespace platform {

// Set once the main window exists; forgotten by itself when that goes.
void SetDialogOwner(QWidget* owner);
// The owner, or null (the box then has no parent).
QWidget* DialogOwner();

}  // namespace platform
