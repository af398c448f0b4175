/*
 * Carries column widths between the grids, one table that lives as long as the program, and a
 * file. For widths to last from run to run, the file is loaded before grids are restored, and
 * grids are stored before the file is saved.
 */
#include "controls/ColumnWidths.h"

#include <algorithm>
#include <cstring>

#include "controls/DatFile.h"
#include "controls/Datatbl.h"

// 31 grids x 20 slots x 4 bytes; changing either count changes the file's layout and stops the
// build here.
static_assert(kColumnSizesFileSize == 2480);

ColumnWidthTable& ColumnWidths() {
    // Starts zeroed, so without a file every grid keeps its own widths.
    static ColumnWidthTable table{};
    return table;
}

void StoreColumnWidths(int gridNumber, const CDatatbl& grid) {
    if (gridNumber < 0 || gridNumber >= gridno::kCount || !grid.IsBound()) return;
    CDatatblColumns columns = grid.GetColumns();
    const int n = std::min(columns.GetCount(), kColumnWidthSlots);
    auto& row = ColumnWidths()[std::size_t(gridNumber)];
    // Only the user's own widths are kept; 0 lets the grid's default, which
    // fits the contents, apply next time.
    for (int i = 0; i < n; ++i) {
        const CDatatblColumn column = columns.GetColumn(i);
        // The cast drops the fraction: a chosen width of 56.7 is kept as 56.
        row[std::size_t(i)] = column.IsWidthChosen() ? std::int32_t(column.GetWidth()) : 0;
    }
}

void RestoreColumnWidths(int gridNumber, CDatatbl& grid) {
    if (gridNumber < 0 || gridNumber >= gridno::kCount || !grid.IsBound()) return;
    CDatatblColumns columns = grid.GetColumns();
    const int n = std::min(columns.GetCount(), kColumnWidthSlots);
    const auto& row = ColumnWidths()[std::size_t(gridNumber)];
    for (int i = 0; i < n; ++i) {
        const std::int32_t w = row[std::size_t(i)];
        if (w > 0) columns.GetColumn(i).SetChosenWidth(float(w));
    }
}

bool LoadColumnSizesFile(const std::filesystem::path& directory, std::string* reason) {
    ColumnWidthTable& table = ColumnWidths();
    std::int32_t raw[gridno::kCount * kColumnWidthSlots];
    // Starting from the current values lets a short file replace only the beginning. Reading into
    // a copy leaves the table untouched when the read fails.
    std::memcpy(raw, table.data(), sizeof raw);
    if (ReadInt32File(directory / kColumnSizesFileName, raw, reason) < 0) return false;
    std::memcpy(table.data(), raw, sizeof raw);
    return true;
}

bool SaveColumnSizesFile(const std::filesystem::path& directory, std::string* reason) {
    std::int32_t raw[gridno::kCount * kColumnWidthSlots];
    std::memcpy(raw, ColumnWidths().data(), sizeof raw);
    return WriteInt32File(directory / kColumnSizesFileName, raw, reason);
}
