/*
 * Keeps the sort order of the grids in two static tables indexed by grid number: one laid out like
 * the file's records and one for the columns the file has no room for. The slot functions pick the
 * table, so the other methods treat a column alike on both sides of that split. A sorter itself
 * holds just its number, the grid and the last clicked column; two sorters with one number share
 * an order. Attach comes before sorting, because it supplies the grid and a new record's starting
 * values.
 */
#include "controls/GridSorter.h"

#include "controls/Datatbl.h"
#include "controls/DatFile.h"

#include <cstring>

// Loading and saving copy the whole table as raw integers, so it may hold no padding.
static_assert(sizeof(GridSortTable) == kSortOrdersFileSize);

namespace {

// 17 slots: column 15 is index 0 here and column 31 is index 16.
constexpr int kExtraSlots = kMaxSortColumns - kSortSlots;

// Slots of columns 15 and above: not part of the file's records.
struct GridSortExtra {
    // Kept apart from sortedColumn, because a record read from the file counts as initialised
    // while these slots are still empty.
    bool initialised = false;
    std::int32_t mode[kExtraSlots] = {};
    std::int32_t secondary[kExtraSlots] = {};
    std::int32_t key[kExtraSlots] = {};
};

std::array<GridSortExtra, gridno::kCount>& Extras() {
    static std::array<GridSortExtra, gridno::kCount> extras;
    return extras;
}

bool ValidGridNumber(int n) { return n >= 0 && n < gridno::kCount; }

}  // namespace

GridSortTable& GridSortStates() {
    static GridSortTable table;
    return table;
}

bool LoadSortOrdersFile(const std::filesystem::path& directory, std::string* reason) {
    GridSortTable& table = GridSortStates();
    // Both tables are reset before the read, so a file that cannot be opened leaves uninitialised
    // records behind and not the previous orders. The defaults are also copied into raw, which
    // keeps -1 in the records a short file does not reach.
    table.fill(GridSortState{});
    Extras().fill(GridSortExtra{});
    std::int32_t raw[gridno::kCount * 47];
    std::memcpy(raw, table.data(), sizeof raw);
    const long got = ReadInt32File(directory / kSortOrdersFileName, raw, reason);
    if (got < 0) return false;
    std::memcpy(table.data(), raw, sizeof raw);
    for (GridSortState& s : table) {
        // A record the sorter could not use is treated as never written.
        if (s.sortedColumn < 0 || s.sortedColumn >= kMaxSortColumns) s.sortedColumn = -1;
    }
    return true;
}

bool SaveSortOrdersFile(const std::filesystem::path& directory, std::string* reason) {
    const GridSortTable& table = GridSortStates();
    std::int32_t raw[gridno::kCount * 47];
    std::memcpy(raw, table.data(), sizeof raw);
    return WriteInt32File(directory / kSortOrdersFileName, raw, reason);
}

// A bad number is stored as -1, which the slot functions and State turn into a null pointer.
CGridSorter::CGridSorter(int gridNumber) : m_gridNumber(ValidGridNumber(gridNumber) ? gridNumber : -1) {}

const GridSortState* CGridSorter::State() const {
    return m_gridNumber >= 0 ? &GridSortStates()[std::size_t(m_gridNumber)] : nullptr;
}

std::int32_t* CGridSorter::ModeSlot(int column) const {
    if (m_gridNumber < 0 || column < 0 || column >= kMaxSortColumns) return nullptr;
    if (column < kSortSlots) return &GridSortStates()[std::size_t(m_gridNumber)].mode[column];
    return &Extras()[std::size_t(m_gridNumber)].mode[column - kSortSlots];
}

std::int32_t* CGridSorter::SecondarySlot(int column) const {
    if (m_gridNumber < 0 || column < 0 || column >= kMaxSortColumns) return nullptr;
    if (column < kSortSlots) return &GridSortStates()[std::size_t(m_gridNumber)].secondary[column];
    return &Extras()[std::size_t(m_gridNumber)].secondary[column - kSortSlots];
}

