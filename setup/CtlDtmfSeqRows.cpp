/*
 * Works out the ids that the page's grids list by reading the image on each call; nothing is
 * cached, so a list holds only until the image changes.
 */
#include "setup/CtlDtmfSeqRows.h"

#include <algorithm>

#include "model/CodeTables.h"
#include "model/ConfigImage.h"
#include "model/LabelIds.h"

namespace ctldtmf {

bool HasPortRelay(const CConfigImage& image, int port) {
    const int f = image.GetPortFunction(port);
    if (f == 0) return false;
    if (IsStationPortFunction(f)) return true;
    namespace fn = model::portfn;
    return (f == fn::FourWire || f == fn::IfbOutPgmIn || f == fn::Camera) &&
           image.GetInterfaceType(port) == kFxr31Interface;
}

std::vector<int> RelayRowIds(const CConfigImage& image) {
    std::vector<int> ids;
    for (int p = labelid::kFirstPort; p <= labelid::kLastPort; ++p)
        if (HasPortRelay(image, p)) ids.push_back(p);
    // The clamp turns a negative count into 0 and a count of 12 into 10, so the last id stays at
    // 201 + 59 = 260.
    const int modules = std::clamp(image.GetRelayModuleCount(), 0, kMaxRelayModules);
    for (int k = 0; k < modules * attachid::kRelaysPerModule; ++k) ids.push_back(attachid::kFirstFrameRelay + k);
    return ids;
}

std::vector<int> RouteLabelIds(const CConfigImage& image, int classMask) {
    return image.ListedLabels(classMask & ~LabelClassControl);
}

bool IsValidRouteSource(const CConfigImage& image, int id) {
    // The port test comes first, so other ids are refused before their class is read.
    return labelid::IsPort(id) &&
           !(image.GetLabelClassMask(id) & (LabelClassFixedGroup | LabelClassPartyLine | LabelClassControl));
}

}  // namespace ctldtmf
