/*
 * Turns a class radio into an id range and a row list, and looks for alias text that another id
 * already holds. It reads the image and writes nothing.
 */
#include "setup/SetLinkingPgRows.h"

#include "model/CodeTables.h"
#include "model/ConfigImage.h"
#include "model/LabelIds.h"

namespace setlinking {

Range ViewRange(View view) {
    switch (view) {
    case View::Station:
    // Both port views share one range; RowIds tells them apart by label class.
    case View::Interface: return {1, 201};
    case View::PartyLines: return {labelid::kFirstPartyLine, labelid::kLastPartyLine};
    case View::FixedGroups: return {labelid::kFirstFixedGroup, labelid::kLastFixedGroup};
    case View::Controls: return {labelid::kFirstControl, labelid::kLastControl};
    }
    // First above last makes an empty range.
    return {1, 0};
}

bool IsPortsView(View view) { return view == View::Station || view == View::Interface; }

std::vector<int> RowIds(const CConfigImage& image, View view) {
    // In the order of View.
    static constexpr int kViewClass[] = {LabelClassStation, LabelClassInterface, LabelClassPartyLine,
                                         LabelClassFixedGroup, LabelClassControl};
    const Range r = ViewRange(view);
    // The enum value is the array index, so both orders must match.
    return image.ListedLabels(kViewClass[int(view)], r.first, r.last);
}

int FindAliasConflict(const CConfigImage& image, int id, const std::string& text) {
    for (int n = 1; n <= labelid::kLast; ++n) {
        // An id may repeat its own texts.
        if (n == id) continue;
        if (image.GetLabelText(n, 1) == text || image.GetAliasText(n, 1) == text) return n;
    }
    for (int n = labelid::kFirstPort; n <= labelid::kLastPort; ++n) {
        if (n == id) continue;
        if (image.GetLabelText(n, 2) == text || image.GetAliasText(n, 2) == text) return n;
    }
    return 0;
}

std::string AliasFromTyped(const std::string& typed) {
    // Cut before trimming: "ABCD EF" becomes "ABCD " and then "ABCD".
    std::string t = typed.substr(0, 5);
    TrimTrailingBlanks(t);
    return t;
}

}  // namespace setlinking
