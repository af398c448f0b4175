// Port-label relation bytes, party-line membership and fixed-group planes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "model/ConfigImage.h"
#include "tests/model/ImageDiff.h"

namespace {

using testsupport::ChangedBytes;
using testsupport::Span;

// Each port has a row of 400 bytes and ids count from 1, so (1, 1) is byte 24916 and (200, 400) is
// byte 104915. Nothing is range-checked here: (3, 401) gives 26116, the same byte as (4, 1).
std::size_t RelationByte(int port, int id) { return 24515 + 400 * static_cast<std::size_t>(port) + id; }

// Holds the image under test and a snapshot to compare it with. The reference img binds to *image
// while the fixture is built, so image must stay declared before it.
struct RelationTest : ::testing::Test {
    std::unique_ptr<CConfigImage> image = std::make_unique<CConfigImage>(0);
    CConfigImage& img = *image;
    std::unique_ptr<CConfigImage> before = std::make_unique<CConfigImage>(0);

    // Changed() compares with the latest snapshot, so call this after the preparation and just
    // before the writes to be observed.
    void Mark() { before->CopyFrom(img); }
    std::vector<std::size_t> Changed() const { return ChangedBytes(*before, img); }
};

// Member pointers let one loop run the same checks on every flag: set turns a bit on, store writes
// a given state.
struct RelationFamily {
    const char* name;
    int bit;
    int (CConfigImage::*get)(int, int) const;
    void (CConfigImage::*set)(int, int);
    void (CConfigImage::*clear)(int, int);
    void (CConfigImage::*store)(int, int, bool);
};

// Set##Name appears twice because it is overloaded: the type of the field being filled picks the
// two-argument form for set and the bool form for store.
#define FAMILY(Name, bit) \
    RelationFamily { #Name, bit, &CConfigImage::Get##Name, &CConfigImage::Set##Name, &CConfigImage::Clear##Name, &CConfigImage::Set##Name }

// NearbyStation and PresetCall share bit 6, so setting either one makes the other read as set too.
const RelationFamily kFamilies[] = {
    FAMILY(PresetTalk, 0),    FAMILY(PresetListen, 1), FAMILY(ForceListen, 2),   FAMILY(LatchDisable, 3),
    FAMILY(LocalIfb, 4),      FAMILY(LocalIso, 5),     FAMILY(NearbyStation, 6), FAMILY(PresetCall, 6),
    FAMILY(MuteRelay, 7),
};

TEST_F(RelationTest, EachRelationFlagIsOneBitOfTheByteOfPortAndLabel) {
    const struct {
        int port, id;
    } places[] = {{1, 1}, {7, 250}, {200, 400}};
    for (const auto& f : kFamilies) {
        for (const auto& at : places) {
            const std::size_t byte = RelationByte(at.port, at.id);
            // The checks below need the byte to start at 0. That holds because the stores of the
            // previous flag end with false.
            Mark();
            std::invoke(f.set, img, at.port, at.id);
            EXPECT_EQ(Changed(), Span(byte, byte)) << f.name << " " << at.port << "," << at.id;
            EXPECT_EQ(img.Byte(byte), 1 << f.bit) << f.name;
            EXPECT_EQ(std::invoke(f.get, img, at.port, at.id), 1) << f.name;
            std::invoke(f.clear, img, at.port, at.id);
            EXPECT_EQ(img.Byte(byte), 0) << f.name;
            // Turned on again so that the first store of true meets a bit already set, where a
            // toggle would switch it off.
            std::invoke(f.set, img, at.port, at.id);
            EXPECT_EQ(std::invoke(f.get, img, at.port, at.id), 1) << f.name;
            // Storing a shown state gives that state however often it is stored.
            for (bool on : {true, true, false, false}) {
                std::invoke(f.store, img, at.port, at.id, on);
                EXPECT_EQ(std::invoke(f.get, img, at.port, at.id), on ? 1 : 0) << f.name;
            }
        }
    }
}

TEST_F(RelationTest, RelationsOutsideTheTableAreNeverWritten) {
    // Port 201 would land in the port settings, id 401 in the next port's row.
    Mark();
    // (5, 0) would fall on (4, 400), the end of the row before. 0x1005 is 4101, whose low 12 bits
    // are 5, so an id cut down before the range check would slip through.
    const struct {
        int port, id;
    } outside[] = {{0, 5}, {201, 5}, {5, 0}, {5, 401}, {5, 0x1005}, {-1, 5}};
    for (const auto& at : outside) {
        for (const auto& f : kFamilies) {
            std::invoke(f.set, img, at.port, at.id);
            std::invoke(f.store, img, at.port, at.id, true);
            EXPECT_EQ(std::invoke(f.get, img, at.port, at.id), 0);
        }
        // Mode 3 sets both mode bits, so a stray write would show on a zero byte.
        img.SetLocalLabelHideMode(at.port, at.id, 3);
    }
    EXPECT_TRUE(Changed().empty());
}

TEST_F(RelationTest, LocalHideModeKeepsTheOtherBits) {
    img.SetForceListen(5, 30);
    img.SetMuteRelay(5, 30);
    img.SetLocalLabelHideMode(5, 30, 1);
    // The mode fills bits 0 and 1, which PresetTalk and PresetListen also use. Mode 2 must replace
    // mode 1, as OR-ing it in would leave 3.
    img.SetLocalLabelHideMode(5, 30, 2);
    EXPECT_EQ(img.GetLocalLabelHideMode(5, 30), 2);
    EXPECT_EQ(img.GetForceListen(5, 30), 1);
    // 0x80 for MuteRelay, 0x04 for ForceListen and 0x02 for mode 2.
    EXPECT_EQ(img.Byte(RelationByte(5, 30)), 0x86);
}

// BlockListen has no bit of its own: towards 12 it is the ForceListen bit of id 212, here byte
// 25927.
TEST_F(RelationTest, BlockListenIsForceListenTowardsTheIdTwoHundredHigher) {
    Mark();
    img.SetBlockListen(3, 12);
    EXPECT_EQ(Changed(), Span(RelationByte(3, 212), RelationByte(3, 212)));
    EXPECT_EQ(img.Byte(RelationByte(3, 212)), 0x04);
    EXPECT_EQ(img.GetForceListen(3, 212), 1);
    EXPECT_EQ(img.GetBlockListen(3, 12), 1);
    EXPECT_EQ(img.GetForceListen(3, 12), 0);
    // The highest pair lands on id 400, the last byte of the table, and must still be accepted.
    img.SetBlockListen(200, 200);
    EXPECT_EQ(img.Byte(RelationByte(200, 400)), 0x04);
}

TEST_F(RelationTest, BlockListenExistsOnlyTowardsPorts) {
    Mark();
    img.SetBlockListen(3, 201);  // would be relation (3, 401): port 4's row
    // 0 would shift to id 200, a valid relation, so the range has to be checked before 200 is
    // added.
    img.SetBlockListen(3, 0);
    EXPECT_TRUE(Changed().empty());
}

TEST_F(RelationTest, ClearingARowOrAColumn) {
    img.SetByte(RelationByte(4, 1), 0xFF);
    img.SetByte(RelationByte(4, 400), 0xFF);
    // (5, 1) and (3, 400) are the bytes directly after and before row 4, so clearing one byte too
    // many at either end shows.
    img.SetByte(RelationByte(5, 1), 0xFF);
    img.SetByte(RelationByte(3, 400), 0xFF);
    img.ClearPortRelations(4);
    EXPECT_EQ(img.Byte(RelationByte(4, 1)), 0);
    EXPECT_EQ(img.Byte(RelationByte(4, 400)), 0);
    EXPECT_EQ(img.Byte(RelationByte(5, 1)), 0xFF);
    EXPECT_EQ(img.Byte(RelationByte(3, 400)), 0xFF);

    // A column is one byte in every 400, here from port 1 to port 200; id 8 is the neighbour that
    // must survive.
    img.SetByte(RelationByte(1, 7), 0xFF);
    img.SetByte(RelationByte(200, 7), 0xFF);
    img.SetByte(RelationByte(200, 8), 0xFF);
    img.ClearLabelRelations(7);
    EXPECT_EQ(img.Byte(RelationByte(1, 7)), 0);
    EXPECT_EQ(img.Byte(RelationByte(200, 7)), 0);
    EXPECT_EQ(img.Byte(RelationByte(200, 8)), 0xFF);
}

// ---- party lines ------------------------------------------------------------------

TEST_F(RelationTest, PortWithOneLabelTalksAndListensOnThePartyLine) {
    // The same text under 1 and 2 makes the port join with both PresetTalk and PresetListen, hence
    // 0x03 below.
    img.SetLabelText(7, "P7", 1);
    img.SetLabelText(7, "P7", 2);
    EXPECT_EQ(img.IsPartyLineEmpty(201), 1);
    img.AddPartyLineMember(201, 7);
    EXPECT_EQ(img.Byte(RelationByte(7, 201)), 0x03);
    EXPECT_EQ(img.IsPartyLineEmpty(201), 0);
    img.RemovePartyLineMember(201, 7);
    EXPECT_EQ(img.Byte(RelationByte(7, 201)), 0x00);
    EXPECT_EQ(img.IsPartyLineEmpty(201), 1);
}

TEST_F(RelationTest, PortWithSplitLabelsJoinsAsATalkerAndLeavesCompletely) {
    img.SetLabelText(8, "TLK", 1);
    img.SetLabelText(8, "LSN", 2);
    img.AddPartyLineMember(202, 8);
    EXPECT_EQ(img.Byte(RelationByte(8, 202)), 0x01);
    // The talk bit alone is enough to count as a member.
    EXPECT_EQ(img.IsPartyLineEmpty(202), 0);

    // A listen bit set elsewhere would leave the port hearing a line no list
    // shows it on: removal clears both bits.
    img.SetPresetListen(8, 202);
    img.RemovePartyLineMember(202, 8);
    EXPECT_EQ(img.Byte(RelationByte(8, 202)), 0x00);
    EXPECT_EQ(img.IsPartyLineEmpty(202), 1);
}

TEST_F(RelationTest, PartyLineWithAMemberElsewhereStaysNonEmpty) {
    // Ports 1 and 200 are the ends of the range, so the emptiness check has to look as far as the
    // last port.
    img.AddPartyLineMember(264, 1);
    img.AddPartyLineMember(264, 200);
    img.RemovePartyLineMember(264, 1);
    EXPECT_EQ(img.IsPartyLineEmpty(264), 0);
    EXPECT_EQ(img.IsPartyLineEmpty(263), 1);
}

TEST_F(RelationTest, PartyLineOperationsIgnoreIdsThatAreNoPartyLine) {
    Mark();
    img.AddPartyLineMember(200, 7);
    img.AddPartyLineMember(265, 7);
    img.AddPartyLineMember(201, 0);
    img.AddPartyLineMember(201, 201);
    EXPECT_TRUE(Changed().empty());
}

// ---- fixed groups -------------------------------------------------------------------

TEST_F(RelationTest, FixedGroupMemberBitsLieInTheGroupsPlane) {
    // A plane has 201 bytes, indexed by port, and the first starts at 21542. The group's offset
    // from 265 gives plane and bit: 273 is offset 8, so plane 1, bit 0, and port 1 is byte 21542 +
    // 201 + 1 = 21744.
    const struct {
        int group, port;
        std::size_t byte;
        int mask;
    } cases[] = {
        {265, 1, 21543, 0x01}, {272, 1, 21543, 0x80}, {273, 1, 21744, 0x01},
        {296, 200, 22345, 0x80},  // bit 7 of byte 200 of plane 3
    };
    for (const auto& c : cases) {
        // The first two cases share byte 21543, so each case must remove its member again for the
        // exact mask check to hold.
        Mark();
        img.AddFixedGroupMember(c.group, c.port);
        EXPECT_EQ(Changed(), Span(c.byte, c.byte)) << c.group;
        EXPECT_EQ(img.Byte(c.byte), c.mask) << c.group;
        EXPECT_EQ(img.IsFixedGroupMember(c.group, c.port), 1) << c.group;
        img.RemoveFixedGroupMember(c.group, c.port);
        EXPECT_EQ(img.IsFixedGroupMember(c.group, c.port), 0) << c.group;
        EXPECT_EQ(img.Byte(c.byte), 0) << c.group;
    }
}

TEST_F(RelationTest, FixedGroupMembershipNeverTouchesPageOverrideOrOtherRegions) {
    Mark();
    img.AddFixedGroupMember(265, 0);    // byte 0 holds the Page Override bits
    img.AddFixedGroupMember(296, 201);  // past the plane: the port priorities
    // 264 and 297 are the ids next to the fixed groups 265 to 296.
    img.AddFixedGroupMember(264, 5);
    img.AddFixedGroupMember(297, 5);
    EXPECT_TRUE(Changed().empty());
    EXPECT_EQ(img.GetPageOverride(265), 0);
}

TEST_F(RelationTest, PortLeavesAllFixedGroupsAtOnce) {
    img.AddFixedGroupMember(265, 9);
    img.AddFixedGroupMember(280, 9);
    img.AddFixedGroupMember(296, 9);
    // Same plane and bit as the line above but the next byte, so it shows that only port 9 is
    // cleared.
    img.AddFixedGroupMember(296, 10);
    img.SetPageOverride(265, true);
    img.RemoveFromAllFixedGroups(9);
    for (int g = 265; g <= 296; ++g) EXPECT_EQ(img.IsFixedGroupMember(g, 9), 0) << g;
    EXPECT_EQ(img.IsFixedGroupMember(296, 10), 1);
    EXPECT_EQ(img.GetPageOverride(265), 1);
}

}  // namespace
