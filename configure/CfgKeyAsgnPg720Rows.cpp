#include "configure/CfgKeyAsgnPg720Rows.h"

#include <algorithm>
#include <array>

#include "model/ConfigImage.h"
#include "model/LabelIds.h"
#include "model/LinkedFrameDirectory.h"

namespace keyasgn {

int ClassesOfFilter(int classIndex) {
    static constexpr std::array<int, 6> kFilterClasses{LabelClassStation,    LabelClassInterface,
                                                       LabelClassPartyLine,  LabelClassFixedGroup,
                                                       LabelClassControl,    LabelClassAll};
    return kFilterClasses[std::size_t(std::clamp(classIndex, 0, int(kFilterClasses.size()) - 1))];
}

std::vector<int> LocalLabelIds(const CConfigImage& image, int classes, bool editing, int station) {
    std::vector<int> ids;
    for (int id : image.ListedLabels(classes)) {
        if (image.GetGlobalLabelHideMode(id) == HideBoth) continue;
        // Hiding towards a station matters only while its keys are edited;
        // choosing a station must not depend on which one was shown last.
        // The edited station's own row stays, or a reload would end editing.
        if (editing && id != station && image.GetLocalLabelHideMode(station, id) == HideBoth) continue;
        ids.push_back(id);
    }
    return ids;
}

std::vector<int> RemoteLabelIds(const CLinkedFrameDirectory& frames, int frame, int classes) {
    std::vector<int> ids;
    for (int i = 1; i <= labelid::kLast; ++i) {
        const int id = labelid::MakeRemote(frame, i);
        if (frames.IsRemoteLabelDefined(id) && (frames.GetRemoteClassMask(id) & classes)) ids.push_back(id);
    }
    return ids;
}

}  // namespace keyasgn
