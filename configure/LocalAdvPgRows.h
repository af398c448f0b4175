#pragma once
// What the Local Advanced page lists: the sources of a kind, and per target
// label the relation options one source has towards it, with the option
// columns that apply to the source kind and target class. Plain rules on the
// image, so a page's content is testable without widgets.
#include <string>
#include <vector>

#include "configure/PortListRows.h"

class CConfigImage;

namespace localadv {

enum Column : int {
    kLatchDisable = 5,
    kNearbyStations = 6,
    kForceListen = 7,
    kBlockListen = 8,
    kLocalIfb = 9,
    kLocalIso = 10,
    kMuteRelay = 11,
    kHideLabel = 12,
    kPresetCall = 13,
    kPresetTalk = 14,
    kPresetListen = 15,
    kLabelId = 16,
    kTypeCode = 17,
    kColumnCount = 18,
};
// Whether an option column is offered for a station (or interface) source
// and a target class mask (1, 2, 4, 8 or 64).
bool IsColumnApplicable(int column, bool stationSource, int targetMask);

// The source list of a class: a split-label port shows both its labels.
std::vector<portlist::Row> SourceRows(const CConfigImage& image, int classMask);
// The target list: one row per listed label of the class, its number, type,
// talk and listen labels, description, the options of source towards it
// (empty where a column does not apply), its id and type code.
std::vector<portlist::Row> TargetRows(const CConfigImage& image, int source, bool stationSource, int targetMask);

// The relation bit of a 0/1 option column, read or stored.
int ReadOption(const CConfigImage& image, int column, int source, int target);
void StoreOption(CConfigImage& image, int column, int source, int target, bool on);

}  // namespace localadv
