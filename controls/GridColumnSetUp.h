#pragma once
// The set-up a page gives its grid's columns: heading, kind, and whether the
// user may edit the column, which shows white, or not, which shows grey.
#include <initializer_list>

#include "controls/Datatbl.h"

struct GridColumnSetUp {
    const char* heading;  // null: the column keeps the heading it has
    platform::GridColumnKind kind;
    bool editable;
};

// Sets the grid's column count to the number of columns given, and each.
void SetUpGridColumns(CDatatbl& grid, std::initializer_list<GridColumnSetUp> columns);
void SetColumnEditable(CDatatbl& grid, int column, bool editable);
