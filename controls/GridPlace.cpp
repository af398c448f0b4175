/*
 * Runs a caller's fill and then restores the current cell and both scroll positions. The place is
 * read before the fill, since the rows it is read from may be gone afterwards, and the record is
 * found again by comparing id values instead of trusting its old row number. Without a control
 * there is no place to keep, so the fill simply runs.
 */
#include "controls/GridPlace.h"

#include <QScrollBar>
#include <QTableView>

#include <algorithm>

#include "controls/Datatbl.h"
#include "platform/gui/GridControl.h"

void RefillKeepingPlace(CDatatbl& grid, int idColumn, const std::function<void()>& fill) {
    platform::GridControl* g = grid.Control();
    if (!g) {
        fill();
        return;
    }
    const int row = g->CurrentRow(), column = g->CurrentColumn();
    const bool listed = row >= 0 && row < g->RowCount();
    const platform::GridValue id = listed ? g->CellValue(row, idColumn) : platform::GridValue();
    const int top = g->TopRow();
    QScrollBar* across = g->View()->horizontalScrollBar();
    const int left = across->value();
    fill();
    const int rows = g->RowCount();
    if (rows == 0) return;
    // The fallback row is clamped into the new rows: old row 9 with 4 rows left gives 3, and -1
    // for no current row gives 0.
    int target = std::min(std::max(row, 0), rows - 1);
    if (listed) {
        for (int r = 0; r < rows; ++r) {
            if (g->CellValue(r, idColumn) == id) {
                target = r;
                break;
            }
        }
    }
    // The view lays out a rebuilt model later; the scroll ranges must be
    // the new ones before the old scroll position is put back.
    g->View()->doItemsLayout();
    g->SetTopRow(top);
    across->setValue(left);
    g->SetCurrentRow(target);
    g->EnsureVisible(target, column);
}

void ResortKeepingPlace(CDatatbl& grid, int idColumn, const std::function<void()>& fill) {
    if (!grid.GetRows().InSortOrder(idColumn)) RefillKeepingPlace(grid, idColumn, fill);
}
