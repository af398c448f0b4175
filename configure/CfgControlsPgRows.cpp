/*
 * Turns the configuration image into plain id lists for the page; nothing here changes the image.
 */
#include "configure/CfgControlsPgRows.h"

#include "model/ConfigImage.h"
#include "model/LabelIds.h"

namespace cfgattach {
namespace {

// No label's list can be longer than the shared attachment table.
constexpr int kMaxListLength = 600;

struct AttachmentRange {
    int first, last;
};

// Both ends are included. The default covers kAllKinds and other values not listed, and starts at
// 1 because 0 marks an empty entry.
AttachmentRange RangeOfKind(int kind) {
    switch (kind) {
    case kRelays: return {attachid::kFirstPortRelay, attachid::kLastFrameRelay};
    case kSequences: return {attachid::kFirstSequence, attachid::kLastSequence};
    case kRoutes: return {attachid::kFirstRoute, attachid::kLastRoute};
    default: return {1, attachid::kLastSlot};
    }
}

}  // namespace

// Lists fill from entry 0, so a first entry of 0 means the label has none.
std::vector<int> LabelIds(const CConfigImage& image, int classMask, bool hideUnattached) {
    std::vector<int> ids;
    for (int id : image.ListedLabels(classMask))
        if (!hideUnattached || image.GetAttachment(id, 0) != 0) ids.push_back(id);
    return ids;
}

std::vector<int> AvailableIds(const CConfigImage& image, int label, int kind) {
    std::vector<int> ids;
    const AttachmentRange range = RangeOfKind(kind);
    for (int id = range.first; id <= range.last; ++id)
        if (image.GetAttachmentAvailable(id) && !image.HasAttachment(label, id)) ids.push_back(id);
    return ids;
}

// Stops at the first 0: entries 12, 7, 0, 9 give 12 and 7. The bound ends the loop for a list
// without a 0.
std::vector<int> AssignedIds(const CConfigImage& image, int label) {
    std::vector<int> ids;
    for (int i = 0; i < kMaxListLength; ++i) {
        const int id = image.GetAttachment(label, i);
        if (id == 0) break;
        ids.push_back(id);
    }
    return ids;
}

}  // namespace cfgattach
