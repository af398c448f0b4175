// What the Configure pages list and show, read from the image without a
// page: the rows of each grid and the option behind each cell.
#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>
#include <vector>

#include "configure/CfgApplicationPgRows.h"
#include "configure/CfgControlsPgRows.h"
#include "configure/CfgGroupsPgRows.h"
#include "configure/CfgKeyAsgnPg720Rows.h"
#include "configure/GlobalAdvPgRows.h"
#include "model/CodeTables.h"
#include "model/ConfigImage.h"
#include "model/LabelIds.h"
#include "model/LinkedFrameDirectory.h"

namespace {

namespace fn = model::portfn;

// Counts the differing bits of two images by XORing them byte by byte: 0x05 against 0x06 leaves
// 0x03, so 2. A result of 1 shows that a store touched a single bit, 0 that the image data is
// identical again.
int ChangedBits(const CConfigImage& a, const CConfigImage& b) {
    int bits = 0;
    for (std::size_t i = 0; i < CConfigImage::Size(); ++i)
        bits += std::popcount(unsigned(a.Data()[i] ^ b.Data()[i]));
    return bits;
}

// One label of every class, an interframe trunk, an undefined port and a
// defined spare id, which belongs to no class.
struct PageRowsTest : ::testing::Test {
    // Port numbers double as label ids: port 2 gets its function through SetPortFunction and comes
    // back as label 2 from the lists.
    static constexpr int kStation = 2, kUndefinedPort = 3, kIfb = 8, kTrunk = 9;
    static constexpr int kPartyLine = 203, kFixedGroup = 270, kControl = 300, kSpare = 360;

    // Must stay declared before the reference below, because members are initialized in
    // declaration order and img binds to what this pointer owns.
    std::unique_ptr<CConfigImage> image = std::make_unique<CConfigImage>(0);
    CConfigImage& img = *image;

