#pragma once
// The grid control: a table of cells on Qt's item views with our own model.
//
// Behaviour the pages rely on:
// - 0-based rows and columns; the position (current cell) belongs to the
//   control. Every change of the current row raises RowChanged, whoever moved
//   it (the user or the program); structural changes (adding, deleting,
//   removing all, sorting) keep the position's numbers and raise nothing.
// - An open in-cell editor is committed before the position moves, so
//   CellChanged(r, c) is always raised while r is still the current row, after
//   the RowChanged that made it current.
// - CellChanged and ColumnResized come only from the user's own actions and
//   only when the value or width really changed; values and widths that the
//   program sets raise nothing.
// - Click, DblClick and RightClick carry the area (1 heading, 3 cell); a Click
//   handler that sets cancel refuses the click: the cell is not entered.
// - Every key pressed in the grid or its editor goes first to PreTranslateKey
//   (true consumes it), then to KeyDown (setting the key to 0 swallows it),
//   then to the grid's default handling. Unhandled Tab moves the focus on.
// - A list column's drop-down is our own pop-up list: DropDown is raised once
//   it is shown (the handler may move it), CloseUp when it closes, then
//   CellChanged when a different item was chosen.
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gui/GridModel.h"

class QTableView;
class QLineEdit;
class QListWidget;

namespace platform {

enum GridArea : int {
    kGridAreaHeading = 1,
    kGridAreaCell = 3,
};

// The row number of the heading row.
inline constexpr int kGridHeadingRow = -4;

struct GridEvents {
    std::function<void(int row, int column)> CellChanged;
    std::function<void(int column)> ColumnResized;
    std::function<void(int row)> RowChanged;
    std::function<void(int column)> ColumnChanged;
    std::function<void(int row, int column)> DropDown;
    std::function<void(int row, int column)> CloseUp;
    // button 1 left, 2 right; row kGridHeadingRow for the heading.
    std::function<void(int button, int row, int column, int area, bool& cancel)> Click;
    std::function<void(int button, int row, int column, int area, bool& cancel)> DblClick;
    std::function<void(int button, int row, int column, int area, bool& cancel)> RightClick;
    // key is a Qt::Key value; set it to 0 to swallow the key.
    std::function<void(int& key, Qt::KeyboardModifiers modifiers)> KeyDown;
    // Runs before anything else sees the key (the page's key rules).
    std::function<bool(int key, Qt::KeyboardModifiers modifiers)> PreTranslateKey;
};

class GridControl : public QWidget {
    Q_OBJECT
public:
    explicit GridControl(QWidget* parent = nullptr);
    ~GridControl() override;

    GridEvents& Events() { return m_events; }
    GridModel& Model() { return *m_model; }
    const GridModel& Model() const { return *m_model; }
    QTableView* View() const;

    // Grid as a whole.
    void SetRedraw(bool on);
    void SetBackColor(ColorRef color);

    // Columns.
    int ColumnCount() const { return m_model->Columns(); }
    void SetColumnCount(int n);
    void SetColumnHeading(int c, const std::string& text);
    void SetColumnColor(int c, ColorRef color);
    void SetColumnEditMode(int c, int mode);
    void SetColumnHidden(int c, bool hidden);
    void SetColumnKind(int c, GridColumnKind kind);
    // Tab-separated choices; the column becomes a list column.
    void SetColumnListItems(int c, const std::string& tabSeparated);
    void SetColumnWidth(int c, double width);
    // A width the user chose earlier: kept as it is by later refills.
    void SetChosenColumnWidth(int c, double width);
    double ColumnWidth(int c) const;
    bool ColumnWidthChosen(int c) const { return m_model->ValidColumn(c) && m_model->Column(c).widthChosen; }

    // Rows.
    int RowCount() const { return m_model->Rows(); }
    void SetRowCount(int n);
    // Position -2 (or any position outside the rows) appends.
    int AddRow(int position, const std::vector<GridValue>& values);
    void DeleteRow(int row);
    void RemoveAll();
    void SetRowColor(int row, std::int32_t color);
    double RowHeight() const;
    double HeadingHeight() const;
    void SetSelectionMode(int mode);
    void SelectRange(int first, int last, bool select);
    int VisibleRowCount() const;
    int TopRow() const;
    void SetTopRow(int row);

