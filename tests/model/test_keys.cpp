// Station keys, inward code tables and panel layouts: each key of each panel
// family lands on its word of the port's 400-byte block, and nothing a damaged
// file can put in the panel counts reaches outside that block.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/ConfigImage.h"
#include "model/PanelLayout.h"

namespace {

// First byte of port p's key block, from the byte map.
std::size_t Block(int p) { return 110516 + 400 * static_cast<std::size_t>(p); }
// Byte 4 of port p's settings: expansion panels low nibble, assignment high.
std::size_t PanelCounts(int p) { return 104886 + 30 * static_cast<std::size_t>(p) + 4; }

// x fills the low nibble and a the high one: x = 1 with a = 2 stores 0x21. Both have to stay
// within 0-15, or x would spill into a's bits.
std::unique_ptr<CConfigImage> Station(int port, int function, int x, int a) {
    auto img = std::make_unique<CConfigImage>(0);
    img->SetPortFunction(port, function);
    img->SetByte(PanelCounts(port), static_cast<std::uint8_t>(a << 4 | x));
    return img;
}

// Offsets within the port's block at which the two images differ; -1 for a
// difference outside it.
std::vector<int> BlockDiff(const CConfigImage& a, const CConfigImage& b, int port) {
    // Filled in ascending byte order, so one written word shows up as exactly {offset, offset +
    // 1}. Port 7's block starts at 110516 + 2800 = 113316, and a change at byte 113318 is reported
    // as 2.
    std::vector<int> out;
    for (std::size_t i = 0; i < CConfigImage::Size(); ++i) {
        if (a.Data()[i] == b.Data()[i]) continue;
        const bool inside = i >= Block(port) && i < Block(port) + 400;
        out.push_back(inside ? static_cast<int>(i - Block(port)) : -1);
    }
    return out;
}

bool SameOutsideBlock(const CConfigImage& a, const CConfigImage& b, int port) {
    const std::size_t end = Block(port) + 400;
    return a.SameBytes(b, 0, Block(port)) && a.SameBytes(b, end, CConfigImage::Size() - end);
}

constexpr int kNone = -1;

// x and a are the expansion and assignment counts handed to Station(). Equal talk and listen
// offsets mean that the key has one word for both directions.
struct KeyCase {
    const char* what;
    int function, x, a;
    KeyNumber key;
    int talkWord;    // offset of the talk word (level 1), kNone: not a key
    int listenWord;  // offset of the listen word
};

// A main key has 8 talk bytes, one word per level, and a listen word in a separate run: key 12
// talks at 8 * 11 = 88 and listens at 96 + 2 * 11 = 118. Swap keys repeat this from 120 and 216.
// Panels hold ten keys each, counted from key 33. A 40-byte panel keeps its listen words 20 bytes
// after the talk words; a 20-byte panel has one word per key. Key 82 at x = 5 is index 49: 340 +
// 18 = 358.
const KeyCase kKeys[] = {
    // main and swap rows
    {"main key 1", 6, 0, 0, 1, 0, 96},
    {"main key 12", 6, 0, 0, 12, 88, 118},
    {"swap key 17", 6, 0, 0, 17, 120, 216},
    {"swap key 28", 6, 0, 0, 28, 208, 238},
    // special keys
    {"key 13", 6, 0, 0, 13, 364, 384},
    {"key 14", 6, 0, 0, 14, 366, 386},
    {"key 15", 6, 0, 0, 15, 368, 388},
    {"key 29", 6, 0, 0, 29, 370, 390},
    {"key 31", 6, 0, 0, 31, 374, 394},
    // two 40-byte expansion panels
    {"x2 key 33", 6, 2, 0, 33, 240, 260},
    {"x2 key 43", 6, 2, 0, 43, 280, 300},
    {"x2 key 52", 6, 2, 0, 52, 298, 318},
    {"x2 key 53", 6, 2, 0, 53, kNone, kNone},
    // four panels: 40, 40, 20, 20 bytes
    {"x4 key 42", 6, 4, 0, 42, 258, 278},
    {"x4 key 53", 6, 4, 0, 53, 320, 320},
    {"x4 key 63", 6, 4, 0, 63, 340, 340},
    {"x4 key 72", 6, 4, 0, 72, 358, 358},
    {"x4 key 73", 6, 4, 0, 73, kNone, kNone},
    // five panels: 40, then four of 20
    {"x5 key 43", 6, 5, 0, 43, 280, 280},
    {"x5 key 82", 6, 5, 0, 82, 358, 358},
    // six panels of 20
    {"x6 key 33", 6, 6, 0, 33, 240, 240},
    {"x6 key 92", 6, 6, 0, 92, 358, 358},
    // assignment panels
    {"x1 a2 key 43", 6, 1, 2, 43, 280, 280},
    {"x1 a2 key 62", 6, 1, 2, 62, 318, 318},
    {"x1 a2 key 63", 6, 1, 2, 63, kNone, kNone},
    {"x0 a8 key 33", 6, 0, 8, 33, 240, 240},
    {"x0 a8 key 103", 6, 0, 8, 103, 380, 380},
    {"x0 a8 key 112", 6, 0, 8, 112, 398, 398},
    {"x6 a2 key 93", 6, 6, 2, 93, 360, 360},
    {"x6 a2 key 112", 6, 6, 2, 112, 398, 398},
    // 30-key models use the special words past their expansion keys
    {"fn18 x3 key 62", 18, 3, 0, 62, 338, 358},
    {"fn18 x3 key 63", 18, 3, 0, 63, 360, 380},
    {"fn18 x3 key 64", 18, 3, 0, 64, 362, 382},
    {"fn18 x3 key 65", 18, 3, 0, 65, 360, 380},
    {"fn16 x3 key 200", 16, 3, 0, 200, 360, 380},
    {"fn17 x3 key 63", 17, 3, 0, 63, kNone, kNone},
    // not key numbers
    {"key 0", 6, 6, 8, 0, kNone, kNone},
    {"key 16", 6, 6, 8, 16, kNone, kNone},
    {"key 32", 6, 6, 8, 32, kNone, kNone},
};

TEST(StationKeys, EachKeyLandsOnItsWord) {
    const int port = 7;
    for (const auto& c : kKeys) {
        SCOPED_TRACE(c.what);
        {
            auto img = Station(port, c.function, c.x, c.a);
            const auto before = *img;
            // Both bytes of 0x0123 are non-zero, so both bytes of an empty word change. A label
            // such as 5 would leave one byte equal, and BlockDiff would return a single offset.
            img->SetKeyTalkLabel(port, c.key, 1, 0x0123);
            const auto changed = BlockDiff(before, *img, port);
            if (c.talkWord == kNone) {
                EXPECT_TRUE(changed.empty());
                EXPECT_EQ(img->GetKeyTalkLabel(port, c.key, 1), 0);
            } else {
                EXPECT_EQ(changed, (std::vector<int>{c.talkWord, c.talkWord + 1}));
                EXPECT_EQ(img->Word(Block(port) + c.talkWord), 0x0123);
                EXPECT_EQ(img->GetKeyTalkLabel(port, c.key, 1), 0x0123);
            }
        }
        {
            auto img = Station(port, c.function, c.x, c.a);
            const auto before = *img;
            img->SetKeyListenLabel(port, c.key, 0x1105);  // a remote label is kept as it is
            const auto changed = BlockDiff(before, *img, port);
            if (c.listenWord == kNone) {
                EXPECT_TRUE(changed.empty());
                EXPECT_EQ(img->GetKeyListenLabel(port, c.key), 0);
            } else {
                // The raw word is not compared here: a key with one shared word can store its
                // listen label with the flag 0x0200, which the getter takes off again.
                EXPECT_EQ(changed, (std::vector<int>{c.listenWord, c.listenWord + 1}));
                EXPECT_EQ(img->GetKeyListenLabel(port, c.key), 0x1105);
            }
        }
    }
}

// The row calls take a row and a zero-based index instead of a key number. Row 0 starts at key 1
// and row 1 at key 17, so key 20 is row 1, index 3.
TEST(StationKeys, TalkLevelsExistOnlyOnTheRows) {
    auto img = Station(3, 6, 2, 0);
    img->SetKeyTalkLabel(3, 5, 3, 11);    // main key index 4, level 3
    img->SetKeyTalkLabel(3, 20, 4, 12);   // swap key index 3, level 4
    // Eight bytes per key and two per level: index 4 at level 3 is 32 + 4 = 36. The swap key is at
    // 120 + 24 + 6 = 150.
    EXPECT_EQ(img->Word(Block(3) + 8 * 4 + 4), 11);
    EXPECT_EQ(img->Word(Block(3) + 120 + 8 * 3 + 6), 12);
    EXPECT_EQ(img->GetRowKeyTalkLabel(3, 0, 4, 3), 11);
    EXPECT_EQ(img->GetRowKeyTalkLabel(3, 1, 3, 4), 12);

    // On other keys the level is ignored.
    img->SetKeyTalkLabel(3, 33, 3, 13);
    EXPECT_EQ(img->Word(Block(3) + 240), 13);
    EXPECT_EQ(img->GetKeyTalkLabel(3, 33, 4), 13);

    // Levels outside 1-4 are no talk level at all.
    const auto before = *img;
    // Without the range check, level 5 of key 12 would come to 88 + 8 = 96, the listen word of key
    // 1, and level 0 of key 1 to two bytes before the block, inside port 2's.
    img->SetKeyTalkLabel(3, 12, 5, 99);
    img->SetKeyTalkLabel(3, 1, 0, 99);
    // Index 12 is one past the row's last key and would also come to 96. Index -1 would put the
    // listen label at 94, on talk level 4 of key 12.
    img->SetRowKeyTalkLabel(3, 0, 12, 1, 99);
    img->SetRowKeyTalkLabel(3, 2, 0, 1, 99);
    img->SetRowKeyListenLabel(3, 0, -1, 99);
    EXPECT_EQ(*img, before);
}

// Level 3 is filled while level 2 is still empty, so the count stays at 1, where counting filled
// words would give 2. Filling level 2 closes the gap.
TEST(StationKeys, CountsLeadingTalkLevelsUpToTheFirstGap) {
    auto img = Station(3, 6, 0, 0);
    EXPECT_EQ(img->CountRowKeyTalkLevels(3, 1, 11), 0);
    img->SetRowKeyTalkLabel(3, 1, 11, 1, 5);
    img->SetRowKeyTalkLabel(3, 1, 11, 3, 7);
    EXPECT_EQ(img->CountRowKeyTalkLevels(3, 1, 11), 1);
    img->SetRowKeyTalkLabel(3, 1, 11, 2, 6);
    img->SetRowKeyTalkLabel(3, 1, 11, 4, 8);
    EXPECT_EQ(img->CountRowKeyTalkLevels(3, 1, 11), 4);
}

// One 40-byte expansion panel puts the assignment panels at 280. Key 45 is the third key of the
// first one, so its only word is at 280 + 4 = 284. The flag 0x0200 tells the directions apart:
// with it the talk getter returns 0, without it the listen getter does.
TEST(StationKeys, AssignmentWordsCarryTheListenFlag) {
    auto img = Station(9, 6, 1, 2);
    img->SetKeyListenLabel(9, 45, 5);
    EXPECT_EQ(img->Word(Block(9) + 284), 0x0205);
    EXPECT_EQ(img->GetKeyListenLabel(9, 45), 5);
    EXPECT_EQ(img->GetKeyTalkLabel(9, 45, 1), 0);

    img->SetKeyTalkLabel(9, 45, 1, 6);  // a key is either talk or listen
    EXPECT_EQ(img->Word(Block(9) + 284), 0x0006);
    EXPECT_EQ(img->GetKeyListenLabel(9, 45), 0);
    EXPECT_EQ(img->GetKeyTalkLabel(9, 45, 1), 6);

    // An emptied listen key is an empty word.
    img->SetKeyListenLabel(9, 45, 0);
    EXPECT_EQ(img->Word(Block(9) + 284), 0);
}

// The flag is bit 9. Stripping it from 0x3FFF leaves the other bits alone, and HasListenFlag
// answers 1 or 0, not the masked value.
TEST(StationKeys, ListenFlagHelpers) {
    EXPECT_EQ(StripListenFlag(0x0205), 0x0005);
    EXPECT_EQ(StripListenFlag(0x3FFF), 0x3DFF);
    EXPECT_EQ(HasListenFlag(0x0205), 1);
    EXPECT_EQ(HasListenFlag(0xFDFF), 0);
    EXPECT_EQ(AddListenFlag(0x0005), 0x0205);
}

TEST(StationKeys, SpecialKeyWordsAndTheirTalkTest) {
    auto img = Station(4, 18, 3, 0);
    EXPECT_EQ(img->SpecialKeyWord(4, 13, 0), Block(4) + 364);
    EXPECT_EQ(img->SpecialKeyWord(4, 13, 1), Block(4) + 384);
    EXPECT_EQ(img->SpecialKeyWord(4, 64, 0), Block(4) + 362);
    EXPECT_EQ(img->SpecialKeyWord(4, 29, 0), Block(4) + 370);
    EXPECT_EQ(img->SpecialKeyWord(4, 63, 1), Block(4) + 380);
    EXPECT_EQ(img->HasSpecialKeyTalk(4, 14), 0);
    img->SetSpecialKeyLabel(4, 14, 0, 300);
    EXPECT_EQ(img->HasSpecialKeyTalk(4, 14), 1);
    EXPECT_EQ(img->GetSpecialKeyLabel(4, 14, 1), 0);
    // A port out of range has no word.
    EXPECT_GE(img->SpecialKeyWord(0, 13, 0), CConfigImage::Size());
    // The result has to lie past the end because the plain sum would not: port 201 gives 190916 +
    // 364 = 191280, which is still a byte of the image.
    EXPECT_GE(img->SpecialKeyWord(201, 13, 0), CConfigImage::Size());
}

// The expansion panels share the 120 bytes from 240 to 359. Up to three take 40 bytes each; from
// four on some shrink to 20 so that they still fit, as in 40 + 40 + 20 + 20. The assignment panels
// follow directly, 20 bytes each.
TEST(StationKeys, PanelOffsetsFollowThePanelSizes) {
    struct Case { int x; std::vector<int> panels; int assignment; };
    const Case cases[] = {
        {0, {}, 240},
        {1, {240}, 280},
        {2, {240, 280}, 320},
        {3, {240, 280, 320}, 360},
        {4, {240, 280, 320, 340}, 360},
        {5, {240, 280, 300, 320, 340}, 360},
        {6, {240, 260, 280, 300, 320, 340}, 360},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        auto img = Station(2, 6, c.x, 0);
        for (std::size_t n = 0; n < c.panels.size(); ++n)
            EXPECT_EQ(img->ExpansionPanelOffset(2, static_cast<int>(n) + 1), c.panels[n]) << "panel " << n + 1;
        EXPECT_EQ(img->AssignmentPanelOffset(2, c.x, 1), c.assignment);
        EXPECT_EQ(img->AssignmentPanelOffset(2, c.x, 2), c.assignment + 20);
    }
    auto img = Station(2, 6, 0, 8);
    EXPECT_EQ(img->AssignmentPanelOffset(2, 0, 8), 380);
}

TEST(StationKeys, ExpansionAndAssignmentIndexesOutsideTheBlockAreIgnored) {
    auto img = Station(200, 6, 6, 2);
    const auto before = *img;
    img->SetExpansionKeyLabel(200, 1000, 1, 7);
    img->SetExpansionKeyLabel(200, -1, 2, 7);
    img->SetExpansionKeyLabel(200, 0, 3, 7);
    // Two assignment panels hold indexes 0 to 19. Index 20 would be at 360 + 40 = 400, the first
    // byte after the block, and index -5 at 350, in the sixth expansion panel.
    img->SetAssignmentKeyLabel(200, 20, 1, 7);
    img->SetAssignmentKeyLabel(200, -5, 2, 7);
    EXPECT_EQ(*img, before);
    EXPECT_EQ(img->GetExpansionKeyLabel(200, 1000, 1), 0);
    EXPECT_EQ(img->GetAssignmentKeyLabel(200, 20, 2), 0);
}

// Whatever a file or the frame put into the panel counts, every key of every
// kind stays inside the port's block: the blocks around it are untouched.
TEST(StationKeys, DamagedPanelCountsNeverReachOutsideThePortsBlock) {
    for (int port : {1, 200}) {
        for (int function : {6, 16, 18}) {
            auto img = std::make_unique<CConfigImage>(0);
            // The fill has to come before SetPortFunction, whose byte it would otherwise
            // overwrite. The labels written below contain no byte 0xEE, so a stray write shows up
            // as a difference.
            std::memset(img->Data(), 0xEE, CConfigImage::Size());
            img->SetPortFunction(port, function);
            for (int counts = 0; counts < 256; ++counts) {
                img->SetByte(PanelCounts(port), static_cast<std::uint8_t>(counts));
                // Taken after the counts byte is set, because that byte lies outside the block and
                // would count as a difference. Labels from earlier rounds are in the snapshot too,
                // so each round is judged by its own writes.
                const auto before = *img;
                for (int key = 0; key < 256; ++key) {
                    for (int level = 1; level <= 4; ++level) img->SetKeyTalkLabel(port, key, level, 0x0101);
                    img->SetKeyListenLabel(port, key, 0x0102);
                }
                for (int index = 0; index < 200; ++index) {
                    img->SetExpansionKeyLabel(port, index, 1, 0x0103);
                    img->SetExpansionKeyLabel(port, index, 2, 0x0104);
                    img->SetAssignmentKeyLabel(port, index, 1, 0x0105);
                    img->SetAssignmentKeyLabel(port, index, 2, 0x0106);
                }
                // A failure ends the test here: the next snapshot would contain the stray bytes,
                // and writing the same labels again would no longer show them.
                ASSERT_TRUE(SameOutsideBlock(before, *img, port))
                    << "port " << port << " function " << function << " counts 0x" << std::hex << counts;
            }
        }
    }
}

TEST(StationKeys, KeysOfAPortOutsideOneToTwoHundredAreNeverWritten) {
    auto img = std::make_unique<CConfigImage>(0);
    // With 0x33 in each byte, a getter that did read a word would not return 0, so the zeros
    // expected below show that the port was refused.
    std::memset(img->Data(), 0x33, CConfigImage::Size());
    const auto before = *img;
    // Port 0 would compute to 110516, a valid byte of the image, so the port itself has to be
    // checked and not just the offset.
    for (int port : {0, 201, -3}) {
        for (int key = 1; key < 120; ++key) {
            img->SetKeyTalkLabel(port, key, 1, 1);
            img->SetKeyListenLabel(port, key, 1);
            EXPECT_EQ(img->GetKeyTalkLabel(port, key, 1), 0);
        }
        img->SetInwardCodeTalkLabel(port, 10, 1, 1);
        img->SetInwardCodeListenLabel(port, 59, 1);
        EXPECT_EQ(img->GetInwardCodeListenLabel(port, 59), 0);
    }
    EXPECT_EQ(*img, before);
}

TEST(StationKeys, KeyCountOfTheMainPanelByFunction) {
    struct Case { int function; int keys; };
    const Case cases[] = {
        {18, 30}, {19, 14}, {16, 30}, {17, 14}, {15, 18}, {14, 24}, {6, 24}, {7, 12}, {11, 12},
        {8, 24}, {13, 9}, {12, 5}, {9, 10}, {10, 6}, {1, 1}, {2, 2}, {3, 4}, {0, 24}, {4, 24}, {20, 24},
    };
    for (const auto& c : cases) {
        auto img = Station(5, c.function, 0, 0);
        EXPECT_EQ(img->GetStationKeyCount(5), c.keys) << "function " << c.function;
    }
    auto img = Station(5, 11, 0, 0);
    img->Set24KeyOperation(5, true);
    EXPECT_EQ(img->GetStationKeyCount(5), 24);
}

// ---- inward code tables ----------------------------------------------------------

TEST(InwardCodes, WordsOfEachCode) {
    // Codes 10 to 59 are stored by tens, 80 bytes for each ten: three talk words for each of ten
    // codes make 60 bytes, then come ten listen words. Code 35 slot 2 is 160 + 30 + 2 = 192. Code
    // 59 listens at 320 + 60 + 18 = 398, the last word of the block.
    struct Case { int code, slot; int offset; };  // slot 0: the listen word
    const Case cases[] = {
        {10, 1, 0}, {10, 2, 2}, {10, 3, 4}, {10, 0, 60}, {19, 0, 78}, {19, 3, 58},
        {20, 1, 80}, {35, 2, 80 * 2 + 30 + 2}, {59, 3, 320 + 54 + 4}, {59, 0, 398},
    };
    const int port = 150;
    for (const auto& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code) + " slot " + std::to_string(c.slot));
        auto img = std::make_unique<CConfigImage>(0);
        const auto before = *img;
        if (c.slot == 0)
            img->SetInwardCodeListenLabel(port, c.code, 0x0123);
        else
            img->SetInwardCodeTalkLabel(port, c.code, c.slot, 0x0123);
        EXPECT_EQ(BlockDiff(before, *img, port), (std::vector<int>{c.offset, c.offset + 1}));
        // Slot 0 must not go to GetInwardCodeTalkLabel here, because it returns a count for that
        // slot and not a label.
        EXPECT_EQ(c.slot == 0 ? img->GetInwardCodeListenLabel(port, c.code)
                              : img->GetInwardCodeTalkLabel(port, c.code, c.slot),
                  0x0123);
    }
}

