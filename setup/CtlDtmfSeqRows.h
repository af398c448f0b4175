#pragma once
// Which attachments and labels the Setup Attachments page lists, and its
// grids' columns. Plain rules on the image, kept apart from the page.
#include <vector>

class CConfigImage;

namespace ctldtmf {

enum RelayColumn : int {
    kRelType = 0,
    kRelIndex = 1,
    kRelName = 2,
    kRelFunction = 3,
    kRelTalk = 4,
    kRelListen = 5,
    kRelAvailable = 6,
    kRelayColumns = 7,
};

enum RouteColumn : int {
    kRouType = 0,
    kRouIndex = 1,
    kRouName = 2,
    kRouSource = 3,
    kRouDestination = 4,
    kRouTalk = 5,
    kRouListen = 6,
    kRouReverse = 7,
    kRouAvailable = 8,
    kRouteColumns = 9,
};

enum SequenceColumn : int {
    kSeqType = 0,
    kSeqIndex = 1,
    kSeqName = 2,
    kSeqText = 3,
    kSeqAvailable = 4,
    kSequenceColumns = 5,
};

enum LabelColumn : int {
    kLabNumber = 0,
    kLabType = 1,
    kLabTalk = 2,
    kLabListen = 3,
    kLabDescription = 4,
    kLabId = 5,
    kLabTypeCode = 6,
    kLabelColumns = 7,
};

// The interface whose ports carry an FXR-31 relay.
inline constexpr int kFxr31Interface = 8;
// The frame holds at most this many relay modules (frame relays 201-260);
// a larger count from a file or the frame lists no relay beyond them.
inline constexpr int kMaxRelayModules = 10;

// A port with a relay: a station, or a 4-Wire, IFB Out / Pgm In or Camera
// port on an FXR-31 interface.
bool HasPortRelay(const CConfigImage& image, int port);
// The relays' attachment ids in id order: port relays, then six frame relays
// per relay module.
std::vector<int> RelayRowIds(const CConfigImage& image);
// Labels a route may point at, by class mask: defined ids 1-400 of the mask,
// never a control nor an Interframe Trunk port.
std::vector<int> RouteLabelIds(const CConfigImage& image, int classMask);
// A route's source must be a station or an interface port.
bool IsValidRouteSource(const CConfigImage& image, int id);

}  // namespace ctldtmf
