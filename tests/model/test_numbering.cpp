// Label and attachment numbering: texts, classes, numbers, type codes and
// pictures of label ids and attachment ids.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/ConfigImage.h"
#include "model/LabelIds.h"
#include "model/LinkedFrameDirectory.h"

namespace {

// Gives each test a new image, so labels and port functions set in one test do not reach the next.
// The image member must stay declared above img: members are initialised in declaration order, and
// img binds to what image points at.
struct NumberingTest : ::testing::Test {
    std::unique_ptr<CConfigImage> image = std::make_unique<CConfigImage>(0);
    CConfigImage& img = *image;
};

// The cases sit on the range edges: 1 to 200 give "@" and the id, 201 to 264 "PL", 265 to 296
// "GRP", 297 to 356 "CTL", and 357 up "@" again. The two-digit number restarts in each named
// range, so 264 becomes 264 - 200 = 64.
TEST(DefaultLabelText, FollowsTheClassOfTheId) {
    const struct {
        int id;
        const char* text;
    } cases[] = {
        {0, "     "},  {1, "@001"},   {7, "@007"},   {200, "@200"},  {201, "PL01 "}, {264, "PL64 "},
        {265, "GRP01"}, {296, "GRP32"}, {297, "CTL01"}, {356, "CTL60"}, {357, "@357"},  {400, "@400"},
    };
    for (const auto& c : cases) EXPECT_EQ(CConfigImage::GetDefaultLabelText(c.id), c.text) << c.id;
}

// GetLabelSlot returns the stored five characters with their padding, while GetLabelText and
// FindLabel work without the trailing blank. Default attachment names right-align the number in
// three columns, hence the differing runs of blanks before 1 and 60.
TEST(DefaultLabelText, AResetImageHoldsTheDefaultsPaddedToFiveCharacters) {
    auto fresh = std::make_unique<CConfigImage>(1);
    const struct {
        int id, set;
        const char* slot;
    } cases[] = {
        {1, 1, "@001 "}, {1, 2, "@001 "}, {200, 2, "@200 "}, {201, 1, "PL01 "}, {264, 1, "PL64 "},
        {265, 1, "GRP01"}, {297, 1, "CTL01"}, {356, 1, "CTL60"}, {357, 1, "@357 "}, {400, 1, "@400 "},
    };
    for (const auto& c : cases) EXPECT_EQ(fresh->GetLabelSlot(c.id, c.set), c.slot) << c.id;
    EXPECT_EQ(fresh->GetLabelText(1), "@001");
    EXPECT_EQ(fresh->FindLabel("PL01"), 201);
    EXPECT_EQ(fresh->GetAttachmentName(1), "Port Relay   1");
    EXPECT_EQ(fresh->GetAttachmentName(260), "Frame Relay  60");
    EXPECT_EQ(fresh->GetAttachmentName(261), "DTMF Sequence   1");
    EXPECT_EQ(fresh->GetAttachmentName(330), "Route  50");
    EXPECT_EQ(fresh->GetAttachmentName(331), "Control 331 name");
    for (int id = 1; id <= 400; ++id) ASSERT_EQ(fresh->GetAttachmentCount(id), 0) << id;
}

// Only blanks at the end are cut, so " X Y " keeps its leading and inner blank. Id 0 does not
// follow this rule and returns its five blanks uncut.
TEST_F(NumberingTest, LabelTextCutsTrailingBlanksButIdZeroIsFiveBlanks) {
    img.SetLabelText(3, "AB");
    img.SetLabelText(4, "     ");
    img.SetLabelText(5, " X Y ");
    EXPECT_EQ(img.GetLabelText(3), "AB");
    EXPECT_EQ(img.GetLabelText(4), "");
    EXPECT_EQ(img.GetLabelText(5), " X Y");
    EXPECT_EQ(img.GetLabelText(0), "     ");
}

TEST_F(NumberingTest, ListenSetExistsOnlyForPorts) {
    img.SetLabelText(9, "TALK", 1);
    img.SetLabelText(9, "LSTN", 2);
    img.SetLabelText(250, "PLX", 1);
    EXPECT_EQ(img.GetLabelText(9, 1), "TALK");
    EXPECT_EQ(img.GetLabelText(9, 2), "LSTN");
    EXPECT_EQ(img.GetLabelText(250, 2), "PLX");
}

TEST_F(NumberingTest, LabelTextFromAFileStopsAtAnEmbeddedNul) {
    // Talk labels are five bytes each and are addressed by id from 18137, so label 12 starts at
    // 18137 + 60 = 18197.
    const std::size_t slot = 18137 + 5 * 12;
    img.SetByte(slot, 'A');
    img.SetByte(slot + 1, 0);
    img.SetByte(slot + 2, 'B');
    img.SetByte(slot + 3, 'C');
    img.SetByte(slot + 4, 'D');
    EXPECT_EQ(img.GetLabelText(12), "A");
}

TEST_F(NumberingTest, IdsPastTheLocalRangeGiveAnEmptyText) {
    // A visible character is planted at 18137 + 2005 = 20142, so reading one slot too far would
    // return a non-empty text and fail the test.
    img.SetByte(18137 + 5 * 401, 'Z');  // where a 401st label would lie
    EXPECT_EQ(img.GetLabelText(401), "");
    EXPECT_EQ(img.GetLabelText(-3), "");
}

// The top hex digit of a remote id is the frame and the low twelve bits are the id within it:
// 0x1005 is port 5 of frame 1. The local port 5 is labelled "LOCAL" so that a lookup in the wrong
// place shows up. Id 6 has no entry and falls back to frame and id.
TEST_F(NumberingTest, RemoteLabelTextComesFromTheLinkedFrameDirectory) {
    CLinkedFrameDirectory directory;
    directory.BeginCollection();
    LinkedPortEntry* entry = directory.AddEntry();
    ASSERT_NE(entry, nullptr);
    entry->SetLocalId(5);
    entry->SetTalkText("REMT");
    entry->SetListenText("REML");
    directory.StoreCollection(1);
    directory.SetFramePresent(1);

    // The directory pointer is global and the directory lives on this test's stack, so the old
    // pointer must be put back before returning. The checks in between are EXPECT, which carry on
    // after a mismatch and still reach the restore.
    CLinkedFrameDirectory* saved = g_pLinkedFrames;
    g_pLinkedFrames = &directory;
    img.SetLabelText(5, "LOCAL");
    EXPECT_EQ(img.GetLabelText(0x1005, 1), "REMT");
    EXPECT_EQ(img.GetLabelText(0x1005, 2), "REML");
    EXPECT_EQ(img.GetLabelText(0x1006, 1), "1:006");
    g_pLinkedFrames = saved;
}

TEST_F(NumberingTest, RemoteLabelTextWithoutADirectoryNamesFrameAndId) {
    CLinkedFrameDirectory* saved = g_pLinkedFrames;
    g_pLinkedFrames = nullptr;
    EXPECT_EQ(img.GetLabelText(0x2005), "2:005");
    g_pLinkedFrames = saved;
}

// The mask is 1 for stations, 2 for interfaces, 4 for fixed groups, 8 for party lines, 64 for
// controls and 0 for ids without a class. A local port counts as an interface for function codes
// 20 to 59; a port with no function counts as a station.
TEST_F(NumberingTest, ClassMaskOfEveryKindOfId) {
    img.SetPortFunction(2, 21);   // 4-wire
    img.SetPortFunction(3, 59);   // last interface code
    img.SetPortFunction(4, 60);   // past the interface codes
    img.SetPortFunction(5, 20);
    img.SetPortFunction(6, 18);   // station
    const struct {
        int id, mask;
    } cases[] = {
        {0, 0},   {1, 1},   {2, 2},   {3, 2},   {4, 1},     {5, 2},      {6, 1},
        {201, 8}, {264, 8}, {265, 4}, {296, 4}, {297, 64},  {356, 64},   {357, 0},
        {400, 0},
        {0x1005, 1},  // a linked frame's port is a station whatever port 5 is here
        {0x10C9, 8},  // party line 201 of frame 1
        {0x3109, 4},  // fixed group 265 of frame 3
    };
    for (const auto& c : cases) EXPECT_EQ(img.GetLabelClassMask(c.id), c.mask) << std::hex << c.id;
}

// The number is the id less the last id of the range before it: 296 - 264 = 32 and 356 - 296 = 60.
// Ids from 357 up have no class and give 0.
TEST(LabelNumber, CountsWithinTheClass) {
    const struct {
        int id, number;
    } cases[] = {{0, 0}, {7, 7}, {200, 200}, {201, 1}, {264, 64}, {265, 1}, {296, 32},
                 {297, 1}, {356, 60}, {357, 0}, {400, 0}};
    for (const auto& c : cases) EXPECT_EQ(CConfigImage::GetLabelNumber(c.id), c.number) << c.id;
}

// Remote ids are reduced to their low twelve bits first: 0x2105 holds 261, a party line, so its
// code is 201, and 0x1120 holds 288, a fixed group, so 265. 0x2005 gives 0 although local port 5
// has function 21, because the local port table says nothing about another frame's port.
TEST_F(NumberingTest, TypeCodeIsThePortFunctionOrTheFirstIdOfTheClass) {
    img.SetPortFunction(5, 21);
    const struct {
        int id, code;
    } cases[] = {
        {5, 21}, {6, 0}, {0x2005, 0}, {0x2105, 201}, {230, 201}, {265, 265},
        {0x1120, 265}, {300, 297}, {357, 0}, {0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(img.GetLabelTypeCode(c.id), c.code) << std::hex << c.id;
}

// The kind is the first id of the range and the number is id - kind + 1, so 260 gives 260 - 201 +
// 1 = 60. Ids outside 1 to 330 give 0 for both.
TEST(AttachmentNumbering, KindAndNumberOfEachRange) {
    const struct {
        int id, kind, number;
    } cases[] = {
        {0, 0, 0},     {1, 1, 1},      {200, 1, 200},  {201, 201, 1},  {260, 201, 60}, {261, 261, 1},
        {280, 261, 20}, {281, 281, 1}, {330, 281, 50}, {331, 0, 0},    {400, 0, 0},    {-1, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CConfigImage::GetAttachmentKind(c.id), c.kind) << c.id;
        EXPECT_EQ(CConfigImage::GetAttachmentNumber(c.id), c.number) << c.id;
    }
}

TEST_F(NumberingTest, DefaultAttachmentNamesAreStoredInTheNameSlot) {
    const struct {
        int id;
        const char* name;
    } cases[] = {
        {7, "Port Relay   7"},        {200, "Port Relay 200"},   {201, "Frame Relay   1"},
        {260, "Frame Relay  60"},     {261, "DTMF Sequence   1"}, {280, "DTMF Sequence  20"},
        {281, "Route   1"},           {330, "Route  50"},        {331, "Control 331 name"},
        {400, "Control 400 name"},
    };
    for (const auto& c : cases) {
        img.SetDefaultAttachmentName(c.id);
        EXPECT_EQ(img.GetAttachmentName(c.id), c.name) << c.id;
    }
}

// For port relays the wording follows the port's function, and a port without one reads as a
// station. Frame relays are grouped six to a module: 207 is 6 past 201, so module 6 / 6 + 1 = 2
// and relay 6 % 6 + 1 = 1.
TEST_F(NumberingTest, AttachmentFunctionTexts) {
    img.SetPortFunction(4, 21);
    img.SetPortFunction(5, 16);
    img.SetAutoDialSequence(263, "*12#");
    EXPECT_EQ(img.GetAttachmentFunctionText(4), "Interface 4 FXR-31 Relay");
    EXPECT_EQ(img.GetAttachmentFunctionText(5), "Station 5 AUX Relay");
    EXPECT_EQ(img.GetAttachmentFunctionText(6), "Station 6 AUX Relay");  // no function
    EXPECT_EQ(img.GetAttachmentFunctionText(201), "RMX-6 Module 1, Relay 1");
    EXPECT_EQ(img.GetAttachmentFunctionText(207), "RMX-6 Module 2, Relay 1");
    EXPECT_EQ(img.GetAttachmentFunctionText(260), "RMX-6 Module 10, Relay 6");
    EXPECT_EQ(img.GetAttachmentFunctionText(263), "*12#");
    EXPECT_EQ(img.GetAttachmentFunctionText(331), "?");
    EXPECT_EQ(img.GetAttachmentFunctionText(0), "?");
}

// Both ports get different talk and listen texts, so picking the wrong set for either end changes
// the result. The trailing blank of "CAM1 " is cut before the text is built in.
TEST_F(NumberingTest, RouteTextUsesTheSourcesListenAndTheDestinationsTalkLabel) {
    img.SetLabelText(12, "CAM1 ", 2);
    img.SetLabelText(12, "CAMT ", 1);
    img.SetLabelText(40, "DIR", 1);
    img.SetLabelText(40, "DIRL", 2);
    img.SetRouteSource(290, 12);
    img.SetRouteDestination(290, 40);
    EXPECT_EQ(img.GetAttachmentFunctionText(290), "Route CAM1 to DIR");
}

// Codes without a picture of their own give 57. The remote flag changes the result just for 50 and
// 52 in this table, which then fall back to 57 as well.
TEST(PortFunctionPicture, LocalAndRemote) {
    const struct {
        int code, local, remote;
    } cases[] = {
        {0, 57, 57},  {1, 52, 52},  {6, 25, 25},  {7, 2, 2},    {14, 46, 46}, {19, 56, 56}, {20, 22, 22},
        {21, 15, 15}, {23, 23, 23}, {30, 14, 14}, {31, 18, 18}, {40, 13, 13}, {50, 47, 57}, {51, 16, 16},
        {52, 49, 57}, {4, 57, 57},  {5, 57, 57},  {24, 57, 57}, {255, 57, 57},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PortFunctionBitmapIndex(c.code), c.local) << c.code;
        EXPECT_EQ(PortFunctionBitmapIndex(c.code, true), c.remote) << c.code;
    }
}

// Index 0 is a real picture, the one for fixed groups, so a missing picture has to be tested as 57
// and not as 0.
TEST_F(NumberingTest, LabelPictureByClass) {
    img.SetPortFunction(3, 21);
    img.SetPortFunction(4, 11);
    const struct {
        int id, picture;
    } cases[] = {{3, 15}, {4, 3}, {5, 57}, {201, 1}, {265, 0}, {297, 26}, {357, 57}, {0, 57}};
    for (const auto& c : cases) EXPECT_EQ(GetLabelBitmapIndex(img, c.id), c.picture) << c.id;
}

// The overload without an image reads g_pConfig and returns 57 when that pointer is null. The
// pointer is restored at the end because it outlives this test.
TEST_F(NumberingTest, LabelPictureReadsTheWorkingImage) {
    CConfigImage* saved = g_pConfig;
    g_pConfig = &img;
    img.SetPortFunction(8, 40);
    EXPECT_EQ(GetLabelBitmapIndex(8), 13);
    g_pConfig = nullptr;
    EXPECT_EQ(GetLabelBitmapIndex(8), 57);
    g_pConfig = saved;
}

TEST(AttachmentPicture, ByKind) {
    const struct {
        int id, picture;
    } cases[] = {{0, 57}, {1, 20}, {260, 20}, {261, 19}, {280, 19}, {281, 21}, {330, 21}, {331, 57}};
    for (const auto& c : cases) EXPECT_EQ(AttachmentBitmapIndex(c.id), c.picture) << c.id;
}

// The cases straddle both edges of the interface range, 19 to 20 and 59 to 60. Code 0 is no
// station here, although the class mask of a port with function 0 is the station's.
TEST(StationPortFunction, InterfacesAndNoFunctionAreNotStations) {
    const struct {
        int code, station;
    } cases[] = {{0, 0}, {1, 1}, {19, 1}, {20, 0}, {40, 0}, {59, 0}, {60, 1}, {255, 1}};
    for (const auto& c : cases) EXPECT_EQ(IsStationPortFunction(c.code), c.station) << c.code;
}

}  // namespace
