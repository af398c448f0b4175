#pragma once
// Katakana entry without a Japanese input method: romaji keystrokes typed into
// label cells become the half-width katakana bytes 0xA6-0xDF of the program's
// code page. The Hardware and Labels, Attachments and Linking pages use it
// while their "Enter Katakana" check box is on.
#include <QEvent>
#include <QObject>
#include <span>

class CDatatbl;
class QCheckBox;

inline constexpr int kRomajiKeyCount = 58;
inline constexpr unsigned char kFirstKatakana = 0xA6;

// Entry i stands for byte 0xA6 + i; a blank second character marks a key of
// one character.
extern const char RomajiKeyTable[kRomajiKeyCount][2];

// One per page: the "Enter Katakana" mode and the first letter of a pair.
struct RomajiEntryState {
    int mode = 0;
    char pending = 0;
    // The page initialises with the PC setting off: both cleared.
    void Clear() {
        mode = 0;
        pending = 0;
    }
};

// The PC setting that offers katakana entry on the pages.
bool KatakanaEntryOffered();
// A page's "Enter Katakana" box switches the mode; turning the mode off
// clears the box and any pending letter.
void FollowKatakanaBox(RomajiEntryState& state, const QCheckBox* box);
void TurnKatakanaOff(RomajiEntryState& state, QCheckBox* box);

// Letters, the hyphen, the double quote and the digit 0; every other
// character is typed normally also in katakana mode.
bool IsRomajiKey(int c);

struct RomajiOutcome {
    bool consumed = false;   // the key is taken (never reaches the grid)
    unsigned char katakana = 0;  // byte to insert, 0 for none
    bool beep = false;       // the key starts or completes no entry
};
// One keystroke against the pending letter. Not consumed for keys that are
// not romaji keys (the state is then unchanged).
RomajiOutcome TranslateRomajiKey(RomajiEntryState& state, char c);

// A page's PreTranslateMessage calls this for each served grid with that
// grid's served columns. When the mode is on, the event is a typed romaji
// key, the focus (target) is the grid or its cell editor and the current
// column is served, the key is translated and consumed: a produced character
// opens the cell editor when needed and is posted to it; a dead key beeps.
// false: the key goes on unchanged.
bool HandleRomajiKey(RomajiEntryState& state, CDatatbl& grid, std::span<const int> columns, QObject* target,
                     QEvent* event);
