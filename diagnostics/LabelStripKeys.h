#pragma once
// What the label strips need of a station's key rows, on the working image:
// how many keys a row has, which label a key talks or listens to, whether
// there is a swap row, row titles and the station's heading line. The rules
// are the configuration report's key tables'.
#include <string>

namespace labelstrip {

// Row kinds: 1 main, 2 swap, 3 expansion panel, 5 main selector, 6 expansion selector.
int RowKeyCount(int port, int rowKind);
// Row index: 20 main, 1 swap, p + 1 for expansion panel p. Position o counts
// from 1 within the row; level 1-4 (panels use level 1). 0 for no label.
int KeyLabel(int port, int rowIndex, bool listen, int position, int level);
// By key number (selector and module strips).
int KeyLabelByNumber(int port, int key, bool listen);
bool StationHasSwapRow(int port);
int ExpansionPanels(int port);
// Talk label, listen label in brackets, then the label's kind line.
std::string PortHeading(int port);
// Title of a row: kind 1 main, 2 swap, 3 expansion (index p + 1), 5 and 6 selectors.
std::string RowTitle(int rowKind, int rowIndex, int port);

}  // namespace labelstrip
