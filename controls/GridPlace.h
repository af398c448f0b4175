#pragma once
// Filling a grid again under the user's hands: after an edit that changes
// which records a grid lists, or where they stand, the rows are rebuilt
// without losing the user's place.
#include <functional>

class CDatatbl;

// Runs fill, which rebuilds the grid's rows, then puts the current cell back
// on the record that holds the same value in idColumn, in the same column;
// when that record is no longer listed, on the row now at the old position.
// The first row shown stays as near as it can, with the current cell in view.
void RefillKeepingPlace(CDatatbl& grid, int idColumn, const std::function<void()>& fill);

// After an edit of a cell the grid may be sorted on: when the rows no longer
// stand where a fill puts them (ties in ascending order of idColumn), they
// are filled again in the user's place.
void ResortKeepingPlace(CDatatbl& grid, int idColumn, const std::function<void()>& fill);
