#pragma once
// The window a box of the program belongs to: the one the user is working in
// when it is raised (a sheet, a dialog, the main window), so that the box
// stands over it and, once answered, hands the activation and the focus back
// to it. Passed over: the splash, a window already on its way out (hidden)
// and a window that takes no input (the progress window of a transfer); then
// the window the user was in before it, else the main window.
//
// The window chosen may still go while its box is open (a timer or another
// window can close it): a box made for it lives on the heap, held by a
// QPointer, and its caller copes with the box gone when exec() returns.
#include <QPointer>

class QWidget;

namespace platform {

// The main window, the owner when no other window will do; from now on the
// window the user is in is followed. Forgotten by itself when it goes.
void SetDialogOwner(QWidget* mainWindow);
// The owner for a box raised now, or null (no main window: no parent).
QWidget* DialogOwner();
// Marks a window the user never works in: it owns no box.
void PassOverAsOwner(QWidget* window);

// Taken when a box opens over its owner: the owner and the widget in it
// that has the focus. Restore() makes that window active again with the
// focus there, as far as they are still about.
class OwnerFocus {
public:
    explicit OwnerFocus(QWidget* owner);
    void Restore() const;

private:
    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_focus;
};

}  // namespace platform
