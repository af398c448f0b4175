/*
 * Turns the configuration image into the lists the page displays: a vector of port numbers and two
 * vectors of grid rows. The functions keep no state and only read the image. Each row carries the
 * label id or stored code in a column of its own, so the display text need not be parsed to get it
 * back.
 */
#include "configure/CfgInwardPgRows.h"

#include <cstdint>
#include <string>

#include "model/ConfigImage.h"
#include "model/LabelIds.h"

namespace inward {

using platform::GridValue;

std::vector<int> InterfacePorts(const CConfigImage& image) {
    std::vector<int> ports;
    for (int p = labelid::kFirstPort; p <= labelid::kLastPort; ++p)
        if (image.IsLabelDefined(p) && image.GetLabelClassMask(p) == LabelClassInterface && image.GetDtmfDecoding(p))
            ports.push_back(p);
    return ports;
}

std::vector<portlist::Row> DestinationRows(const CConfigImage& image, int classMask, int port) {
    std::vector<portlist::Row> rows;
    // One row object is reused; every cell is set again for each label, so nothing carries over
    // from the one before.
    portlist::Row row(kPickerColumns);
    for (int i = 1; i <= labelid::kLast; ++i) {
        if (!image.IsLabelDefined(i) || !(image.GetLabelClassMask(i) & classMask) || i == port) continue;
        if (image.GetGlobalLabelHideMode(i) == HideBoth) continue;
        // With port 0 there is no interface to look from, so just the global hide mode counts.
        if (port && image.GetLocalLabelHideMode(port, i) == HideBoth) continue;
        row[kPickNumber] = GridValue::I2(static_cast<std::int16_t>(CConfigImage::GetLabelNumber(i)));
        row[kPickType] = GridValue::Picture(GetLabelBitmapIndex(image, i));
        row[kPickLabel] = GridValue::Text(image.GetLabelText(i, 1));
        row[kPickDescription] = GridValue::Text(image.GetLabelDescription(i));
        row[kPickId] = GridValue::I2(static_cast<std::int16_t>(i));
        row[kPickTypeCode] = GridValue::I2(static_cast<std::int16_t>(image.GetLabelTypeCode(i)));
        rows.push_back(row);
        // The second row differs only in its text; both carry the same id, so either picks the
        // same label.
        if (image.HasSplitLabel(i)) {
            row[kPickLabel] = GridValue::Text(image.GetLabelText(i, 2));
            rows.push_back(row);
        }
    }
    return rows;
}

std::vector<portlist::Row> CodeRows(const CConfigImage& image, int port, bool oneDigit) {
    std::vector<portlist::Row> rows;
    if (!port) return rows;
    portlist::Row row(kCodeColumns);
    const int first = 10, last = oneDigit ? 19 : 59;
    for (int c = first; c <= last; ++c) {
        // With one-digit codes, stored code 10 shows as 0 and 19 as 9, while kCode keeps 10 to 19.
        const int shown = oneDigit ? c - 10 : c;
        row[kCodeName] = GridValue::Text("Code   " + std::to_string(shown));
        for (int s = 1; s <= 3; ++s) {
            const int label = image.GetInwardCodeTalkLabel(port, c, s);
            row[static_cast<std::size_t>(kCodeName + s)] =
                GridValue::Text(label ? image.GetLabelText(label, 1) : std::string());
        }
        const int listen = image.GetInwardCodeListenLabel(port, c);
        row[kListen] = GridValue::Text(listen ? image.GetLabelText(listen, 2) : std::string());
        row[kCode] = GridValue::I2(static_cast<std::int16_t>(c));
        rows.push_back(row);
    }
    return rows;
}

}  // namespace inward
