#pragma once
// The port lists of the Configure pages (the Local Preferences ports, the
// Local Advanced sources, the DTMF Access interfaces): one row per port with
// its id, type picture, label, description and type code. Plain rules on the
// image, so what a list shows is testable without a page.
#include <vector>

#include "platform/gui/GridValue.h"

class CConfigImage;

namespace portlist {

enum Column : int {
    kId = 0,
    kType = 1,
    kLabel = 2,
    kDescription = 3,
    kTypeCode = 4,  // hidden: the sort key of the type column
    kColumns = 5,
};

using Row = std::vector<platform::GridValue>;

// The rows of the ports given, in their order, showing the talk label. With
// splitLabels a port whose listen label differs has a second row showing it.
std::vector<Row> Rows(const CConfigImage& image, const std::vector<int>& ports, bool splitLabels);
// The ports a class lists: defined, of the class, no interframe trunk.
std::vector<int> ListedPorts(const CConfigImage& image, int classMask);

}  // namespace portlist
