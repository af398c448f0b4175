#pragma once
// The grid control's data: columns with their set-up, rows of cells with
// their own colours. Rows are kept in display order and sorted physically
// (stably), so a row's hidden id columns always travel with it.
#include <QAbstractTableModel>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui/ColorRef.h"
#include "platform/gui/GridValue.h"

namespace platform {

enum class GridColumnKind {
    Text,    // typed text (when the edit mode allows it)
    List,    // picked from the column's drop-down list, never typed
    Toggle,  // 0/1, flipped by a click or the space bar
};

struct GridColumnSpec {
    std::string heading;  // "\n" breaks it over two lines
    ColorRef color = kColorWhite;
    int editMode = 0;  // 0 the user may edit, anything else not
    bool hidden = false;
    GridColumnKind kind = GridColumnKind::Text;
    std::vector<std::string> listItems;
    double width = 80.0;
    // The width was chosen by the user or restored from the stored widths;
    // otherwise a refill widens the column to its heading and its values.
    bool widthChosen = false;
    // Kept for the key strips, which copy them between columns.
    int cellFormat = 0;
    int displayMode = 0;
    int styleFlags = 0;
    int displayOption = 0;
};

struct GridCell {
    GridValue value;
    std::int32_t color = kNoColor;
};

struct GridRow {
    std::vector<GridCell> cells;
    std::int32_t color = kNoColor;
    bool selected = false;
};

struct GridSortKey {
    int column = -1;  // -1: no key at this level
    bool ascending = true;
};

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // While batching (the grid's redraw is off) changes emit nothing; the end
    // of the batch resets the views once.
    void BeginBatch();
    void EndBatch();
    bool Batching() const { return m_batch; }

    int Rows() const { return int(m_rows.size()); }
    int Columns() const { return int(m_columns.size()); }
    bool ValidRow(int r) const { return r >= 0 && r < Rows(); }
    bool ValidColumn(int c) const { return c >= 0 && c < Columns(); }
    bool ValidCell(int r, int c) const { return ValidRow(r) && ValidColumn(c); }

    void SetColumnCount(int n);
    const GridColumnSpec& Column(int c) const { return m_columns[std::size_t(c)]; }
    // Changes one column's set-up; the views are told.
    template <class F> void EditColumn(int c, F&& f) {
        if (!ValidColumn(c)) return;
        f(m_columns[std::size_t(c)]);
        ColumnChangedNotify(c);
    }

    void SetRowCount(int n);
    // Appends when position is outside 0..Rows(); returns the new row's index.
    // Values beyond the column count are ignored, missing ones left empty.
    int InsertRow(int position, const std::vector<GridValue>& values);
    void RemoveRow(int r);
    void RemoveAllRows();

    const GridRow& Row(int r) const { return m_rows[std::size_t(r)]; }
    void SetRowColor(int r, std::int32_t color);
    void SetRowSelected(int r, bool selected);
    void ClearSelection();
    bool SelectionShown() const { return m_showSelection; }
    void SetSelectionShown(bool on);

    GridValue CellValue(int r, int c) const;
    std::int32_t CellColor(int r, int c) const;
    void SetCellValue(int r, int c, GridValue v);
    void SetCellColor(int r, int c, std::int32_t color);
    // The colour a cell shows: its own, else its row's, else its column's.
    ColorRef EffectiveColor(int r, int c) const;
    // A toggle cell the user may flip: its column is editable and the cell
    // is not grey (grey marks data that is only shown, or a cell that does
    // not apply to its row).
    bool ToggleCanChange(int r, int c) const;
    // Loads column c from values, one per row; extra values are ignored.
    void SetColumnValues(int c, const std::vector<GridValue>& values);

    // Stable sort by up to two keys; keys outside the columns are skipped.
    void Sort(const GridSortKey& first, const GridSortKey& second);
    // True when the rows stand where that sort puts them had they been added
    // in ascending order of tieColumn (an edited key cell can leave a row out
    // of place).
    bool IsSorted(const GridSortKey& first, const GridSortKey& second, int tieColumn) const;

private:
    // Negative when row a sorts before row b by the keys, positive after,
    // 0 when they tie.
    int CompareRows(const GridRow& a, const GridRow& b, const GridSortKey* keys, int used) const;
    int ValidSortKeys(const GridSortKey& first, const GridSortKey& second, GridSortKey* valid) const;
    void ColumnChangedNotify(int c);
    void CellChangedNotify(int r, int c);
    void RowChangedNotify(int r);

    std::vector<GridColumnSpec> m_columns;
    std::vector<GridRow> m_rows;
    bool m_batch = false;
    bool m_showSelection = true;
};

}  // namespace platform
