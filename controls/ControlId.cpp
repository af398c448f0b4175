/*
 * Tags widgets with a numeric id through a dynamic Qt property and finds them again by it.
 */
#include "controls/ControlId.h"

#include <QVariant>
#include <QWidget>

namespace {
constexpr const char* kIdProperty = "orveditControlId";
}

void SetControlId(QWidget* control, int id) {
    if (control) control->setProperty(kIdProperty, id);
}

int ControlIdOf(const QWidget* control) {
    if (!control) return 0;
    const QVariant v = control->property(kIdProperty);
    return v.isValid() ? v.toInt() : 0;
}

QWidget* FindControl(const QWidget* parent, int id) {
    // Id 0 stands for untagged, so searching for it would match any widget without an id.
    if (!parent || id == 0) return nullptr;
    const auto children = parent->findChildren<QWidget*>();
    for (QWidget* w : children)
        if (ControlIdOf(w) == id) return w;
    return nullptr;
}
