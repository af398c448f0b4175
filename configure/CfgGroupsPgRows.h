#pragma once
// What the Groups page lists: the groups of a filter, a group's members and
// the ports it may take, and what adding or removing a member stores. Plain
// rules on the image, kept apart from the page.
#include <vector>

class CConfigImage;

namespace groups {

// Defined party lines and fixed groups of the class mask, in id order.
std::vector<int> GroupIds(const CConfigImage& image, int classMask);
// A party line's members are the ports that talk to it; a fixed group keeps its own list.
bool IsMember(const CConfigImage& image, int group, int port);
// The group's member ports in port order, whatever their function, so a
// member can still be taken out after its port changed. A party line lists
// only its interfaces. Nothing for an id that is no group.
std::vector<int> MemberPorts(const CConfigImage& image, int group);
// The listed ports of the class mask that are not members yet; nothing for
// an id that is no group.
std::vector<int> CandidatePorts(const CConfigImage& image, int group, int classMask);
void AddMember(CConfigImage& image, int group, int port);
void RemoveMember(CConfigImage& image, int group, int port);

}  // namespace groups
