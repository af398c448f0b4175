// Label and attachment numbering: default texts, classes, type codes, the
// descriptive text of an attachment and the type pictures.
#include <array>
#include <cstdio>
#include <string>
#include <utility>

#include "model/ConfigImage.h"
#include "model/LabelIds.h"
#include "model/LinkedFrameDirectory.h"

namespace {

// Results longer than 63 characters are cut off, still NUL-terminated. Arguments pass through C
// varargs, so they must match the format exactly and cannot be std::string.
template <typename... Args>
std::string Format(const char* format, Args... args) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

bool IsInterfaceFunction(int code) { return code >= 20 && code <= 59; }

}  // namespace

// Function 0 is neither station nor interface here, whereas GetLabelClassMask counts a port with
// function 0 as a station.
int IsStationPortFunction(int code) {
    return code != 0 && !IsInterfaceFunction(code) ? 1 : 0;
}

int PortFunctionBitmapIndex(int code, bool remote) {
    static constexpr std::array<std::pair<int, int>, 28> kPictures = {{
        {0, 57},  {1, 52},  {2, 53},  {3, 54},  {6, 25},  {7, 2},   {8, 24},
        {9, 6},   {10, 7},  {11, 3},  {12, 5},  {13, 4},  {14, 46}, {15, 48},
        {16, 50}, {17, 51}, {18, 55}, {19, 56}, {20, 22}, {21, 15}, {22, 17},
        {23, 23}, {30, 14}, {31, 18}, {40, 13}, {50, 47}, {51, 16}, {52, 49},
    }};
    // Has to precede the search, since both codes are in the table and would otherwise return
    // their local picture.
    if (remote && (code == 50 || code == 52)) return kNoBitmap;
    for (const auto& [function, picture] : kPictures)
        if (function == code) return picture;
    // Reached for codes absent from the table, such as 4 or 5. Code 0 is in it and has picture 57.
    return kNoBitmap;
}

int GetLabelBitmapIndex(const CConfigImage& image, int id) {
    // Switching on the mask works because GetLabelClassMask returns a single class, not a
    // combination.
    switch (image.GetLabelClassMask(id)) {
    case LabelClassStation:
    case LabelClassInterface: return PortFunctionBitmapIndex(image.GetPortFunction(id));
    case LabelClassFixedGroup: return 0;
    case LabelClassPartyLine: return 1;
    case LabelClassControl: return 26;
    default: return kNoBitmap;
    }
}

int GetLabelBitmapIndex(int id) {
    // Gives no picture as long as no global configuration is set.
    return g_pConfig ? GetLabelBitmapIndex(*g_pConfig, id) : kNoBitmap;
}

int AttachmentBitmapIndex(int id) {
    // One test spans both relay kinds, from the first port relay to the last frame relay, so they
    // share a picture.
    if (id >= attachid::kFirstPortRelay && id <= attachid::kLastFrameRelay) return 20;
    if (id >= attachid::kFirstSequence && id <= attachid::kLastSequence) return 19;
    if (id >= attachid::kFirstRoute && id <= attachid::kLastRoute) return 21;
    return kNoBitmap;
}

// ---- labels -----------------------------------------------------------------

