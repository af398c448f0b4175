/*
 * Works out and changes group membership over two kinds of storage in the image: a fixed group's
 * member list and, for a party line, the ports' preset talk. MemberPorts and CandidatePorts both
 * ask IsMember, so a port cannot appear in both lists.
 */
#include "configure/CfgGroupsPgRows.h"

#include "model/ConfigImage.h"
#include "model/LabelIds.h"

namespace groups {
namespace {

bool IsGroup(int id) { return labelid::IsFixedGroup(id) || labelid::IsPartyLine(id); }

}  // namespace

std::vector<int> GroupIds(const CConfigImage& image, int classMask) { return image.ListedLabels(classMask); }

bool IsMember(const CConfigImage& image, int group, int port) {
    if (labelid::IsFixedGroup(group)) return image.IsFixedGroupMember(group, port) != 0;
    // The port comes first here, while the fixed group calls take the group first.
    return image.GetPresetTalk(port, group) != 0;
}

std::vector<int> MemberPorts(const CConfigImage& image, int group) {
    std::vector<int> ports;
    if (!IsGroup(group)) return ports;
    const bool fixedGroup = labelid::IsFixedGroup(group);
    for (int port = labelid::kFirstPort; port <= labelid::kLastPort; ++port) {
        if (!image.IsLabelDefined(port) || !IsMember(image, group, port)) continue;
        // For a party line the mask must equal the interface class; a member port of another class
        // is left out here and is no candidate either.
        if (fixedGroup || image.GetLabelClassMask(port) == LabelClassInterface) ports.push_back(port);
    }
    return ports;
}

std::vector<int> CandidatePorts(const CConfigImage& image, int group, int classMask) {
    std::vector<int> ports;
    if (!IsGroup(group)) return ports;
    for (int port : image.ListedLabels(classMask, labelid::kFirstPort, labelid::kLastPort))
        if (!IsMember(image, group, port)) ports.push_back(port);
    return ports;
}

// The caller must pass a real group id: whatever is not a fixed group is stored as a party line.
void AddMember(CConfigImage& image, int group, int port) {
    if (labelid::IsFixedGroup(group)) image.AddFixedGroupMember(group, port);
    else image.AddPartyLineMember(group, port);
}

void RemoveMember(CConfigImage& image, int group, int port) {
    if (labelid::IsFixedGroup(group)) image.RemoveFixedGroupMember(group, port);
    else image.RemovePartyLineMember(group, port);
}

}  // namespace groups
