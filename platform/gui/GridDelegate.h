#pragma once
// Paints the grid's cells. A toggle cell's check box is drawn by the style
// on the palette's base colour, which in a grid is the grid's own grey: left
// alone, every box would look like a control that cannot be changed. A box
// the user can flip gets the enabled look of the platform's check boxes, one
// that cannot change (read-only column, cell greyed for its row) the
// disabled look.
#include <QStyledItemDelegate>

namespace platform {

class GridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Public so that a check of the grid's look sees what painting sees.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace platform
