/*
 * Once the base class has filled the option from the model, this adjusts its state and palette for
 * cells with a check box, choosing by the index's ItemIsUserCheckable flag.
 */
#include "platform/gui/GridDelegate.h"

#include <QApplication>
#include <QPalette>

namespace platform {

void GridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (!(option->features & QStyleOptionViewItem::HasCheckIndicator)) return;
    const QPalette platformColors = QApplication::palette(option->widget);
    if (index.flags() & Qt::ItemIsUserCheckable) {
        option->state |= QStyle::State_Enabled;
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            option->palette.setColor(group, QPalette::Base, platformColors.color(group, QPalette::Base));
    } else {
        option->state &= ~QStyle::State_Enabled;
        option->palette.setCurrentColorGroup(QPalette::Disabled);
        // The base class has put the model's ForegroundRole brush into Text for all colour groups,
        // so the disabled text colour is fetched afresh.
        option->palette.setColor(QPalette::Disabled, QPalette::Text,
                                 platformColors.color(QPalette::Disabled, QPalette::Text));
    }
}

}  // namespace platform
