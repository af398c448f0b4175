// Label texts, descriptions, aliases, linking identity, kinds, hardware and
// global label options: what each accessor stores and where.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/CodeTables.h"
#include "model/ConfigImage.h"
#include "model/LabelIds.h"
#include "tests/model/ImageDiff.h"

namespace {

using testsupport::ChangedBytes;
using testsupport::Span;

// Each test gets two new images. Mark() copies the working image into the other, and Changed()
// lists the offsets that differ since then, so a test sees stray writes as well as the expected
// ones.
struct LabelTest : ::testing::Test {
    std::unique_ptr<CConfigImage> image = std::make_unique<CConfigImage>(0);
    // Bound to *image, so image has to be declared before it: members are initialised in
    // declaration order.
    CConfigImage& img = *image;
    std::unique_ptr<CConfigImage> before = std::make_unique<CConfigImage>(0);

    void Mark() { before->CopyFrom(img); }
    std::vector<std::size_t> Changed() const { return ChangedBytes(*before, img); }
    std::string Bytes(std::size_t offset, std::size_t n) const { return img.FixedText(offset, n); }
};

// ---- byte map -----------------------------------------------------------------

TEST_F(LabelTest, LabelSlotsLieWhereTheByteMapPutsThem) {
    // Talk labels lie at 18137 + 5 * id and listen labels at 20137 + 5 * id, so id 400 gives 20137
    // and port 200's listen label 21137.
    const struct {
        int id, set;
        std::size_t first;
    } cases[] = {
        {1, 1, 18142},    // first talk label
        {400, 1, 20137},  // last talk label, ends right before the listen labels
        {1, 2, 20142},    // first listen label
        {200, 2, 21137},  // last listen label, ends at 21141
    };
    for (const auto& c : cases) {
        Mark();
        img.SetLabelText(c.id, "ABCDE", c.set);
        EXPECT_EQ(Changed(), Span(c.first, c.first + 4)) << c.id << "/" << c.set;
        img.CopyFrom(*before);
    }
}

// A description lies at 22 + 21 * id, 20 characters and a closing NUL. Aliases lie at 190912 + 5 *
// id for talk and 192912 + 5 * id for listen.
TEST_F(LabelTest, OtherTextSlotsLieWhereTheByteMapPutsThem) {
    const std::string x20(20, 'x');
    Mark();
    img.SetLabelDescription(1, x20);
    EXPECT_EQ(Changed(), Span(43, 62));
    img.CopyFrom(*before);
    img.SetLabelDescription(400, x20);
    EXPECT_EQ(Changed(), Span(8422, 8441));  // byte 8442 keeps the NUL
    img.CopyFrom(*before);
    img.SetAliasText(400, "ABCDE");
    EXPECT_EQ(Changed(), Span(192912, 192916));
    img.CopyFrom(*before);
    img.SetAliasText(200, "ABCDE", 2);
    EXPECT_EQ(Changed(), Span(193912, 193916));
}

// ---- label texts ------------------------------------------------------------------

TEST_F(LabelTest, ShortLabelIsPaddedWithBlanksAndLeavesTheListenLabel) {
    img.SetLabelText(3, "LSTN", 2);
    img.SetLabelText(3, "AB");
    EXPECT_EQ(img.GetLabelSlot(3, 1), "AB   ");
    EXPECT_EQ(img.GetLabelSlot(3, 2), "LSTN ");
}

// Label 210 has no listen slot. The listen formula would give 20137 + 1050 = 21187, which is the
// global option byte of label 46.
TEST_F(LabelTest, ListenSetOfAPartyLineWritesItsTalkLabel) {
    Mark();
    img.SetLabelText(210, "PLX", 2);
    EXPECT_EQ(img.GetLabelSlot(210, 1), "PLX  ");
    EXPECT_EQ(Changed(), Span(18137 + 5 * 210, 18137 + 5 * 210 + 4));
}

TEST_F(LabelTest, LongOrNulCarryingTextsStayInTheirFiveBytes) {
    Mark();
    img.SetLabelText(7, "ABCDEFGH");
    // The explicit length 5 keeps the NUL and the CD in the string. The stored text ends at the
    // NUL, and blanks fill the rest of the slot.
    img.SetLabelText(8, std::string("AB\0CD", 5));
    EXPECT_EQ(img.GetLabelSlot(7), "ABCDE");
    EXPECT_EQ(img.GetLabelSlot(8), "AB   ");
    EXPECT_EQ(Changed(), Span(18137 + 35, 18137 + 44));
}

TEST_F(LabelTest, InvalidIdsWriteNothing) {
    Mark();
    // Id 401 would come to 18137 + 2005 = 20142, the first listen label, so the id has to be
    // checked and not only the offset.
    for (int id : {0, -1, 401, 0x1005}) {
        img.SetLabelText(id, "ZZZZZ", 1);
        img.SetLabelText(id, "ZZZZZ", 2);
        img.SetAliasText(id, "ZZZZZ", 1);
        img.SetLabelDescription(id, "ZZZ");
        EXPECT_EQ(img.GetLabelSlot(id), "");
    }
    img.SetLabelText(201, "ZZZZZ", 2);  // no listen label: goes to the talk label
    img.SetAliasText(250, "ZZZZZ", 2);
    EXPECT_EQ(Changed().size(), 10u);
}

// Stored texts lose their trailing blanks before the comparison but the searched text does not, so
// "AB " finds nothing. The searched text is only cut to five characters. Of the two equal labels
// the lower id is returned.
TEST_F(LabelTest, FindLabelComparesTheCutTalkLabel) {
    img.SetLabelText(12, "AB");
    img.SetLabelText(30, "AB");   // later duplicate
    img.SetLabelText(40, "LONGX");
    img.SetLabelText(41, "ONLY", 2);
    EXPECT_EQ(img.FindLabel("AB"), 12);
    EXPECT_EQ(img.FindLabel("AB "), -1);
    EXPECT_EQ(img.FindLabel("LONGXYZ"), 40);  // compared over 5 characters
    EXPECT_EQ(img.FindLabel("ONLY"), -1);     // listen labels are not searched
    EXPECT_EQ(img.FindLabel("NONE"), -1);
}

TEST_F(LabelTest, SplitLabelIsAPortWhoseCutTextsDiffer) {
    img.SetLabelText(3, "SAME");
    img.SetLabelText(3, "SAME ", 2);
    img.SetLabelText(4, "TLK");
    img.SetLabelText(4, "LSN", 2);
    img.SetLabelText(201, "PL");
    EXPECT_EQ(img.HasSplitLabel(3), 0);
    EXPECT_EQ(img.HasSplitLabel(4), 1);
    EXPECT_EQ(img.HasSplitLabel(201), 0);
}

// ---- descriptions and aliases ----------------------------------------------------------

TEST_F(LabelTest, DescriptionKeepsTwentyCharactersAndClearsTheRest) {
    img.SetLabelDescription(9, std::string(30, 'd'));
    EXPECT_EQ(img.GetLabelDescription(9), std::string(20, 'd'));
    EXPECT_EQ(img.GetLabelDescription(10), "");
    img.SetLabelDescription(9, "short");
    EXPECT_EQ(img.GetLabelDescription(9), "short");
    // Slot 9 starts at 211. After the five characters of "short" its other 16 bytes have to be
    // NUL, or d's of the longer text would stay in the image.
    EXPECT_EQ(Bytes(22 + 21 * 9 + 5, 16), std::string(16, '\0'));
}

TEST_F(LabelTest, DescriptionWithoutNulReadsOnlyItsOwnSlot) {
    // This overwrites the closing NUL as well. Slot 6 follows directly, so a read up to the next
    // NUL would return 21 q's and then "next".
    for (std::size_t i = 0; i < 21; ++i) img.SetByte(22 + 21 * 5 + i, 'q');
    img.SetLabelDescription(6, "next");
    EXPECT_EQ(img.GetLabelDescription(5), std::string(20, 'q'));
}

TEST_F(LabelTest, AliasTextsFollowTheLabelRules) {
    img.SetAliasText(5, "AT", 1);
    img.SetAliasText(5, "AL", 2);
    img.SetAliasText(300, "AX", 2);
    EXPECT_EQ(img.GetAliasSlot(5, 1), "AT   ");
    EXPECT_EQ(img.GetAliasText(5, 1), "AT");
    EXPECT_EQ(img.GetAliasText(5, 2), "AL");
    EXPECT_EQ(img.GetAliasText(300, 1), "AX");
    // An invalid id reads as five blanks here, while GetLabelSlot gives an empty string for one.
    EXPECT_EQ(img.GetAliasText(0), "     ");
    EXPECT_EQ(img.GetLabelText(5), "");  // the real labels are untouched
}

// ---- linking identity ---------------------------------------------------------------------

TEST_F(LabelTest, LinkAvailabilityIsBitZeroPerLabel) {
    Mark();
    img.SetLinkAvailable(37);
    EXPECT_EQ(img.GetLinkAvailable(37), 1);
    EXPECT_EQ(Changed(), Span(193916 + 37, 193916 + 37));
    EXPECT_EQ(img.Byte(193916 + 37), 0x01);
    img.ClearLinkAvailable(37);
    EXPECT_EQ(img.GetLinkAvailable(37), 0);
}

TEST_F(LabelTest, FrameNameKeepsTwentyCharactersAndTheHubFlag) {
    // The flag byte 194339 comes right after the name's closing NUL at 194338. Thirty characters
    // written uncut would run over both.
    img.SetHubFrame();
    img.SetFrameName(std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"));
    EXPECT_EQ(img.GetFrameName(), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(img.Byte(194338), 0);
    EXPECT_EQ(img.GetHubFrame(), 1);
    EXPECT_EQ(img.Byte(194339), 0x01);
    img.SetFrameId(3);
    EXPECT_EQ(img.Byte(194317), 3);
    EXPECT_EQ(img.GetFrameId(), 3);
}

// ---- kinds -------------------------------------------------------------------------------

TEST_F(LabelTest, PortFunctionOnlyForPortsAndDefinedFlagOnlyForOthers) {
    // Byte 17341 + id holds a port's function or another label's defined flag, so each setter has
    // to refuse the other kind. Id 0 would hit byte 17341 itself, which is a module count.
    Mark();
    img.SetPortFunction(201, 7);
    img.SetPortFunction(0, 7);
    img.SetLabelDefined(5);
    img.ClearLabelDefined(5);
    EXPECT_TRUE(Changed().empty());

    img.SetPortFunction(5, 16);
    img.SetLabelDefined(230);
    EXPECT_EQ(img.Byte(17341 + 5), 16);
    EXPECT_EQ(img.Byte(17341 + 230), 1);
    EXPECT_EQ(img.IsLabelDefined(5), 1);
    EXPECT_EQ(img.IsLabelDefined(6), 0);
    EXPECT_EQ(img.IsLabelDefined(230), 1);
    img.ClearLabelDefined(230);
    EXPECT_EQ(img.IsLabelDefined(230), 0);
    // The id is not cut down to its low byte: port 5 has function 16 at this point, and the result
    // is still 0.
    EXPECT_EQ(img.GetPortFunction(0x1005), 0);
}

TEST_F(LabelTest, ListedLabelsAreTheDefinedOnesOfTheClassesWithoutInterframeTrunks) {
    img.SetPortFunction(3, 1);                                  // a station
    img.SetPortFunction(4, model::portfn::InterframeTrunk);     // an interface, but the way to another frame
    img.SetPortFunction(7, model::portfn::ExternalIfbCtl);      // an interface
    img.SetLabelDefined(201);                                   // a party line
    img.SetLabelDefined(266);                                   // a fixed group
    img.SetLabelDefined(300);                                   // a control
    struct Case {
        int mask, first, last;
        std::vector<int> ids;
    };
    // Label 4 is absent from each list, even with mask ~0, and the ids come in ascending order
    // whichever classes are asked for.
    const Case cases[] = {
        {LabelClassStation, 1, 400, {3}},
        {LabelClassInterface, 1, 400, {7}},
        {LabelClassStation | LabelClassInterface, 1, 400, {3, 7}},
        {LabelClassPartyLine | LabelClassFixedGroup, 1, 400, {201, 266}},
        {LabelClassControl, 1, 400, {300}},
        {LabelClassStation | LabelClassInterface | LabelClassPartyLine, 1, 200, {3, 7}},
        {LabelClassStation | LabelClassInterface, 5, 200, {7}},
        {~0, -5, 9999, {3, 7, 201, 266, 300}},  // a range beyond the ids reads nothing outside them
        {0, 1, 400, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(img.ListedLabels(c.mask, c.first, c.last), c.ids) << "mask " << c.mask << " " << c.first << "-" << c.last;
}

TEST_F(LabelTest, DefinedFlagIsOnlyBitZero) {
    // 0xFE has the other seven bits set and still reads as not defined. Ports are judged
    // differently: function 16 has bit 0 clear as well, yet a port with it counts as defined.
    img.SetByte(17341 + 240, 0xFE);
    EXPECT_EQ(img.IsLabelDefined(240), 0);
    img.SetLabelDefined(240);
    EXPECT_EQ(img.Byte(17341 + 240), 0xFF);
}

// ---- hardware -------------------------------------------------------------------------------

TEST_F(LabelTest, CardTypeIsSharedByTheEightPortsOfASlot) {
    // The slot's byte is 17115 + (port - 1) / 8, so ports 1 to 8 share 17115 and port 200 uses
    // 17115 + 24 = 17139.
    img.SetCardType(3, 10);
    for (int port = 1; port <= 8; ++port) EXPECT_EQ(img.GetCardType(port), 10) << port;
    EXPECT_EQ(img.GetCardType(9), 0);
    EXPECT_EQ(img.Byte(17115), 10);
    img.SetCardType(200, 13);
    EXPECT_EQ(img.Byte(17139), 13);  // slot 25, the last
    img.ClearCardTypes();
    EXPECT_EQ(img.GetCardType(3), 0);
    EXPECT_EQ(img.GetCardType(200), 0);
}

TEST_F(LabelTest, InterfaceTypesAndModuleCounts) {
    Mark();
    img.SetInterfaceType(1, 8);
    img.SetInterfaceType(200, 2);
    img.SetRelayModuleCount(4);
    img.SetInputModuleCount(7);
    EXPECT_EQ(Changed(), (std::vector<std::size_t>{17140, 17339, 17340, 17341}));
    EXPECT_EQ(img.GetInterfaceType(200), 2);
    EXPECT_EQ(img.GetRelayModuleCount(), 4);
    EXPECT_EQ(img.GetInputModuleCount(), 7);
    // The module counts lie directly behind port 200's type byte at 17339, so clearing one byte
    // too many would reach them.
    img.ClearInterfaceTypes();
    EXPECT_EQ(img.GetInterfaceType(1), 0);
    EXPECT_EQ(img.GetInterfaceType(200), 0);
    EXPECT_EQ(img.GetRelayModuleCount(), 4);
}

// ---- global label options ---------------------------------------------------------------------

struct OptionFamily {
    const char* name;
    int bit;
    int (CConfigImage::*get)(int) const;
    void (CConfigImage::*set)(int);
    void (CConfigImage::*clear)(int);
};

// Builds the accessor names from Name, so an option listed with it needs a Get, a Set and a Clear
// of that name.
#define FAMILY(Name, bit) \
    OptionFamily { #Name, bit, &CConfigImage::Get##Name, &CConfigImage::Set##Name, &CConfigImage::Clear##Name }

TEST_F(LabelTest, EachGlobalOptionIsOneBitOfTheLabelsByte) {
    const OptionFamily families[] = {
        FAMILY(AutoListen, 2), FAMILY(GlobalLatchDisable, 3), FAMILY(GlobalIfb, 4),
        FAMILY(GlobalIso, 5),  FAMILY(AutoSignal, 6),         FAMILY(InUseTally, 7),
    };
    const std::size_t at = 21141 + 37;
    for (const auto& f : families) {
        Mark();
        std::invoke(f.set, img, 37);
        EXPECT_EQ(Changed(), Span(at, at)) << f.name;
        EXPECT_EQ(img.Byte(at), 1 << f.bit) << f.name;
        EXPECT_EQ(std::invoke(f.get, img, 37), 1) << f.name;
        std::invoke(f.clear, img, 37);
        EXPECT_EQ(std::invoke(f.get, img, 37), 0) << f.name;
        std::invoke(f.set, img, 37);
        // Setting twice must act like setting once. If the bit were added and not or-ed in, bit 2
        // set twice would turn into bit 3.
        std::invoke(f.set, img, 37);
        EXPECT_EQ(std::invoke(f.get, img, 37), 1) << f.name;
        std::invoke(f.clear, img, 37);
        EXPECT_EQ(img.Byte(at), 0) << f.name;
    }
}

TEST_F(LabelTest, HideModeReplacesOnlyBitsZeroAndOne) {
    img.SetByte(21141 + 30, 0xF0 | 0x01);
    // The old mode has to be cleared first: or-ing 2 into 0xF1 would give 0xF3, which is mode 3.
    img.SetGlobalLabelHideMode(30, 2);
    EXPECT_EQ(img.Byte(21141 + 30), 0xF2);
    EXPECT_EQ(img.GetGlobalLabelHideMode(30), 2);
    img.SetGlobalLabelHideMode(30, 0);
    EXPECT_EQ(img.Byte(21141 + 30), 0xF0);
}

// The enable of port p is kept in the option byte of label 200 + p: 21141 + 201 = 21342. It is the
// same bit 6 as AutoSignal, which for port 1 is in byte 21142.
TEST_F(LabelTest, PartyLineEnableOfPortOneIsBitSixOfPartyLine201) {
    Mark();
    img.SetPartyLineEnable(1);
    EXPECT_EQ(Changed(), Span(21342, 21342));
    EXPECT_EQ(img.Byte(21342), 0x40);
    EXPECT_EQ(img.GetPartyLineEnable(1), 1);
    EXPECT_EQ(img.GetAutoSignal(1), 0);
    img.ClearPartyLineEnable(1);
    img.SetPartyLineEnable(200);
    EXPECT_EQ(img.Byte(21541), 0x40);  // last option byte
}

// Bit 6 of label 250's option byte is port 50's enable, so AutoSignal has to refuse 250; otherwise
// the read below would return 1. An enable for port 201 would reach 21542, which holds page
// overrides.
TEST_F(LabelTest, AutoSignalNeverReachesAnotherPortsPartyLineEnable) {
    img.SetPartyLineEnable(50);
    Mark();
    img.SetAutoSignal(250);
    img.SetPartyLineEnable(201);  // no port 201
    EXPECT_TRUE(Changed().empty());
    EXPECT_EQ(img.GetAutoSignal(250), 0);
}

TEST_F(LabelTest, PriorityIsOneBytePerPort) {
    Mark();
    img.SetPriority(1, 3);
    img.SetPriority(200, 9);
    img.SetPriority(201, 9);
    EXPECT_EQ(Changed(), (std::vector<std::size_t>{22346, 22545}));
    EXPECT_EQ(img.GetPriority(200), 9);
    EXPECT_EQ(img.GetPriority(201), 0);
}

TEST_F(LabelTest, PageOverrideLivesInByteZeroOfTheGroupsPlane) {
    // The 32 groups from 265 to 296 are split over four planes of 201 bytes, eight groups to a
    // plane. Group 296 is 31 after the first: plane 3, bit 7, at 21542 + 3 * 201 = 22145.
    const struct {
        int group;
        std::size_t byte;
        int mask;
    } cases[] = {{265, 21542, 0x01}, {272, 21542, 0x80}, {273, 21743, 0x01}, {296, 22145, 0x80}};
    for (const auto& c : cases) {
        Mark();
        img.SetPageOverride(c.group, true);
        EXPECT_EQ(Changed(), Span(c.byte, c.byte)) << c.group;
        EXPECT_EQ(img.Byte(c.byte), c.mask) << c.group;
        EXPECT_EQ(img.GetPageOverride(c.group), 1) << c.group;
        // Groups 265 and 272 share byte 21542. If the first stayed set, the byte would be 0x81 in
        // the second case.
        img.SetPageOverride(c.group, false);
    }
    Mark();
    img.SetPageOverride(264, true);
    img.SetPageOverride(297, true);
    EXPECT_TRUE(Changed().empty());
}

}  // namespace
