/*
 * Moves a grid's current cell in answer to keys and reports whether the key was used up.
 * EditGridKeys settles the key's form and hands it to MoveVertically, Forward or Backward; the
 * last two step through the cells until IsStopCell accepts one. The position lives in the grid, so
 * each step takes effect at once and the next read sees it.
 */
#include "controls/GridKeys.h"

#include "controls/Datatbl.h"

namespace {

// Judges the current cell, so the caller moves first. The column's background decides, not its
// edit mode: a column given another colour is passed over even if it can be edited.
bool IsStopCell(CDatatbl& grid, const EditGridRules& rules) {
    CDatatblPosition pos = grid.GetPosition();
    const int row = pos.GetRow(), col = pos.GetColumn();
    if (grid.GetColumns().GetColumn(col).GetBackColor() != std::int32_t(platform::kColorWhite)) return false;
    return !rules.skipColouredCells || grid.GetCells().GetCell(row, col).GetBackColor() == platform::kNoColor;
}

bool MoveVertically(CDatatbl& grid, const EditGridRules& rules, int step) {
    CDatatblPosition pos = grid.GetPosition();
    const int rows = grid.GetRows().GetCount();
    const int col = pos.GetColumn();
    // When verticalStop accepts no row, the last one tried stays current and the key counts as
    // unused: going down from row 2 of 5 ends on row 4 with false.
    for (int r = pos.GetRow() + step; r >= 0 && r < rows; r += step) {
        pos.SetRow(r);
        grid.GetCells().GetCell(r, col).EnsureVisible();
        if (!rules.verticalStop || rules.verticalStop(r, col)) return true;
    }
    return false;
}

bool Forward(CDatatbl& grid, const EditGridRules& rules) {
    CDatatblPosition pos = grid.GetPosition();
    const int lastRow = grid.GetRows().GetCount() - 1;
    for (;;) {
        const int row = pos.GetRow(), col = pos.GetColumn();
        // Tested before each move, so the wrap also happens when the search passes over this cell
        // without stopping.
        if (row == lastRow && col == rules.lastEditableColumn) break;
        pos.MoveNext();
        // Nothing left to move to (the last editable column lies beyond the
        // visible ones): wrap rather than loop for ever.
        if (pos.GetRow() == row && pos.GetColumn() == col) break;
        if (IsStopCell(grid, rules)) return true;
    }
    // The wrap sets the position without asking IsStopCell, and the false result lets the key go
    // on afterwards.
    pos.SetRow(0);
    pos.SetColumn(0);
    pos.MoveNext();
    pos.MovePrevious();
    return false;
}

bool Backward(CDatatbl& grid, const EditGridRules& rules) {
    CDatatblPosition pos = grid.GetPosition();
    for (;;) {
        const int row = pos.GetRow(), col = pos.GetColumn();
        if (row == 0 && col == 0) break;
        pos.MovePrevious();
        // A position that stands still means there is nothing left to move back to; without this
        // test the loop would not end when row 0, column 0 cannot be reached.
        if (pos.GetRow() == row && pos.GetColumn() == col) break;
        if (IsStopCell(grid, rules)) return true;
    }
    // The mirror of Forward's wrap: the last cell is set first, then the step back and forth.
    pos.SetRow(grid.GetRows().GetCount() - 1);
    pos.SetColumn(rules.lastEditableColumn);
    pos.MovePrevious();
    pos.MoveNext();
    return false;
}

}  // namespace

bool EditGridKeys(CDatatbl& grid, const EditGridRules& rules, int key, Qt::KeyboardModifiers modifiers) {
    // Without rows the last row would work out as -1, and Backward's wrap would set that as the
    // current row.
    if (!grid.IsBound() || grid.GetRows().GetCount() < 1) return false;
    // Shift+Tab can come as Tab with Shift or as Backtab; making them one key here leaves the
    // tests below a single form to handle.
    if (key == Qt::Key_Tab && (modifiers & Qt::ShiftModifier)) key = Qt::Key_Backtab;
    // Ctrl+Tab and Ctrl+Shift+Tab leave the grid: the grid itself moves the focus.
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && (modifiers & Qt::ControlModifier)) return false;
    switch (key) {
    case Qt::Key_Up:
        return MoveVertically(grid, rules, -1);
    case Qt::Key_Down:
        return MoveVertically(grid, rules, +1);
    case Qt::Key_Tab:
    case Qt::Key_Right:
        return Forward(grid, rules);
    case Qt::Key_Backtab:
    case Qt::Key_Left:
        return Backward(grid, rules);
    default:
        return false;
    }
}

bool ListGridKeys(CDatatbl& grid, int key) {
    if (!grid.IsBound()) return false;
    CDatatblPosition pos = grid.GetPosition();
    const int rows = grid.GetRows().GetCount();
    const int row = pos.GetRow(), col = pos.GetColumn();
    // Stays -1 for other keys and at either end of the list, and the key is then left unused with
    // the position unchanged. In a list of one row no key moves, since both 0 > 0 and 1 < 1 fail.
    int target = -1;
    if ((key == Qt::Key_Up || key == Qt::Key_Left) && row > 0) target = row - 1;
    if ((key == Qt::Key_Down || key == Qt::Key_Right) && row + 1 < rows) target = row + 1;
    if (target < 0) return false;
    pos.SetRow(target);
    grid.GetCells().GetCell(target, col).EnsureVisible();
    return true;
}
