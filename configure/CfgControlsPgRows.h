#pragma once
// What the Configure Attachments page lists: the labels of a filter, the
// attachments of a kind that a label may still take, and those it has.
// Plain rules on the image, kept apart from the page.
#include <vector>

class CConfigImage;

namespace cfgattach {

// Attachment kinds of the filter.
enum Kind : int { kRelays = 1, kSequences = 2, kRoutes = 3, kAllKinds = 4 };

// The listed labels of the class mask; with hideUnattached, only those with
// at least one attachment.
std::vector<int> LabelIds(const CConfigImage& image, int classMask, bool hideUnattached);
// Available attachments of the kind that the label does not have, in id order.
std::vector<int> AvailableIds(const CConfigImage& image, int label, int kind);
// The label's list in its order, up to its first empty entry.
std::vector<int> AssignedIds(const CConfigImage& image, int label);

}  // namespace cfgattach