    void SetUp() override {
        // Function 6 puts the port in the station class, which the list tests below rely on.
        img.SetPortFunction(kStation, 6);
        img.SetPortFunction(kIfb, fn::IfbOutPgmIn);
        img.SetPortFunction(kTrunk, fn::InterframeTrunk);
        // These ids have no port function to define them, so they are marked defined directly. The
        // spare id is there to catch a list that takes every defined id without looking at its
        // class.
        for (int id : {kPartyLine, kFixedGroup, kControl, kSpare}) img.SetLabelDefined(id);
    }
};

// ---- Global Advanced ------------------------------------------------------------------------

TEST_F(PageRowsTest, GlobalAdvancedListsTheDefinedLabelsOfTheKindWithoutTrunks) {
    using globaladv::LabelKind;
    // Each kind has exactly one matching label in the fixture. Trunk 9 and spare id 360 appear in
    // no row, so a list that let either through would fail the exact comparison.
    const struct {
        LabelKind kind;
        std::vector<int> ids;
    } cases[] = {
        {LabelKind::Station, {kStation}},       {LabelKind::Interface, {kIfb}},
        {LabelKind::PartyLine, {kPartyLine}},   {LabelKind::FixedGroup, {kFixedGroup}},
        {LabelKind::Control, {kControl}},
    };
    for (const auto& c : cases) EXPECT_EQ(globaladv::LabelIds(img, c.kind), c.ids) << int(c.kind);
}

// The vectors are compared element by element, so HiddenColumns must return its columns in this
// order as well as with this content.
TEST_F(PageRowsTest, GlobalAdvancedHidesTheOptionsAClassHasNoUseFor) {
    using namespace globaladv;
    // Only the fixed group keeps Page Override, and only stations and interfaces keep Auto Signal
    // and the two global IFB and ISO options. Priority is hidden for all five kinds.
    const struct {
        LabelKind kind;
        std::vector<int> hidden;
    } cases[] = {
        {LabelKind::Station, {kColPageOverride, kColPriority}},
        {LabelKind::Interface, {kColPageOverride, kColPriority}},
        {LabelKind::PartyLine, {kColAutoSignal, kColPageOverride, kColGlobalIfb, kColGlobalIso, kColPriority}},
        {LabelKind::FixedGroup, {kColAutoSignal, kColGlobalIfb, kColGlobalIso, kColPriority}},
        {LabelKind::Control, {kColAutoSignal, kColPageOverride, kColGlobalIfb, kColGlobalIso, kColPriority}},
    };
    for (const auto& c : cases) EXPECT_EQ(HiddenColumns(c.kind), c.hidden) << int(c.kind);
    // Walks the label columns as a numeric range, so a column constant placed between these two is
    // tested here as a label column too. IsOptionApplicable takes a class mask, while
    // HiddenColumns takes a LabelKind.
    for (int c = kColNumber; c <= kColDescription; ++c) EXPECT_FALSE(IsOptionApplicable(LabelClassStation, c)) << c;
    EXPECT_TRUE(IsOptionApplicable(LabelClassControl, kColHideLabel));
}

// Each option cell a label shows reads and stores its own field of the
// label: one bit for a toggle, the mode for Hide Label; label columns store
// nothing.
TEST_F(PageRowsTest, GlobalAdvancedCellsStoreTheirOwnFieldOfTheLabel) {
    using namespace globaladv;
    // The getter is a pointer to member function, which gives a second way to read the field
    // besides OptionValue. Hide Label is stored as 2, binary 10, so going from 0 to it still
    // changes one bit and the same count fits every row.
    const struct {
        int column;
        int value;
        int (CConfigImage::*get)(int) const;
    } cases[] = {
        {kColAutoListen, 1, &CConfigImage::GetAutoListen},
        {kColLatchDisable, 1, &CConfigImage::GetGlobalLatchDisable},
        {kColAutoSignal, 1, &CConfigImage::GetAutoSignal},
        {kColPageOverride, 1, &CConfigImage::GetPageOverride},
        {kColGlobalIfb, 1, &CConfigImage::GetGlobalIfb},
        {kColGlobalIso, 1, &CConfigImage::GetGlobalIso},
        {kColInUseTally, 1, &CConfigImage::GetInUseTally},
        {kColHideLabel, 2, &CConfigImage::GetGlobalLabelHideMode},
    };
    // Together these two labels reach all eight options: the station shows Auto Signal and the
    // global IFB and ISO options, the fixed group shows Page Override, and both show the rest.
    for (int id : {kStation, kFixedGroup}) {
        for (const auto& c : cases) {
            if (!IsOptionApplicable(img.GetLabelClassMask(id), c.column)) continue;
            SCOPED_TRACE("label " + std::to_string(id) + " column " + std::to_string(c.column));
            // Taken anew for each option. Since storing 0 must bring back exactly these bits, no
            // option leaves anything behind for the next one.
            const CConfigImage before(img);
            StoreOption(img, id, c.column, c.value);
            // The getter shows that the value landed in the intended field, OptionValue that the
            // cell reads that same field back, and the bit count that no neighbouring field moved
            // with it.
            EXPECT_EQ((img.*c.get)(id), c.value);
            EXPECT_EQ(OptionValue(img, id, c.column), c.value);
            EXPECT_EQ(ChangedBits(before, img), 1);
            StoreOption(img, id, c.column, 0);
            EXPECT_EQ(OptionValue(img, id, c.column), 0);
            EXPECT_EQ(ChangedBits(before, img), 0);
        }
    }
    const CConfigImage before(img);
    // Besides the label columns this includes Priority, which no class shows. A store of 1 is
    // dropped, so the value still reads 0 and the image stays the same.
    for (int c : {kColNumber, kColTalk, kColDescription, kColPriority, kColLabelId}) {
        StoreOption(img, kStation, c, 1);
        EXPECT_EQ(OptionValue(img, kStation, c), 0) << c;
    }
    EXPECT_EQ(ChangedBits(before, img), 0);
}

// ---- Applications ---------------------------------------------------------------------------

TEST_F(PageRowsTest, ApplicationsListOnlyDefinedApplicationInterfacesInPortOrder) {
    // Port 40 is set first on purpose of the order check: the result has to follow port numbers,
    // not the order in which functions were assigned.
    const struct {
        int port, function;
        bool listed;
    } ports[] = {
        {40, fn::TwoWayRadio, true},      {11, fn::TwoWirePartyLine, true}, {12, fn::FourWire, false},
        {13, fn::Telephone, true},        {14, fn::TelephoneIfb, true},     {15, fn::Camera, false},
        {16, fn::ExternalIfbCtl, false},  {17, fn::SystemTrunk, false},
    };
    // Built by walking the ports upwards, which gives 8, 11, 13, 14, 40. Port 8 is the fixture's
    // IFB and is not in the table, so it is added separately.
    std::vector<int> expected;
    for (const auto& p : ports) img.SetPortFunction(p.port, p.function);
    for (int port = 1; port <= 200; ++port) {
        if (port == kIfb) expected.push_back(port);
        for (const auto& p : ports)
            if (p.port == port && p.listed) expected.push_back(port);
    }
    EXPECT_EQ(applications::ApplicationPorts(img), expected);
}

// A box that its function does not show stores nothing; the two tallies of
// telephone and radio are one bit.
TEST_F(PageRowsTest, ApplicationBoxesStoreTheirOptionAndAnEmptyBoxNothing) {
    using applications::Option;
    // For every function number from 0 to 59, the first option slot is filled exactly when the
    // function counts as an application. Checking slot 0 is enough only as long as options are
    // filled from the front.
    for (int function = 0; function < 60; ++function) {
        const auto options = applications::OptionsForFunction(function);
        const bool shows = options[0] != Option::None;
        EXPECT_EQ(shows, applications::IsApplicationFunction(function)) << function;
    }
    const CConfigImage before(img);
    // An empty box maps to Option::None, so a click on it reaches StoreOption and must leave every
    // bit alone.
    applications::StoreOption(img, Option::None, kIfb, true);
    EXPECT_EQ(ChangedBits(before, img), 0);
    // Stored under one tally name and read under the other: one changed bit and a 1 from
    // ReceiverTally show that both names share the same storage.
    applications::StoreOption(img, Option::OffHookTally, kIfb, true);
    EXPECT_EQ(ChangedBits(before, img), 1);
    EXPECT_EQ(applications::ReadOption(img, Option::ReceiverTally, kIfb), 1);
    EXPECT_EQ(applications::ReadOption(img, Option::None, kIfb), 0);
}

// ---- Groups ---------------------------------------------------------------------------------

// Members are listed whatever their port became (a trunk member can still be
// taken out); candidates are the listed ports that are not members yet.
TEST_F(PageRowsTest, GroupsListMembersAndCandidatesOfTheGroupChosen) {
    // Two more ports, so that each class has a candidate left once the fixture's own ports have
    // become members.
    constexpr int kFourWire = 12, kStation2 = 20;
    img.SetPortFunction(kFourWire, fn::FourWire);
    img.SetPortFunction(kStation2, 6);
    // The trunk joins both groups. It must then show up among the members, although it is never
    // offered as a candidate.
    groups::AddMember(img, kPartyLine, kIfb);
    groups::AddMember(img, kPartyLine, kTrunk);
    img.SetPresetTalk(kStation, kPartyLine);  // a station talking to the line is no member of it
    groups::AddMember(img, kFixedGroup, kStation);
    groups::AddMember(img, kFixedGroup, kTrunk);
    const int ports = LabelClassStation | LabelClassInterface;
    // The mask narrows only the candidates: group 270 lists members 2 and 9 under every mask. For
    // the party line, the interfaces are 8 and 12; 8 is already a member, which leaves 12. Group
    // 271 is not defined and still gets all four ports as candidates, while a control label and id
    // 0 get two empty lists.
    const struct {
        int group, mask;
        std::vector<int> members, candidates;
    } cases[] = {
        {kPartyLine, LabelClassInterface, {kIfb, kTrunk}, {kFourWire}},
        {kFixedGroup, LabelClassInterface, {kStation, kTrunk}, {kIfb, kFourWire}},
        {kFixedGroup, LabelClassStation, {kStation, kTrunk}, {kStation2}},
        {kFixedGroup, ports, {kStation, kTrunk}, {kIfb, kFourWire, kStation2}},
        {kFixedGroup + 1, ports, {}, {kStation, kIfb, kFourWire, kStation2}},
        {kControl, ports, {}, {}},
        {0, ports, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("group " + std::to_string(c.group) + " mask " + std::to_string(c.mask));
        EXPECT_EQ(groups::MemberPorts(img, c.group), c.members);
        EXPECT_EQ(groups::CandidatePorts(img, c.group, c.mask), c.candidates);
    }
    // Membership is kept per group: the trunk leaves the party line here but is still the one
    // member left in the fixed group after the station is taken out.
    groups::RemoveMember(img, kPartyLine, kTrunk);
    groups::RemoveMember(img, kFixedGroup, kStation);
    EXPECT_EQ(groups::MemberPorts(img, kPartyLine), std::vector<int>{kIfb});
    EXPECT_EQ(groups::MemberPorts(img, kFixedGroup), std::vector<int>{kTrunk});
}

// A combined mask gives one list in ascending id order, 203, 208, 270, with no separation by
// class. The control label and the spare id stay out of it.
TEST_F(PageRowsTest, GroupFiltersListTheDefinedGroupsOfTheirClasses) {
    img.SetLabelDefined(kPartyLine + 5);
    EXPECT_EQ(groups::GroupIds(img, LabelClassPartyLine), (std::vector<int>{kPartyLine, kPartyLine + 5}));
    EXPECT_EQ(groups::GroupIds(img, LabelClassFixedGroup), std::vector<int>{kFixedGroup});
    EXPECT_EQ(groups::GroupIds(img, LabelClassPartyLine | LabelClassFixedGroup),
              (std::vector<int>{kPartyLine, kPartyLine + 5, kFixedGroup}));
}

// ---- Attachments ----------------------------------------------------------------------------

TEST_F(PageRowsTest, AttachmentsListLabelsKindsAndTheLabelsOwnListInItsOrder) {
    // One id for each attachment kind, with relays at both 5 and 201. Id 350 falls under none of
    // the three named kinds and appears only when all kinds are asked for.
    constexpr int kRelay = 5, kFrameRelay = 201, kSequence = 262, kRoute = 290, kSpareSlot = 350;
    for (int id : {kRelay, kFrameRelay, kSequence, kRoute, kSpareSlot}) img.SetAttachmentAvailable(id);
    // Asserted, not just expected, because the order and availability checks below mean nothing if
    // an attachment was not stored.
    ASSERT_TRUE(img.AddAttachment(kControl, kRoute));
    ASSERT_TRUE(img.AddAttachment(kControl, kRelay));  // goes to the front
    // Gives the trunk an attachment, so the lists below show that even a trunk with attachments is
    // left out.
    ASSERT_TRUE(img.AddAttachment(kTrunk, kSequence));
    using namespace cfgattach;
    // The last argument limits the list to labels that have attachments. With false the five
    // labels that have a class appear; with true only the control label remains.
    EXPECT_EQ(LabelIds(img, LabelClassAll, false),
              (std::vector<int>{kStation, kIfb, kPartyLine, kFixedGroup, kControl}));
    EXPECT_EQ(LabelIds(img, LabelClassAll, true), std::vector<int>{kControl});
    EXPECT_EQ(LabelIds(img, LabelClassInterface, true), std::vector<int>{});
    // The list keeps its stored order: route 290 was added first, then relay 5 went in front of
    // it, so the result is 5, 290.
    EXPECT_EQ(AssignedIds(img, kControl), (std::vector<int>{kRelay, kRoute}));
    EXPECT_EQ(AssignedIds(img, kStation), std::vector<int>{});
    // What a label already holds is not offered to it again: control label 300 has 5 and 290, so
    // 201, 262 and 350 remain. Attachments of other labels do not count, which is why the station
    // is still offered all five.
    const struct {
        int label, kind;
        std::vector<int> ids;
    } cases[] = {
        {kStation, kRelays, {kRelay, kFrameRelay}},
        {kStation, kSequences, {kSequence}},
        {kStation, kRoutes, {kRoute}},
        {kStation, kAllKinds, {kRelay, kFrameRelay, kSequence, kRoute, kSpareSlot}},
        {kControl, kAllKinds, {kFrameRelay, kSequence, kSpareSlot}},
        {kControl, kRelays, {kFrameRelay}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AvailableIds(img, c.label, c.kind), c.ids) << "label " << c.label << " kind " << c.kind;
}

// ---- Key Assignments ------------------------------------------------------------------------

// Labels hidden both ways are never offered; those a station hides both ways
// only while its keys are edited, and its own row stays.
TEST_F(PageRowsTest, KeyAssignmentsOfferWhatIsNotHiddenTowardsTheEditedStation) {
    constexpr int kStation2 = 20;
    img.SetPortFunction(kStation2, 6);
    // Hiding only one direction, talk for the fixed group here or listen for the IFB below, must
    // not remove a label. Only HideBoth does.
    img.SetGlobalLabelHideMode(kControl, HideBoth);
    img.SetGlobalLabelHideMode(kFixedGroup, HideTalk);
    img.SetLocalLabelHideMode(kStation, kPartyLine, HideBoth);
    img.SetLocalLabelHideMode(kStation, kStation, HideBoth);
    img.SetLocalLabelHideMode(kStation, kIfb, HideListen);
    const struct {
        int classes;
        bool editing;
        int station;
        std::vector<int> ids;
    } cases[] = {
        {LabelClassAll, false, kStation, {kStation, kIfb, kStation2, kPartyLine, kFixedGroup}},
        {LabelClassAll, true, kStation, {kStation, kIfb, kStation2, kFixedGroup}},
        {LabelClassAll, true, kStation2, {kStation, kIfb, kStation2, kPartyLine, kFixedGroup}},
        {LabelClassStation, false, kStation, {kStation, kStation2}},
        {LabelClassControl, false, kStation, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keyasgn::LocalLabelIds(img, c.classes, c.editing, c.station), c.ids)
            << "classes " << c.classes << " editing " << c.editing << " station " << c.station;
}

TEST_F(PageRowsTest, KeyAssignmentFiltersNameTheirClassesAndLinkedFramesTheirOwnLabels) {
    const int expected[] = {LabelClassStation, LabelClassInterface, LabelClassPartyLine, LabelClassFixedGroup,
                            LabelClassControl, LabelClassAll};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(keyasgn::ClassesOfFilter(i), expected[i]) << i;
    // Indexes outside the table fall to its ends: -1 gives the first filter, 9 the last one, which
    // covers all classes.
    EXPECT_EQ(keyasgn::ClassesOfFilter(-1), LabelClassStation);
    EXPECT_EQ(keyasgn::ClassesOfFilter(9), LabelClassAll);

    // Entries gather between BeginCollection and StoreCollection, and the frame number they are
    // filed under comes with the final store.
    CLinkedFrameDirectory frames;
    frames.SetFramePresent(2);
    frames.BeginCollection();
    // For the port ids 5 and 7 the kind is a port function, with 6 again meaning a station. Entry
    // 210 has kind 0 and is left out of the lists.
    const struct {
        int id, kind;
    } entries[] = {{5, fn::FourWire}, {7, 6}, {201, 1}, {210, 0}};
    for (const auto& e : entries) {
        LinkedPortEntry* entry = frames.AddEntry();
        // AddEntry can hand back null, so the test stops here before writing through the pointer.
        ASSERT_NE(entry, nullptr);
        entry->SetLocalId(e.id);
        entry->kind = static_cast<std::uint8_t>(e.kind);
    }
    frames.StoreCollection(2);
    // The lists hold remote ids that combine frame and local id, so the expected values are built
    // with the same frame number, 2.
    const auto remote = [](int id) { return labelid::MakeRemote(2, id); };
    EXPECT_EQ(keyasgn::RemoteLabelIds(frames, 2, LabelClassAll),
              (std::vector<int>{remote(5), remote(7), remote(201)}));
    EXPECT_EQ(keyasgn::RemoteLabelIds(frames, 2, LabelClassStation), std::vector<int>{remote(7)});
    // Nothing was stored for frame 3, so its list is empty and does not fall back to another
    // frame's entries.
    EXPECT_EQ(keyasgn::RemoteLabelIds(frames, 3, LabelClassAll), std::vector<int>{});
}

}  // namespace