    // Cells.
    GridValue CellValue(int row, int column) const { return m_model->CellValue(row, column); }
    void SetCellValue(int row, int column, GridValue value);
    std::int32_t CellColor(int row, int column) const { return m_model->CellColor(row, column); }
    void SetCellColor(int row, int column, std::int32_t color);
    void SetColumnValues(int column, const std::vector<GridValue>& values);
    void EnsureVisible(int row, int column);
    // The cell's rectangle in the view's viewport (empty when not shown).
    QRect CellRect(int row, int column) const;

    // Sorting: the keys set inside a batch apply when the batch ends.
    void SetSortBatch(bool on);
    void SetSortKey(int level, int column);
    void SetSortAscending(int level, bool ascending);
    // True when the rows stand as the last sort put them, had they been
    // added in ascending order of tieColumn.
    bool RowsInSortOrder(int tieColumn) const { return m_model->IsSorted(m_sortKeys[0], m_sortKeys[1], tieColumn); }
    // The keys of the last sort (level 0 or 1).
    GridSortKey SortKey(int level) const { return m_sortKeys[level == 1 ? 1 : 0]; }

    // Position.
    int CurrentRow() const { return m_row; }
    int CurrentColumn() const { return m_col; }
    void SetCurrentRow(int row);
    void SetCurrentColumn(int column);
    // Next (or previous) visible cell, wrapping to the next (previous) row;
    // nothing at the last (first) cell.
    void MoveNext();
    void MovePrevious();
    // Opens the editor on the current cell when its column takes typed text.
    void BeginEdit();
    QWidget* EditWindow() const;
    QWidget* DropDownWindow() const;
    // The editor's rectangle on the screen, or the current cell's when no
    // editor is open.
    QRect CurrentCellScreenRect() const;

    // Used by the view and the editor.
    bool HandleKey(int key, Qt::KeyboardModifiers modifiers, const QString& text, bool fromEditor);
    void UserPress(int button, int row, int column);
    void UserDoubleClick(int row, int column);
    void UserHeadingClick(int column);
    // Closes an open in-cell editor without storing its text.
    void DropPendingEdit() { CancelEdit(); }
    // True once for a mouse press whose focus change committed an edit that
    // rebuilt the rows: the press is not meant for what now lies under it.
    bool TakeStalePress() { return std::exchange(m_stalePress, false); }
    // While held, an open editor that loses the focus keeps its text without
    // storing it (a question whether to discard it is open); Enter, Tab or a
    // focus-out after the hold commit as usual.
    void HoldPendingEdit(bool hold) { m_holdEdit = hold; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool MoveTo(int row, int column);
    void ClampPosition();
    void SyncView();
    void ApplyColumnsToView();
    void ApplyColumnToView(int c);
    // Widens each visible column whose width nobody chose so that its
    // heading, its widest value and its longest list choice show whole.
    void FitColumnsToContents();
    bool IsEditable(int c) const;
    void OpenDropDown();
    void CloseDropDown();
    void DropDownClosed();
    void OpenEditor(const QString* initial);
    void CommitEdit();
    void CancelEdit();
    void FlipToggle();
    int NextVisibleColumn(int c, int step) const;
    void OnSectionResized(int column, int oldSize, int newSize);
    void RaiseRowChanged(int row);
    void RaiseCellChanged(int row, int column);

    GridEvents m_events;
    GridModel* m_model;
    class GridView* m_view;
    QPointer<QLineEdit> m_editor;
    int m_editRow = -1, m_editCol = -1;
    QListWidget* m_dropDown = nullptr;
    bool m_dropDownOpen = false;
    bool m_holdEdit = false;
    int m_dropRow = -1, m_dropCol = -1, m_dropChosen = -1;
    std::vector<std::string> m_dropItems;  // the choices as the list opened
    int m_row = 0, m_col = 0;
    ColorRef m_backColor = kColorGrey;
    int m_selectionMode = 1;
    bool m_sortBatch = false;
    GridSortKey m_sortKeys[2];
    int m_programResize = 0;
    bool m_headerPressed = false;
    int m_pendingResize = -1;
    // Bumped by every change of the rows' layout, so a click whose handler
    // rebuilt or deleted rows does not enter whatever row came in its place.
    unsigned m_structure = 0;
    bool m_stalePress = false;
};

}  // namespace platform