std::string CConfigImage::GetLabelText(int id, int set) const {
    if (id < 0 || id > 0xFFFF) return {};  // no 16-bit label id
    if (labelid::IsRemote(id)) {
        // Remote ids must be settled before the local checks below. The linked frame directory has
        // the first say.
        if (g_pLinkedFrames) return g_pLinkedFrames->GetRemoteLabelText(id, set);
        // Without a directory the id itself becomes the text: local number 17 of frame 2 gives
        // "2:017".
        return Format("%d:%03d", labelid::FrameOf(id), labelid::LocalPart(id));
    }
    // These five blanks skip the trimming below, so the none id differs from a label that is
    // merely empty, which gives "".
    if (id == labelid::kNone) return "     ";
    if (!labelid::IsLocal(id)) return {};
    std::string text = GetLabelSlot(id, set);
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Texts are made to fit the five-character slot: 205 gives "PL05 ", 270 gives "GRP06", 300 gives
// "CTL04" and 17 gives "@017".
std::string CConfigImage::GetDefaultLabelText(int id) {
    if (id == labelid::kNone) return "     ";
    if (labelid::IsPartyLine(id)) return Format("PL%02d ", id - 200);
    if (labelid::IsFixedGroup(id)) return Format("GRP%02d", id - 264);
    if (labelid::IsControl(id)) return Format("CTL%02d", id - 296);
    return Format("@%03d", id);
}

int CConfigImage::GetLabelClassMask(int id) const {
    // Classifying by the local part lets a linked frame's groups, party lines and controls get the
    // same class as this frame's own.
    const int local = labelid::LocalPart(id);
    if (local == labelid::kNone) return LabelClassNone;
    // The port function is looked up with the full id, so a linked frame's
    // port (function 0 here) counts as a station.
    if (local <= labelid::kLastPort)
        return IsInterfaceFunction(GetPortFunction(id)) ? LabelClassInterface : LabelClassStation;
    if (labelid::IsFixedGroup(local)) return LabelClassFixedGroup;
    if (labelid::IsPartyLine(local)) return LabelClassPartyLine;
    if (labelid::IsControl(local)) return LabelClassControl;
    return LabelClassNone;
}

int CConfigImage::GetLabelNumber(int id) {
    // Ports are numbered by their id, and 0 or a negative id also comes back unchanged. Other
    // kinds count from 1 within their range, so 207 gives 7.
    if (id <= labelid::kLastPort) return id;
    if (labelid::IsPartyLine(id)) return id - 200;
    if (labelid::IsFixedGroup(id)) return id - 264;
    if (labelid::IsControl(id)) return id - 296;
    return 0;
}

int CConfigImage::GetLabelTypeCode(int id) const {
    const int local = labelid::LocalPart(id);
    // A remote port gives 0 because the function table describes this frame's ports only. Other
    // kinds use the first id of their range as the type code, remote or not.
    if (labelid::IsPort(local)) return labelid::IsRemote(id) ? 0 : GetPortFunction(id);
    if (labelid::IsPartyLine(local)) return labelid::kFirstPartyLine;
    if (labelid::IsFixedGroup(local)) return labelid::kFirstFixedGroup;
    if (labelid::IsControl(local)) return labelid::kFirstControl;
    return 0;
}

// ---- attachments ------------------------------------------------------------

int CConfigImage::GetAttachmentKind(int id) {
    using namespace attachid;
    // The kind is represented by the first id of its range, which lets callers both switch on it
    // and subtract it.
    if (id >= kFirstPortRelay && id <= kLastPortRelay) return kFirstPortRelay;
    if (id >= kFirstFrameRelay && id <= kLastFrameRelay) return kFirstFrameRelay;
    if (id >= kFirstSequence && id <= kLastSequence) return kFirstSequence;
    if (id >= kFirstRoute && id <= kLastRoute) return kFirstRoute;
    return 0;
}

int CConfigImage::GetAttachmentNumber(int id) {
    const int kind = GetAttachmentKind(id);
    // Numbers count from 1, so the first id of a range gives 1. An id outside the ranges gives 0.
    return kind == 0 ? 0 : id - kind + 1;
}

// Sequence 265 becomes "DTMF Sequence   5", the number padded to three places. At 17 characters
// this still fits the 20 that a 21-byte name slot holds.
std::string CConfigImage::DefaultAttachmentName(int id) {
    switch (GetAttachmentKind(id)) {
    case attachid::kFirstPortRelay: return Format("Port Relay %3d", id);
    case attachid::kFirstFrameRelay: return Format("Frame Relay %3d", id - 200);
    case attachid::kFirstSequence: return Format("DTMF Sequence %3d", id - 260);
    case attachid::kFirstRoute: return Format("Route %3d", id - 280);
    default: return Format("Control %d name", id);
    }
}

void CConfigImage::SetDefaultAttachmentName(int id) {
    SetAttachmentName(id, DefaultAttachmentName(id));
}

std::string CConfigImage::GetAttachmentFunctionText(int id) const {
    switch (GetAttachmentKind(id)) {
    case attachid::kFirstPortRelay:
        // A port relay's id equals its port number, so it can be used directly to look up the port
        // function.
        return IsInterfaceFunction(GetPortFunction(id)) ? Format("Interface %i FXR-31 Relay", id)
                                                        : Format("Station %i AUX Relay", id);
    case attachid::kFirstFrameRelay: {
        const int k = id - attachid::kFirstFrameRelay;
        // k counts from 0 while module and relay are shown from 1: k equal to kRelaysPerModule is
        // relay 1 of module 2. The cast matches the %u in the format.
        return Format("RMX-%u Module %i, Relay %i", static_cast<unsigned>(attachid::kRelaysPerModule),
                      k / attachid::kRelaysPerModule + 1, k % attachid::kRelaysPerModule + 1);
    }
    case attachid::kFirstSequence: return GetAutoDialSequence(id);
    case attachid::kFirstRoute:
        // The source is shown by its listen label (set 2) and the destination by its talk label
        // (set 1). For a source that is not a port, set 2 gives its talk label.
        return "Route " + GetLabelText(GetRouteSource(id), 2) + " to " +
               GetLabelText(GetRouteDestination(id), 1);
    default: return "?";
    }
}
