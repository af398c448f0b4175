/*
 * Turns a configuration image into a plain-text report and hands it to a caller's sink piece by
 * piece. Free functions supply the wording and the key arithmetic; the writer's methods walk
 * ports, groups and attachments, ask the image for labels and lay the answers out in fixed-width
 * columns. Control runs from the ticked sections through a dispatcher to one method per section.
 * The key-table writers take their station from a shared current-port field, which a section has
 * to set before calling them. The image is held by reference and must outlive the writer.
 */
#include "diagnostics/ReportText.h"

#include <cstdio>

#include "model/CodeTables.h"
#include "model/ConfigImage.h"
#include "model/LabelIds.h"
#include "res/StringTable.h"

namespace {

// Every piece of the report is short; names and descriptions are at most 79
// characters, so a line never nears this.
template <typename... Args>
std::string Format(const char* format, Args... args) {
    // snprintf cuts anything past 511 characters and still ends the text with a null, so an
    // over-long piece is shortened and can't overrun the buffer. The arguments go on as C varargs:
    // pass c_str(), not a std::string.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

// String ids indexed by ReportSection. They aren't in numeric order, so a section added to or
// moved within the enum needs its entry here at the same place, or it is shown under another
// section's name.
constexpr unsigned kSectionNames[kReportSectionCount] = {40044, 40045, 40046, 40047, 40051,
                                                         40052, 40053, 40050, 40048, 40049};

// Entries on one line of a label list before it wraps: 20 labels give lines of 9, 9 and 2.
constexpr int kPerLine = 9;

// Collects the ids that pass the test, both ends of the range included. They come back in
// ascending order, which is the order the lists print them in; no match gives an empty vector.
template <typename Pred>
std::vector<int> IdsWhere(int first, int last, Pred pred) {
    std::vector<int> ids;
    for (int id = first; id <= last; ++id)
        if (pred(id)) ids.push_back(id);
    return ids;
}

// Position of a selector key: key 48 is the 63rd, 49-63 shift down by one.
int SelectorKeyNumber(int position) {
    // Within 48-63 the last key moves to the front and the others follow one place later: position
    // 48 gives key 63, 49 gives 48 and 63 gives 62. Other positions map to themselves.
    if (position == 48) return 63;
    if (position >= 49 && position <= 63) return position - 1;
    return position;
}

}  // namespace

// Answers 0 for a number outside the enum, kReportSectionCount included, so a bad section never
// reads past the table.
unsigned ReportSectionStringId(int section) {
    return section >= 0 && section < kReportSectionCount ? kSectionNames[section] : 0;
}

// ---- text helpers ----------------------------------------------------------------------

std::string GetFunctionText(const CConfigImage& image, int id) {
    // Ports are settled first, because their text comes from the port function and not from the
    // label class. In the switch the mask must equal one class exactly; any other value falls to
    // the default.
    if (labelid::IsPort(id)) return PortFunctionName(image.GetPortFunction(id));
    switch (image.GetLabelClassMask(id)) {
    case LabelClassFixedGroup: return "Fixed Group ";
    case LabelClassPartyLine: return "Party Line ";
    // The literal is split so that its two question marks and the bracket can't be read as a
    // trigraph, which would turn them into a closing square bracket.
    default: return "  (?" "?)  ";
    }
}

// Builds one fixed-column line. The kind words are padded to five characters each, the number is
// right-aligned in three and the function padded to 20, so lines under one another stay aligned.
// Id 0 means no label and gets a sentence instead.
std::string FormatLabelKindLine(const CConfigImage& image, int id) {
    if (id == 0) return "(No label available)";
    const char* kind;
    switch (image.GetLabelClassMask(id)) {
    case LabelClassStation:
    case LabelClassInterface: kind = "Port "; break;
    case LabelClassFixedGroup:
    case LabelClassPartyLine: kind = "Group"; break;
    case LabelClassControl: kind = "Ctrl "; break;
    case LabelClassNone: kind = "     "; break;
    default: kind = "  ?? "; break;
    }
    // The empty argument fills its %s with nothing but keeps the blanks on both sides, so two
    // spaces part number and function: a port numbered 5 starts the line as "Port   5  ".
    return Format("%s%3d %s %-20s %s", kind, CConfigImage::GetLabelNumber(id), "", GetFunctionText(image, id).c_str(),
                  image.GetLabelDescription(id).c_str());
}

std::string FormatPortHeading(const CConfigImage& image, int port) {
    return image.GetLabelText(port, 1) + "  (" + image.GetLabelText(port, 2) + ")  " + FormatLabelKindLine(image, port);
}

// Decides whether the key section prints a second, swap table. For one function the answer depends
// on a setting of the port itself; a function missing from the list gets no swap table.
bool StationHasSwapRow(const CConfigImage& image, int port) {
    switch (image.GetPortFunction(port)) {
    case model::portfn::Vks720:
    case model::portfn::Vks550:
    case model::portfn::Vks730:
    case model::portfn::Vks740:
    case model::portfn::Vks835:
    case model::portfn::Vks834: return true;
    case model::portfn::Vks760: return image.Is24KeyOperation(port) != 0;
    default: return false;
    }
}

// Gives the key columns and talk levels of a row kind. WriteKeyTable prints one talk row per
// level, so a main table with 4 levels has five rows counting the listen row. Selector-code rows
// fall to the default. WriteSelectorKeyTable doesn't use this shape: its callers pass the number
// of keys.
KeyTableShape GetKeyTableShape(const CConfigImage& image, int port, int rowKind) {
    const int function = image.GetPortFunction(port);
    switch (rowKind) {
    case kKeyRowMain:
    case kKeyRowSwap: {
        // Twelve keys, unless the station's function is one of the smaller ones below. Main and
        // swap rows share the count.
        int keys = 12;
        if (function == model::portfn::Vks160) keys = 10;
        else if (function == model::portfn::Vks130) keys = 6;
        else if (function == model::portfn::Vks120) keys = 5;
        else if (function == model::portfn::Vks140) keys = 9;
        return {keys, 4};
    }
    case kKeyRowExpansion:
    case kKeyRowAssignment: return {10, 1};
    case kKeyRowMainSelector: return {function == model::portfn::Vks834 ? 7 : 15, 1};
    case kKeyRowExpansionSelector: return {16, 1};
    default: return {10, 3};
    }
}

std::string FormatKeyTableTitle(const CConfigImage& image, int rowKind, int rowIndex, int port) {
    switch (rowKind) {
    case kKeyRowCodes: {
        // Each row covers ten codes: row 1 gives 0-9 and row 3 gives 20-29. With one-digit codes
        // there are just ten, so c stays 0 whatever the row.
        const int c = image.GetOneDigitCodes(port) ? 0 : 10 * rowIndex - 10;
        return Format("Selector Codes %2d - %2d:", c, c + 9);
    }
    case kKeyRowMain: return "Main Window Selector Keys:";
    case kKeyRowSwap: return "Swap Window Selector Keys:";
    // Sets count from 1, while row indexes start at 2 for expansion and at 8 for assignment
    // panels: row 3 is titled set 2 here, and row 9 is set 2 in the next case.
    case kKeyRowExpansion: return Format("Expansion Key Panel Set %2d:", rowIndex - 1);
    case kKeyRowAssignment: return Format("Assignment Key Panel Set %2d:", rowIndex - 7);
    case kKeyRowMainSelector: return "Main Selector Keys:";
    case kKeyRowExpansionSelector: return "Expansion Selector Keys:";
    default: return {};
    }
}

// Whatever lies outside 1-15 counts as main, so kMainRowIndex, 20, needs no test of its own. A
// stray index such as 0 is taken for the main row too, without an error.
int KeyTableRowKind(int rowIndex) {
    if (rowIndex == kSwapRowIndex) return kKeyRowSwap;
    if (rowIndex >= 2 && rowIndex <= 7) return kKeyRowExpansion;
    if (rowIndex >= 8 && rowIndex <= 15) return kKeyRowAssignment;
    return kKeyRowMain;
}

// Turns a row and a place in it into a key number of the port, then asks the image which label
// sits on that key. Position isn't checked against the row's shape, so the caller has to stay
// within GetKeyTableShape.
int GetKeyTableLabel(const CConfigImage& image, int port, int rowIndex, bool listen, int position, int level) {
    if (port == 0) return 0;
    const int kind = KeyTableRowKind(rowIndex);
    // Main keys equal their position and swap keys start at 17. Expansion panels take ten keys
    // each from 33: row 2, position 1 gives 1 + 20 + 12 = 33. Assignment panels follow straight
    // after the port's expansion panels, so their keys shift with that count: row 8, position 1 is
    // 33 with no expansion panel and 1 + 80 + 20 - 48 = 53 with two, whose own keys end at 52.
    int key = position;
    if (kind == kKeyRowSwap) key = position + 16;
    else if (kind == kKeyRowExpansion) key = position + 10 * rowIndex + 12;
    else if (kind == kKeyRowAssignment)
        key = position + 10 * rowIndex + 10 * image.GetExpansionPanelCount(port) - 48;
    // A listen lookup has no levels, so level is ignored here; WriteKeyTable passes 1 just to fill
    // the argument.
    if (listen) return image.GetKeyListenLabel(port, key);
    const bool row = kind == kKeyRowMain || kind == kKeyRowSwap;
    return image.GetKeyTalkLabel(port, key, row ? level : 1);
}

// The id alone decides the kind of attachment, by the range it falls in. An id in none of the
// ranges reaches the last line and is reported as bad.
std::string FormatAttachmentReportText(const CConfigImage& image, int id) {
    if (id == 0) return "No Control";
    // In this range the id is also the port number, so it goes to GetFunctionText as it stands.
    if (id >= attachid::kFirstPortRelay && id <= attachid::kLastPortRelay)
        return Format("Relay @ %s:  Port %d", GetFunctionText(image, id).c_str(), id);
    // Relay ids count from 201, eight to a module: 201 is module 1 relay 1, 208 is module 1 relay
    // 8 and 209 is module 2 relay 1.
    if (id >= attachid::kFirstFrameRelay && id <= attachid::kLastFrameRelay)
        return Format("Relay @ RMX-8 Module: %d Relay: %d", (id - 201) / 8 + 1, (id - 201) % 8 + 1);
    if (id >= attachid::kFirstSequence && id <= attachid::kLastSequence)
        return Format("DTMF Sequence   %s", image.GetAutoDialSequence(id).c_str());
    // The route number is the id less 280, so 283 reads as route 3. The source appears under its
    // listen label, the destination under its talk label.
    if (id >= attachid::kFirstRoute && id <= attachid::kLastRoute)
        return Format("Route %2d Source: %5s  Dest: %5s", id - 280,
                      image.GetLabelText(image.GetRouteSource(id), 2).c_str(),
                      image.GetLabelText(image.GetRouteDestination(id), 1).c_str());
    return Format("Bad control index %2d", id);
}

// ---- building blocks ----------------------------------------------------------------------

std::string CReportText::Label(int id, int set) const { return m_image.GetLabelText(id, set); }

// The leading line breaks part the section from whatever came before. The title page relies on
// this, as its last line has no line end of its own.
void CReportText::WriteSectionHeading(const std::string& name) { Put("\r\n\r\n*** " + name + " ***\r\n\r\n"); }

// The caption and the closing blank line are written even for an empty list, so a reader sees that
// nothing is set.
void CReportText::WriteLabelList(const std::string& caption, const std::vector<int>& ids, int set) {
    Put(caption + ":\r\n");
    std::string line;
    int onLine = 0;
    for (int id : ids) {
        if (onLine == 0) line = "      ";
        line += Format("%5s  ", Label(id, set).c_str());
        if (++onLine == kPerLine) {
            Put(line + "\r\n");
            onLine = 0;
        }
    }
    // A full line has already gone out and set onLine back to 0. This sends a shorter last line,
    // so 18 labels give two lines and no empty third.
    if (onLine > 0) Put(line + "\r\n");
    Put("\r\n");
}

// An option that is off leaves the place after the caption blank; there is no word for it.
void CReportText::WriteOptionLine(const std::string& caption, bool flag) {
    Put(caption + ":  " + (flag ? "YES" : "") + "\r\n");
}

void CReportText::WriteValueLine(const std::string& caption, const std::string& text) {
    Put(caption + ":   " + text + "\r\n");
}

// ---- sections --------------------------------------------------------------------------------

void CReportText::WriteSections(const std::array<bool, kReportSectionCount>& ticked) {
    for (int s = 0; s < kReportSectionCount; ++s)
        if (ticked[static_cast<std::size_t>(s)]) WriteSection(s);
}

// A number outside the enum writes nothing.
void CReportText::WriteSection(int section) {
    switch (section) {
    case kReportTitlePage: WriteTitlePage(); break;
    case kReportFrameAndSystem: WriteFrameAndSystem(); break;
    case kReportLabelsAndDescriptions: WriteLabelsAndDescriptions(); break;
    case kReportGlobalAdvanced: WriteGlobalAdvanced(); break;
    case kReportFixedGroupMembers: WriteFixedGroupMembers(); break;
    case kReportPartyLinePresets: WritePartyLinePresets(); break;
    case kReportLabelAttachments: WriteLabelAttachments(); break;
    case kReportInterfaceLocalSetups: WriteInterfaceLocalSetups(); break;
    case kReportStationLocalSetups: WriteStationLocalSetups(); break;
    case kReportStationKeyAssignments: WriteStationKeyAssignments(); break;
    default: break;
    }
}

// The heading is fixed text here, while the other sections load theirs from the string table.
void CReportText::WriteTitlePage() {
    Put("\r\n\r\n*** Orvanta 3 Configuration Report ***\r\n\r\n");
    Put("Configuration File: " + m_image.GetTemplateFileName() + "  ");
}

void CReportText::WriteFrameAndSystem() {
    WriteSectionHeading(res::LoadString(kSectionNames[kReportFrameAndSystem]));
    Put("Slot   QMC Card  Port   Interface   Port Function      Exp Keys\r\n\r\n");
    // Every port is listed, defined or not, so the table mirrors the whole frame. The later port
    // sections skip undefined labels.
    for (int port = labelid::kFirstPort; port <= labelid::kLastPort; ++port) {
        // Eight ports share a slot: ports 1-8 are in slot 1 and port 9 opens slot 2.
        std::string line = Format("%3d    ", (port - 1) / 8 + 1);
        line += CardName(m_image.GetCardType(port)) + "   ";
        line += Format("%3d    ", port);
        line += InterfaceName(m_image.GetInterfaceType(port)) + "      ";
        line += Format("%-20s", GetFunctionText(m_image, port).c_str());
        // Panel counts are asked for stations alone; on other ports the last column stays empty.
        if (m_image.GetLabelClassMask(port) == LabelClassStation)
            line += XpApKeysName(m_image.GetExpansionPanelCount(port), m_image.GetAssignmentPanelCount(port));
        Put(line + "\r\n");
    }
    Put("\r\n\r\n*** System Preferences ***\r\n\r\n");
    WriteOptionLine("IFB Interrupts Other Talks", m_image.GetIfbInterruptsTalks());
    WriteOptionLine("ISO Interrupts Other Listens", m_image.GetIsoInterruptsListens());
    WriteOptionLine("Multiple IFB Sources for Assign. Panels:", m_image.GetMultipleIfbSources());
    WriteOptionLine("Restore Talk Paths", m_image.GetRestoreTalkPaths());
    WriteOptionLine("Restore Listen Paths", m_image.GetRestoreListenPaths());
    // Passwords never appear in the report: one asterisk per character.
    for (int i = 0; i < 8; ++i)
        WriteValueLine("DTMF Inward Access Password", std::string(m_image.GetDtmfAccessCode(i).size(), '*'));
    for (int i = 0; i < 4; ++i)
        WriteValueLine("Station Menu Access Password", std::string(m_image.GetMenuAccessCode(i).size(), '*'));
}

void CReportText::WriteLabelsAndDescriptions() {
    WriteSectionHeading(res::LoadString(kSectionNames[kReportLabelsAndDescriptions]));
    Put("Index    Function                Talk    Listen    Description\r\n\r\n");
    // Ids start at 1 because 0 stands for no label. Undefined ones are left out, so the printed
    // index can have gaps.
    for (int id = 1; id <= labelid::kLast; ++id) {
        if (!m_image.IsLabelDefined(id)) continue;
        Put(Format("%4d     %-20s    %5s   %5s     %s\r\n", CConfigImage::GetLabelNumber(id),
                   GetFunctionText(m_image, id).c_str(), Label(id, 1).c_str(), Label(id, 2).c_str(),
                   m_image.GetLabelDescription(id).c_str()));
    }
}

// Lists settings that hold for the whole system, each as the ids whose flag is set. Call signals,
// IFB and ISO are asked of ports alone, while listens, latching and hiding run over the full label
// range.
void CReportText::WriteGlobalAdvanced() {
    const CConfigImage& im = m_image;
    WriteSectionHeading(res::LoadString(kSectionNames[kReportGlobalAdvanced]));
    WriteLabelList("Auto Listens", IdsWhere(1, labelid::kLast, [&](int id) { return im.GetAutoListen(id); }), 1);
    WriteLabelList("Latch Disables",
                   IdsWhere(1, labelid::kLast, [&](int id) { return im.GetGlobalLatchDisable(id); }), 1);
    WriteLabelList("Auto Call Signals", IdsWhere(1, labelid::kLastPort, [&](int id) { return im.GetAutoSignal(id); }), 1);
    WriteLabelList("Global IFB Destinations",
                   IdsWhere(1, labelid::kLastPort, [&](int id) { return im.GetGlobalIfb(id); }), 1);
    WriteLabelList("Global ISO Destinations",
                   IdsWhere(1, labelid::kLastPort, [&](int id) { return im.GetGlobalIso(id); }), 1);
    // A label hidden in both directions appears in this list and in the next. Here it is printed
    // by its talk name, there by its listen name, so the text matches what is hidden.
    WriteLabelList("Hidden Talk Labels", IdsWhere(1, labelid::kLast, [&](int id) {
                       const int mode = im.GetGlobalLabelHideMode(id);
                       return mode == HideTalk || mode == HideBoth;
                   }), 1);
    WriteLabelList("Hidden Listen Labels", IdsWhere(1, labelid::kLast, [&](int id) {
                       const int mode = im.GetGlobalLabelHideMode(id);
                       return mode == HideListen || mode == HideBoth;
                   }), 2);
    WriteLabelList("Page Override", IdsWhere(labelid::kFirstFixedGroup, labelid::kLastFixedGroup,
                                             [&](int id) { return im.GetPageOverride(id); }), 1);
}

// Shared by fixed groups and party lines: the section picks the heading and the membership test,
// the range picks the groups. A defined group without members still gets its own line, with
// nothing beneath it.
void CReportText::WriteGroupSection(int section, int first, int last) {
    WriteSectionHeading(res::LoadString(kSectionNames[section]));
    const bool fixedGroups = section == kReportFixedGroupMembers;
    for (int id = first; id <= last; ++id) {
        if (!m_image.IsLabelDefined(id)) continue;
        Put(Format("%7s  ", Label(id, 1).c_str()) + FormatLabelKindLine(m_image, id) + "\r\n");
        std::string line;
        int onLine = 0;
        for (int port = labelid::kFirstPort; port <= labelid::kLastPort; ++port) {
            if (!m_image.IsLabelDefined(port)) continue;
            // The two queries take their arguments in opposite order: group then port for fixed
            // groups, port then group for party lines. A port belongs to a party line here when it
            // has a preset talk to it.
            const bool member = fixedGroups ? m_image.IsFixedGroupMember(id, port) : m_image.GetPresetTalk(port, id);
            if (!member) continue;
            if (onLine == 0) line = "      ";
            line += Format("%7s", Label(port, 1).c_str());
            if (++onLine == kPerLine) {
                Put(line + "\r\n");
                onLine = 0;
            }
        }
        if (onLine > 0) Put(line + "\r\n");
    }
    // One line break closes the whole section; the groups themselves follow one another without a
    // gap.
    Put("\r\n");
}

void CReportText::WriteFixedGroupMembers() {
    WriteGroupSection(kReportFixedGroupMembers, labelid::kFirstFixedGroup, labelid::kLastFixedGroup);
}

void CReportText::WritePartyLinePresets() {
    WriteGroupSection(kReportPartyLinePresets, labelid::kFirstPartyLine, labelid::kLastPartyLine);
}

// Goes through the attachment slots and, beneath each available one, lists the labels that use it.
// That takes a full pass over the labels for each such slot.
void CReportText::WriteLabelAttachments() {
    WriteSectionHeading(res::LoadString(kSectionNames[kReportLabelAttachments]));
    Put("Name                     Description\r\n\r\n");
    for (int att = 1; att <= attachid::kLastSlot; ++att) {
        if (!m_image.GetAttachmentAvailable(att)) continue;
        Put(Format("%-25s", m_image.GetAttachmentName(att).c_str()) + FormatAttachmentReportText(m_image, att) + "\r\n");
        std::string line;
        int onLine = 0;
        for (int id = 1; id <= labelid::kLast; ++id) {
            if (!m_image.HasAttachment(id, att)) continue;
            if (onLine == 0) line = "      ";
            // Labels are shown by their listen names here, unlike the members in the group
            // sections.
            line += Format("%7s", Label(id, 2).c_str());
            if (++onLine == kPerLine) {
                Put(line + "\r\n");
                onLine = 0;
            }
        }
        if (onLine > 0) Put(line + "\r\n");
        // Written even when no label uses the attachment, which keeps the entries apart.
        Put("\r\n");
    }
}

void CReportText::WriteInterfaceLocalSetups() {
    const CConfigImage& im = m_image;
    WriteSectionHeading(res::LoadString(kSectionNames[kReportInterfaceLocalSetups]));
    for (int port = labelid::kFirstPort; port <= labelid::kLastPort; ++port) {
        if (!im.IsLabelDefined(port) || im.GetLabelClassMask(port) != LabelClassInterface) continue;
        // Set before anything about this port goes out, so CurrentPort() already names it while
        // the sink receives its pieces.
        m_nPort = port;
        Put("\r\n" + FormatPortHeading(im, port) + "\r\n\r\n");
        // Fixes the range, so each list below states only its test: port is the interface being
        // reported and m the other port.
        auto ports = [&](auto pred) { return IdsWhere(1, labelid::kLastPort, pred); };
        WriteLabelList("Forced Listens", ports([&](int m) { return im.GetForceListen(port, m); }), 1);
        WriteLabelList("Blocked Listens", ports([&](int m) { return im.GetBlockListen(port, m); }), 1);
        WriteLabelList("Local IFB Destinations", ports([&](int m) { return im.GetLocalIfb(port, m); }), 1);
        WriteLabelList("Local ISO Destinations", ports([&](int m) { return im.GetLocalIso(port, m); }), 1);
        WriteLabelList("Preset Call Signal List", ports([&](int m) { return im.GetPresetCall(port, m); }), 1);
        if (im.GetCardType(port) == 6) {
            Put("Enable DTMF Decoding:\r\n");
            Put("During Call Signal Only:\r\n");
            Put("Allow Multiple Codes:\r\n");
        }
    }
}

void CReportText::WriteStationLocalSetups() {
    const CConfigImage& im = m_image;
    WriteSectionHeading(res::LoadString(kSectionNames[kReportStationLocalSetups]));
    for (int port = labelid::kFirstPort; port <= labelid::kLastPort; ++port) {
        if (!im.IsLabelDefined(port) || im.GetLabelClassMask(port) != LabelClassStation) continue;
        m_nPort = port;
        Put(FormatPortHeading(im, port) + "\r\n\r\n");
        auto ports = [&](auto pred) { return IdsWhere(1, labelid::kLastPort, pred); };
        // Latching and hiding are asked of the full label range and need this wider helper; the
        // other lists hold ports only.
        auto ids = [&](auto pred) { return IdsWhere(1, labelid::kLast, pred); };
        WriteLabelList("Forced Listens", ports([&](int m) { return im.GetForceListen(port, m); }), 1);
        WriteLabelList("Blocked Listens", ports([&](int m) { return im.GetBlockListen(port, m); }), 1);
        WriteLabelList("Local IFB Destinations", ports([&](int m) { return im.GetLocalIfb(port, m); }), 1);
        WriteLabelList("Local ISO Destinations", ports([&](int m) { return im.GetLocalIso(port, m); }), 1);
        WriteLabelList("Local Latch Disables", ids([&](int id) { return im.GetLatchDisable(port, id); }), 1);
        WriteLabelList("Nearby Stations", ports([&](int m) { return im.GetNearbyStation(port, m); }), 1);
        WriteLabelList("Local Hidden Talk Labels", ids([&](int id) {
                           const int mode = im.GetLocalLabelHideMode(port, id);
                           return mode == HideTalk || mode == HideBoth;
                       }), 1);
        WriteLabelList("Local Hidden Listen Labels", ids([&](int id) {
                           const int mode = im.GetLocalLabelHideMode(port, id);
                           return mode == HideListen || mode == HideBoth;
                       }), 2);
    }
}

// Chooses one of two layouts per station. Functions with selector keys get short tables of one
// listen and one talk row; the others get full tables for their main, swap, expansion and
// assignment rows.
void CReportText::WriteStationKeyAssignments() {
    const CConfigImage& im = m_image;
    WriteSectionHeading(res::LoadString(kSectionNames[kReportStationKeyAssignments]));
    for (int port = labelid::kFirstPort; port <= labelid::kLastPort; ++port) {
        if (!im.IsLabelDefined(port) || im.GetLabelClassMask(port) != LabelClassStation) continue;
        // Both key-table writers take no port argument and read this field. Without it they would
        // print the keys of the previous station.
        m_nPort = port;
        Put(FormatPortHeading(im, port) + "\r\n\r\n");
        const int function = im.GetPortFunction(port);
        const int expansions = im.GetExpansionPanelCount(port);
        const bool selectors16 = function == model::portfn::Vks835 || function == model::portfn::Panelis;
        const bool selectors7 = function == model::portfn::Vks834 || function == model::portfn::VksE50;
        if (selectors16 || selectors7) {
            if (selectors16) {
                // The numbers are first key position, first printed column and key count. These
                // four calls cover positions 1-15 and 17-31, with columns numbered alike; 16 is
                // passed over.
                WriteSelectorKeyTable(kKeyRowMainSelector, 1, 1, 7);
                WriteSelectorKeyTable(kKeyRowMainSelector, 8, 8, 8);
                WriteSelectorKeyTable(kKeyRowMainSelector, 17, 17, 7);
                WriteSelectorKeyTable(kKeyRowMainSelector, 24, 24, 8);
            } else {
                WriteSelectorKeyTable(kKeyRowMainSelector, 1, 1, 7);
                // The columns run on from the first table while the positions jump: positions
                // 17-23 are titled 8 - 14.
                WriteSelectorKeyTable(kKeyRowMainSelector, 17, 8, 7);
            }
            // A single set of four tables covers positions 33-64 as columns 1-32, whether the
            // station has one expansion panel or more.
            if (expansions > 0) {
                WriteSelectorKeyTable(kKeyRowExpansionSelector, 33, 1, 8);
                WriteSelectorKeyTable(kKeyRowExpansionSelector, 41, 9, 8);
                WriteSelectorKeyTable(kKeyRowExpansionSelector, 49, 17, 8);
                WriteSelectorKeyTable(kKeyRowExpansionSelector, 57, 25, 8);
            }
            // Skips the full tables, swap and assignment included, even though StationHasSwapRow
            // is true for two of these functions.
            continue;
        }
        WriteKeyTable(kKeyRowMain, kMainRowIndex);
        if (StationHasSwapRow(im, port)) WriteKeyTable(kKeyRowSwap, kSwapRowIndex);
        // Row 2 is the first expansion panel and row 8 the first assignment panel, as
        // KeyTableRowKind expects. The numbering has room for 6 expansion and 8 assignment panels.
        for (int p = 1; p <= expansions; ++p) WriteKeyTable(kKeyRowExpansion, p + 1);
        const int assignments = im.GetAssignmentPanelCount(port);
        for (int q = 1; q <= assignments; ++q) WriteKeyTable(kKeyRowAssignment, q + 7);
    }
}

// ---- key tables ----------------------------------------------------------------------------

void CReportText::WriteKeyTable(int rowKind, int rowIndex) {
    const int port = m_nPort;
    const KeyTableShape shape = GetKeyTableShape(m_image, port, rowKind);
    // Border, separator and rows all come to 6 x keys + 3 characters, so the box closes: 12 keys
    // give 75. A label longer than six characters would push the right edge out.
    std::string border = " ";
    for (int k = 0; k < shape.keys; ++k) border += "======";
    border += "= \r\n";
    std::string separator = "|";
    for (int k = 0; k < shape.keys; ++k) separator += "------";
    separator += "-|\r\n";

    Put(FormatKeyTableTitle(m_image, rowKind, rowIndex, port) + "\r\n");
    Put(border);
    std::string row = "| ";
    for (int o = 1; o <= shape.keys; ++o)
        row += Format("%6s", Label(GetKeyTableLabel(m_image, port, rowIndex, true, o, 1), 2).c_str());
    Put(row + "|\r\n");
    Put(separator);
    // Counts down, so the highest level is on top and level 1 lies on the bottom border.
    for (int level = shape.levels; level >= 1; --level) {
        row = "| ";
        for (int o = 1; o <= shape.keys; ++o)
            row += Format("%6s", Label(GetKeyTableLabel(m_image, port, rowIndex, false, o, level), 1).c_str());
        Put(row + "|\r\n");
    }
    Put(border);
    Put("\r\n\r\n");
}

// Prints a listen row and a talk row for a run of selector keys. firstPosition drives the key
// lookup, firstColumn appears in the title alone, so the two may differ.
void CReportText::WriteSelectorKeyTable(int rowKind, int firstPosition, int firstColumn, int count) {
    const int port = m_nPort;
    std::string border = " ";
    for (int k = 0; k < count; ++k) border += "======";
    border += "= \r\n";
    std::string separator = "|";
    for (int k = 0; k < count; ++k) separator += "------";
    separator += "-|\r\n";

    // Selector titles don't use the row index, hence the 0. First column 9 with 8 keys adds "9 -
    // 16".
    Put(FormatKeyTableTitle(m_image, rowKind, 0, port) + Format("   %i - %i", firstColumn, firstColumn + count - 1) +
        "\r\n");
    Put(border);
    std::string listen = "| ", talk = "| ";
    for (int i = 0; i < count; ++i) {
        // Positions run on evenly, keys don't: in the table that starts at 41 the last column is
        // position 48 and shows key 63.
        const int key = SelectorKeyNumber(firstPosition + i);
        listen += Format("%6s", Label(m_image.GetKeyListenLabel(port, key), 2).c_str());
        talk += Format("%6s", Label(m_image.GetKeyTalkLabel(port, key, 1), 1).c_str());
    }
    Put(listen + "|\r\n");
    Put(separator);
    Put(talk + "|\r\n");
    Put(border);
    Put("\r\n\r\n");
}

// The sink holds a reference to text, which works because text is declared first and outlives the
// writer. With nothing ticked the result is empty.
std::string BuildConfigurationReport(const CConfigImage& image, const std::array<bool, kReportSectionCount>& ticked) {
    std::string text;
    CReportText writer(image, [&text](const std::string& piece) { text += piece; });
    writer.WriteSections(ticked);
    return text;
}
