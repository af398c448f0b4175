// Port-label relations, party-line membership and fixed-group membership.
#include "model/FieldAccess.h"
#include "model/LabelIds.h"

namespace L = model::layout;
namespace F = model::field;

namespace {

constexpr int kPlaneCount = 4;

// Port p's bit in a fixed group's plane; the plane's byte 0 belongs to the
// Page Override bits, so port 0 is no member.
model::BitRef GroupMemberRef(int group, int port) {
    if (!labelid::IsFixedGroup(group) || !labelid::IsPort(port)) return {model::kNowhere, 0, 0};
    const int k = group - labelid::kFirstFixedGroup;
    return {L::FixedGroupMembers.first + L::FixedGroupPlaneSize * static_cast<std::size_t>(k / 8) +
                static_cast<std::size_t>(port),
            static_cast<std::uint8_t>(1u << (k % 8)), k % 8};
}

bool IsMemberPair(int partyLine, int port) {
    return labelid::IsPartyLine(partyLine) && labelid::IsPort(port);
}

}  // namespace

int CConfigImage::GetLocalLabelHideMode(int port, int id) const {
    return model::FieldValue(*this, F::LocalHideMode.ref(port, id));
}

void CConfigImage::SetLocalLabelHideMode(int port, int id, int mode) {
    model::SetFieldValue(*this, F::LocalHideMode.ref(port, id), mode);
}

ORVEDIT_DEFINE_RELATION_FLAGS(PresetTalk, F::PresetTalk)
ORVEDIT_DEFINE_RELATION_FLAGS(PresetListen, F::PresetListen)
ORVEDIT_DEFINE_RELATION_FLAGS(ForceListen, F::ForceListen)
ORVEDIT_DEFINE_RELATION_FLAGS(LatchDisable, F::LatchDisable)
ORVEDIT_DEFINE_RELATION_FLAGS(LocalIfb, F::LocalIfb)
ORVEDIT_DEFINE_RELATION_FLAGS(LocalIso, F::LocalIso)
ORVEDIT_DEFINE_RELATION_FLAGS(NearbyStation, F::NearbyStation)
ORVEDIT_DEFINE_RELATION_FLAGS(PresetCall, F::PresetCall)
ORVEDIT_DEFINE_RELATION_FLAGS(MuteRelay, F::MuteRelay)
ORVEDIT_DEFINE_RELATION_FLAGS(BlockListen, F::BlockListen)

void CConfigImage::ClearPortRelations(int port) {
    for (int id = 1; id <= model::kMaxLabelId; ++id) SetByte(F::PresetTalk.ref(port, id).offset, 0);
}

void CConfigImage::ClearLabelRelations(int id) {
    for (int port = 1; port <= model::kMaxPort; ++port) SetByte(F::PresetTalk.ref(port, id).offset, 0);
}

// ---- party lines --------------------------------------------------------------------
// A port with split talk and listen labels joins as a talker only.

void CConfigImage::AddPartyLineMember(int partyLine, int port) {
    if (!IsMemberPair(partyLine, port)) return;
    SetPresetTalk(port, partyLine);
    if (!HasSplitLabel(port)) SetPresetListen(port, partyLine);
}

void CConfigImage::RemovePartyLineMember(int partyLine, int port) {
    if (!IsMemberPair(partyLine, port)) return;
    // A port with split labels may hold either bit alone; a member left with
    // its listen bit would still hear the line while no list shows it.
    ClearPresetTalk(port, partyLine);
    ClearPresetListen(port, partyLine);
}

int CConfigImage::IsPartyLineEmpty(int partyLine) const {
    if (!labelid::IsPartyLine(partyLine)) return 1;
    for (int port = 1; port <= model::kMaxPort; ++port)
        if (GetPresetTalk(port, partyLine) || GetPresetListen(port, partyLine)) return 0;
    return 1;
}

// ---- fixed groups ---------------------------------------------------------------------

void CConfigImage::AddFixedGroupMember(int group, int port) {
    model::SetFieldValue(*this, GroupMemberRef(group, port), 1);
}

void CConfigImage::RemoveFixedGroupMember(int group, int port) {
    model::SetFieldValue(*this, GroupMemberRef(group, port), 0);
}

int CConfigImage::IsFixedGroupMember(int group, int port) const {
    return model::FieldValue(*this, GroupMemberRef(group, port));
}

void CConfigImage::RemoveFromAllFixedGroups(int port) {
    if (!labelid::IsPort(port)) return;
    for (int plane = 0; plane < kPlaneCount; ++plane)
        SetByte(L::FixedGroupMembers.first + L::FixedGroupPlaneSize * static_cast<std::size_t>(plane) +
                    static_cast<std::size_t>(port),
                0);
}
