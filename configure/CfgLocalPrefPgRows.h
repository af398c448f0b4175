#pragma once
// The vocabulary of the Local Preferences page: which setting and on/off rows
// a port shows, the choice lists behind the settings and how a chosen index is
// kept in the port's settings record. Plain C++, so the rules can be tested
// without a page.
#include <string>
#include <vector>

#include "configure/PortListRows.h"

class CConfigImage;

namespace localpref {

enum Mode : int { kStations = 0, kInterfaces = 1 };

// The columns of the setting and on/off grids.
enum GridColumn : int { kCaption = 0, kValue = 1, kRow = 2, kGridColumns = 3 };

// The ports a mode lists: its stations or its interfaces.
std::vector<portlist::Row> PortRows(const CConfigImage& image, int mode);
// The setting and on/off rows the port shows: caption, the choice's text or
// the option's 0/1, and the row's number.
std::vector<portlist::Row> SettingGridRows(const CConfigImage& image, int mode, int port);
std::vector<portlist::Row> OptionGridRows(const CConfigImage& image, int mode, int port);

// Rows whose stored value is not the shown index.
enum class SettingKind {
    Identity,
    SpeakerMute,     // 4, 5, 0, 1, 2, 3, 6
    PageVolume,      // (i + 6) mod 11
    LightShutoff,    // (i + 5) mod 7
    TenMinus,        // 10 - i
    Xor8,            // i XOR 8 (gains centred on 0 dB)
    DetectThreshold, // (i + 5) mod 9
    DetectOffDelay,  // (i + 12) mod 16
    IfbAttenuation,  // first and last of six exchanged
};
enum class MapDirection { ToStored, ToShown };

// Stored value for a shown index, or shown index for a stored value; -1 when
// the value has no counterpart (a stored value no choice stands for).
int MapSettingChoice(SettingKind kind, int value, MapDirection direction);

// String ids of the caption lists of a mode.
unsigned SettingCaptionsId(int mode);
unsigned OptionCaptionsId(int mode);
// String id of the row's choice list (tab-separated), 0 for no such row.
unsigned SettingChoicesId(int mode, int row);
std::vector<std::string> SettingChoices(int mode, int row);

// Rows shown for a port function and card type, ascending.
std::vector<int> SettingRowsFor(int mode, int portFunction, int cardType);
std::vector<int> OptionRowsFor(int mode, int portFunction, int cardType);

// The shown index of a setting row, -1 when the stored value maps to no
// choice. Network Delay is read as its text instead.
int ReadSettingIndex(const CConfigImage& image, int mode, int row, int port);
// The text a setting cell shows: the choice, the Network Delay in ms, or ""
// for a stored value that no choice stands for.
std::string SettingText(const CConfigImage& image, int mode, int row, int port);
// Stores choice i of the row; false (nothing stored) for an index outside
// the row's list.
bool StoreSettingChoice(CConfigImage& image, int mode, int row, int port, int i, const std::string& choiceText);
// Index of text in the row's choice list (first 30 bytes compared), or -1.
int FindChoice(int mode, int row, const std::string& text);

// On/off rows: 1 when the option is on as the page shows it.
int ReadOption(const CConfigImage& image, int mode, int row, int port);
void StoreOption(CConfigImage& image, int mode, int row, int port, bool on);

}  // namespace localpref
