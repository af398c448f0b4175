#pragma once
// Column widths per grid number, kept in ColumnSizes.Dat: 31 grids of 20
// widths (whole units of the grid's width); 0 leaves the grid's own width.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "controls/GridNumbers.h"

class CDatatbl;

inline constexpr int kColumnWidthSlots = 20;
using ColumnWidthTable = std::array<std::array<std::int32_t, kColumnWidthSlots>, gridno::kCount>;
inline constexpr std::size_t kColumnSizesFileSize = sizeof(ColumnWidthTable);  // 2480
inline constexpr const char* kColumnSizesFileName = "ColumnSizes.Dat";

// The one table of the program.
ColumnWidthTable& ColumnWidths();

// Stores the widths of the first 20 columns, truncated toward zero.
void StoreColumnWidths(int gridNumber, const CDatatbl& grid);
// Gives the first 20 columns their stored widths; 0 (or a negative width
// from a damaged file) leaves a column as it is.
void RestoreColumnWidths(int gridNumber, CDatatbl& grid);

// Reads the file over the table (a short file fills only the start); false
// when it could not be opened, leaving the table as it was.
bool LoadColumnSizesFile(const std::filesystem::path& directory, std::string* reason = nullptr);
bool SaveColumnSizesFile(const std::filesystem::path& directory, std::string* reason = nullptr);
