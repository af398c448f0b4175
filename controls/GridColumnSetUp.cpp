/*
 * Applies a list of column set-ups from column 0 on. Colour and edit mode are set together because
 * the key handling tells an editable column by its white background.
 */
#include "controls/GridColumnSetUp.h"

void SetUpGridColumns(CDatatbl& grid, std::initializer_list<GridColumnSetUp> columns) {
    // The count comes first, so that the columns exist when they are set up.
    grid.GetColumns().SetCount(int(columns.size()));
    int c = 0;
    for (const GridColumnSetUp& setUp : columns) {
        if (setUp.heading) grid.GetColumns().GetColumn(c).SetHeading(setUp.heading);
        grid.GetColumns().GetColumn(c).SetKind(setUp.kind);
        SetColumnEditable(grid, c++, setUp.editable);
    }
}

void SetColumnEditable(CDatatbl& grid, int column, bool editable) {
    CDatatblColumn col = grid.GetColumns().GetColumn(column);
    col.SetBackColor(std::int32_t(editable ? platform::kColorWhite : platform::kColorGrey));
    col.SetEditMode(editable ? 0 : 2);
}
