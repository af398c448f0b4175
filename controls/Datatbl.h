#pragma once
// CDatatbl: the wrapper through which pages and dialogs drive a grid, and its
// sub-objects (position, rows, row, columns, column, cells, cell). Every call
// on a wrapper that is not bound to a grid does nothing and reads 0 (or -1 as
// a cell's colour, empty as a value).
//
// Sub-objects are small values obtained for one statement or block, as
//     grid.GetColumns().GetColumn(3).SetHeading("Talk\nLabel");
//
// Events: the grid's events are std::function members of the GridEvents that
// `CDatatbl::Events()` returns (see platform/gui/GridControl.h for when each
// is raised). Assign them once, when the page sets the grid up:
//     m_grid.Events().RowChanged = [this](int row) { OnRowChanged(); };
//     m_grid.Events().Click = [this](int, int row, int col, int area, bool& cancel) {...};
// Key codes in KeyDown and PreTranslateKey are Qt::Key values; Shift+Tab comes
// as Qt::Key_Backtab.
#include <QPointer>
#include <QRect>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui/ColorRef.h"
#include "platform/gui/GridControl.h"
#include "platform/gui/GridValue.h"

class QWidget;

using platform::GridValue;

// One row's values for CDatatblRows::AddRow or one column's for
// CDatatblColumn::SetValues: build it once per refill and overwrite elements.
using GridValues = std::vector<GridValue>;

inline constexpr int kGridAppendRow = -2;

class CDatatblPosition {
public:
    explicit CDatatblPosition(platform::GridControl* g) : m_g(g) {}
    int GetColumn() const { return m_g ? m_g->CurrentColumn() : 0; }
    void SetColumn(int column) { if (m_g) m_g->SetCurrentColumn(column); }
    int GetRow() const { return m_g ? m_g->CurrentRow() : 0; }
    void SetRow(int row) { if (m_g) m_g->SetCurrentRow(row); }
    // The open drop-down list of the current cell, or null.
    QWidget* GetDropDownHwnd() const { return m_g ? m_g->DropDownWindow() : nullptr; }
    // The in-cell editor, or null when none is open.
    QWidget* GetEditHwnd() const { return m_g ? m_g->EditWindow() : nullptr; }
    void MoveNext() { if (m_g) m_g->MoveNext(); }
    void MovePrevious() { if (m_g) m_g->MovePrevious(); }
    void BeginEdit() { if (m_g) m_g->BeginEdit(); }

private:
    platform::GridControl* m_g;
};

class CDatatblRow {
public:
    CDatatblRow(platform::GridControl* g, int row) : m_g(g), m_row(row) {}
    void SetBackColor(std::int32_t color) { if (m_g) m_g->SetRowColor(m_row, color); }
    // Row -4 is the heading row.
    float GetHeight() const;

private:
    platform::GridControl* m_g;
    int m_row;
};

class CDatatblRows {
public:
    explicit CDatatblRows(platform::GridControl* g) : m_g(g) {}
    int GetCount() const { return m_g ? m_g->RowCount() : 0; }
    void SetCount(int count) { if (m_g) m_g->SetRowCount(count); }
    void SetSelectionMode(int mode) { if (m_g) m_g->SetSelectionMode(mode); }
    float GetHeight() const { return m_g ? float(m_g->RowHeight()) : 0.0f; }
    void DeleteRow(int row) { if (m_g) m_g->DeleteRow(row); }
    void SelectRange(int first, int last, bool select) { if (m_g) m_g->SelectRange(first, last, select); }
    // Rows that fit in the grid; the pane is kept for the callers' sake.
    int GetVisibleCount(int pane = 2) const { return m_g ? m_g->VisibleRowCount() : 0; }
    int GetTopRow(int pane = 2) const { return m_g ? m_g->TopRow() : 0; }
    void SetTopRow(int pane, int row) { if (m_g) m_g->SetTopRow(row); }
    void RemoveAll() { if (m_g) m_g->RemoveAll(); }
    // Position kGridAppendRow (-2) appends; returns the new row's number.
    int AddRow(int position, const GridValues& values) { return m_g ? m_g->AddRow(position, values) : 0; }
    CDatatblRow GetRow(int row) const { return CDatatblRow(m_g, row); }
    // True when the rows stand as the last sort put them, had they been
    // added in ascending order of tieColumn.
    bool InSortOrder(int tieColumn) const { return !m_g || m_g->RowsInSortOrder(tieColumn); }

private:
    platform::GridControl* m_g;
};

