#pragma once
// Which cells of the Hardware and Labels grids apply to a port, which a
// click or a key may enter, and what the lists of a row offer. Plain rules on
// port function, card and interface codes, kept apart from the page so they
// read as the tables they are.
#include <string>
#include <string_view>

namespace setports {

// Ports grid columns.
enum PortColumn : int {
    kColType = 0,
    kColPort = 1,
    kColFunction = 2,
    kColXpAp = 3,
    kColTalk = 4,
    kColListen = 5,
    kColDescription = 6,
    kColDtmf = 7,
    kColSlot = 8,
    kColCard = 9,
    kColInterface = 10,
    kColPartyLine = 11,
    kColFunctionCode = 12,
    kPortColumns = 13,
};

// Labels grid columns (party lines, fixed groups, controls).
enum LabelColumn : int {
    kLblType = 0,
    kLblIndex = 1,
    kLblTalk = 2,
    kLblListen = 3,
    kLblDescription = 4,
    kLblAvailable = 5,
    kLblInput = 6,
    kLabelColumns = 7,
};

inline constexpr int kQmcG6Card = 9;           // its slots carry no interfaces
inline constexpr int kTrunkCard = 10;          // the only card for trunks
inline constexpr int kLabelChars = 5;
inline constexpr int kDescriptionChars = 20;

constexpr bool IsInterface(int function) { return function >= 20 && function <= 59; }
constexpr bool IsStation(int function) { return function >= 1 && function <= 19; }
// Stations whose panel takes only "32/0".
constexpr bool Is32KeyStation(int function) { return function >= 16 && function <= 19; }

// Ports a frame of the model has.
int PortCount(int frameModel);

// Columns the user may change: the hardware columns with Hardware Override
// on, the port columns without.
bool IsColumnEditable(int column, bool hardwareOverride);

// A click on a data cell that must not enter it.
bool RefusesClick(int function, int card, int column, bool hardwareOverride);

// Up and Down in the ports grid stop on a row only where the column applies.
bool PortStopRule(int function, int card, int column, bool hardwareOverride);

// Cells that do not apply to a port and are greyed on its row.
bool IsGreyCell(int function, int card, int column);

// Choices of the Port Function column for a port on a card with an interface
// (tab-separated, "(None)" first). With "Assign Old Stations" the older
// station models follow the current ones.
std::string PortFunctionChoices(int card, int interfaceCode, bool assignOldStations);
// Choices of the XP/AP Keys column for a port function.
std::string XpApChoices(int function);
// What the XP/AP Keys cell shows for a port.
std::string XpApText(int function, int expansion, int assignment);
// The pair a choice of the XP/AP Keys column stores.
void XpApFromChoice(int function, std::string_view choice, int& expansion, int& assignment);

// A typed label: its first five bytes with trailing blanks cut.
std::string TypedLabel(std::string_view typed);
// True for the name of one of the older station models, which have no code.
bool IsOldStationName(std::string_view name);

// The logic input behind a control (id 297-356).
std::string ControlInputText(int controlId, int inputModules);

}  // namespace setports
