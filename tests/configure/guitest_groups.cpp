// The Groups page inside a real Configure sheet: choosing a group, adding and
// removing members through the grids, what that stores, and the reloads.
#include "tests/configure/guitest_applications_fixture.h"

namespace {

using cfgtest::PagesTest;
using G = CCfgGroupsPg;

// SetUp gives each of these ports its function and label. The same numbers are the ids the tests
// read from column 0 of the member and candidate grids.
constexpr int kFourWire = 3, kSplitIfb = 4, kTrunk = 5, kStationA = 6, kStationB = 7;
// Label ids of two party lines and one fixed group, as found in column 4 of the group grid. Column
// 0 there shows the number within the class instead, so id 265 appears as 1.
constexpr int kPl1 = 201, kPl2 = 202, kGroup1 = 265;

class GroupsTest : public PagesTest {
protected:
    G* page = nullptr;

    // Leaves one member in kPl1 (the four-wire port), one in kGroup1 (station A) and none in kPl2.
    // The expected candidate lists below are worked out from this, so a change here changes them
    // too.
    void SetUp() override {
        PagesTest::SetUp();
        DefinePort(kFourWire, 21, "4WIR");
        DefinePort(kSplitIfb, 22, "IFB1");
        // Gives the port a second text that differs from its first, PGM1 beside IFB1. Whether
        // joining a party line also sets the listen bit depends on this difference.
        g_pConfig->SetLabelText(kSplitIfb, "PGM1", 2);
        DefinePort(kTrunk, 50, "TRNK");
        DefinePort(kStationA, 6, "STNA");
        DefinePort(kStationB, 6, "STNB");
        DefineLabel(kPl1, "PL01", "first");
        DefineLabel(kPl2, "PL02", "second");
        DefineLabel(kGroup1, "GRP1", "group");
        g_pConfig->AddPartyLineMember(kPl1, kFourWire);
        g_pConfig->AddFixedGroupMember(kGroup1, kStationA);
    }
    // Sets page, which is null before this. The pointer refers to the sheet just opened, so a test
    // that deletes its sheet must call this again before it touches page.
    void OpenPage() {
        Open(CConfigSheet::kGroups);
        page = PageAt<G>(CConfigSheet::kGroups);
    }
    // Goes from choosing to member mode by a double click on the group's row, so the current
    // filter must list the group. A failed ASSERT leaves only this helper; the calling test runs
    // on.
    void Edit(int group) {
        DoubleClickRow(page->GroupGrid(), 4, group);
        ASSERT_EQ(page->GetMode(), G::kMemberMode);
        ASSERT_EQ(page->ChosenGroup(), group);
    }
    std::vector<int> Sorted(CDatatbl& g, int column) {
        std::vector<int> v = Column(g, column);
        std::sort(v.begin(), v.end());
        return v;
    }
    // Qt reports a widget as visible only when its parents are shown too, so this needs an open
    // sheet with the Groups page in front.
    bool Visible(int id) { return page->Control(id)->isVisible(); }
    void ClickRadio(int id) {
        qobject_cast<QRadioButton*>(page->Control(id))->click();
        QApplication::processEvents();
    }
};

TEST_F(GroupsTest, FirstOpeningChoosesAmongPartyLinesAndShowsTheFirstOnesMembers) {
    OpenPage();
    EXPECT_EQ(page->GetMode(), G::kChooseMode);
    EXPECT_TRUE(qobject_cast<QRadioButton*>(page->Control(G::kPartyLinesId))->isChecked());
    EXPECT_EQ(Sorted(page->GroupGrid(), 4), (std::vector<int>{kPl1, kPl2}));
    // Takes the id from the grid's current row, since either party line may come first. The
    // expected members follow from it: port 3 for kPl1, nothing for kPl2.
    const int shown = Id(page->GroupGrid(), page->GroupGrid().GetPosition().GetRow(), 4);
    EXPECT_EQ(page->ChosenGroup(), shown);
    EXPECT_EQ(LabelText(page, G::kLabelId), g_pConfig->GetLabelText(shown));
    EXPECT_EQ(Column(page->MemberGrid(), 0), shown == kPl1 ? std::vector<int>{kFourWire} : std::vector<int>{});
    EXPECT_EQ(page->MemberGrid().GetColumns().GetColumn(2).GetBackColor(), std::int32_t(platform::kColorGrey));
    EXPECT_TRUE(Visible(G::kGroupGridId));
    EXPECT_FALSE(Visible(G::kCandidateGridId));
    EXPECT_FALSE(Visible(G::kSelectNewId));
    EXPECT_FALSE(Visible(G::kMemberBoxId));
    EXPECT_EQ(sheet->StateOfPage(CConfigSheet::kGroups), PageState::Current);
}

TEST_F(GroupsTest, GroupFiltersListTheirClasses) {
    OpenPage();
    ClickRadio(G::kFixedGroupsId);
    EXPECT_EQ(Sorted(page->GroupGrid(), 4), (std::vector<int>{kGroup1}));
    // No row was clicked: filling the list for the new filter also chooses a group and lists its
    // members.
    EXPECT_EQ(Column(page->MemberGrid(), 0), (std::vector<int>{kStationA}));
    ClickRadio(G::kAllGroupsId);
    EXPECT_EQ(Sorted(page->GroupGrid(), 4), (std::vector<int>{kPl1, kPl2, kGroup1}));
    const int r = RowOf(page->GroupGrid(), 4, kGroup1);
    EXPECT_EQ(Id(page->GroupGrid(), r, 0), 1);  // number within the class
}

TEST_F(GroupsTest, PartyLineOffersOnlyInterfacesThatAreNotMembersNorTrunks) {
    OpenPage();
    Edit(kPl1);
    EXPECT_TRUE(Visible(G::kMemberBoxId));
    EXPECT_TRUE(Visible(G::kInterfaceId));
    EXPECT_FALSE(Visible(G::kStationsId));
    EXPECT_FALSE(Visible(G::kAllPortsId));
    EXPECT_FALSE(Visible(G::kGroupBoxId));
    EXPECT_TRUE(Visible(G::kSelectNewId));
    // Without the stations, ports 3, 4 and 5 are left. Port 3 is already a member and port 5 is a
    // trunk, so only 4 remains.
    EXPECT_EQ(Sorted(page->CandidateGrid(), 0), (std::vector<int>{kSplitIfb}));
    EXPECT_EQ(page->MemberGrid().GetColumns().GetColumn(2).GetBackColor(), std::int32_t(platform::kColorWhite));
}

TEST_F(GroupsTest, AddingToAPartyLineSetsPresetListenOnlyForEqualLabels) {
    // The split port has the texts IFB1 and PGM1, so it gets talk 1 and listen 0. The four-wire
    // port gets both bits.
    struct Case {
        int port;
        int listen;
    } cases[] = {{kSplitIfb, 0}, {kFourWire, 1}};
    // Takes away the member SetUp stored, so the zero talk bit on kPl1 checked at the end shows
    // that adding to kPl2 did not reach the other line.
    g_pConfig->RemovePartyLineMember(kPl1, kFourWire);
    OpenPage();
    // Opens the Applications page once before the edits, because the last check expects the edits
    // to leave that page stale.
    Activate(CConfigSheet::kApplications);
    Activate(CConfigSheet::kGroups);
    Edit(kPl2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        ClickRow(page->CandidateGrid(), 0, c.port);
        EXPECT_EQ(g_pConfig->GetPresetTalk(c.port, kPl2), 1);
        EXPECT_EQ(g_pConfig->GetPresetListen(c.port, kPl2), c.listen);
        EXPECT_EQ(RowOf(page->CandidateGrid(), 0, c.port), -1);
        EXPECT_GE(RowOf(page->MemberGrid(), 0, c.port), 0);
    }
    EXPECT_EQ(g_pConfig->GetPresetTalk(kFourWire, kPl1), 0);
    EXPECT_TRUE(app->IsModified());
    EXPECT_TRUE(sheet->IsApplyEnabled());
    EXPECT_EQ(sheet->StateOfPage(CConfigSheet::kApplications), PageState::Stale);
}

TEST_F(GroupsTest, RemovingAMemberClearsBothBitsAndPutsItBackAmongTheCandidates) {
    // The split-label port talks and listens (its listen bit set on another
    // page): removal must not leave it listening to a line it is not shown on.
    g_pConfig->AddPartyLineMember(kPl1, kSplitIfb);
    g_pConfig->SetPresetListen(kSplitIfb, kPl1);
    OpenPage();
    Edit(kPl1);
    for (int port : {kFourWire, kSplitIfb}) {
        SCOPED_TRACE(port);
        ClickRow(page->MemberGrid(), 0, port);
        EXPECT_EQ(g_pConfig->GetPresetTalk(port, kPl1), 0);
        EXPECT_EQ(g_pConfig->GetPresetListen(port, kPl1), 0);
        EXPECT_EQ(RowOf(page->MemberGrid(), 0, port), -1);
        EXPECT_GE(RowOf(page->CandidateGrid(), 0, port), 0);
    }
    EXPECT_EQ(Rows(page->MemberGrid()), 0);
    EXPECT_EQ(g_pConfig->IsPartyLineEmpty(kPl1), 1);
    EXPECT_EQ(Sorted(page->CandidateGrid(), 0), (std::vector<int>{kFourWire, kSplitIfb}));
    EXPECT_TRUE(app->IsModified());
}

TEST_F(GroupsTest, FixedGroupOffersEveryPortKindByFilter) {
    OpenPage();
    ClickRadio(G::kFixedGroupsId);
    Edit(kGroup1);
    EXPECT_TRUE(Visible(G::kStationsId));
    EXPECT_TRUE(Visible(G::kAllPortsId));
    EXPECT_TRUE(qobject_cast<QRadioButton*>(page->Control(G::kInterfaceId))->isChecked());
    EXPECT_EQ(Sorted(page->CandidateGrid(), 0), (std::vector<int>{kFourWire, kSplitIfb}));
    ClickRadio(G::kStationsId);
    EXPECT_EQ(Sorted(page->CandidateGrid(), 0), (std::vector<int>{kStationB}));  // A is a member
    ClickRadio(G::kAllPortsId);
    // All Ports still leaves out the trunk (5) and the present member (6), which gives 3, 4 and 7.
    EXPECT_EQ(Sorted(page->CandidateGrid(), 0), (std::vector<int>{kFourWire, kSplitIfb, kStationB}));
    ClickRow(page->CandidateGrid(), 0, kStationB);
    EXPECT_EQ(g_pConfig->IsFixedGroupMember(kGroup1, kStationB), 1);
    EXPECT_EQ(Sorted(page->MemberGrid(), 0), (std::vector<int>{kStationA, kStationB}));
    ClickRow(page->MemberGrid(), 0, kStationA);
    EXPECT_EQ(g_pConfig->IsFixedGroupMember(kGroup1, kStationA), 0);
    EXPECT_EQ(Sorted(page->CandidateGrid(), 0), (std::vector<int>{kFourWire, kSplitIfb, kStationA}));
    // Nothing reached a party line.
    EXPECT_EQ(g_pConfig->GetPresetTalk(kStationB, kPl1), 0);
}

TEST_F(GroupsTest, InChooseModeAClickOnAMemberOnlySorts) {
    OpenPage();
    ClickRow(page->GroupGrid(), 4, kPl1);
    ASSERT_EQ(Rows(page->MemberGrid()), 1);
    // A copy of the whole image lets the comparison below catch a write to any part of it, not
    // only to this party line.
    const CConfigImage was(*g_pConfig);
    ClickRow(page->MemberGrid(), 0, kFourWire);
    ClickHeading(page->MemberGrid(), 2);
    EXPECT_TRUE(was == *g_pConfig);
    EXPECT_EQ(Rows(page->MemberGrid()), 1);
    EXPECT_FALSE(app->IsModified());
    EXPECT_FALSE(sheet->IsApplyEnabled());
}

TEST_F(GroupsTest, EnterActsAsTheClickOnTheCurrentRow) {
    OpenPage();
    CDatatbl& groups = page->GroupGrid();
    groups.GetPosition().SetRow(RowOf(groups, 4, kPl2));
    Key(groups, Qt::Key_Return);
    ASSERT_EQ(page->GetMode(), G::kMemberMode);
    EXPECT_EQ(page->ChosenGroup(), kPl2);
    Key(page->CandidateGrid(), Qt::Key_Return);
    EXPECT_EQ(Rows(page->MemberGrid()), 1);
    // Enter took whichever candidate row was current, so the id of the added port is read back
    // instead of assumed.
    const int added = Id(page->MemberGrid(), 0, 0);
    EXPECT_EQ(g_pConfig->GetPresetTalk(added, kPl2), 1);
    // Qt has separate codes for the main key (Key_Return) and the keypad key (Key_Enter). The two
    // grids are tried with one each.
    Key(page->MemberGrid(), Qt::Key_Enter);
    EXPECT_EQ(g_pConfig->GetPresetTalk(added, kPl2), 0);
    EXPECT_EQ(Rows(page->MemberGrid()), 0);
}

TEST_F(GroupsTest, SelectNewReturnsToChooseMode) {
    OpenPage();
    Edit(kPl1);
    qobject_cast<QPushButton*>(page->Control(G::kSelectNewId))->click();
    EXPECT_EQ(page->GetMode(), G::kChooseMode);
    EXPECT_TRUE(Visible(G::kGroupGridId));
    EXPECT_FALSE(Visible(G::kCandidateGridId));
    EXPECT_EQ(page->MemberGrid().GetColumns().GetColumn(2).GetBackColor(), std::int32_t(platform::kColorGrey));
}

TEST_F(GroupsTest, AReloadKeepsTheEditedGroupWhileItIsListed) {
    OpenPage();
    Edit(kPl2);
    Activate(CConfigSheet::kApplications);
    g_pConfig->AddPartyLineMember(kPl2, kSplitIfb);  // changed elsewhere
    // The line above wrote to the image directly, so the page is marked stale by hand; its next
    // activation then reloads it.
    sheet->MarkPageStale(CConfigSheet::kGroups);
    Activate(CConfigSheet::kGroups);
    EXPECT_EQ(page->GetMode(), G::kMemberMode);
    EXPECT_EQ(page->ChosenGroup(), kPl2);
    EXPECT_EQ(Column(page->MemberGrid(), 0), (std::vector<int>{kSplitIfb}));
    EXPECT_EQ(Column(page->CandidateGrid(), 0), (std::vector<int>{kFourWire}));
}

TEST_F(GroupsTest, AReloadReturnsToChooseModeWhenTheEditedGroupIsGone) {
    struct Case {
        const char* name;
        std::vector<int> deleted;
    } cases[] = {{"another group remains", {kPl2}}, {"no party line left", {kPl1, kPl2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The image outlives each round's sheet, so the labels cleared by the round before must be
        // defined again.
        for (int id : {kPl1, kPl2}) g_pConfig->SetLabelDefined(id);
        OpenPage();
        Edit(kPl2);
        Activate(CConfigSheet::kApplications);
        for (int id : c.deleted) g_pConfig->ClearLabelDefined(id);
        sheet->MarkPageStale(CConfigSheet::kGroups);
        Activate(CConfigSheet::kGroups);
        EXPECT_EQ(page->GetMode(), G::kChooseMode);
        EXPECT_TRUE(Visible(G::kGroupGridId));
        EXPECT_EQ(RowOf(page->GroupGrid(), 4, kPl2), -1);
        // Each round opens its own sheet. Clearing both pointers leaves the test and the app with
        // nothing that refers to the deleted one.
        delete sheet;
        sheet = nullptr;
        app->SetSheet(false, nullptr);
    }
}

// A reload or a filter that lists no group leaves no group chosen, so the
// members of the one shown before are not listed under an empty name.
TEST_F(GroupsTest, AGroupListLeftEmptyListsNoMembers) {
    struct Case {
        const char* name;
        bool editing;
        bool byFilter;  // "Fixed Groups" chosen with none defined, instead of a reload
    } cases[] = {{"reload while choosing", false, false},
                 {"reload while editing", true, false},
                 {"filter with nothing to list", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_pConfig->SetLabelDefined(kPl1);
        // With kPl2 undefined, kPl1 is the only party line, so clearing that one label later
        // empties the list.
        g_pConfig->ClearLabelDefined(kPl2);
        g_pConfig->SetLabelDefined(kGroup1);
        OpenPage();
        if (c.editing) Edit(kPl1);
        ASSERT_EQ(Column(page->MemberGrid(), 0), (std::vector<int>{kFourWire}));
        if (c.byFilter) {
            // Cleared only after the page has opened, so the filter click must read the image
            // afresh to find no fixed group.
            g_pConfig->ClearLabelDefined(kGroup1);
            ClickRadio(G::kFixedGroupsId);
        } else {
            Activate(CConfigSheet::kApplications);
            g_pConfig->ClearLabelDefined(kPl1);
            sheet->MarkPageStale(CConfigSheet::kGroups);
            Activate(CConfigSheet::kGroups);
        }
        EXPECT_EQ(Rows(page->GroupGrid()), 0);
        EXPECT_EQ(Rows(page->MemberGrid()), 0);
        EXPECT_EQ(page->ChosenGroup(), 0);
        EXPECT_EQ(page->GetMode(), G::kChooseMode);
        delete sheet;
        sheet = nullptr;
        app->SetSheet(false, nullptr);
    }
}

}  // namespace
