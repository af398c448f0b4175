/*
 * Stores the grid's rows, cells and column settings and answers the view's questions about text,
 * check state, picture, colours and alignment. Setters change the storage first and then announce
 * the cells touched, while adding, removing and sorting rows wrap the change in Qt's begin/end or
 * layout signals. An open batch silences all of these and covers the changes with one model reset.
 * Every row must hold one cell per column, because painting, sorting and column filling index
 * cells by column number.
 */
#include "platform/gui/GridModel.h"

#include <QBrush>
#include <QPalette>
#include <QPixmap>
#include <algorithm>

#include "platform/gui/GridPictures.h"
#include "platform/gui/GridText.h"

namespace platform {

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

// A table has no child items, so a valid parent gets a count of 0.
int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Rows(); }
int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Columns(); }

QVariant GridModel::data(const QModelIndex& index, int role) const {
    const int r = index.row(), c = index.column();
    if (!ValidCell(r, c)) return {};
    const GridColumnSpec& col = Column(c);
    const GridCell& cell = m_rows[std::size_t(r)].cells[std::size_t(c)];
    const bool selected = m_showSelection && m_rows[std::size_t(r)].selected;
    switch (role) {
    case Qt::DisplayRole:
        if (cell.value.IsPicture() || col.kind == GridColumnKind::Toggle) return {};
        return GridTextToDisplay(cell.value.ToText());
    case Qt::CheckStateRole:
        if (col.kind != GridColumnKind::Toggle) return {};
        // Any nonzero number counts as checked, so both 1 and -1 show a tick.
        return cell.value.ToInt32() != 0 ? Qt::Checked : Qt::Unchecked;
    case Qt::DecorationRole:
        if (!cell.value.IsPicture()) return {};
        return GridPictureFor(cell.value.PictureIndex());
    case Qt::BackgroundRole:
        // The Active group is named explicitly, so selected rows keep the same highlight when the
        // window is inactive.
        if (selected) return QBrush(QPalette().color(QPalette::Active, QPalette::Highlight));
        return QBrush(FromColorRef(EffectiveColor(r, c)));
    case Qt::ForegroundRole:
        if (selected) return QBrush(QPalette().color(QPalette::Active, QPalette::HighlightedText));
        return QBrush(Qt::black);
    case Qt::TextAlignmentRole:
        if (cell.value.IsNumber()) return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || !ValidColumn(section)) return {};
    if (role == Qt::DisplayRole) return GridTextToDisplay(Column(section).heading);
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (ToggleCanChange(index.row(), index.column())) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

// Grey works as a lock here, wherever the colour comes from: a grey row blocks its toggles, yet a
// cell with its own non-grey colour in that row can still be flipped.
bool GridModel::ToggleCanChange(int r, int c) const {
    if (!ValidCell(r, c)) return false;
    const GridColumnSpec& col = Column(c);
    return col.kind == GridColumnKind::Toggle && col.editMode == 0 && EffectiveColor(r, c) != kColorGrey;
}

// Batches do not nest: a second call is ignored, and the first EndBatch closes the batch. Until
// then the model is in the middle of a reset, so no setter may send its own signals.
void GridModel::BeginBatch() {
    if (m_batch) return;
    beginResetModel();
    m_batch = true;
}

void GridModel::EndBatch() {
    if (!m_batch) return;
    // Cleared before the reset ends, so that changes made by slots reacting to the reset are
    // announced normally.
    m_batch = false;
    endResetModel();
}

void GridModel::SetColumnCount(int n) {
    n = std::max(0, n);
    if (n == Columns()) return;
    const bool wasBatch = m_batch;
    if (!wasBatch) beginResetModel();
    m_columns.resize(std::size_t(n));
    // Keeps every row as wide as the column list; new cells start with default values, and cells
    // beyond the new count are lost.
    for (auto& row : m_rows) row.cells.resize(std::size_t(n));
    if (!wasBatch) endResetModel();
}

void GridModel::SetRowCount(int n) {
    n = std::max(0, n);
    const int old = Rows();
    if (n == old) return;
    if (n > old) {
        // Qt takes an inclusive range: growing from 3 to 5 rows announces 3 to 4, and shrinking
        // from 5 to 3 below announces the same pair.
        if (!m_batch) beginInsertRows({}, old, n - 1);
        m_rows.resize(std::size_t(n));
        for (int r = old; r < n; ++r) m_rows[std::size_t(r)].cells.resize(m_columns.size());
        if (!m_batch) endInsertRows();
    } else {
        if (!m_batch) beginRemoveRows({}, n, old - 1);
        m_rows.resize(std::size_t(n));
        if (!m_batch) endRemoveRows();
    }
}

// A position outside 0 to Rows() appends, and the index really used is returned. Surplus values
// are ignored; columns without a value keep the default.
int GridModel::InsertRow(int position, const std::vector<GridValue>& values) {
    if (position < 0 || position > Rows()) position = Rows();
    GridRow row;
    row.cells.resize(m_columns.size());
    const std::size_t n = std::min(values.size(), m_columns.size());
    for (std::size_t i = 0; i < n; ++i) row.cells[i].value = values[i];
    if (!m_batch) beginInsertRows({}, position, position);
    m_rows.insert(m_rows.begin() + position, std::move(row));
    if (!m_batch) endInsertRows();
    return position;
}

void GridModel::RemoveRow(int r) {
    if (!ValidRow(r)) return;
    if (!m_batch) beginRemoveRows({}, r, r);
    m_rows.erase(m_rows.begin() + r);
    if (!m_batch) endRemoveRows();
}

void GridModel::RemoveAllRows() {
    if (m_rows.empty()) return;
    if (!m_batch) beginResetModel();
    m_rows.clear();
    if (!m_batch) endResetModel();
}

void GridModel::SetRowColor(int r, std::int32_t color) {
    if (!ValidRow(r)) return;
    m_rows[std::size_t(r)].color = color;
    RowChangedNotify(r);
}

void GridModel::SetRowSelected(int r, bool selected) {
    if (!ValidRow(r)) return;
    m_rows[std::size_t(r)].selected = selected;
    RowChangedNotify(r);
}

void GridModel::ClearSelection() {
    for (int r = 0; r < Rows(); ++r)
        if (m_rows[std::size_t(r)].selected) SetRowSelected(r, false);
}

// The rows keep their selected flags while the selection is hidden, so showing it again brings
// back the same rows. Only selected rows are repainted.
void GridModel::SetSelectionShown(bool on) {
    if (m_showSelection == on) return;
    m_showSelection = on;
    for (int r = 0; r < Rows(); ++r)
        if (m_rows[std::size_t(r)].selected) RowChangedNotify(r);
}

GridValue GridModel::CellValue(int r, int c) const {
    if (!ValidCell(r, c)) return {};
    return m_rows[std::size_t(r)].cells[std::size_t(c)].value;
}

std::int32_t GridModel::CellColor(int r, int c) const {
    if (!ValidCell(r, c)) return kNoColor;
    return m_rows[std::size_t(r)].cells[std::size_t(c)].color;
}

void GridModel::SetCellValue(int r, int c, GridValue v) {
    if (!ValidCell(r, c)) return;
    m_rows[std::size_t(r)].cells[std::size_t(c)].value = std::move(v);
    CellChangedNotify(r, c);
}

void GridModel::SetCellColor(int r, int c, std::int32_t color) {
    if (!ValidCell(r, c)) return;
    m_rows[std::size_t(r)].cells[std::size_t(c)].color = color;
    CellChangedNotify(r, c);
}

// The cell's own colour wins over the row's, and the row's over the column's. kNoColor is tested
// on the unmasked value; the mask then keeps the low 24 bits, so 0x010000FF becomes 0x0000FF.
ColorRef GridModel::EffectiveColor(int r, int c) const {
    const std::int32_t own = CellColor(r, c);
    if (own != kNoColor) return ColorRef(own) & 0xFFFFFF;
    if (ValidRow(r) && m_rows[std::size_t(r)].color != kNoColor)
        return ColorRef(m_rows[std::size_t(r)].color) & 0xFFFFFF;
    return ValidColumn(c) ? Column(c).color : kColorWhite;
}

// Fills from row 0 down to the shorter of the two lengths: with 3 values and 5 rows, rows 3 and 4
// keep what they had. One signal covers the whole range.
void GridModel::SetColumnValues(int c, const std::vector<GridValue>& values) {
    if (!ValidColumn(c)) return;
    const std::size_t n = std::min(values.size(), m_rows.size());
    for (std::size_t r = 0; r < n; ++r) m_rows[r].cells[std::size_t(c)].value = values[r];
    if (!m_batch && n > 0) emit dataChanged(index(0, c), index(int(n) - 1, c));
}

// Packs the usable keys to the front, so a valid second key becomes the main one when the first
// names no column. The caller's array needs room for two.
int GridModel::ValidSortKeys(const GridSortKey& first, const GridSortKey& second, GridSortKey* valid) const {
    int used = 0;
    for (const GridSortKey& k : {first, second})
        if (ValidColumn(k.column)) valid[used++] = k;
    return used;
}

// The first key that differs decides, with its sign flipped for descending order; 0 means equal on
// all keys.
int GridModel::CompareRows(const GridRow& a, const GridRow& b, const GridSortKey* keys, int used) const {
    for (int i = 0; i < used; ++i) {
        const std::size_t c = std::size_t(keys[i].column);
        const int cmp = GridValue::Compare(a.cells[c].value, b.cells[c].value);
        if (cmp != 0) return keys[i].ascending ? cmp : -cmp;
    }
    return 0;
}

void GridModel::Sort(const GridSortKey& first, const GridSortKey& second) {
    GridSortKey valid[2];
    const int used = ValidSortKeys(first, second, valid);
    if (used == 0 || m_rows.size() < 2) return;
    if (!m_batch) emit layoutAboutToBeChanged();
    // Stable, so rows equal on all keys keep their present order, which IsSorted relies on when it
    // uses a tie column.
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [&](const GridRow& a, const GridRow& b) { return CompareRows(a, b, valid, used) < 0; });
    if (!m_batch) {
        // Persistent indexes (the view's current cell) stay at their
        // positions: the grid's position is a cell, not a record.
        emit layoutChanged();
    }
}

