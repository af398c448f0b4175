/*
 * Turns typed Latin letters into katakana bytes by searching a table in which the position of an
 * entry gives the byte. One byte can take two keystrokes, so the first letter waits in the
 * caller's RomajiEntryState between events. HandleRomajiKey filters the event, hands the letter to
 * TranslateRomajiKey and carries out the outcome; the last functions tie the mode to a setting and
 * a check box.
 */
#include "setup/Katakana.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <algorithm>

#include "app/OrveditApp.h"
#include "app/PcSettings.h"
#include "controls/Datatbl.h"

// The order is the encoding, so entries cannot be moved: K, A at index 16 gives 0xA6 + 16 = 0xB6,
// and the last entry, index 57, gives 0xDF. The small kana must stay in the first 16 places, where
// a pending letter is compared with its case.
const char RomajiKeyTable[kRomajiKeyCount][2] = {
    {'W', 'O'}, {'a', ' '}, {'i', ' '}, {'u', ' '}, {'e', ' '}, {'o', ' '}, {'y', 'A'}, {'y', 'U'}, {'y', 'O'},
    {'t', 'U'}, {'-', ' '}, {'A', ' '}, {'I', ' '}, {'U', ' '}, {'E', ' '}, {'O', ' '}, {'K', 'A'}, {'K', 'I'},
    {'K', 'U'}, {'K', 'E'}, {'K', 'O'}, {'S', 'A'}, {'S', 'I'}, {'S', 'U'}, {'S', 'E'}, {'S', 'O'}, {'T', 'A'},
    {'T', 'I'}, {'T', 'U'}, {'T', 'E'}, {'T', 'O'}, {'N', 'A'}, {'N', 'I'}, {'N', 'U'}, {'N', 'E'}, {'N', 'O'},
    {'H', 'A'}, {'H', 'I'}, {'H', 'U'}, {'H', 'E'}, {'H', 'O'}, {'M', 'A'}, {'M', 'I'}, {'M', 'U'}, {'M', 'E'},
    {'M', 'O'}, {'Y', 'A'}, {'Y', 'U'}, {'Y', 'O'}, {'R', 'A'}, {'R', 'I'}, {'R', 'U'}, {'R', 'E'}, {'R', 'O'},
    {'W', 'A'}, {'N', 'N'}, {'"', ' '}, {'0', ' '},
};

namespace {

// Entries from here on are the normal kana: a pending lowercase letter is
// compared in uppercase, so "ta" gives TA while "tu" stays the small tsu.
constexpr int kFirstNormalPair = 16;

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
char Upper(char c) { return IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }

// The lowercase letters that start small kana keep their case.
bool KeepsLowercase(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 't' || c == 'y'; }

unsigned char KanaOf(int entry) { return static_cast<unsigned char>(kFirstKatakana + entry); }

}  // namespace

bool IsRomajiKey(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '"' || c == '0';
}

RomajiOutcome TranslateRomajiKey(RomajiEntryState& state, char c) {
    RomajiOutcome out;
    if (!IsRomajiKey(static_cast<unsigned char>(c))) return out;
    out.consumed = true;
    if (state.pending == 0) {
        // Typing k is the same as typing K, while t and y stay lowercase because they can start a
        // small kana.
        if (IsLower(c) && !KeepsLowercase(c)) c = Upper(c);
        for (int i = 0; i < kRomajiKeyCount; ++i) {
            // The first match decides, which works because a character in the table is either a
            // whole entry or the start of pairs, not both.
            if (RomajiKeyTable[i][0] != c) continue;
            if (RomajiKeyTable[i][1] == ' ') out.katakana = KanaOf(i);
            else state.pending = c;
            return out;
        }
        out.beep = true;
        return out;
    }
    char first = state.pending;
    // Cleared before the search, so a failed pair leaves nothing behind: K followed by B beeps,
    // and the next key starts afresh.
    state.pending = 0;
    c = Upper(c);
    for (int i = 0; i < kRomajiKeyCount; ++i) {
        // With t pending, U matches index 9 and gives 0xAF; with T pending it matches index 28 and
        // gives 0xC2.
        char p = i >= kFirstNormalPair ? Upper(first) : first;
        if (RomajiKeyTable[i][0] == p && RomajiKeyTable[i][1] == c) {
            out.katakana = KanaOf(i);
            return out;
        }
    }
    out.beep = true;
    return out;
}

bool HandleRomajiKey(RomajiEntryState& state, CDatatbl& grid, std::span<const int> columns, QObject* target,
                     QEvent* event) {
    if (!state.mode || !event || event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Keys without a single ASCII character, such as the arrows, leave here and do not touch a
    // pending letter.
    if (text.size() != 1 || text[0].unicode() > 0x7F || !IsRomajiKey(text[0].unicode())) return false;
    QWidget* control = grid.Control();
    auto* focus = qobject_cast<QWidget*>(target);
    if (!control || !focus || !(focus == control || control->isAncestorOf(focus))) return false;
    CDatatblPosition position = grid.GetPosition();
    if (std::find(columns.begin(), columns.end(), position.GetColumn()) == columns.end()) return false;

    RomajiOutcome out = TranslateRomajiKey(state, static_cast<char>(text[0].unicode()));
    if (out.beep) QApplication::beep();
    if (out.katakana != 0) {
        if (!position.GetEditHwnd()) position.BeginEdit();
        // The editor is asked for again because BeginEdit may only now have opened it; if there is
        // still none, the byte is dropped but the key stays consumed.
        if (QWidget* editor = position.GetEditHwnd()) PostCharToEditor(editor, out.katakana);
    }
    return true;
}

bool KatakanaEntryOffered() { return GetApp() && GetApp()->Settings() && GetApp()->Settings()->m_bEnableKatakana; }

void FollowKatakanaBox(RomajiEntryState& state, const QCheckBox* box) { state.mode = box->isChecked() ? 1 : 0; }

void TurnKatakanaOff(RomajiEntryState& state, QCheckBox* box) {
    // The state is cleared here directly, because setChecked does not emit clicked, the signal
    // through which a page follows its box.
    state.Clear();
    box->setChecked(false);
}
