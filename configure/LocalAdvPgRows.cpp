/*
 * Decides which relation options a source port offers towards a target class, fills the grid rows
 * that show them, and reads or writes one option at a time. IsColumnApplicable holds the rule, and
 * TargetRows asks it for each option cell. ReadOption and StoreOption do not consult it, so their
 * callers have to. No state is kept here; the image passed in holds the settings.
 */
#include "configure/LocalAdvPgRows.h"

#include <cstdint>

#include "configure/HideModeText.h"
#include "model/ConfigImage.h"
#include "model/LabelIds.h"
#include "res/StringTable.h"

namespace localadv {

// The mask is compared for equality, so it must name a single class. A station source towards
// LabelClassInterface, for example, gets kLatchDisable, kForceListen to kLocalIso, kMuteRelay and
// kHideLabel. Columns that are not options, such as kLabelId, give false.
bool IsColumnApplicable(int column, bool station, int mask) {
    const bool portTarget = mask == LabelClassStation || mask == LabelClassInterface;
    switch (column) {
        case kLatchDisable: return station;
        case kNearbyStations: return station && mask == LabelClassStation;
        case kForceListen:
        case kBlockListen:
        case kLocalIfb:
        case kLocalIso: return portTarget;
        // For a station source exactly one of this column and kNearbyStations applies, depending
        // on whether the target class is stations.
        case kMuteRelay: return station && mask != LabelClassStation;
        case kHideLabel: return station;
        case kPresetCall: return !station && portTarget;
        case kPresetTalk:
        case kPresetListen: return !station;
    }
    return false;
}

std::vector<portlist::Row> SourceRows(const CConfigImage& image, int classMask) {
    return portlist::Rows(image, portlist::ListedPorts(image, classMask), true);
}

std::vector<portlist::Row> TargetRows(const CConfigImage& image, int source, bool station, int targetMask) {
    using platform::GridValue;
    std::vector<portlist::Row> rows;
    // One row is reused for every label and copied by push_back; each pass rewrites all 18 cells,
    // so nothing carries over from the label before.
    portlist::Row row(kColumnCount);
    for (int n : image.ListedLabels(targetMask)) {
        row[0] = GridValue::I2(static_cast<std::int16_t>(CConfigImage::GetLabelNumber(n)));
        row[1] = GridValue::Picture(GetLabelBitmapIndex(image, n));
        row[2] = GridValue::Text(image.GetLabelText(n, 1));
        row[3] = GridValue::Text(image.GetLabelText(n, 2));
        row[4] = GridValue::Text(image.GetLabelDescription(n));
        // Relies on the option columns being numbered without gaps from 5 to 15.
        for (int c = kLatchDisable; c <= kPresetListen; ++c) {
            GridValue& cell = row[static_cast<std::size_t>(c)];
            if (!IsColumnApplicable(c, station, targetMask))
                cell = GridValue();
            else if (c == kHideLabel)
                cell = GridValue::Text(HideModeText(image.GetLocalLabelHideMode(source, n) & 3));
            else
                cell = GridValue::I2(static_cast<std::int16_t>(ReadOption(image, c, source, n)));
        }
        // The row carries its own label id, so it can be identified whatever its position in the
        // list.
        row[kLabelId] = GridValue::I2(static_cast<std::int16_t>(n));
        row[kTypeCode] = GridValue::I2(static_cast<std::int16_t>(image.GetLabelTypeCode(n)));
        rows.push_back(row);
    }
    return rows;
}

// kHideLabel has no case because it is a mode rather than a 0/1 bit; it gives 0 here, like a
// column that is no option.
int ReadOption(const CConfigImage& image, int column, int p, int n) {
    switch (column) {
        case kLatchDisable: return image.GetLatchDisable(p, n);
        case kNearbyStations: return image.GetNearbyStation(p, n);
        case kForceListen: return image.GetForceListen(p, n);
        case kBlockListen: return image.GetBlockListen(p, n);
        case kLocalIfb: return image.GetLocalIfb(p, n);
        case kLocalIso: return image.GetLocalIso(p, n);
        case kMuteRelay: return image.GetMuteRelay(p, n);
        case kPresetCall: return image.GetPresetCall(p, n);
        case kPresetTalk: return image.GetPresetTalk(p, n);
        case kPresetListen: return image.GetPresetListen(p, n);
    }
    return 0;
}

// A column without a case, kHideLabel included, changes nothing and reports nothing.
void StoreOption(CConfigImage& image, int column, int p, int n, bool on) {
    switch (column) {
        case kLatchDisable: image.SetLatchDisable(p, n, on); break;
        case kNearbyStations: image.SetNearbyStation(p, n, on); break;
        case kForceListen: image.SetForceListen(p, n, on); break;
        case kBlockListen:
            // Block Listen lives in the port's second 200 relation bytes,
            // which exist only towards ports.
            if (labelid::IsPort(n)) image.SetBlockListen(p, n, on);
            break;
        case kLocalIfb: image.SetLocalIfb(p, n, on); break;
        case kLocalIso: image.SetLocalIso(p, n, on); break;
        case kMuteRelay: image.SetMuteRelay(p, n, on); break;
        case kPresetCall: image.SetPresetCall(p, n, on); break;
        case kPresetTalk: image.SetPresetTalk(p, n, on); break;
        case kPresetListen: image.SetPresetListen(p, n, on); break;
    }
}

}  // namespace localadv