// The count stops at the first empty slot: emptying slot 1 takes it from 3 to 0 although slots 2
// and 3 keep their labels.
TEST(InwardCodes, SlotZeroCountsLeadingTalkLabels) {
    auto img = std::make_unique<CConfigImage>(0);
    img->SetInwardCodeTalkLabel(150, 42, 1, 5);
    img->SetInwardCodeTalkLabel(150, 42, 3, 7);
    EXPECT_EQ(img->GetInwardCodeTalkLabel(150, 42, 0), 1);
    img->SetInwardCodeTalkLabel(150, 42, 2, 6);
    EXPECT_EQ(img->GetInwardCodeTalkLabel(150, 42, 0), 3);
    img->SetInwardCodeTalkLabel(150, 42, 1, 0);
    EXPECT_EQ(img->GetInwardCodeTalkLabel(150, 42, 0), 0);
}

TEST(InwardCodes, CodesAndSlotsOutsideTheTableAreIgnored) {
    auto img = std::make_unique<CConfigImage>(0);
    const auto before = *img;
    // 9 and 60 are the neighbours of the valid range 10-59. Code 60 would start at 5 * 80 = 400,
    // in the next port's block.
    for (int code : {0, 9, 60, 255}) {
        img->SetInwardCodeTalkLabel(150, code, 1, 5);
        img->SetInwardCodeListenLabel(150, code, 5);
    }
    img->SetInwardCodeTalkLabel(150, 10, 4, 5);
    img->SetInwardCodeTalkLabel(150, 10, -1, 5);
    img->SetInwardCodeTalkLabel(150, 10, 0, 5);
    EXPECT_EQ(*img, before);
}

