#pragma once
// The codes the image stores and the names the user sees: port functions,
// matrix cards, interfaces, frame models, panel options and hide modes, with
// lookups in both directions. The name lists come from tab-separated texts of
// the string table.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// ---- codes ------------------------------------------------------------------
namespace model {

// PortFunction: byte per port (LabelKinds). 20-59 are interfaces.
namespace portfn {
inline constexpr int None = 0;
inline constexpr int Vks41 = 1, Vks43 = 2, Vks45 = 3;
inline constexpr int Vks720 = 6, Vks880 = 7, Vks550 = 8, Vks160 = 9, Vks130 = 10;
inline constexpr int Vks760 = 11, Vks120 = 12, Vks140 = 13, Vks730 = 14, Vks740 = 15;
inline constexpr int Vks835 = 16, Vks834 = 17, Panelis = 18, VksE50 = 19;
inline constexpr int TwoWirePartyLine = 20, FourWire = 21, IfbOutPgmIn = 22, Camera = 23;
inline constexpr int Telephone = 30, TelephoneIfb = 31, TwoWayRadio = 40;
inline constexpr int InterframeTrunk = 50, ExternalIfbCtl = 51, SystemTrunk = 52;
}  // namespace portfn

// CardType: byte per 8-port card slot; 0 none, 8-13 the six matrix cards.
inline constexpr int kFirstCardCode = 8;
inline constexpr int kLastCardCode = 13;

// FrameModel: byte 22552. Model 2 keeps only two stored configurations.
enum FrameModel : int { kSeries460 = 0, kSlim48 = 1, kMiniFrame = 2 };

// Slot counts of the name lists; the last slot of the port-function and panel
// lists is the empty slot that stands for every code not listed.
inline constexpr std::size_t kPortFunctionSlots = 29;
inline constexpr std::size_t kCardSlots = 7;
inline constexpr std::size_t kInterfaceSlots = 7;
inline constexpr std::size_t kXpApKeySlots = 21;
inline constexpr std::size_t kNameSlotChars = 79;  // an 80-byte slot less its NUL

// Code of each port-function slot 0-27 and the (expansion, assignment) panel
// pair of each panel slot 0-19.
extern const int kPortFunctionCodes[28];
extern const std::pair<int, int> kXpApKeyPairs[20];

// String ids of the lists.
namespace strid {
inline constexpr unsigned NoneName = 58174;
inline constexpr unsigned StationFunctions = 58171;
inline constexpr unsigned InterfaceFunctions = 58178;
inline constexpr unsigned CardList = 40086;
inline constexpr unsigned XpApKeyList = 40146;
inline constexpr unsigned InterfaceList = 58112;
inline constexpr unsigned HideModeList = 58114;
inline constexpr unsigned FrameModelFirst = 58179;  // models 0-2: 58179-58181
}  // namespace strid

}  // namespace model

// ---- name lists ---------------------------------------------------------------
// A name list is a table of slots; each slot holds at most 79 characters.
using NameList = std::vector<std::string>;

// Cuts the string-table text at each tab and copies the pieces into
// consecutive slots from firstSlot; returns the index after the last slot
// written. Pieces are cut to 79 characters and pieces beyond the table's end
// are dropped. A missing entry fills one empty slot.
std::size_t LoadNameList(unsigned stringId, NameList& table, std::size_t firstSlot);

// Size the table for its list, put "(None)" in slot 0 and load the list texts.
void FillPortFunctionNames(NameList& table);
void FillCardNames(NameList& table);
void FillXpApKeyNames(NameList& table);
void FillInterfaceNames(NameList& table);

// The lists the program uses, filled from the string table on first use.
struct NameLists {
    NameList PortFunctionNames;
    NameList CardNames;
    NameList InterfaceNames;
    NameList XpApKeyNames;
};
const NameLists& GetNameLists();

// ---- lookups --------------------------------------------------------------------
// Compares the first 20 bytes with slots 0-27; 0 when not in the list.
int PortFunctionFromName(std::string_view name);
// Name of the first slot with the code; the empty slot for a code not listed.
const std::string& PortFunctionName(int code);
// Whole-text comparison: "(None)" gives 0, card k gives k + 7, no match 6.
int CardCodeFromName(std::string_view name);
// "(None)" for 0, the card's name for 8-13, an empty text for any other code.
const std::string& CardName(int code);
// Whole-text comparison; 0 for "(None)" or no match.
int InterfaceCodeFromName(std::string_view name);
// "(None)" for every code not listed.
const std::string& InterfaceName(int code);
// Compares the first 4 bytes with slots 0-19; false (and 0, 0) for no match.
bool XpApKeysFromName(std::string_view name, int& expansion, int& assignment);
// The slot of the pair; the empty slot for a pair not listed.
const std::string& XpApKeysName(int expansion, int assignment);
// "Fixed Group" (4), "Party Line" (8), "Control" (64), "Port" (anything else):
// the LabelClass masks of model/LabelIds.h.
std::string EntityKindName(int classMask);
// "Series 460", "Slim 48", "Mini Frame"; empty for another model.
std::string FrameModelName(int model);
// "(None)", "Talk", "Listen", "Both" for HideLabelMode 0-3; empty otherwise.
std::string HideLabelModeName(int mode);

// Turns trailing blanks into NULs in place; returns the index of the last
// character kept, -1 when nothing is left.
int TrimTrailingBlanks(char* text);
// The same on a string: the blanks are erased.
int TrimTrailingBlanks(std::string& text);
