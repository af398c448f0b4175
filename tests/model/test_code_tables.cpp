/*
 * Checks the translation between numeric codes and their names in both directions, the loader that
 * fills name tables, and the trimming of trailing blanks. Each case table is run forwards and
 * backwards, so a code and its name must agree in both lookups. Fallbacks differ by family: an
 * unknown name gives 0 for port functions and interfaces, 6 for cards, and false with zeroed
 * outputs for panel pairs. Matching differs too, being limited to a prefix for port functions and
 * panel pairs but exact for cards and interfaces.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "model/CodeTables.h"

namespace {

// ---- port functions ------------------------------------------------------------

struct PortFunctionCase {
    // The code is independent of the slot, which is the row's position: code 18 sits in slot 1 and
    // code 1 in slot 14.
    int code;
    const char* name;
};

// Every listed code with its name, in slot order; names keep their blank.
const PortFunctionCase kPortFunctions[] = {
    {0, "(None)"},
    {18, "Panelis "},          {19, "VKS-e50 Station "}, {16, "VKS-835 Station "},
    {17, "VKS-834 Station "},  {15, "VKS-740 Station "}, {14, "VKS-730 Station "},
    {6, "VKS-720 Station "},   {7, "VKS-880 Station "},  {11, "VKS-760 Station "},
    {8, "VKS-550 Station "},   {13, "VKS-140 Station "}, {12, "VKS-120 Station "},
    {9, "VKS-160 Station "},   {10, "VKS-130 Station "}, {1, "VKS-41 Station "},
    {2, "VKS-43 Station "},    {3, "VKS-45 Station "},   {20, "2-Wire Party-Line "},
    {40, "Two-Way Radio "},    {30, "Telephone "},       {31, "Telephone IFB "},
    {21, "4-Wire "},           {51, "External IFB Ctl "}, {23, "Camera "},
    {22, "IFB Out / Pgm In "}, {50, "Interframe Trunk "}, {52, "ORVNTA II System Trunk "},
};

TEST(PortFunctionNames, ListHasTheSlotOrderAndAnEmptyLastSlot) {
    const NameList& names = GetNameLists().PortFunctionNames;
    // The table has 28 rows and the list one more, the empty slot 28. A wrong size stops the test
    // here, before names[28] is read.
    ASSERT_EQ(names.size(), 29u);
    for (std::size_t slot = 0; slot < std::size(kPortFunctions); ++slot) {
        EXPECT_EQ(names[slot], kPortFunctions[slot].name) << "slot " << slot;
        // The code array and the name list are parallel, so inserting or moving an entry in one
        // needs the same change in the other.
        EXPECT_EQ(model::kPortFunctionCodes[slot], kPortFunctions[slot].code) << "slot " << slot;
    }
    EXPECT_EQ(names[28], "");
}

// This works in both directions only while no two rows share a code or the first 20 bytes of a
// name.
TEST(PortFunctionNames, NameAndCodeLookUpEachOther) {
    for (const auto& c : kPortFunctions) {
        EXPECT_EQ(PortFunctionName(c.code), c.name) << c.code;
        EXPECT_EQ(PortFunctionFromName(c.name), c.code) << c.name;
    }
}

TEST(PortFunctionNames, UnlistedCodesGiveTheEmptySlot) {
    // These values cover gaps inside the list (4, 5, 24), the first code above the highest listed
    // one (53), and a negative number.
    for (int code : {4, 5, 24, 53, 59, 60, 255, -1}) EXPECT_EQ(PortFunctionName(code), "") << code;
}

TEST(PortFunctionNames, NameLookupComparesOnlyTwentyBytes) {
    // A miss returns 0, which is also the code of "(None)", so a caller cannot tell an unknown
    // name from a real choice of no function. The 20-byte limit matters for names longer than
    // that: "ORVNTA II System Trunk " has 23 characters, so its last three are not compared.
    // Shorter names are compared to their end, including the blank.
    const struct {
        const char* name;
        int code;
    } cases[] = {
        {"ORVNTA II System Trunk ", 52},
        {"ORVNTA II System TrunXXXX", 52},  // differs only after 20 bytes
        {"2-Wire Party-Line ", 20},
        {"2-Wire Party-Line", 0},           // the blank belongs to the name
        {"VKS-41 Station", 0},
        {"vks-41 station ", 0},             // case-sensitive
        {"VKS-5000 Station ", 0},           // an older model not in the list
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(PortFunctionFromName(c.name), c.code) << '"' << c.name << '"';
}

// ---- cards and interfaces --------------------------------------------------------

TEST(CardNames, CodesAndNamesBothWays) {
    // Apart from 0 the codes run from 8 to 13, so a code cannot serve directly as an index into a
    // compact list.
    const struct {
        int code;
        const char* name;
    } cards[] = {{0, "(None)"},  {8, "QMC-H6"},  {9, "QMC-G6"}, {10, "QMC-K6"},
                 {11, "QVC-H6"}, {12, "QVC-G6"}, {13, "QVC-K6"}};
    for (const auto& c : cards) {
        EXPECT_EQ(CardName(c.code), c.name) << c.code;
        EXPECT_EQ(CardCodeFromName(c.name), c.code) << c.name;
    }
}

// The fallback 6 is itself not a listed code, and CardName(6) is empty. Unlike a port function, an
// unknown card therefore stays distinct from "(None)". "QVC-K" and "QVC-K6 " show that neither a
// shorter nor a longer text matches.
TEST(CardNames, UnknownNameGivesSixAndUnknownCodeNoName) {
    for (const char* name : {"QVC-K", "QVC-K6 ", "qmc-h6", "", "QMC-X6"})
        EXPECT_EQ(CardCodeFromName(name), 6) << '"' << name << '"';
    // Card codes reported by the frame may be anything; no read outside the list.
    for (int code : {1, 6, 7, 14, 255, -1, 1000}) EXPECT_EQ(CardName(code), "") << code;
}

TEST(InterfaceNames, CodesAndNamesBothWays) {
    // The rows follow list order, not code order: PHX-18 has code 2 but comes last, as the
    // LoadNameList test below also finds.
    const struct {
        int code;
        const char* name;
    } interfaces[] = {{1, "CMI-35"}, {4, "PHX-16"}, {8, "FXR-31"}, {16, "DIRECT"}, {2, "PHX-18"}};
    for (const auto& c : interfaces) {
        EXPECT_EQ(InterfaceName(c.code), c.name) << c.code;
        EXPECT_EQ(InterfaceCodeFromName(c.name), c.code) << c.name;
    }
}

// Codes are compared as whole values, so 3 does not match as a mix of 1 and 2. Asking for the code
// of "(None)" gives 0, which in turn shows "(None)" again.
TEST(InterfaceNames, UnlistedCodesShowNoneAndUnknownNamesGiveZero) {
    for (int code : {0, 3, 5, 32, 255, -1}) EXPECT_EQ(InterfaceName(code), "(None)") << code;
    for (const char* name : {"(None)", "DIRECT ", "direct", ""})
        EXPECT_EQ(InterfaceCodeFromName(name), 0) << '"' << name << '"';
}

// ---- expansion and assignment panels -------------------------------------------------

TEST(XpApKeyNames, EveryPairHasItsName) {
    // Both numbers count tens of keys: x = 1 and a = 2 give "10/20".
    const struct {
        int x, a;
        const char* name;
    } pairs[] = {
        {0, 0, "(None)"}, {1, 0, "10/0"},  {2, 0, "20/0"},  {3, 0, "30/0"},  {4, 0, "40/0"},
        {5, 0, "50/0"},   {6, 0, "60/0"},  {0, 2, "0/20"},  {0, 4, "0/40"},  {0, 6, "0/60"},
        {0, 8, "0/80"},   {1, 2, "10/20"}, {1, 4, "10/40"}, {1, 6, "10/60"}, {2, 2, "20/20"},
        {2, 4, "20/40"},  {3, 2, "30/20"}, {4, 2, "40/20"}, {5, 2, "50/20"}, {6, 2, "60/20"},
    };
    for (const auto& c : pairs) {
        EXPECT_EQ(XpApKeysName(c.x, c.a), c.name) << c.x << "/" << c.a;
        // Starting from -1 proves that both outputs are written, even where the expected value is
        // 0.
        int x = -1, a = -1;
        EXPECT_TRUE(XpApKeysFromName(c.name, x, a)) << c.name;
        EXPECT_EQ(x, c.x) << c.name;
        EXPECT_EQ(a, c.a) << c.name;
    }
    // The 20 pairs above and one empty slot for unlisted pairs make 21.
    EXPECT_EQ(GetNameLists().XpApKeyNames.size(), 21u);
}

TEST(XpApKeyNames, UnlistedPairGivesTheEmptySlot) {
    // In {2, 6} each half occurs in some listed pair, but the combination does not, so the two
    // halves cannot be checked separately.
    for (auto [x, a] : {std::pair{7, 0}, {0, 1}, {2, 6}, {-1, 0}}) EXPECT_EQ(XpApKeysName(x, a), "");
}

TEST(XpApKeyNames, NameLookupComparesFourBytes) {
    int x = -1, a = -1;
    // Four bytes are enough to tell the listed names apart: "10/2", "10/4" and "10/6" differ in
    // the fourth.
    EXPECT_TRUE(XpApKeysFromName("10/2 keys", x, a));  // "10/20" within 4 bytes
    EXPECT_EQ(x, 1);
    EXPECT_EQ(a, 2);
    EXPECT_FALSE(XpApKeysFromName("32/0", x, a));
    // A failed lookup still overwrites both outputs with 0, the values of "(None)", so callers
    // have to look at the returned bool.
    EXPECT_EQ(x, 0);
    EXPECT_EQ(a, 0);
}

// ---- texts loaded from lists --------------------------------------------------------

TEST(EntityKindName, KindOfEachClassMask) {
    // The mask is compared as a whole rather than bit by bit. 12 is 4 + 8 and 79 contains the bits
    // of all three special kinds, yet both give "Port".
    const struct {
        int mask;
        const char* name;
    } cases[] = {{4, "Fixed Group"}, {8, "Party Line"}, {64, "Control"},
                 {1, "Port"}, {2, "Port"}, {0, "Port"}, {79, "Port"}, {12, "Port"}};
    for (const auto& c : cases) EXPECT_EQ(EntityKindName(c.mask), c.name) << c.mask;
}

// An index outside the list gives an empty name, on the negative side as well as above the end.
TEST(FrameModelAndHideModeNames, NamesAndOutOfRangeValues) {
    EXPECT_EQ(FrameModelName(0), "Series 460");
    EXPECT_EQ(FrameModelName(1), "Slim 48");
    EXPECT_EQ(FrameModelName(2), "Mini Frame");
    EXPECT_EQ(FrameModelName(3), "");
    EXPECT_EQ(FrameModelName(-1), "");
    const char* modes[] = {"(None)", "Talk", "Listen", "Both"};
    for (int m = 0; m < 4; ++m) EXPECT_EQ(HideLabelModeName(m), modes[m]);
    EXPECT_EQ(HideLabelModeName(4), "");
}

// ---- LoadNameList ---------------------------------------------------------------------

TEST(LoadNameList, FillsSlotsFromTheFirstAndReturnsTheNextIndex) {
    // The "old" filler makes any slot written outside the requested range visible.
    NameList table(8, "old");
    // The result is the start slot plus the pieces written, 2 + 5 = 7, so a caller can pass it on
    // as the start of the next list.
    EXPECT_EQ(LoadNameList(58112, table, 2), 7u);  // five interfaces into slots 2-6
    EXPECT_EQ(table[1], "old");
    EXPECT_EQ(table[2], "CMI-35");
    EXPECT_EQ(table[6], "PHX-18");
    EXPECT_EQ(table[7], "old");
}

TEST(LoadNameList, MissingEntryFillsOneEmptySlot) {
    NameList table(3, "old");
    // An id without a list counts as one empty piece, so the index still moves on, from 1 to 2.
    EXPECT_EQ(LoadNameList(1, table, 1), 2u);
    EXPECT_EQ(table[1], "");
    EXPECT_EQ(table[2], "old");
}

TEST(LoadNameList, ListLongerThanTheTableStopsAtItsEnd) {
    NameList table(3);
    // Pieces that do not fit are dropped, and the result is the table size instead of 1 + 19 = 20.
    EXPECT_EQ(LoadNameList(40146, table, 1), 3u);  // 19 pieces, room for 2
    EXPECT_EQ(table[1], "10/0");
    EXPECT_EQ(table[2], "20/0");
    // A start beyond the end comes back unchanged rather than being pulled back to the table size.
    EXPECT_EQ(LoadNameList(40146, table, 5), 5u);  // nothing written
}

// ---- trailing blanks -----------------------------------------------------------------------

TEST(TrimTrailingBlanks, CutsOnlyTrailingBlanks) {
    const struct {
        const char* in;
        const char* out;
        // Index of the last character kept, or -1 when nothing remains. For "A B " it is 2, since
        // the inner blank stays.
        int last;
    } cases[] = {{"AB   ", "AB", 1}, {"     ", "", -1}, {"", "", -1},
                 {"A B ", "A B", 2}, {" AB", " AB", 2}, {"ABCDE", "ABCDE", 4}};
    for (const auto& c : cases) {
        char buffer[16] = {};
        std::strcpy(buffer, c.in);
        EXPECT_EQ(TrimTrailingBlanks(buffer), c.last) << '"' << c.in << '"';
        EXPECT_STREQ(buffer, c.out);
        // the cut characters become NULs, not just the first
        for (std::size_t i = std::strlen(c.out); i < std::strlen(c.in); ++i) EXPECT_EQ(buffer[i], '\0');
        // The std::string overload must give the same index, but it shortens the string instead of
        // overwriting the blanks.
        std::string s = c.in;
        EXPECT_EQ(TrimTrailingBlanks(s), c.last);
        EXPECT_EQ(s, c.out);
    }
}

}  // namespace
