#pragma once
// What the Global Advanced grid lists and shows: the labels of the class
// chosen, which option columns apply to a class, and the stored option
// behind a cell. Plain rules on the image, kept apart from the page.
#include <vector>

class CConfigImage;

namespace globaladv {

enum Column : int {
    kColNumber = 0, kColType, kColTalk, kColListen, kColDescription,
    kColAutoListen, kColLatchDisable, kColAutoSignal, kColPageOverride, kColGlobalIfb, kColGlobalIso,
    kColInUseTally, kColHideLabel, kColPriority, kColLabelId, kColTypeCode, kColumnCount
};
enum class LabelKind { Station, Interface, PartyLine, FixedGroup, Control };

int ClassOf(LabelKind kind);
// The labels listed for a class, in id order.
std::vector<int> LabelIds(const CConfigImage& image, LabelKind kind);
// Whether the option in the column means something for a label of the class
// (a LabelClass value): columns 0-4 hold no option; a label of no class takes
// every option.
bool IsOptionApplicable(int labelClass, int column);
// The option columns a class has no use for, ascending.
std::vector<int> HiddenColumns(LabelKind kind);
// The stored value a cell shows: 0 or 1 in a toggle column, the hide mode
// 0-3 in Hide Label, 0 elsewhere.
int OptionValue(const CConfigImage& image, int labelId, int column);
// Stores a toggle column's state or Hide Label's mode; other columns store nothing.
void StoreOption(CConfigImage& image, int labelId, int column, int value);

}  // namespace globaladv
