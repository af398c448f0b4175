#pragma once
// How the key strips draw each station model's panels. Static data, looked up
// by port function; interfaces and codes without a layout have none.
#include <span>

struct StationPanelLayout {
    int portFunction;
    int mainRows;              // grid rows of the main strip (listen + talk rows)
    int mainColumns;           // columns of the main strip
    int numberedHeadings;      // key columns get numbered headings when not 0
    int firstKeyColumn;        // blank columns at the left end of the main strip
    int firstHeadingNumber;    // heading number of the first key column
    int secondKeyRow;          // 1: the main strip also carries the swap row (keys + 16)
    int expansionRows;
    int expansionPanelColumns;
    int expansionPanelsPerStrip;   // 0: the model takes no expansion panels
    int assignmentRows;
    int assignmentPanelColumns;
    int assignmentPanelsPerStrip;  // 0: the model takes no assignment panels
};

// The whole table, in its lookup order.
std::span<const StationPanelLayout> StationPanelLayouts();

// The first record of the port function, or nullptr when it has none.
const StationPanelLayout* FindStationPanelLayout(int portFunction);
