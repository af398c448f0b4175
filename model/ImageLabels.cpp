// Label texts, descriptions, aliases, linking identity, label kinds, the
// hardware block and the global label options.
#include <algorithm>
#include <string>

#include "model/CodeTables.h"
#include "model/FieldAccess.h"
#include "model/LabelIds.h"

namespace L = model::layout;
namespace F = model::field;

namespace {

// A full five-character label fills its slot with no room for a NUL, so reads must go by this
// width.
constexpr std::size_t kLabelWidth = 5;
constexpr std::size_t kTextSlot = 21;  // 20 characters and a NUL
// One slot serves eight ports, so 200 ports need 25.
constexpr int kCardSlots = 25;

// Set 2 exists only for ports; every other id has its talk label only.
std::size_t LabelOffset(const model::Region& talk, const model::Region& listen, int id, int set) {
    // Must be tested before the talk case, or a port's set 2 would resolve to its talk label. Port
    // 150 gives 20137 + 750 = 20887. Other local ids asked for set 2 fall through to their talk
    // label.
    if (set == 2 && labelid::IsPort(id)) return listen.at(static_cast<std::size_t>(id));
    if (labelid::IsLocal(id)) return talk.at(static_cast<std::size_t>(id));
    return model::kNowhere;
}

// Up to 5 characters of text, stopping at a NUL, padded with blanks.
std::string_view LabelChars(std::string_view text) {
    // Without a NUL, find returns npos, the largest value, so the minimum ignores it. "AB"
    // followed by a NUL and more text gives "AB".
    return text.substr(0, std::min({text.size(), kLabelWidth, text.find('\0')}));
}

// Cuts at the first NUL before stripping blanks, so blanks in front of the NUL go too. Leading
// blanks stay.
std::string TrimLabel(std::string text) {
    if (const auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Expects the address one byte before port 1's entry. The range check also protects neighbours:
// port 0 would hit the base itself, which for LabelKinds is byte 17341, the logic input module
// count.
std::size_t PortOffset(std::size_t base, int port) {
    return labelid::IsPort(port) ? base + static_cast<std::size_t>(port) : model::kNowhere;
}

// Ports 1 to 8 share slot 0, port 9 begins slot 1 and port 200 is in slot 24.
std::size_t CardSlotOffset(int port) {
    return labelid::IsPort(port) ? L::CardTypes + static_cast<std::size_t>((port - 1) / 8) : model::kNowhere;
}

// Byte 0 of a fixed group's plane holds the Page Override bits.
model::BitRef PageOverrideRef(int group) {
    // Other ids get a reference with an empty mask and no valid offset.
    if (!labelid::IsFixedGroup(group)) return {model::kNowhere, 0, 0};
    const int k = group - labelid::kFirstFixedGroup;
    // Eight groups share a plane of 201 bytes, one bit each. For k = 10 that is plane 1 at 21542 +
    // 201 = 21743, with mask 4 and shift 2.
    return {L::FixedGroupMembers.first + L::FixedGroupPlaneSize * static_cast<std::size_t>(k / 8),
            static_cast<std::uint8_t>(1u << (k % 8)), k % 8};
}

}  // namespace

// ---- label texts --------------------------------------------------------------

std::string CConfigImage::GetLabelSlot(int id, int set) const {
    // Returns the slot's five characters with their padding; GetLabelText does the trimming.
    const std::size_t offset = LabelOffset(L::TalkLabels, L::ListenLabels, id, set);
    return offset == model::kNowhere ? std::string() : FixedText(offset, kLabelWidth);
}

void CConfigImage::SetLabelText(int id, std::string_view text, int set) {
    const std::size_t offset = LabelOffset(L::TalkLabels, L::ListenLabels, id, set);
    if (offset != model::kNowhere) SetFixedText(offset, kLabelWidth, LabelChars(text));
}

// Searches talk labels only and returns the lowest matching id, or -1. Stored texts are compared
// after trimming, so a search text must not end in blanks. An empty text finds the first blank
// label.
int CConfigImage::FindLabel(std::string_view text) const {
    const std::string_view wanted = text.substr(0, kLabelWidth);
    for (int id = 1; id <= model::kMaxLabelId; ++id)
        if (GetLabelText(id, 1) == wanted) return id;
    return -1;
}

// Compares trimmed talk and listen texts, so a difference in padding alone does not count as a
// split.
int CConfigImage::HasSplitLabel(int id) const {
    return labelid::IsPort(id) && GetLabelText(id, 1) != GetLabelText(id, 2) ? 1 : 0;
}

std::string CConfigImage::GetLabelDescription(int id) const {
    if (!labelid::IsLocal(id)) return {};
    return SlotText(L::LabelDescriptions.at(static_cast<std::size_t>(id)), kTextSlot);
}

void CConfigImage::SetLabelDescription(int id, std::string_view text) {
    if (labelid::IsLocal(id)) SetSlotText(L::LabelDescriptions.at(static_cast<std::size_t>(id)), kTextSlot, text);
}

// Works like GetLabelSlot but on the alias tables, which lie behind the last image byte kept in
// the configuration file.
std::string CConfigImage::GetAliasSlot(int id, int set) const {
    const std::size_t offset = LabelOffset(L::AliasTalkLabels, L::AliasListenLabels, id, set);
    return offset == model::kNowhere ? std::string() : FixedText(offset, kLabelWidth);
}

void CConfigImage::SetAliasText(int id, std::string_view text, int set) {
    const std::size_t offset = LabelOffset(L::AliasTalkLabels, L::AliasListenLabels, id, set);
    if (offset != model::kNowhere) SetFixedText(offset, kLabelWidth, LabelChars(text));
}

std::string CConfigImage::GetAliasText(int id, int set) const {
    // The none id gives five blanks, untrimmed, while an empty alias gives an empty string. There
    // is no fallback to the label's own text.
    if (id == labelid::kNone) return "     ";
    return TrimLabel(GetAliasSlot(id, set));
}

ORVEDIT_DEFINE_ID_FLAGS(LinkAvailable, F::LinkAvailable)

int CConfigImage::GetFrameId() const { return Byte(L::LinkFrameId); }
// Keeps the low byte only, so 256 is stored as 0.
void CConfigImage::SetFrameId(int value) { SetByte(L::LinkFrameId, static_cast<std::uint8_t>(value)); }
std::string CConfigImage::GetFrameName() const { return SlotText(L::LinkFrameName, kTextSlot); }
void CConfigImage::SetFrameName(std::string_view text) { SetSlotText(L::LinkFrameName, kTextSlot, text); }

ORVEDIT_DEFINE_SYSTEM_FLAGS(HubFrame, F::HubFrame)

// ---- label kinds ----------------------------------------------------------------

int CConfigImage::GetPortFunction(int port) const { return Byte(PortOffset(L::LabelKinds.base(), port)); }

// Takes effect beyond this byte: the function decides whether the port counts as defined, its
// class, and how its higher key numbers map to the key block.
void CConfigImage::SetPortFunction(int port, int code) {
    SetByte(PortOffset(L::LabelKinds.base(), port), static_cast<std::uint8_t>(code));
}

ORVEDIT_DEFINE_ID_FLAGS(LabelDefined, F::LabelDefined)

int CConfigImage::IsLabelDefined(int id) const {
    // A port is defined by having a nonzero function, and its LabelDefined flag is not consulted.
    // Other ids rely on that flag alone.
    if (labelid::IsPort(id)) return GetPortFunction(id) != 0 ? 1 : 0;
    return GetLabelDefined(id);
}

// Returns ids in ascending order, with the range cut to 1 up to kLast. It is empty when first lies
// above last.
std::vector<int> CConfigImage::ListedLabels(int classMask, int first, int last) const {
    std::vector<int> ids;
    for (int id = std::max(first, 1); id <= std::min(last, labelid::kLast); ++id) {
        // classMask may combine several class bits; one shared bit is enough to be listed.
        if (!IsLabelDefined(id) || !(GetLabelClassMask(id) & classMask)) continue;
        // Trunk ports are left out even when the mask asks for their class.
        if (GetPortFunction(id) == model::portfn::InterframeTrunk) continue;
        ids.push_back(id);
    }
    return ids;
}

// ---- hardware -------------------------------------------------------------------

int CConfigImage::GetCardType(int port) const { return Byte(CardSlotOffset(port)); }
// Changes the card for all eight ports of the slot, not just the one given.
void CConfigImage::SetCardType(int port, int code) { SetByte(CardSlotOffset(port), static_cast<std::uint8_t>(code)); }

void CConfigImage::ClearCardTypes() {
    // Walks the slots directly instead of visiting each one eight times by port. The count is
    // exact: slot 24 is byte 17139, and the next byte is port 1's interface type.
    for (int slot = 0; slot < kCardSlots; ++slot) SetByte(L::CardTypes + static_cast<std::size_t>(slot), 0);
}

int CConfigImage::GetInterfaceType(int port) const { return Byte(PortOffset(L::InterfaceTypes, port)); }

void CConfigImage::SetInterfaceType(int port, int code) {
    SetByte(PortOffset(L::InterfaceTypes, port), static_cast<std::uint8_t>(code));
}

void CConfigImage::ClearInterfaceTypes() {
    for (int port = 1; port <= model::kMaxPort; ++port) SetInterfaceType(port, 0);
}

int CConfigImage::GetRelayModuleCount() const { return Byte(L::RelayModuleCount); }
void CConfigImage::SetRelayModuleCount(int count) { SetByte(L::RelayModuleCount, static_cast<std::uint8_t>(count)); }
int CConfigImage::GetInputModuleCount() const { return Byte(L::LogicInputModuleCount); }
void CConfigImage::SetInputModuleCount(int count) {
    SetByte(L::LogicInputModuleCount, static_cast<std::uint8_t>(count));
}

// ---- global label options -----------------------------------------------------------

int CConfigImage::GetGlobalLabelHideMode(int id) const { return model::FieldValue(*this, F::GlobalHideMode.ref(id)); }

void CConfigImage::SetGlobalLabelHideMode(int id, int mode) {
    model::SetFieldValue(*this, F::GlobalHideMode.ref(id), mode);
}

ORVEDIT_DEFINE_ID_FLAGS(AutoListen, F::AutoListen)
ORVEDIT_DEFINE_ID_FLAGS(GlobalLatchDisable, F::GlobalLatchDisable)
ORVEDIT_DEFINE_ID_FLAGS(GlobalIfb, F::GlobalIfb)
ORVEDIT_DEFINE_ID_FLAGS(GlobalIso, F::GlobalIso)
ORVEDIT_DEFINE_ID_FLAGS(AutoSignal, F::AutoSignal)
ORVEDIT_DEFINE_ID_FLAGS(InUseTally, F::InUseTally)
ORVEDIT_DEFINE_ID_FLAGS(PartyLineEnable, F::PartyLineEnable)

int CConfigImage::GetPriority(int port) const { return Byte(PortOffset(L::PortPriorities.base(), port)); }

// Stores the low byte only and ignores an id that is not a port.
void CConfigImage::SetPriority(int port, int value) {
    SetByte(PortOffset(L::PortPriorities.base(), port), static_cast<std::uint8_t>(value));
}

int CConfigImage::GetPageOverride(int group) const { return model::FieldValue(*this, PageOverrideRef(group)); }
// The bit shares its byte with seven other groups, so the write goes through the masked reference
// rather than SetByte.
void CConfigImage::SetPageOverride(int group, bool on) { model::SetFieldValue(*this, PageOverrideRef(group), on ? 1 : 0); }
