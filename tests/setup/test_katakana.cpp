// Romaji keystrokes to half-width katakana bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/Katakana.h"

namespace {

struct Typed {
    std::vector<int> bytes;  // katakana produced, in order
    int beeps = 0;
};

// Feeds the keys through one state, so a letter left pending by one key meets the next. It expects
// each key to be taken, so it suits romaji keys only: a 1 would fail here.
Typed TypeKeys(RomajiEntryState& state, const std::string& keys) {
    Typed out;
    for (char c : keys) {
        RomajiOutcome o = TranslateRomajiKey(state, c);
        EXPECT_TRUE(o.consumed) << c;
        // Zero means the key produced no character, either because it now waits for a second
        // letter or because it was dead.
        if (o.katakana) out.bytes.push_back(o.katakana);
        if (o.beep) ++out.beeps;
    }
    return out;
}

struct Case {
    const char* keys;
    std::vector<int> bytes;
    int beeps;
};

TEST(Katakana, KeysGiveTheirCharacters) {
    // The case of the first letter picks the small form where there is one: tu and tU give AF, TU
    // gives C2. Where there is none, ka and KA both give B6.
    const Case cases[] = {
        {"KA", {0xB6}, 0},      {"ka", {0xB6}, 0},   {"kA", {0xB6}, 0},  {"NN", {0xDD}, 0},
        {"WO", {0xA6}, 0},      {"ya", {0xAC}, 0},   {"YA", {0xD4}, 0},  {"yu", {0xAD}, 0},
        {"a", {0xA7}, 0},       {"A", {0xB1}, 0},    {"tu", {0xAF}, 0},  {"tU", {0xAF}, 0},
        {"TU", {0xC2}, 0},      {"ta", {0xC0}, 0},   {"-", {0xB0}, 0},   {"\"", {0xDE}, 0},
        {"0", {0xDF}, 0},       {"wa", {0xDC}, 0},   {"ro", {0xDB}, 0},  {"SUSI", {0xBD, 0xBC}, 0},
        // Dead keys: B starts nothing; K then X completes nothing and drops the K.
        {"B", {}, 1},           {"KX", {}, 1},       {"KXA", {0xB1}, 1}, {"Q", {}, 1},
        // A pending letter is completed by the next key even when that key
        // alone would give a character.
        {"K-", {}, 1},          {"Ka", {0xB6}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        RomajiEntryState state;
        // The tests below leave the mode at its default and still get translations, so checking it
        // is up to the caller.
        state.mode = 1;
        Typed t = TypeKeys(state, c.keys);
        EXPECT_EQ(t.bytes, c.bytes);
        EXPECT_EQ(t.beeps, c.beeps);
        // Even a dead key leaves nothing pending: in KXA the X drops the K with a beep, and A then
        // stands alone as B1.
        EXPECT_EQ(state.pending, 0);
    }
}

TEST(Katakana, EveryTableEntryIsReachableByItsOwnKeys) {
    for (int i = 0; i < kRomajiKeyCount; ++i) {
        RomajiEntryState state;
        std::string keys{RomajiKeyTable[i][0]};
        // A blank second place marks a character made by a single key.
        if (RomajiKeyTable[i][1] != ' ') keys += RomajiKeyTable[i][1];
        SCOPED_TRACE(keys);
        Typed t = TypeKeys(state, keys);
        // The table is in the order of the character codes, starting at A6. Entry 16 must
        // therefore give B6, and an entry inserted or moved would shift the codes after it.
        EXPECT_EQ(t.bytes, std::vector<int>{0xA6 + i});
    }
}

TEST(Katakana, AFirstLetterWaitsForTheSecond) {
    RomajiEntryState state;
    RomajiOutcome first = TranslateRomajiKey(state, 'm');
    EXPECT_TRUE(first.consumed);
    EXPECT_EQ(first.katakana, 0);
    EXPECT_FALSE(first.beep);
    // Kept in upper case although a small m was typed.
    EXPECT_EQ(state.pending, 'M');
    EXPECT_EQ(TranslateRomajiKey(state, 'o').katakana, 0xD3);
}

TEST(Katakana, OtherCharactersAreNotTakenAndLeaveAPendingLetter) {
    RomajiEntryState state;
    TranslateRomajiKey(state, 'S');
    // The 0 is left out because it is a romaji key itself. Keys of that set would use up the
    // pending S, as the hyphen does after K.
    for (char c : std::string(" 19.,'\b\t@[")) {
        SCOPED_TRACE(int(c));
        EXPECT_FALSE(IsRomajiKey(c));
        RomajiOutcome o = TranslateRomajiKey(state, c);
        EXPECT_FALSE(o.consumed);
        EXPECT_EQ(o.katakana, 0);
        EXPECT_EQ(state.pending, 'S');
    }
    // The S has outlived all nine foreign characters and still combines, giving SA.
    EXPECT_EQ(TranslateRomajiKey(state, 'a').katakana, 0xBB);
}

}  // namespace
