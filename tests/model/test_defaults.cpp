// Defaults: the empty configuration, the reset of one label and the presets of
// a port's new interface function.
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "model/CodeTables.h"
#include "model/ConfigImage.h"

namespace {

// An image built with 1 already holds the defaults, and the tests below read them without calling
// ResetConfiguration. Tests that run the reset themselves build with 0.
std::unique_ptr<CConfigImage> NewImage() { return std::make_unique<CConfigImage>(1); }

// These helpers compute offsets independently of the accessors. Ports count from 1 and k from 0,
// so the base is one record before the region: port 1, k 0 gives 104886 + 30 = 104916.
std::size_t SettingsByte(int p, int k) { return 104886 + 30 * static_cast<std::size_t>(p) + static_cast<std::size_t>(k); }
// Each port has 400 key bytes, and port 1 starts at 110516 + 400 = 110916.
std::size_t KeyBlock(int p) { return 110516 + 400 * static_cast<std::size_t>(p); }
// One row of 400 bytes per port, with label ids counting from 1: port 1 and id 1 give 24515 + 400
// + 1 = 24916.
std::size_t Relation(int p, int n) { return 24515 + 400 * static_cast<std::size_t>(p) + static_cast<std::size_t>(n); }
std::size_t Options(int n) { return 21141 + static_cast<std::size_t>(n); }

// ---- the empty configuration ------------------------------------------------------

TEST(ResetConfiguration, LabelsTakeTheirDefaultTexts) {
    auto img = NewImage();
    struct Case { int id; int set; const char* text; };
    // The rows mark the edges of the id ranges: ports to 200, party lines to 264, groups to 296,
    // controls to 356, then plain ids. Numbering restarts in the middle ranges, so id 201 is PL01,
    // while ports and plain ids show the id itself. Texts are padded with blanks to five
    // characters.
    const Case cases[] = {
        {1, 1, "@001 "}, {1, 2, "@001 "}, {200, 2, "@200 "}, {201, 1, "PL01 "}, {264, 1, "PL64 "},
        {265, 1, "GRP01"}, {296, 1, "GRP32"}, {297, 1, "CTL01"}, {356, 1, "CTL60"}, {357, 1, "@357 "},
        {400, 1, "@400 "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(img->GetLabelSlot(c.id, c.set), c.text) << "id " << c.id << " set " << c.set;
}

TEST(ResetConfiguration, PortsHaveNoFunctionPriorityOneAndNoSettings) {
    auto img = NewImage();
    for (int p = 1; p <= 200; ++p) {
        EXPECT_EQ(img->GetPortFunction(p), 0) << p;
        EXPECT_EQ(img->GetPriority(p), 1) << p;
        EXPECT_EQ(img->GetLabelDescription(p), "") << p;
    }
    EXPECT_EQ(PortFunctionName(img->GetPortFunction(1)), "(None)");
    // Inverted options of a cleared record read as on.
    EXPECT_EQ(img->GetMonitoringTones(1), 1);
    // A cleared record does not read as zero everywhere: this gain comes back as 8 from zeroed
    // settings bytes.
    EXPECT_EQ(img->GetHeadsetMicGain(1), 8);
}

TEST(ResetConfiguration, AttachmentsHaveTheirDefaultNamesAndNoFlags) {
    auto img = NewImage();
    struct Case { int id; const char* name; };
    // Again the edges of the id ranges. The number restarts in each range and is right-aligned in
    // three places, as in "Route  50" for id 330, but from 331 on the id itself is used.
    const Case cases[] = {
        {1, "Port Relay   1"}, {200, "Port Relay 200"}, {201, "Frame Relay   1"}, {260, "Frame Relay  60"},
        {261, "DTMF Sequence   1"}, {281, "Route   1"}, {330, "Route  50"}, {331, "Control 331 name"},
        {400, "Control 400 name"},
    };
    for (const auto& c : cases) EXPECT_EQ(img->GetAttachmentName(c.id), c.name) << c.id;
    // Attachment ids count from 1, so the flags of id 1 are at byte 17742.
    for (int a = 1; a <= 400; ++a) EXPECT_EQ(img->Byte(17741 + static_cast<std::size_t>(a)), 0) << a;
}

TEST(ResetConfiguration, VersionAndEmptyBlocks) {
    auto img = NewImage();
    EXPECT_EQ(img->Byte(1), 22);
    for (std::size_t i = 2; i <= 42; ++i) EXPECT_EQ(img->Byte(i), 0) << i;
    EXPECT_EQ(img->GetTemplateFileName(), "");
    EXPECT_EQ(img->GetFrameModel(), 0);
    EXPECT_EQ(img->GetFrameId(), 0);
    EXPECT_EQ(img->GetAttachment(1, 0), 0);
}

// Every byte that the reset owns ends the same whatever the image held before,
// and the bytes it does not own keep what they held.
TEST(ResetConfiguration, SetsEveryByteExceptTheThreeUnusedRanges) {
    // The reference image is reset by the same code, so this test proves independence from earlier
    // contents, not the correctness of the values.
    auto clean = std::make_unique<CConfigImage>(0);
    clean->ResetConfiguration();

    // Several fills, because a byte that the reset skips goes unnoticed when the fill happens to
    // equal its default. 0x01, for example, is also the default priority.
    for (std::uint8_t fill : {std::uint8_t{0xA5}, std::uint8_t{0xFF}, std::uint8_t{0x01}}) {
        SCOPED_TRACE(static_cast<int>(fill));
        auto dirty = std::make_unique<CConfigImage>(0);
        std::memset(dirty->Data(), fill, CConfigImage::Size());
        dirty->ResetConfiguration();
        for (std::size_t i = 0; i < CConfigImage::Size(); ++i) {
            const bool untouched = i == 0 || (i >= 16843 && i <= 17114) || i == 190916;
            const std::uint8_t want = untouched ? fill : clean->Data()[i];
            if (dirty->Data()[i] != want) {
                ADD_FAILURE() << "byte " << i << " is " << int(dirty->Data()[i]) << ", expected " << int(want);
                // Stops at the first difference, since one skipped region would otherwise report
                // thousands of bytes.
                break;
            }
        }
    }
}

TEST(ResetConfiguration, LeavesNoLinkingDataOrAliases) {
    auto img = NewImage();
    for (std::size_t i = 190917; i < CConfigImage::Size(); ++i) ASSERT_EQ(img->Byte(i), 0) << i;
}

// ---- one label ---------------------------------------------------------------------

// Port 5 with something in every table that its reset clears.
std::unique_ptr<CConfigImage> BusyPortFive() {
    auto img = NewImage();
    img->SetPortFunction(5, 6);
    img->SetLabelText(5, "TALK", 1);
    img->SetLabelText(5, "LSTN", 2);
    img->SetLabelDescription(5, "studio");
    img->SetPartyLineEnable(5);
    img->SetAutoListen(205);  // party line 205's own option, same byte as port 5's Party Line Enable
    img->SetPriority(5, 4);
    img->SetAutoListen(5);
    img->AddFixedGroupMember(270, 5);
    img->AddAttachment(5, 5);
    img->SetAttachmentAvailable(5);
    img->SetAttachmentName(5, "my relay");
    img->SetAliasText(5, "ALT", 1);
    img->SetAliasText(5, "ALS", 2);
    img->SetLinkAvailable(5);
    img->SetNetworkDelay(5, 100);
    img->SetForceListen(5, 300);
    // Relations are stored under the port that holds them, so this one lies in port 9's row and is
    // not reached by clearing port 5's row.
    img->SetForceListen(9, 5);  // another port towards port 5
    img->SetKeyTalkLabel(5, 1, 1, 7);
    return img;
}

// Clearing a port means its row in each table and also the entries in other records that point to
// it, such as group memberships and relations of other ports.
TEST(ResetLabel, APortLosesEverythingItOwned) {
    auto img = BusyPortFive();
    img->ResetLabel(5);

    EXPECT_EQ(img->GetLabelSlot(5, 1), "@005 ");
    EXPECT_EQ(img->GetLabelSlot(5, 2), "@005 ");
    EXPECT_EQ(img->GetLabelDescription(5), "");
    EXPECT_EQ(img->GetPortFunction(5), 0);
    EXPECT_EQ(img->GetPartyLineEnable(5), 0);
    EXPECT_EQ(img->GetAutoListen(205), 1) << "party line 205's own bits stay";
    EXPECT_EQ(img->GetPriority(5), 1);
    EXPECT_EQ(img->Byte(Options(5)), 0);
    EXPECT_EQ(img->IsFixedGroupMember(270, 5), 0);
    EXPECT_EQ(img->GetAttachment(5, 0), 0);
    EXPECT_EQ(img->GetAttachmentAvailable(5), 0);
    EXPECT_EQ(img->GetAttachmentName(5), "Port Relay   5");
    EXPECT_EQ(img->GetAliasSlot(5, 1), "     ");
    EXPECT_EQ(img->GetAliasSlot(5, 2), "     ");
    EXPECT_EQ(img->GetLinkAvailable(5), 0);
    for (int k = 0; k < 30; ++k) EXPECT_EQ(img->Byte(SettingsByte(5, k)), 0) << "settings byte " << k;
    // Asserts instead of expecting, so that an uncleared row reports one failure and not 400.
    for (int n = 1; n <= 400; ++n) ASSERT_EQ(img->Byte(Relation(5, n)), 0) << "relation to " << n;
    EXPECT_EQ(img->Byte(Relation(9, 5)), 0) << "no port keeps a relation towards port 5";
    for (int k = 0; k < 400; ++k) ASSERT_EQ(img->Byte(KeyBlock(5) + k), 0) << "key byte " << k;
}

TEST(ResetLabel, APortResetTouchesNoOtherPortsRecords) {
    auto img = BusyPortFive();
    // Ports 4 and 6 lie directly before and after port 5, so a block offset or length that is
    // wrong would damage one of them.
    img->SetKeyTalkLabel(4, 1, 1, 9);
    img->SetKeyTalkLabel(6, 1, 1, 9);
    img->SetNetworkDelay(4, 50);
    img->SetNetworkDelay(6, 50);
    img->ResetLabel(5);
    EXPECT_EQ(img->GetKeyTalkLabel(4, 1, 1), 9);
    EXPECT_EQ(img->GetKeyTalkLabel(6, 1, 1), 9);
    EXPECT_EQ(img->GetNetworkDelay(4), 50);
    EXPECT_EQ(img->GetNetworkDelay(6), 50);
}

TEST(ResetLabel, APartyLineKeepsThePartyLineEnableOfItsPort) {
    auto img = NewImage();
    img->SetPartyLineEnable(5);
    img->SetAutoListen(205);
    img->SetInUseTally(205);
    img->SetLabelText(205, "BOOTH", 1);
    img->SetLabelDefined(205);
    img->AddPartyLineMember(205, 7);
    img->AddAttachment(205, 3);
    // Tables that other meanings share for ids above 200 keep their values.
    img->SetAliasText(205, "AL", 1);
    img->SetLinkAvailable(205);
    img->SetAttachmentAvailable(205);

    img->ResetLabel(205);

    EXPECT_EQ(img->GetPartyLineEnable(5), 1);
    // Of the shared options byte only 0x40 remains, the Party Line Enable of port 5. The party
    // line's own Auto Listen and In-Use Tally bits are gone.
    EXPECT_EQ(img->Byte(Options(205)), 0x40);
    EXPECT_EQ(img->GetLabelSlot(205, 1), "PL05 ");
    EXPECT_EQ(img->IsLabelDefined(205), 0);
    EXPECT_EQ(img->Byte(Relation(7, 205)), 0);
    EXPECT_EQ(img->IsPartyLineEmpty(205), 1);
    EXPECT_EQ(img->GetAttachment(205, 0), 0);
    EXPECT_EQ(img->GetAliasSlot(205, 1), "AL   ");
    EXPECT_EQ(img->GetLinkAvailable(205), 1);
    EXPECT_EQ(img->GetAttachmentAvailable(205), 1);
}

TEST(ResetLabel, OtherLabelsAttachmentListsStayInPlace) {
    auto img = NewImage();
    img->AddAttachment(3, 11);
    img->AddAttachment(4, 12);
    // With two entries for id 4, a reset that removed one and moved the rest up would leave 13 in
    // slot 0.
    img->AddAttachment(4, 13);
    img->AddAttachment(250, 14);
    img->ResetLabel(4);
    EXPECT_EQ(img->GetAttachment(3, 0), 11);
    EXPECT_EQ(img->GetAttachment(4, 0), 0);
    EXPECT_EQ(img->GetAttachment(250, 0), 14);
}

TEST(ResetLabel, IdsOutsideTheTableChangeNothing) {
    auto img = NewImage();
    // Label slots are five bytes, so id 0 would lie at 18142 - 5 = 18137, inside the attachment
    // flags. The 0x77 fill makes both a written text and cleared bytes show there.
    std::memset(img->Data() + 17742, 0x77, 400);  // attachment flags, where id 0's label would lie
    const auto before = *img;
    // 0x1005 has 5 as its low byte, so an id cut down to eight bits would reset port 5.
    for (int id : {0, -1, 401, 0x1005}) img->ResetLabel(id);
    EXPECT_EQ(*img, before);
}

// ---- port-function defaults ----------------------------------------------------------

TEST(PortFunctionDefaults, EachInterfaceFunctionSetsItsOptions) {
    // The flags list what a fresh port must show after the defaults are applied. False means the
    // option stays off, not that it gets cleared.
    struct Expect {
        int function;
        bool partyLine, autoListen, latchDisable, inUseTally, globalIfb;
        bool preventCallOut, activeTally, dtmfDecoding;
        // Each port starts with 3, so 0 shows that the function resets the value and 3 that it
        // leaves it alone. Of these functions, 30 and 40 reset it.
        int talkListenActivation;  // from 3 before
    };
    const Expect cases[] = {
        {20, true, true, false, false, false, false, false, false, 3},
        {22, false, false, true, true, true, false, false, false, 3},
        {30, true, true, false, true, false, false, true, false, 0},
        {31, false, false, true, true, true, true, true, true, 3},
        {40, true, false, true, true, false, false, true, false, 0},
    };
    const int p = 17;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        auto img = NewImage();
        img->SetPortFunction(p, c.function);
        img->SetTalkListenActivation(p, 3);
        img->ApplyPortFunctionDefaults(p);
        EXPECT_EQ(img->GetPartyLineEnable(p), c.partyLine);
        EXPECT_EQ(img->GetAutoListen(p), c.autoListen);
        EXPECT_EQ(img->GetGlobalLatchDisable(p), c.latchDisable);
        EXPECT_EQ(img->GetInUseTally(p), c.inUseTally);
        EXPECT_EQ(img->GetGlobalIfb(p), c.globalIfb);
        EXPECT_EQ(img->GetPreventCallOut(p), c.preventCallOut);
        EXPECT_EQ(img->GetActiveTally(p), c.activeTally);
        EXPECT_EQ(img->GetDtmfDecoding(p), c.dtmfDecoding);
        EXPECT_EQ(img->GetTalkListenActivation(p), c.talkListenActivation);
    }
}

TEST(PortFunctionDefaults, NeverClearsAnOption) {
    auto img = NewImage();
    img->SetPortFunction(17, 30);
    // Neither option is among those function 30 sets, so both must survive from before while its
    // own four are added.
    img->SetGlobalLatchDisable(17);
    img->SetGlobalIso(17);
    img->ApplyPortFunctionDefaults(17);
    EXPECT_EQ(img->GetGlobalLatchDisable(17), 1);
    EXPECT_EQ(img->GetGlobalIso(17), 1);
    EXPECT_EQ(img->GetPartyLineEnable(17), 1);
    EXPECT_EQ(img->GetInUseTally(17), 1);
    EXPECT_EQ(img->GetAutoListen(17), 1);
    EXPECT_EQ(img->GetActiveTally(17), 1);
}

TEST(PortFunctionDefaults, OtherFunctionsChangeNothing) {
    for (int function : {0, 1, 6, 18, 19, 21, 23, 50, 51, 52}) {
        auto img = NewImage();
        img->SetPortFunction(17, function);
        // A nonzero value, so that a reset to 0 for one of these functions would be noticed.
        img->SetTalkListenActivation(17, 3);
        const auto before = *img;
        img->ApplyPortFunctionDefaults(17);
        EXPECT_EQ(*img, before) << function;
    }
    auto img = NewImage();
    const auto before = *img;
    // 0 and 201 lie just outside the ports 1 to 200 and must be ignored.
    img->ApplyPortFunctionDefaults(0);
    img->ApplyPortFunctionDefaults(201);
    EXPECT_EQ(*img, before);
}

}  // namespace