std::int32_t* CGridSorter::KeySlot(int column) const {
    if (m_gridNumber < 0 || column < 0 || column >= kMaxSortColumns) return nullptr;
    if (column < kSortSlots) return &GridSortStates()[std::size_t(m_gridNumber)].key[column];
    return &Extras()[std::size_t(m_gridNumber)].key[column - kSortSlots];
}

int CGridSorter::Mode(int column) const {
    const auto* s = ModeSlot(column);
    return s ? *s : -1;
}
int CGridSorter::Secondary(int column) const {
    const auto* s = SecondarySlot(column);
    return s ? *s : -1;
}
int CGridSorter::Key(int column) const {
    const auto* s = KeySlot(column);
    return s ? *s : -1;
}

void CGridSorter::Attach(CDatatbl* grid, int column, int secondary) {
    m_grid = grid;
    if (m_gridNumber < 0) return;
    GridSortState& state = GridSortStates()[std::size_t(m_gridNumber)];
    GridSortExtra& extra = Extras()[std::size_t(m_gridNumber)];
    const bool fresh = state.sortedColumn == -1;
    if (fresh) {
        state.sortedColumn = column;
        for (int i = 0; i < kSortSlots; ++i) {
            state.mode[i] = 1;
            state.secondary[i] = column;
            state.key[i] = i;
        }
    }
    // These slots need values even when the record came from the file. The flag then keeps a later
    // Attach from overwriting what the pages have set in them.
    if (fresh || !extra.initialised) {
        for (int i = 0; i < kExtraSlots; ++i) {
            extra.mode[i] = 1;
            extra.secondary[i] = column;
            extra.key[i] = kSortSlots + i;
        }
        extra.initialised = true;
        if (column >= kSortSlots) {
            if (auto* s = SecondarySlot(column)) *s = secondary;
        }
    }
    // Written after the loop above, which gave this column itself as its second level.
    if (fresh && column >= 0 && column < kSortSlots) state.secondary[column] = secondary;
}

void CGridSorter::SetReverseFirst(int column) {
    if (auto* s = ModeSlot(column)) *s = 0;
}

void CGridSorter::SetKeyColumn(int column, int key) {
    if (auto* s = KeySlot(column)) *s = key;
}

void CGridSorter::SetSecondaryColumn(int column, int secondary) {
    if (auto* s = SecondarySlot(column)) *s = secondary;
}

bool CGridSorter::SortByColumn(int column) {
    std::int32_t* mode = ModeSlot(column);
    if (!mode || *mode == 2) return false;
    GridSortState& state = GridSortStates()[std::size_t(m_gridNumber)];
    CDatatblColumns columns = m_grid ? m_grid->GetColumns() : CDatatblColumns(nullptr);
    columns.SetSortBatch(true);
    if (column == m_lastClicked) {
        state.direction = state.direction == 1 ? 0 : 1;
    } else {
        // The mode values 1 and 0 double as directions. With -1 no heading has been clicked since
        // construction or Reapply, so the stored direction stands; a later change of heading
        // starts with that column's own first direction.
        if (m_lastClicked != -1) state.direction = *mode;
        state.sortedColumn = column;
    }
    m_lastClicked = column;
    // Not null here: ModeSlot has already accepted the same grid number and column.
    const int key = *KeySlot(column);
    const bool ascending = state.direction != 0;
    columns.SetSortKey(0, key);
    columns.SetSortAscending(0, ascending);
    // A key column out of range has no second level rather than reading
    // past the record.
    if (const std::int32_t* second = SecondarySlot(key); second && *second != -1) {
        columns.SetSortKey(1, *second);
        columns.SetSortAscending(1, ascending);
    }
    columns.SetSortBatch(false);
    return true;
}

void CGridSorter::Reapply() {
    if (m_gridNumber < 0) return;
    // Without this, a stored column that was also the last one clicked would count as a second
    // click and flip the direction. An uninitialised record passes -1 on, which SortByColumn
    // refuses.
    m_lastClicked = -1;
    SortByColumn(GridSortStates()[std::size_t(m_gridNumber)].sortedColumn);
}
