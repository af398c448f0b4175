// Local Preferences rows: visibility by port function and card type, and the
// translation between a shown choice and what the frame keeps.
#include "configure/CfgLocalPrefPgRows.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "model/CodeTables.h"
#include "model/ConfigImage.h"
#include "model/LabelIds.h"
#include "res/StringTable.h"

namespace localpref {
namespace {

namespace pf = model::port_field;
using model::PortField;

bool In(int v, std::initializer_list<int> set) {
    for (int x : set)
        if (v == x) return true;
    return false;
}

// Functions of the small desk stations, which have few options.
bool Basic(int p) { return In(p, {1, 2, 3}); }
// The three groups nest: this one adds 16 and 17 to the basic functions, the next adds 18 and 19.
// A row shown for ports outside the widest group is therefore never shown for a basic one.
bool BasicOr30Key(int p) { return In(p, {1, 2, 3, 16, 17}); }
bool BasicOr30KeyOrPanelis(int p) { return In(p, {1, 2, 3, 16, 17, 18, 19}); }
// Card type 11 is in both card sets, so a station on it can get the baud rate row and the audio
// detection rows together.
bool AudioCard(int c) { return In(c, {11, 12, 13}); }
bool DataCard(int c) { return In(c, {5, 8, 11}); }

// One setting: the string table id of its tab-separated choices, and the rule that turns a
// choice's index into the stored bits and back.
struct SettingRow {
    unsigned choices;
    SettingKind kind;
};

// The position in this table is the row number used by StationSettingShown, SettingField,
// StoreSettingChoice and the caption list. Inserting or moving an entry means renumbering all of
// them.
constexpr SettingRow kStationSettings[] = {
    {57350, SettingKind::Identity},        {57350, SettingKind::Identity},
    {57352, SettingKind::Identity},        {57360, SettingKind::Identity},
    {57355, SettingKind::SpeakerMute},     {57356, SettingKind::PageVolume},
    {57357, SettingKind::LightShutoff},    {57358, SettingKind::Identity},
    {57363, SettingKind::TenMinus},        {57367, SettingKind::Identity},
    {57364, SettingKind::Identity},        {57365, SettingKind::Xor8},
    {57366, SettingKind::Xor8},            {57368, SettingKind::Identity},
    {57369, SettingKind::Identity},        {57369, SettingKind::Identity},
    {57354, SettingKind::Identity},        {57370, SettingKind::Identity},
    {57371, SettingKind::DetectThreshold}, {57372, SettingKind::DetectOffDelay},
};
// Interfaces have their own numbering. Rows 4 and 5 here use the same lists and mappings as
// station rows 18 and 19.
constexpr SettingRow kInterfaceSettings[] = {
    {57360, SettingKind::Identity},       {57361, SettingKind::Identity},
    {57362, SettingKind::IfbAttenuation}, {57400, SettingKind::Identity},
    {57371, SettingKind::DetectThreshold}, {57372, SettingKind::DetectOffDelay},
};
// The lookups check their range against these counts and not against the arrays, so a count must
// change together with its table.
constexpr int kStationSettingCount = 20, kStationOptionCount = 28;
constexpr int kInterfaceSettingCount = 6, kInterfaceOptionCount = 6;

// Decides by port function p and card type c whether a row is offered. Function 1, for example,
// gets only rows 2 and 3 whatever the card, because the card-dependent rows also exclude the basic
// functions.
bool StationSettingShown(int row, int p, int c) {
    switch (row) {
        case 0: case 1: case 5: return !BasicOr30Key(p);
        case 2: case 3: return true;
        case 4: case 13: case 17: return !Basic(p);
        case 6: return In(p, {6, 7});
        case 7: return In(p, {6, 14});
        case 8: return In(p, {14, 18, 19});
        case 9: return !BasicOr30KeyOrPanelis(p);
        case 10: case 11: case 12: return In(p, {14, 15, 18, 19});
        case 14: case 15: return In(p, {16, 17});
        case 16: return DataCard(c) && !BasicOr30KeyOrPanelis(p);
        case 18: case 19: return AudioCard(c) && !Basic(p);
    }
    return false;
}

// Works like the settings rule, but row 11 depends on the card alone: function 1 on card type 11
// gets rows 0, 1, 2 and 11.
bool StationOptionShown(int row, int p, int c) {
    switch (row) {
        case 0: case 1: case 2: return true;
        case 3: case 4: case 5: case 10: return !Basic(p);
        case 6: case 8: case 9: return !BasicOr30KeyOrPanelis(p);
        case 7: return !BasicOr30Key(p);
        case 11: return DataCard(c);
        case 12: return In(p, {6, 14});
        case 13: case 15: return In(p, {6, 14, 15, 18, 19});
        case 14: case 16: case 17: return In(p, {6, 14, 15});
        case 18: case 19: return In(p, {6, 14, 18, 19});
        case 20: case 21: case 22: return p == 11;
        case 23: return In(p, {14, 18, 19});
        case 24: case 25: return AudioCard(c) && !Basic(p);
        case 26: return In(p, {2, 3});
        case 27: return In(p, {18, 19});
    }
    return false;
}

// The port function plays no part here; the parameter stays so that SettingRowsFor can call both
// rules alike.
bool InterfaceSettingShown(int row, int, int c) {
    if (row >= 0 && row <= 3) return true;
    return (row == 4 || row == 5) && AudioCard(c);
}

bool InterfaceOptionShown(int row, int p, int c) {
    switch (row) {
        case 0: case 1: return In(p, {30, 31});
        case 2: return p == 40;
        case 3: return p == 30;
        case 4: case 5: return AudioCard(c);
    }
    return false;
}

// Gives null for an unknown mode or a row out of range; callers turn that into their own "nothing"
// result.
const SettingRow* FindSettingRow(int mode, int row) {
    if (mode == kStations && row >= 0 && row < kStationSettingCount) return &kStationSettings[row];
    if (mode == kInterfaces && row >= 0 && row < kInterfaceSettingCount) return &kInterfaceSettings[row];
    return nullptr;
}

// The field a setting row keeps its value in.
const PortField* SettingField(int mode, int row) {
    if (mode == kInterfaces) {
        switch (row) {
            case 0: return &pf::kAudioInputLevel;
            case 1: return &pf::kAudioOutputLevel;
            case 2: return &pf::kIfbAttenuation;
            case 3: return &pf::kTalkListenActivation;
            case 4: return &pf::kAudioDetectThreshold;
            case 5: return &pf::kAudioDetectOffDelay;
        }
        return nullptr;
    }
    switch (row) {
        case 0: return &pf::kLogicInput1;
        case 1: return &pf::kLogicInput2;
        case 2: return &pf::kAnswerbackClearTime;
        case 3: return &pf::kAudioInputLevel;
        case 4: return &pf::kSpeakerMuteAttenuation;
        case 5: return &pf::kPageVolume;
        case 6: return &pf::kPanelLightShutoffTime;
        case 7: return &pf::kHotKeyFunction;
        case 8: return &pf::kFrontDisplayBrightness;
        case 9: return &pf::kAccessoryDisplayBrightness;
        case 10: return &pf::kPanelMicGain;
        case 11: return &pf::kHeadsetMicGain;
        case 12: return &pf::kSidetoneGain;
        case 14: return &pf::kButtonAFunction;
        case 15: return &pf::kButtonBFunction;
        case 16: return &pf::kBaudRate;
        case 17: return &pf::kNetworkDelay;
        case 18: return &pf::kAudioDetectThreshold;
        case 19: return &pf::kAudioDetectOffDelay;
    }
    return nullptr;  // 13, Headset Push-To-Talk, spans two bits
}

// The bits as the frame keeps them, whatever the field's own coding, so a
// value that no choice stands for can be told from one that does.
int StoredBits(const CConfigImage& image, int port, const PortField& f) {
    // Only the place and width of the field are taken over. MapSettingChoice expects these uncoded
    // bits, so reading through the field's own coding would translate the value twice.
    const PortField raw{f.byte, f.shift, f.width, model::FieldCoding::Plain, 0, 255};
    return image.GetPortField(port, raw);
}

// Reading stops at the first character that is not part of the number, so "40 ms" gives 40; text
// that starts with no number gives 0.
int LeadingNumber(const std::string& text) { return std::atoi(text.c_str()); }

// An option lives either in a port field or in an assignment bit. apBit counts only when field is
// null.
struct OptionRow {
    const PortField* field;  // null: an AP-panel assignment bit
    int apBit;
};

const OptionRow* FindOptionRow(int mode, int row) {
    // Indexed by row number, in step with StationOptionShown and the captions. Rows 7, 8, 9 and 27
    // use assignment bits 0 to 3. Rows 19 and 20 share one field, but their port functions do not
    // overlap, so no port shows both.
    static const OptionRow kStation[kStationOptionCount] = {
        {&pf::kMonitoringTones, 0},        {&pf::kCallSignalTones, 0},
        {&pf::kChangeErrorTones, 0},       {&pf::kStationEavesdropping, 0},
        {&pf::kStationPageOverride, 0},    {&pf::kNearbyPartialOnly, 0},
        {&pf::kSplitEarHeadset, 0},        {nullptr, 0},
        {nullptr, 1},                      {nullptr, 2},
        {&pf::kRemoteLineRelease, 0},      {&pf::kConnectedTally, 0},
        {&pf::kSystemConfigMenuAccess, 0}, {&pf::kAssignKeysModeAccess, 0},
        {&pf::kSelectStationModeAccess, 0}, {&pf::kDialPhoneModeAccess, 0},
        {&pf::kSwapWindowAccess, 0},       {&pf::kSimultaneousMainSwap, 0},
        {&pf::kMaintenanceMenuAccess, 0},  {&pf::kInformationMenuAccess, 0},
        {&pf::kInformationMenuAccess, 0},  {&pf::kReverseTalkListenRows, 0},
        {&pf::k24KeyOperation, 0},         {&pf::kLocalConfigMenuAccess, 0},
        {&pf::kAudioGating, 0},            {&pf::kAudioPresenceTally, 0},
        {&pf::kActivateListensWithSelect, 0}, {nullptr, 3},
    };
    // Rows 0 and 2 store the same field under two captions: row 0 is for functions 30 and 31, row
    // 2 for function 40, so they never appear together.
    static const OptionRow kInterface[kInterfaceOptionCount] = {
        {&pf::kActiveTally, 0},      {&pf::kPreventCallOut, 0}, {&pf::kActiveTally, 0},
        {&pf::kRemoteHangupOnly, 0}, {&pf::kAudioGating, 0},    {&pf::kAudioPresenceTally, 0},
    };
    if (mode == kStations && row >= 0 && row < kStationOptionCount) return &kStation[row];
    if (mode == kInterfaces && row >= 0 && row < kInterfaceOptionCount) return &kInterface[row];
    return nullptr;
}

}  // namespace

// Translates between a choice's index in the list and the bits in the frame, in either direction.
// Each pair of formulas must stay an exact inverse, or a stored choice would be shown as another
// one. Values outside a kind's range give -1.
int MapSettingChoice(SettingKind kind, int v, MapDirection dir) {
    const bool toStored = dir == MapDirection::ToStored;
    auto inRange = [v](int n) { return v >= 0 && v < n; };
    switch (kind) {
        case SettingKind::Identity:
            // There is no upper limit here; ReadSettingIndex compares the result with the length
            // of the list.
            return v >= 0 ? v : -1;
        case SettingKind::SpeakerMute: {
            // The tables undo each other: choice 0 is stored as 4, and kShow[4] is 0 again.
            static const int kStore[7] = {4, 5, 0, 1, 2, 3, 6};
            static const int kShow[7] = {2, 3, 4, 5, 0, 1, 6};
            return inRange(7) ? (toStored ? kStore[v] : kShow[v]) : -1;
        }
        case SettingKind::PageVolume:
            // The two offsets add up to the 11 values, so they cancel out: choice 0 is stored as
            // 6, and (6 + 5) % 11 is 0. Stored 0 is shown as choice 5. The other rotations below
            // work the same way.
            return inRange(11) ? (toStored ? (v + 6) % 11 : (v + 5) % 11) : -1;
        case SettingKind::LightShutoff:
            return inRange(7) ? (toStored ? (v + 5) % 7 : (v + 2) % 7) : -1;
        case SettingKind::TenMinus:
            // This is its own inverse, so the direction does not matter: 0 becomes 10 and 10
            // becomes 0.
            return inRange(11) ? 10 - v : -1;
        case SettingKind::DetectThreshold:
            // Here 5 and 4 add up to 9: choice 0 is stored as 5, and stored 0 is shown as choice
            // 4.
            return inRange(9) ? (toStored ? (v + 5) % 9 : (v + 4) % 9) : -1;
        case SettingKind::DetectOffDelay:
            // Here 12 and 4 add up to 16: choice 0 is stored as 12, and stored 0 is shown as
            // choice 4.
            return inRange(16) ? (toStored ? (v + 12) % 16 : (v + 4) % 16) : -1;
        case SettingKind::Xor8:
            // Flipping the bit worth 8 swaps the halves of the range, 0 with 8 and 7 with 15, and
            // doing it twice restores the value.
            return inRange(16) ? v ^ 8 : -1;
        case SettingKind::IfbAttenuation:
            // Only 0 and 5 change places; 1 to 4 are kept as they are, so both directions are the
            // same.
            return inRange(6) ? (v == 0 ? 5 : v == 5 ? 0 : v) : -1;
    }
    return -1;
}

unsigned SettingCaptionsId(int mode) { return mode == kInterfaces ? 57398 : 40020; }
unsigned OptionCaptionsId(int mode) { return mode == kInterfaces ? 57399 : 40014; }

// Returns 0 when the row has no list, which callers must test before loading a string.
unsigned SettingChoicesId(int mode, int row) {
    const SettingRow* r = FindSettingRow(mode, row);
    return r ? r->choices : 0;
}

std::vector<std::string> SettingChoices(int mode, int row) {
    std::vector<std::string> items;
    const unsigned id = SettingChoicesId(mode, row);
    if (!id) return items;
    const std::string text = res::LoadString(id);
    std::size_t start = 0;
    // The piece after the last tab is an item too, so a text with two tabs gives three choices.
    // The number of items is also the limit for valid indexes when reading and storing.
    for (;;) {
        const std::size_t tab = text.find('\t', start);
        items.push_back(text.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return items;
}

// Returns table row numbers in ascending order, not grid positions; the grid keeps them in its
// hidden column. Any mode other than kInterfaces is treated as stations.
std::vector<int> SettingRowsFor(int mode, int p, int c) {
    std::vector<int> rows;
    const int count = mode == kInterfaces ? kInterfaceSettingCount : kStationSettingCount;
    for (int row = 0; row < count; ++row)
        if (mode == kInterfaces ? InterfaceSettingShown(row, p, c) : StationSettingShown(row, p, c))
            rows.push_back(row);
    return rows;
}

std::vector<int> OptionRowsFor(int mode, int p, int c) {
    std::vector<int> rows;
    const int count = mode == kInterfaces ? kInterfaceOptionCount : kStationOptionCount;
    for (int row = 0; row < count; ++row)
        if (mode == kInterfaces ? InterfaceOptionShown(row, p, c) : StationOptionShown(row, p, c))
            rows.push_back(row);
    return rows;
}

// Gives the index of the choice that stands for the stored bits, or -1 when none does. Page volume
// bits of 3 give (3 + 5) % 11 = 8, which is valid only if the list has at least nine choices.
int ReadSettingIndex(const CConfigImage& image, int mode, int row, int port) {
    const SettingRow* r = FindSettingRow(mode, row);
    if (!r) return -1;
    // This row has no single field, so it must be handled before SettingField, which returns null
    // for it.
    if (mode == kStations && row == 13) return image.GetHeadsetPtt(port);
    const PortField* f = SettingField(mode, row);
    if (!f) return -1;
    const int choices = static_cast<int>(SettingChoices(mode, row).size());
    const int shown = MapSettingChoice(r->kind, StoredBits(image, port, *f), MapDirection::ToShown);
    return shown >= 0 && shown < choices ? shown : -1;
}

std::string SettingText(const CConfigImage& image, int mode, int row, int port) {
    const std::vector<std::string> choices = SettingChoices(mode, row);
    // The delay is shown from its stored number, so a value that is not in the list still appears,
    // for example as "35 ms". Zero takes the wording of the first choice.
    if (mode == kStations && row == 17) {
        const int ms = image.GetNetworkDelay(port);
        if (ms == 0) return choices.empty() ? std::string() : choices[0];
        // The longest int has 11 characters; with " ms" and the terminator that makes 15, so the
        // text fits.
        char text[16];
        std::snprintf(text, sizeof text, "%i ms", ms);
        return text;
    }
    const int i = ReadSettingIndex(image, mode, row, port);
    // The index is checked again because the one for row 13 comes straight from the image, without
    // a comparison with the list. A value without a choice leaves the cell empty.
    return i >= 0 && i < static_cast<int>(choices.size()) ? choices[static_cast<std::size_t>(i)] : std::string();
}

// Stores choice i and returns false, with nothing changed, for an unknown row or an index outside
// the list; the page then reports no modification. The setters do not all take the same kind of
// number: some calls pass the index, some the mapped bits, some a shifted value. Check the setter
// before making these calls uniform, since ReadSettingIndex reads the raw bits back.
bool StoreSettingChoice(CConfigImage& image, int mode, int row, int port, int i, const std::string& choiceText) {
    const SettingRow* r = FindSettingRow(mode, row);
    if (!r || i < 0 || i >= static_cast<int>(SettingChoices(mode, row).size())) return false;
    if (mode == kInterfaces) {
        switch (row) {
            case 0: image.SetAudioInputLevel(port, i); return true;
            case 1: image.SetAudioOutputLevel(port, i); return true;
            case 2: image.SetIfbAttenuation(port, MapSettingChoice(r->kind, i, MapDirection::ToStored)); return true;
            case 3: image.SetTalkListenActivation(port, i); return true;
            // The setter is given the index plus 7, so choice 0 passes 7 and choice 3 passes 10.
            // Station row 18 does the same.
            case 4: image.SetAudioDetectThreshold(port, i + 7); return true;
            case 5: image.SetAudioDetectOffDelay(port, i); return true;
        }
        return false;
    }
    switch (row) {
        case 0: image.SetLogicInput1(port, i); return true;
        case 1: image.SetLogicInput2(port, i); return true;
        case 2: image.SetAnswerbackClearTime(port, i); return true;
        case 3: image.SetAudioInputLevel(port, i); return true;
        case 4: image.SetSpeakerMuteAttenuation(port, MapSettingChoice(r->kind, i, MapDirection::ToStored)); return true;
        case 5: image.SetPageVolume(port, MapSettingChoice(r->kind, i, MapDirection::ToStored)); return true;
        case 6: image.SetPanelLightShutoffTime(port, MapSettingChoice(r->kind, i, MapDirection::ToStored)); return true;
        case 7: image.SetHotKeyFunction(port, i); return true;
        case 8: image.SetFrontDisplayBrightness(port, 10 - i); return true;
        // The accessor keeps 2 minus its argument, the frame the index itself.
        case 9: image.SetAccessoryDisplayBrightness(port, 2 - i); return true;
        case 10: image.SetPanelMicGain(port, i); return true;
        case 11: image.SetHeadsetMicGain(port, i); return true;
        case 12: image.SetSidetoneGain(port, i); return true;
        case 13: image.SetHeadsetPtt(port, i); return true;
        case 14: image.SetButtonAFunction(port, i); return true;
        case 15: image.SetButtonBFunction(port, i); return true;
        case 16: image.SetBaudRate(port, i); return true;
        // Only this row uses the text: the number at its start is stored, so "40 ms" passes 40.
        // The first choice always means 0, whatever its wording.
        case 17: image.SetNetworkDelay(port, i == 0 ? 0 : LeadingNumber(choiceText)); return true;
        case 18: image.SetAudioDetectThreshold(port, i + 7); return true;
        case 19: image.SetAudioDetectOffDelay(port, i); return true;
    }
    return false;
}

// The first match wins, so choices that differ only after the compared bytes would all resolve to
// the earliest one.
int FindChoice(int mode, int row, const std::string& text) {
    const std::vector<std::string> choices = SettingChoices(mode, row);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        // Compared over at most 30 bytes, as the list's texts are kept.
        if (text.compare(0, 30, choices[i], 0, 30) == 0) return static_cast<int>(i);
    }
    return -1;
}

std::vector<portlist::Row> PortRows(const CConfigImage& image, int mode) {
    const int classMask = mode == kInterfaces ? LabelClassInterface : LabelClassStation;
    return portlist::Rows(image, portlist::ListedPorts(image, classMask), false);
}

namespace {

// The caption list of a mode's grid, indexed by row number.
NameList Captions(unsigned stringId, std::size_t slots) {
    NameList captions(slots);
    LoadNameList(stringId, captions, 0);
    return captions;
}

// The order of the cells must match the localpref column constants: caption, value, then the row
// number by which the page finds the setting or option again.
portlist::Row GridRow(const std::string& caption, platform::GridValue value, int row) {
    return {platform::GridValue::Text(caption), std::move(value),
            platform::GridValue::I2(static_cast<std::int16_t>(row))};
}

}  // namespace

std::vector<portlist::Row> SettingGridRows(const CConfigImage& image, int mode, int port) {
    std::vector<portlist::Row> rows;
    if (port == 0) return rows;
    // The station count serves both modes: its 20 slots also cover the 6 interface rows, so each
    // row number below has a slot. OptionGridRows does the same with 28.
    const NameList captions = Captions(SettingCaptionsId(mode), kStationSettingCount);
    for (int r : SettingRowsFor(mode, image.GetPortFunction(port), image.GetCardType(port)))
        rows.push_back(GridRow(captions[static_cast<std::size_t>(r)],
                               platform::GridValue::Text(SettingText(image, mode, r, port)), r));
    return rows;
}

std::vector<portlist::Row> OptionGridRows(const CConfigImage& image, int mode, int port) {
    std::vector<portlist::Row> rows;
    if (port == 0) return rows;
    const NameList captions = Captions(OptionCaptionsId(mode), kStationOptionCount);
    for (int r : OptionRowsFor(mode, image.GetPortFunction(port), image.GetCardType(port))) {
        const auto on = static_cast<std::int16_t>(ReadOption(image, mode, r, port));
        rows.push_back(GridRow(captions[static_cast<std::size_t>(r)], platform::GridValue::I2(on), r));
    }
    return rows;
}

// A row that does not exist reads as 0, that is, off.
int ReadOption(const CConfigImage& image, int mode, int row, int port) {
    const OptionRow* r = FindOptionRow(mode, row);
    if (!r) return 0;
    return r->field ? image.GetPortField(port, *r->field) : image.GetApAssignment(port, r->apBit);
}

// Must choose between field and assignment bit exactly as ReadOption does, or a toggle would not
// show what was stored. An unknown row is ignored without a result to the caller.
void StoreOption(CConfigImage& image, int mode, int row, int port, bool on) {
    const OptionRow* r = FindOptionRow(mode, row);
    if (!r) return;
    if (r->field)
        image.SetPortField(port, *r->field, on ? 1 : 0);
    else
        image.SetApAssignment(port, r->apBit, on);
}

}  // namespace localpref