// Comparing neighbours is enough. The tie column, always ascending, stands in for the order of
// insertion: sort values 1, 1, 2 with tie values 5, 3, 4 fail at the first pair, since 5 comes
// before 3. With no valid key at all the answer is true.
bool GridModel::IsSorted(const GridSortKey& first, const GridSortKey& second, int tieColumn) const {
    GridSortKey valid[3];
    int used = ValidSortKeys(first, second, valid);
    if (ValidColumn(tieColumn)) valid[used++] = GridSortKey{tieColumn, true};
    for (std::size_t r = 1; r < m_rows.size(); ++r)
        if (CompareRows(m_rows[r - 1], m_rows[r], valid, used) > 0) return false;
    return true;
}

void GridModel::ColumnChangedNotify(int c) {
    if (m_batch) return;
    emit headerDataChanged(Qt::Horizontal, c, c);
    // The header signal does not cover the cells, which take their fallback colour and kind from
    // the column. Without rows there is no last index to name.
    if (Rows() > 0) emit dataChanged(index(0, c), index(Rows() - 1, c));
}

void GridModel::CellChangedNotify(int r, int c) {
    if (m_batch) return;
    const QModelIndex i = index(r, c);
    emit dataChanged(i, i);
}

void GridModel::RowChangedNotify(int r) {
    // With no columns the right-hand index would be invalid, so nothing is sent.
    if (m_batch || Columns() == 0) return;
    emit dataChanged(index(r, 0), index(r, Columns() - 1));
}

}  // namespace platform
