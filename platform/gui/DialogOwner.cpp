#include "platform/gui/DialogOwner.h"

#include <QPointer>
#include <QWidget>

namespace platform {
namespace {
QPointer<QWidget>& Owner() {
    static QPointer<QWidget> owner;
    return owner;
}
}  // namespace

void SetDialogOwner(QWidget* owner) { Owner() = owner; }

QWidget* DialogOwner() { return Owner().data(); }

}  // namespace platform
