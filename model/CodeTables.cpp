/*
 * Translates between the codes stored in the image and the names shown to the user, with the slot
 * number as the link: a constant array or a fixed offset gives the code of slot n, a list cut from
 * string-table text gives its name. List lookups go through GetNameLists, which fills the lists on
 * the first call, and scan slots upward, so the first match wins. They return references into
 * those lasting lists, whereas entity, frame model and hide mode names are loaded anew and
 * returned by value.
 */
#include "model/CodeTables.h"

#include <algorithm>
#include <cstring>

#include "model/LabelIds.h"
#include "res/StringTable.h"

namespace model {

// Indexed by slot, so the order must follow the loaded texts: the none entry, then station
// functions, then interface functions. Slot 1 is code 18 and slot 19 is code 40; moving an entry
// here alone would attach names to the wrong codes.
const int kPortFunctionCodes[28] = {
    0,  18, 19, 16, 17, 15, 14, 6,  7,  11, 8,  13, 12, 9,
    10, 1,  2,  3,  20, 40, 30, 31, 21, 51, 23, 22, 50, 52,
};

// Also in slot order: slot 7 is (0, 2) and slot 12 is (1, 4).
const std::pair<int, int> kXpApKeyPairs[20] = {
    {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {0, 2}, {0, 4}, {0, 6},
    {0, 8}, {1, 2}, {1, 4}, {1, 6}, {2, 2}, {2, 4}, {3, 2}, {4, 2}, {5, 2}, {6, 2},
};

}  // namespace model

namespace {

// Code of each interface slot 0-5.
constexpr int kInterfaceCodes[6] = {0, 1, 4, 8, 16, 2};

// A static string lets lookups return a reference even when there is no slot to refer to.
const std::string& EmptyName() {
    static const std::string empty;
    return empty;
}

// The slot's text, or an empty text when the table is shorter than expected.
const std::string& Slot(const NameList& list, std::size_t slot) {
    return slot < list.size() ? list[slot] : EmptyName();
}

// Byte comparison of at most n bytes, as strncmp on NUL-terminated slots: the
// texts match when they agree up to n bytes or up to the end of both.
bool SamePrefix(std::string_view a, std::string_view b, std::size_t n) {
    // With n = 4, "12345" matches "12349", but "123" does not match "1234" because the cut lengths
    // differ.
    a = a.substr(0, std::min(a.size(), n));
    b = b.substr(0, std::min(b.size(), n));
    return a == b;
}

}  // namespace

std::size_t LoadNameList(unsigned stringId, NameList& table, std::size_t firstSlot) {
    const std::string text = res::LoadString(stringId);
    std::size_t slot = firstSlot;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = text.find('\t', start);
        const std::size_t end = tab == std::string::npos ? text.size() : tab;
        if (slot < table.size())
            table[slot] = text.substr(start, std::min(end - start, model::kNameSlotChars));
        // Advances even when the piece was dropped, so the result has to be limited at the end.
        ++slot;
        // Tested after storing, so the piece behind the last tab, even an empty one, still takes a
        // slot.
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    // Eight pieces from slot 1 of a 7-slot table end at 9 and return 7. A firstSlot already past
    // the end comes back unchanged.
    return std::min(slot, std::max(table.size(), firstSlot));
}

namespace {
// Clears the table first, so slots the texts don't reach stay empty. Each text continues where the
// previous one stopped, which makes the order of ids decide the slot numbers.
void FillList(NameList& table, std::size_t slots, std::initializer_list<unsigned> ids) {
    table.assign(slots, std::string());
    std::size_t next = LoadNameList(model::strid::NoneName, table, 0);
    for (unsigned id : ids) next = LoadNameList(id, table, next);
}
}  // namespace

void FillPortFunctionNames(NameList& table) {
    FillList(table, model::kPortFunctionSlots,
             {model::strid::StationFunctions, model::strid::InterfaceFunctions});
}
void FillCardNames(NameList& table) {
    FillList(table, model::kCardSlots, {model::strid::CardList});
}
void FillXpApKeyNames(NameList& table) {
    FillList(table, model::kXpApKeySlots, {model::strid::XpApKeyList});
}
void FillInterfaceNames(NameList& table) {
    FillList(table, model::kInterfaceSlots, {model::strid::InterfaceList});
}

const NameLists& GetNameLists() {
    // Built once, so later lookups never reload or resize the lists and the references handed out
    // stay valid.
    static const NameLists lists = [] {
        NameLists l;
        FillPortFunctionNames(l.PortFunctionNames);
        FillCardNames(l.CardNames);
        FillInterfaceNames(l.InterfaceNames);
        FillXpApKeyNames(l.XpApKeyNames);
        return l;
    }();
    return lists;
}

int PortFunctionFromName(std::string_view name) {
    const NameList& names = GetNameLists().PortFunctionNames;
    for (std::size_t slot = 0; slot < std::size(model::kPortFunctionCodes); ++slot)
        if (SamePrefix(name, Slot(names, slot), 20)) return model::kPortFunctionCodes[slot];
    // Also the code of slot 0, so a caller can't tell an unknown name from the none entry.
    return 0;
}

const std::string& PortFunctionName(int code) {
    const NameList& names = GetNameLists().PortFunctionNames;
    for (std::size_t slot = 0; slot < std::size(model::kPortFunctionCodes); ++slot)
        if (model::kPortFunctionCodes[slot] == code) return Slot(names, slot);
    return Slot(names, model::kPortFunctionSlots - 1);
}

int CardCodeFromName(std::string_view name) {
    const NameList& names = GetNameLists().CardNames;
    // Slot 1 gives 8 and slot 6 gives 13; slot 0 breaks the + 7 rule and needs its own case.
    for (std::size_t slot = 0; slot < model::kCardSlots; ++slot)
        if (name == Slot(names, slot)) return slot == 0 ? 0 : static_cast<int>(slot) + 7;
    // 6 lies outside the valid codes 0 and 8-13, so no match stays distinct from no card.
    return 6;
}

const std::string& CardName(int code) {
    const NameList& names = GetNameLists().CardNames;
    if (code == 0) return Slot(names, 0);
    // The range check keeps code - 7 within slots 1-6; a smaller code could turn negative and wrap
    // in the cast.
    if (code >= model::kFirstCardCode && code <= model::kLastCardCode)
        return Slot(names, static_cast<std::size_t>(code - 7));
    return EmptyName();
}

int InterfaceCodeFromName(std::string_view name) {
    const NameList& names = GetNameLists().InterfaceNames;
    for (std::size_t slot = 1; slot < std::size(kInterfaceCodes); ++slot)
        if (name == Slot(names, slot)) return kInterfaceCodes[slot];
    return 0;
}

const std::string& InterfaceName(int code) {
    const NameList& names = GetNameLists().InterfaceNames;
    // Starting at 1 leaves code 0 to the fallback below, which it shares with unlisted codes such
    // as 3.
    for (std::size_t slot = 1; slot < std::size(kInterfaceCodes); ++slot)
        if (kInterfaceCodes[slot] == code) return Slot(names, slot);
    return Slot(names, 0);
}

bool XpApKeysFromName(std::string_view name, int& expansion, int& assignment) {
    const NameList& names = GetNameLists().XpApKeyNames;
    for (std::size_t slot = 0; slot < std::size(model::kXpApKeyPairs); ++slot) {
        if (SamePrefix(name, Slot(names, slot), 4)) {
            expansion = model::kXpApKeyPairs[slot].first;
            assignment = model::kXpApKeyPairs[slot].second;
            return true;
        }
    }
    // Both outputs are written on failure too, so no earlier value survives in the caller.
    expansion = 0;
    assignment = 0;
    return false;
}

const std::string& XpApKeysName(int expansion, int assignment) {
    const NameList& names = GetNameLists().XpApKeyNames;
    const std::pair<int, int> pair{expansion, assignment};
    for (std::size_t slot = 0; slot < std::size(model::kXpApKeyPairs); ++slot)
        if (model::kXpApKeyPairs[slot] == pair) return Slot(names, slot);
    return Slot(names, model::kXpApKeySlots - 1);
}

std::string EntityKindName(int classMask) {
    // Compares the whole value, so a mask with two class bits set gets the default name.
    switch (classMask) {
    case LabelClassFixedGroup: return res::LoadString(61011);
    case LabelClassPartyLine: return res::LoadString(61012);
    case LabelClassControl: return res::LoadString(61013);
    default: return res::LoadString(61010);
    }
}

std::string FrameModelName(int frameModel) {
    if (frameModel < model::kSeries460 || frameModel > model::kMiniFrame) return {};
    return res::LoadString(model::strid::FrameModelFirst + static_cast<unsigned>(frameModel));
}

std::string HideLabelModeName(int mode) {
    if (mode < HideNone || mode > HideBoth) return {};
    NameList modes(4);
    LoadNameList(model::strid::HideModeList, modes, 0);
    return modes[static_cast<std::size_t>(mode)];
}

int TrimTrailingBlanks(char* text) {
    // An empty text starts at -1 and skips the loop; "ab" with two blanks starts at 3 and returns
    // 1.
    int last = static_cast<int>(std::strlen(text)) - 1;
    while (last >= 0 && text[last] == ' ') text[last--] = '\0';
    return last;
}

int TrimTrailingBlanks(std::string& text) {
    const std::size_t keep = text.find_last_not_of(' ');
    text.erase(keep == std::string::npos ? 0 : keep + 1);
    return static_cast<int>(text.size()) - 1;
}
