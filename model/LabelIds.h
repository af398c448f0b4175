#pragma once
// The two numbering spaces of a configuration: label ids (what a key, list or
// report points at) and attachment ids (what can be hung on a label).
#include <cstdint>

class CConfigImage;

// Label ids: 1-200 ports, 201-264 party lines, 265-296 fixed groups,
// 297-356 controls, 357-400 spare. A linked frame's label carries the frame
// number (1-4) in bits 12-15 above its local id.
using LabelId = std::uint16_t;

namespace labelid {
inline constexpr int kNone = 0;
inline constexpr int kFirstPort = 1, kLastPort = 200;
inline constexpr int kFirstPartyLine = 201, kLastPartyLine = 264;
inline constexpr int kFirstFixedGroup = 265, kLastFixedGroup = 296;
inline constexpr int kFirstControl = 297, kLastControl = 356;
inline constexpr int kLast = 400;
inline constexpr int kFrameShift = 12;
inline constexpr int kLocalMask = 0x0FFF;

constexpr bool IsRemote(int id) { return (id & 0xF000) != 0; }
constexpr int LocalPart(int id) { return id & kLocalMask; }
constexpr int FrameOf(int id) { return (id >> kFrameShift) & 0xF; }
constexpr int MakeRemote(int frame, int localId) { return frame << kFrameShift | localId; }
constexpr bool IsPort(int id) { return id >= kFirstPort && id <= kLastPort; }
constexpr bool IsPartyLine(int id) { return id >= kFirstPartyLine && id <= kLastPartyLine; }
constexpr bool IsFixedGroup(int id) { return id >= kFirstFixedGroup && id <= kLastFixedGroup; }
constexpr bool IsControl(int id) { return id >= kFirstControl && id <= kLastControl; }
constexpr bool IsLocal(int id) { return id >= 1 && id <= kLast; }  // a valid local id
}  // namespace labelid

// Class masks of label ids; list filters are sums of them.
enum LabelClass : int {
    LabelClassNone = 0,
    LabelClassStation = 1,
    LabelClassInterface = 2,
    LabelClassFixedGroup = 4,
    LabelClassPartyLine = 8,
    LabelClassControl = 64,
    LabelClassAll = 79,
};

// Attachment ids: 1-200 port relays, 201-260 frame relays (modules of 6),
// 261-280 DTMF sequences, 281-330 routes. Names and flags have slots 1-400.
using AttachmentId = int;

namespace attachid {
inline constexpr int kFirstPortRelay = 1, kLastPortRelay = 200;
inline constexpr int kFirstFrameRelay = 201, kLastFrameRelay = 260;
inline constexpr int kFirstSequence = 261, kLastSequence = 280;
inline constexpr int kFirstRoute = 281, kLastRoute = 330;
inline constexpr int kLastSlot = 400;  // names and flags exist up to here
inline constexpr int kRelaysPerModule = 6;
}  // namespace attachid

// Hide Label, kept per label (global) and per station and label (local).
enum HideLabelMode : int { HideNone = 0, HideTalk = 1, HideListen = 2, HideBoth = 3 };

// 0 for "no function" and the interface codes 20-59, 1 for every other code.
int IsStationPortFunction(int code);

// Index into the application's type pictures; 57 is the empty picture.
inline constexpr int kNoBitmap = 57;
// The picture of a port by its PortFunction. Linked frames' trunk ports
// (50 and 52) have no picture of their own, hence remote.
int PortFunctionBitmapIndex(int code, bool remote = false);
// The picture of a local label id, on the given image or the working image.
int GetLabelBitmapIndex(const CConfigImage& image, int id);
int GetLabelBitmapIndex(int id);
// 19 DTMF sequences, 20 relays, 21 routes, 57 otherwise.
int AttachmentBitmapIndex(int id);
