#pragma once
// Sort orders per grid number: the records kept in SortOrders.Dat and the
// sorter through which a page sorts one grid by heading clicks.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "controls/GridNumbers.h"

class CDatatbl;

// Per-column slots stored in the file: columns 0-14.
inline constexpr int kSortSlots = 15;
// Columns a sorter handles; the slots of columns 15 and above live only in
// memory (the file keeps its 15-slot layout) and are set by the pages.
inline constexpr int kMaxSortColumns = 32;

// One record of SortOrders.Dat, 47 signed 32-bit integers.
struct GridSortState {
    std::int32_t sortedColumn = -1;  // -1: not initialised
    std::int32_t direction = 0;      // 1 ascending, 0 descending
    std::int32_t mode[kSortSlots] = {};       // 1 first click ascending, 0 descending, 2 not sortable
    std::int32_t secondary[kSortSlots] = {};  // second sort level of a key column, -1 none
    std::int32_t key[kSortSlots] = {};        // column actually sorted on for a heading
};
static_assert(sizeof(GridSortState) == 47 * 4);

inline constexpr std::size_t kSortOrdersFileSize = gridno::kCount * sizeof(GridSortState);  // 5828
inline constexpr const char* kSortOrdersFileName = "SortOrders.Dat";

using GridSortTable = std::array<GridSortState, gridno::kCount>;

// The one table of the program, indexed by grid number.
GridSortTable& GridSortStates();

// Marks every record uninitialised, then reads the file over the table (a
// short file fills only the start; a record whose sorted column is out of
// range stays uninitialised). False when the file could not be opened.
bool LoadSortOrdersFile(const std::filesystem::path& directory, std::string* reason = nullptr);
// Writes the whole table, little-endian.
bool SaveSortOrdersFile(const std::filesystem::path& directory, std::string* reason = nullptr);

class CGridSorter {
public:
    // A number outside 0-30 gives a sorter that sorts nothing.
    explicit CGridSorter(int gridNumber);

    // Remembers the grid; a record not yet initialised starts sorted on
    // column, every column sorting on itself ascending first, with
    // secondary as the second level of column and column as that of the
    // others. An initialised record stays as it is.
    void Attach(CDatatbl* grid, int column, int secondary);
    void SetReverseFirst(int column);
    void SetKeyColumn(int column, int key);
    void SetSecondaryColumn(int column, int secondary);
    // Sorts as a heading click on column asks; false when it cannot be sorted.
    bool SortByColumn(int column);
    // Sorts again by the stored column and direction (after a refill).
    void Reapply();

    int LastClickedColumn() const { return m_lastClicked; }
    // Null for a sorter without a record.
    const GridSortState* State() const;
    // The column's mode, secondary and key, also for columns 15 and above;
    // -1 for a column the sorter does not handle.
    int Mode(int column) const;
    int Secondary(int column) const;
    int Key(int column) const;

private:
    std::int32_t* ModeSlot(int column) const;
    std::int32_t* SecondarySlot(int column) const;
    std::int32_t* KeySlot(int column) const;

    int m_gridNumber;
    int m_lastClicked = -1;
    CDatatbl* m_grid = nullptr;
};