// ---- panel layouts ---------------------------------------------------------------------

TEST(PanelLayouts, FoundForEveryStationModelAndNothingElse) {
    for (int function = 0; function < 256; ++function) {
        const StationPanelLayout* layout = FindStationPanelLayout(function);
        const bool model = function >= 1 && function <= 19 && function != 4 && function != 5;
        EXPECT_EQ(layout != nullptr, model) << function;
        if (layout) {
            EXPECT_EQ(layout->portFunction, function);
        }
    }
    const StationPanelLayout* vks550 = FindStationPanelLayout(8);
    ASSERT_NE(vks550, nullptr);
    // The values are positional, in the field order of StationPanelLayout, so inserting or moving
    // a field there changes what the numbers here set.
    const StationPanelLayout expected{8, 10, 12, 1, 0, 1, 1, 2, 10, 2, 2, 10, 2};
    EXPECT_EQ(std::memcmp(vks550, &expected, sizeof expected), 0);
}

// The key columns of a main strip, times its key rows, are the model's keys.
TEST(PanelLayouts, MainStripKeysAgreeWithTheStationsKeyCount) {
    for (const StationPanelLayout& layout : StationPanelLayouts()) {
        SCOPED_TRACE(layout.portFunction);
        // Columns before firstKeyColumn are not counted as keys, hence the subtraction below.
        // Twelve key columns give 24 keys on two key rows and 12 on one.
        const int keyRows = (layout.secondKeyRow || layout.mainRows == 4) ? 2 : 1;
        auto img = Station(1, layout.portFunction, 0, 0);
        EXPECT_EQ((layout.mainColumns - layout.firstKeyColumn) * keyRows, img->GetStationKeyCount(1));
        // Keys per panel: rows / 2 x columns.
        if (layout.expansionPanelsPerStrip) {
            // Two rows make one row of keys, so four rows by five columns are 2 * 5 = 10 keys.
            EXPECT_EQ(layout.expansionRows / 2 * layout.expansionPanelColumns, layout.mainRows == 4 ? 8 : 10);
        }
    }
}

}  // namespace

