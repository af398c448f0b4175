/*
 * Answers what a port's row may show, offer and accept from the function, card and interface codes
 * passed in. Nothing is kept between calls; the choice lists come from the string table and are
 * joined with tabs. IsColumnEditable, RefusesClick, PortStopRule and IsGreyCell test overlapping
 * conditions separately, so a change in which cells apply has to be carried through all four.
 * XpApText and XpApFromChoice convert in opposite directions and must agree on the same texts.
 */
#include "setup/SetPortsRules.h"

#include <cstdio>

#include "model/CodeTables.h"
#include "res/StringTable.h"

namespace setports {

namespace {

namespace fn = model::portfn;

constexpr unsigned kInterfaceFunctionsNoTrunk = 58173;
constexpr unsigned kOldStationFunctions = 58172;
constexpr const char* k32KeyChoice = "32/0";
constexpr const char* kInvalidChoice = "(Invalid)";

const std::string& NoneText() { return PortFunctionName(model::portfn::None); }

// The list must already hold an entry, because the tab goes in front of the new items. Empty items
// add nothing, so no blank choice appears.
void Append(std::string& list, const std::string& items) {
    if (items.empty()) return;
    list += '\t';
    list += items;
}

}  // namespace

int PortCount(int frameModel) {
    switch (frameModel) {
    case model::kSlim48: return 72;
    case model::kMiniFrame: return 24;
    // Any other model code, known or not, counts as 200 ports.
    default: return 200;
    }
}

bool IsColumnEditable(int column, bool hardwareOverride) {
    if (hardwareOverride) return column == kColCard || column == kColInterface;
    // Columns 2 to 7 and 11 here, 9 and 10 above: the two modes share no column.
    return (column >= kColFunction && column <= kColDtmf) || column == kColPartyLine;
}

// The port's own refusals come first, then the mode decides. For a trunk only Function and Card
// get past the first test, and the last line leaves Function without the override and Card with
// it.
bool RefusesClick(int function, int card, int column, bool hardwareOverride) {
    if (function == fn::InterframeTrunk && column != kColFunction && column != kColCard) return true;
    if (column == kColXpAp && (IsInterface(function) || (function >= 1 && function <= 3))) return true;
    if ((column == kColDtmf || column == kColPartyLine) && !IsInterface(function)) return true;
    if (column == kColInterface && card == kQmcG6Card) return true;
    return !IsColumnEditable(column, hardwareOverride);
}

bool PortStopRule(int function, int card, int column, bool hardwareOverride) {
    if (column == kColXpAp && IsInterface(function)) return false;
    if ((column == kColDtmf || column == kColPartyLine) && !IsInterface(function)) return false;
    // Past this line the port is a trunk or sits on card 9, so what follows lists the few stops
    // left to those.
    if (function != fn::InterframeTrunk && card != kQmcG6Card) return true;
    if (card == kTrunkCard && column == kColCard && hardwareOverride) return true;
    if (card == kQmcG6Card && column != kColInterface) return true;
    return function == fn::InterframeTrunk && column == kColFunction;
}

bool IsGreyCell(int function, int card, int column) {
    if (function == fn::InterframeTrunk) {
        switch (column) {
        case kColXpAp: case kColTalk: case kColListen: case kColDescription:
        case kColDtmf: case kColInterface: case kColPartyLine:
            return true;
        default: break;
        }
    }
    if (card == kQmcG6Card && column == kColInterface) return true;
    if (IsInterface(function)) return column == kColXpAp;
    // Functions 1 to 3 count as stations, yet their XP/AP cell is greyed as well; for function 0
    // it is not.
    if (function >= 1 && function <= 3 && column == kColXpAp) return true;
    return column == kColDtmf || column == kColPartyLine;
}

std::string PortFunctionChoices(int card, int interfaceCode, bool assignOldStations) {
    std::string list = NoneText();
    // A port that already has an interface is offered interface functions only, whatever its card.
    if (interfaceCode != 0) {
        Append(list, res::LoadString(kInterfaceFunctionsNoTrunk));
        return list;
    }
    if (card != kTrunkCard) Append(list, res::LoadString(model::strid::StationFunctions));
    if (assignOldStations) Append(list, res::LoadString(kOldStationFunctions));
    if (card != kQmcG6Card) {
        const bool withTrunk = card == kTrunkCard || card == 13;
        Append(list, res::LoadString(withTrunk ? model::strid::InterfaceFunctions : kInterfaceFunctionsNoTrunk));
    }
    return list;
}

std::string XpApChoices(int function) {
    std::string list = NoneText();
    if (Is32KeyStation(function))
        Append(list, k32KeyChoice);
    else
        Append(list, res::LoadString(model::strid::XpApKeyList));
    return list;
}

// For function 16 the pair 3 and 0 reads "32/0", 0 and 0 reads as none, and 3 and 1 reads
// "(Invalid)".
std::string XpApText(int function, int expansion, int assignment) {
    if (!IsStation(function)) return NoneText();
    if (Is32KeyStation(function)) {
        if (expansion == 3 && assignment == 0) return k32KeyChoice;
        if (expansion == 0 && assignment == 0) return NoneText();
        return kInvalidChoice;
    }
    return XpApKeysName(expansion, assignment);
}

void XpApFromChoice(int function, std::string_view choice, int& expansion, int& assignment) {
    expansion = assignment = 0;
    if (Is32KeyStation(function)) {
        if (choice == k32KeyChoice) expansion = 3;
        return;
    }
    // A text that names no pair stores 0 and 0; the reset also clears anything a failed conversion
    // left behind.
    if (!XpApKeysFromName(choice, expansion, assignment)) expansion = assignment = 0;
}

std::string TypedLabel(std::string_view typed) {
    // The cut at five bytes comes before the trimming: "AB   C" becomes "AB   " and then "AB".
    // Blanks alone give an empty label.
    std::string text(typed.substr(0, kLabelChars));
    // A NUL would end the stored label early; what follows it is not typed text.
    if (const auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

bool IsOldStationName(std::string_view name) {
    const std::string list = res::LoadString(kOldStationFunctions);
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t tab = list.find('\t', start);
        const std::size_t end = tab == std::string::npos ? list.size() : tab;
        // Whole entries are compared, so part of a name does not match. Blank entries are skipped,
        // so an empty name gives false.
        if (end > start && list.compare(start, end - start, name) == 0) return true;
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return false;
}

std::string ControlInputText(int controlId, int inputModules) {
    // Controls count from 297, six inputs to a module. Id 303 gives n = 6: Module 2, Input 1 with
    // two modules, but the no-module text with one.
    const int n = controlId - 297;
    if (n < 0 || n >= 6 * inputModules) return "(no GIX-6 module)";
    char text[64];
    std::snprintf(text, sizeof text, "GIX-%u Module %i, Input %i", 6u, n / 6 + 1, n % 6 + 1);
    return text;
}

}  // namespace setports
