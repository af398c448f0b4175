/*
 * Decides which options each class of labels has and moves their values between grid columns and
 * the configuration image. IsOptionApplicable holds the rule, from which HiddenColumns derives its
 * list and which the page asks before filling a cell. OptionValue and StoreOption switch over the
 * same columns, so a new option needs a case in both.
 */
#include "configure/GlobalAdvPgRows.h"

#include "model/ConfigImage.h"
#include "model/LabelIds.h"

namespace globaladv {

int ClassOf(LabelKind kind) {
    switch (kind) {
    case LabelKind::Station: return LabelClassStation;
    case LabelKind::Interface: return LabelClassInterface;
    case LabelKind::PartyLine: return LabelClassPartyLine;
    case LabelKind::FixedGroup: return LabelClassFixedGroup;
    case LabelKind::Control: return LabelClassControl;
    }
    return LabelClassNone;
}

std::vector<int> LabelIds(const CConfigImage& image, LabelKind kind) { return image.ListedLabels(ClassOf(kind)); }

bool IsOptionApplicable(int labelClass, int column) {
    // Relies on the column order: everything up to Description identifies the label and is no
    // option.
    if (column <= kColDescription) return false;
    switch (labelClass) {
    case LabelClassStation:
    case LabelClassInterface: return column != kColPageOverride && column != kColPriority;
    case LabelClassFixedGroup:
        return column != kColAutoSignal && column != kColGlobalIfb && column != kColGlobalIso && column != kColPriority;
    case LabelClassPartyLine:
    case LabelClassControl:
        return column != kColAutoSignal && column != kColPageOverride && column != kColGlobalIfb &&
               column != kColGlobalIso && column != kColPriority;
    default: return true;
    }
}

std::vector<int> HiddenColumns(LabelKind kind) {
    std::vector<int> hidden;
    // A station, for example, yields Page Override and Priority; a party line yields these two
    // plus Auto-Signal, Global IFB and Global ISO.
    for (int c = kColAutoListen; c <= kColPriority; ++c)
        if (!IsOptionApplicable(ClassOf(kind), c)) hidden.push_back(c);
    return hidden;
}

int OptionValue(const CConfigImage& image, int id, int column) {
    switch (column) {
    case kColAutoListen: return image.GetAutoListen(id);
    case kColLatchDisable: return image.GetGlobalLatchDisable(id);
    case kColAutoSignal: return image.GetAutoSignal(id);
    case kColPageOverride: return image.GetPageOverride(id);
    case kColGlobalIfb: return image.GetGlobalIfb(id);
    case kColGlobalIso: return image.GetGlobalIso(id);
    case kColInUseTally: return image.GetInUseTally(id);
    // The mask keeps the two low bits, so the mode is 0 to 3.
    case kColHideLabel: return image.GetGlobalLabelHideMode(id) & 3;
    default: return 0;
    }
}

void StoreOption(CConfigImage& image, int id, int column, int value) {
    // On/off options take any non-zero value as on, while Hide Label needs the number itself: 2 is
    // stored as mode 2. A column without a case stores nothing.
    const bool on = value != 0;
    switch (column) {
    case kColAutoListen: image.SetAutoListen(id, on); break;
    case kColLatchDisable: image.SetGlobalLatchDisable(id, on); break;
    case kColAutoSignal: image.SetAutoSignal(id, on); break;
    case kColPageOverride: image.SetPageOverride(id, on); break;
    case kColGlobalIfb: image.SetGlobalIfb(id, on); break;
    case kColGlobalIso: image.SetGlobalIso(id, on); break;
    case kColInUseTally: image.SetInUseTally(id, on); break;
    case kColHideLabel: image.SetGlobalLabelHideMode(id, value); break;
    default: break;
    }
}

}  // namespace globaladv