namespace {

// The whole block read and written back as bytes, for taking an edit back:
// exactly the port's 400 bytes, and nothing for a port out of range.
TEST(KeyBlockBytes, ReadAndWriteExactlyThePortsBlock) {
    auto img = std::make_unique<CConfigImage>(0);
    // Neighbouring bytes differ by 7 modulo 256, so a read that starts one byte off does not
    // match.
    for (std::size_t i = 0; i < CConfigImage::Size(); ++i) img->SetByte(i, static_cast<std::uint8_t>(i * 7));
    const CConfigImage::KeyBlockBytes read = img->GetKeyBlockBytes(200);
    for (std::size_t i = 0; i < read.size(); ++i) ASSERT_EQ(read[i], img->Byte(Block(200) + i)) << i;

    CConfigImage::KeyBlockBytes written{};
    for (std::size_t i = 0; i < written.size(); ++i) written[i] = static_cast<std::uint8_t>(255 - i);
    auto before = std::make_unique<CConfigImage>(0);
    before->CopyFrom(*img);
    img->SetKeyBlockBytes(200, written);
    EXPECT_TRUE(SameOutsideBlock(*img, *before, 200));
    EXPECT_EQ(img->GetKeyBlockBytes(200), written);

    for (int port : {0, -1, 201, 100000}) {
        SCOPED_TRACE(port);
        // The image holds a pattern by now, so an all-zero result cannot be 400 bytes copied out
        // of it.
        EXPECT_EQ(img->GetKeyBlockBytes(port), CConfigImage::KeyBlockBytes{});
        before->CopyFrom(*img);
        img->SetKeyBlockBytes(port, written);
        EXPECT_TRUE(*img == *before);
    }
}

}  // namespace