class CDatatblColumn {
public:
    CDatatblColumn(platform::GridControl* g, int column) : m_g(g), m_col(column) {}
    std::int32_t GetBackColor() const;
    void SetBackColor(std::int32_t color) { if (m_g) m_g->SetColumnColor(m_col, platform::ColorRef(color)); }
    void SetStyleFlags(int flags);
    int GetCellFormat() const;
    void SetCellFormat(int format);
    void SetHeading(const std::string& text) { if (m_g) m_g->SetColumnHeading(m_col, text); }
    // Tab-separated choices; the column becomes a drop-down list column.
    void SetListItems(const std::string& items) { if (m_g) m_g->SetColumnListItems(m_col, items); }
    // 0: the user may edit the column; 2: not.
    void SetEditMode(int mode) { if (m_g) m_g->SetColumnEditMode(m_col, mode); }
    void SetHidden(bool hidden) { if (m_g) m_g->SetColumnHidden(m_col, hidden); }
    void SetValues(const GridValues& values) { if (m_g) m_g->SetColumnValues(m_col, values); }
    int GetDisplayMode() const;
    void SetDisplayMode(int mode);
    void SetDisplayOption(int option);
    float GetWidth() const { return m_g ? float(m_g->ColumnWidth(m_col)) : 0.0f; }
    // The width is the user's: dragged, chosen in a dialog or restored.
    bool IsWidthChosen() const { return m_g && m_g->ColumnWidthChosen(m_col); }
    void SetWidth(float width) { if (m_g) m_g->SetColumnWidth(m_col, width); }
    // A stored width of the user's: refills keep it.
    void SetChosenWidth(float width) { if (m_g) m_g->SetChosenColumnWidth(m_col, width); }
    // Set-up that a dialog template would carry: a 0/1 toggle column.
    void SetKind(platform::GridColumnKind kind) { if (m_g) m_g->SetColumnKind(m_col, kind); }

private:
    platform::GridControl* m_g;
    int m_col;
};

class CDatatblColumns {
public:
    explicit CDatatblColumns(platform::GridControl* g) : m_g(g) {}
    int GetCount() const { return m_g ? m_g->ColumnCount() : 0; }
    void SetCount(int count) { if (m_g) m_g->SetColumnCount(count); }
    // TRUE before the keys are set; FALSE sorts the rows by them (stably).
    void SetSortBatch(bool on) { if (m_g) m_g->SetSortBatch(on); }
    void SetSortKey(int level, int column) { if (m_g) m_g->SetSortKey(level, column); }
    void SetSortAscending(int level, bool ascending) { if (m_g) m_g->SetSortAscending(level, ascending); }
    CDatatblColumn GetColumn(int column) const { return CDatatblColumn(m_g, column); }

private:
    platform::GridControl* m_g;
};

class CDatatblCell {
public:
    CDatatblCell(platform::GridControl* g, int row, int column) : m_g(g), m_row(row), m_col(column) {}
    // -1 when the cell has no colour of its own.
    std::int32_t GetBackColor() const { return m_g ? m_g->CellColor(m_row, m_col) : platform::kNoColor; }
    void SetBackColor(std::int32_t color) { if (m_g) m_g->SetCellColor(m_row, m_col, color); }
    GridValue GetValue() const { return m_g ? m_g->CellValue(m_row, m_col) : GridValue(); }
    void SetValue(const GridValue& value) { if (m_g) m_g->SetCellValue(m_row, m_col, value); }
    // The state a toggle cell shows (after a click, the new one).
    bool IsOn() const { return GetValue().ToInt32() != 0; }
    void EnsureVisible() { if (m_g) m_g->EnsureVisible(m_row, m_col); }

private:
    platform::GridControl* m_g;
    int m_row, m_col;
};

class CDatatblCells {
public:
    explicit CDatatblCells(platform::GridControl* g) : m_g(g) {}
    CDatatblCell GetCell(int row, int column) const { return CDatatblCell(m_g, row, column); }

private:
    platform::GridControl* m_g;
};

class CDatatbl {
public:
    CDatatbl() = default;
    CDatatbl(const CDatatbl&) = delete;
    CDatatbl& operator=(const CDatatbl&) = delete;

    // Creates the grid as a child of parent with the given control id (see
    // controls/ControlId.h) and binds to it. The parent owns the widget.
    bool Create(QWidget* parent, int controlId, const QRect& rect = QRect());
    // Binds to an existing grid (null unbinds).
    void Attach(platform::GridControl* grid);
    platform::GridControl* Control() const { return m_grid.data(); }
    QWidget* Widget() const;
    bool IsBound() const { return m_grid != nullptr; }

    CDatatblPosition GetPosition() const { return CDatatblPosition(m_grid.data()); }
    CDatatblRows GetRows() const { return CDatatblRows(m_grid.data()); }
    CDatatblColumns GetColumns() const { return CDatatblColumns(m_grid.data()); }
    CDatatblCells GetCells() const { return CDatatblCells(m_grid.data()); }
    // FALSE before a refill, TRUE after it.
    void SetRedraw(bool on) { if (m_grid) m_grid->SetRedraw(on); }
    void SetBackColor(std::int32_t color) { if (m_grid) m_grid->SetBackColor(platform::ColorRef(color)); }

    // The grid's events; a static dummy set when unbound.
    platform::GridEvents& Events();

private:
    // Cleared when the grid's window goes with its dialog.
    QPointer<platform::GridControl> m_grid;
};

// Delivers one typed character (a byte of the program's code page, such as a
// half-width katakana 0xA6-0xDF) to an open in-cell editor, as a key press
// posted to it.
void PostCharToEditor(QWidget* editor, unsigned char ch);
