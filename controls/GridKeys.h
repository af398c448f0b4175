#pragma once
// Key rules of the pages' grids, called from a grid's PreTranslateKey:
//     m_grid.Events().PreTranslateKey = [this](int key, Qt::KeyboardModifiers m) {
//         return EditGridKeys(m_grid, m_keyRules, key, m);
//     };
// Each returns true when it consumed the key.
#include <Qt>
#include <functional>

class CDatatbl;

struct EditGridRules {
    // The page's last editable column: Tab wraps after it on the last row.
    int lastEditableColumn = 0;
    // Tab and the arrows stop only on cells without a colour of their own.
    bool skipColouredCells = false;
    // Up and Down stop only on rows for which this holds (rows passed are
    // made current); null: every row.
    std::function<bool(int row, int column)> verticalStop;
};

// Editable grids: Up and Down move a row; Tab and Right move to the next
// white cell, Shift+Tab (Backtab) and Left to the previous one, wrapping at
// the ends and then letting the key go on (Tab then leaves the grid).
bool EditGridKeys(CDatatbl& grid, const EditGridRules& rules, int key, Qt::KeyboardModifiers modifiers);

// Read-only lists: Up and Left to the previous row, Down and Right to the
// next, while there is one.
bool ListGridKeys(CDatatbl& grid, int key);
