/*
 * Picks the ports of a class from the image and turns a list of ports into grid rows, keeping the
 * order given.
 */
#include "configure/PortListRows.h"

#include <cstdint>

#include "model/ConfigImage.h"
#include "model/LabelIds.h"

namespace portlist {

std::vector<Row> Rows(const CConfigImage& image, const std::vector<int>& ports, bool splitLabels) {
    using platform::GridValue;
    std::vector<Row> rows;
    Row row(kColumns);
    for (int p : ports) {
        row[kId] = GridValue::I2(static_cast<std::int16_t>(p));
        row[kType] = GridValue::Picture(GetLabelBitmapIndex(image, p));
        row[kLabel] = GridValue::Text(image.GetLabelText(p, 1));
        row[kDescription] = GridValue::Text(image.GetLabelDescription(p));
        row[kTypeCode] = GridValue::I2(static_cast<std::int16_t>(image.GetLabelTypeCode(p)));
        rows.push_back(row);
        // The second row differs only in its label and repeats the id, so a row's index does not
        // tell the port; kId does.
        if (splitLabels && image.HasSplitLabel(p)) {
            row[kLabel] = GridValue::Text(image.GetLabelText(p, 2));
            rows.push_back(row);
        }
    }
    return rows;
}

// The bounds keep label ids outside the port range out of the list.
std::vector<int> ListedPorts(const CConfigImage& image, int classMask) {
    return image.ListedLabels(classMask, labelid::kFirstPort, labelid::kLastPort);
}

}  // namespace portlist
