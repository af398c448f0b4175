// The Local Advanced page driven through its radios and grids inside a real
// Configure sheet: the option columns offered per source kind and target
// class, what a toggled or chosen cell stores in the relation bytes, and the
// modified state of the sheet.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/OrveditApp.h"
#include "configure/CfgGroupsPg.h"
#include "configure/ConfigSheet.h"
#include "configure/LocalAdvPg.h"
#include "controls/ControlId.h"
#include "model/ConfigImage.h"
#include "model/ImageLayout.h"
#include "platform/MessageBox.h"
#include "tests/configure/KatakanaTexts.h"

namespace {

using namespace localadv;

// This station's talk and listen labels differ, which gives it two rows in the source grid. Tests
// that count rows or look up a row by port number must allow for that.
constexpr int kStation = 7;   // talk "ST7", listen "LS7"
constexpr int kOther = 12;    // a second station
constexpr int kFourWire = 30; // an interface
constexpr int kTrunk = 31;    // interframe trunk: never listed
// Party lines and fixed groups have label ids above the 200 port numbers. They share one relation
// table with the ports, so the same Rel arithmetic serves both.
constexpr int kPartyLine = 201;
constexpr int kFixedGroup = 265;

// Each test starts from a nearly blank image with two stations, one interface, one trunk, one
// party line and one fixed group. Tests change the image first when the page's first fill must see
// the change, then call Open and drive the page through the helpers below.
class LocalAdvTest : public ::testing::Test {
protected:
    platform::ScriptedMessageBoxes boxes;
    std::unique_ptr<CORVEDITApp> app;
    // Owned by the fixture and deleted in TearDown; it stays null until Open runs.
    CConfigSheet* sheet = nullptr;
    // Filled in by the page factory inside Open and not deleted here, so it must not be used once
    // the sheet is gone.
    CLocalAdvPg* page = nullptr;

    // The application object comes first because g_pConfig is dereferenced straight after it.
    void SetUp() override {
        app = std::make_unique<CORVEDITApp>();
        CConfigImage& img = *g_pConfig;
        for (int p = 1; p <= 200; ++p) {
            img.SetPortFunction(p, 0);
            img.ClearPortRelations(p);
        }
        // Ids 201 to 400 lose their defined mark, so the two set further down are the only party
        // line and fixed group a grid can find.
        for (int id = 201; id <= 400; ++id) img.ClearLabelDefined(id);
        img.SetPortFunction(kStation, 6);
        img.SetLabelText(kStation, "ST7", 1);
        img.SetLabelText(kStation, "LS7", 2);
        img.SetPortFunction(kOther, 14);
        img.SetLabelText(kOther, "ST12", 1);
        img.SetLabelText(kOther, "ST12", 2);
        img.SetPortFunction(kFourWire, 21);
        img.SetLabelText(kFourWire, "FW30", 1);
        img.SetLabelText(kFourWire, "FW30", 2);
        img.SetPortFunction(kTrunk, 50);
        img.SetLabelDefined(kPartyLine);
        img.SetLabelDefined(kFixedGroup);
        // Copied last, so the snapshot equals the finished image and no test starts with a
        // difference between them.
        g_pConfigSnapshot->CopyFrom(img);
    }
    // The sheet goes before the application it was registered with. Deleting a null sheet is
    // harmless for a test that never called Open.
    void TearDown() override {
        delete sheet;
        app.reset();
    }

    // With groups, the sheet holds the Groups page too.
    void Open(bool groups = false) {
        // The factory returns null for page indexes a test does not need, so just the page under
        // test, and Groups on request, is really built. It also captures the fixture to record the
        // page pointer.
        sheet = new CConfigSheet("Configure", nullptr, CConfigSheet::kLocalAdvanced,
                                 [this, groups](int i) -> CPropertyPage* {
            if (groups && i == CConfigSheet::kGroups) return new CCfgGroupsPg;
            if (i != CConfigSheet::kLocalAdvanced) return nullptr;
            page = new CLocalAdvPg;
            return page;
        });
        app->SetSheet(false, sheet);
        // Marked current here so that a stale state seen later comes from the test's own steps.
        sheet->MarkPageCurrent(CConfigSheet::kLocalAdvanced);
        sheet->LayoutSheetButtons();
        QApplication::processEvents();
    }
    // A failed ASSERT leaves this helper but not the calling test, and gtest allows ASSERT macros
    // in void functions only. That is why the helpers that assert return nothing.
    void ClickRadio(int id) {
        auto* radio = qobject_cast<QRadioButton*>(FindControl(page, id));
        ASSERT_NE(radio, nullptr);
        radio->click();
    }
    // Finds the first row whose cell holds the number, or -1. For the split-label station in the
    // source grid this is the first of its two rows.
    int RowWith(CDatatbl& g, int column, int value) {
        for (int r = 0; r < g.GetRows().GetCount(); ++r)
            if (g.GetCells().GetCell(r, column).GetValue().ToInt16() == value) return r;
        return -1;
    }
    // Column 0 of the source grid holds the port number and identifies the row; the press itself
    // lands on column 2, the label. The closing check makes sure the page took the port over
    // before a test edits its relations.
    void Source(int port) {
        const int r = RowWith(page->SourceGrid(), 0, port);
        ASSERT_GE(r, 0) << port;
        page->SourceGrid().Control()->UserPress(1, r, 2);
        ASSERT_EQ(page->SourcePort(), port);
    }
    // Reads the port from the grid's current row instead of asking the page, so a test can tell
    // when the highlighted row and SourcePort() disagree.
    int SourceRowPort() {
        CDatatbl& g = page->SourceGrid();
        return g.GetCells().GetCell(g.GetPosition().GetRow(), 0).GetValue().ToInt16();
    }
    std::string SourceRowLabel() {
        CDatatbl& g = page->SourceGrid();
        return g.GetCells().GetCell(g.GetPosition().GetRow(), 2).GetValue().ToText();
    }
    // The text of the page's own label field, a third witness beside the grid row and
    // SourcePort().
    std::string ShownLabel() {
        return qobject_cast<QLabel*>(FindControl(page, CLocalAdvPg::IDC_LABEL))->text().toStdString();
    }
    // A click on an on/off cell of the target's row.
    void Click(int target, int column) {
        const int r = RowWith(page->TargetGrid(), kLabelId, target);
        ASSERT_GE(r, 0) << target;
        page->TargetGrid().Control()->UserPress(1, r, column);
    }
    // Returns "<absent>" for a missing row, which keeps it apart from a row whose cell is empty.
    std::string Cell(int target, int column) {
        const int r = RowWith(page->TargetGrid(), kLabelId, target);
        return r < 0 ? "<absent>" : page->TargetGrid().GetCells().GetCell(r, column).GetValue().ToText();
    }
    // Works the drop-down as a user would: the press opens the list, the item is found by its
    // exact text, and a mouse click picks it. The list must be visible first, since a hidden list
    // would have no meaningful item rectangle to click.
    void ChooseHideMode(int target, const char* item) {
        const int r = RowWith(page->TargetGrid(), kLabelId, target);
        ASSERT_GE(r, 0);
        platform::GridControl* grid = page->TargetGrid().Control();
        grid->UserPress(1, r, kHideLabel);
        auto* list = qobject_cast<QListWidget*>(grid->DropDownWindow());
        ASSERT_TRUE(list && list->isVisible());
        const auto found = list->findItems(QString::fromLatin1(item), Qt::MatchExactly);
        // Exactly one match is required before found[0] is used below.
        ASSERT_EQ(found.size(), 1) << item;
        // Sent to the viewport, because visualItemRect gives viewport coordinates and that is the
        // widget receiving item clicks.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
        QApplication::processEvents();
    }
    // Each source port owns 400 consecutive bytes, one per target id. Port 7 towards port 12 is
    // therefore at RelationBase + 400 * 7 + 12, that is 2812 bytes past the base.
    static std::uint8_t Rel(int p, int n) { return g_pConfig->Byte(model::layout::RelationBase + 400 * p + n); }
    // Walks the option columns from kLatchDisable to kPresetListen and collects those not hidden.
    // It relies on the column constants between these two being consecutive.
    std::set<int> ShownOptionColumns() {
        std::set<int> shown;
        for (int c = kLatchDisable; c <= kPresetListen; ++c)
            if (!page->TargetGrid().Control()->Model().Column(c).hidden) shown.insert(c);
        return shown;
    }
};

// ---- columns offered ---------------------------------------------------------------------------

TEST_F(LocalAdvTest, OptionColumnsFollowSourceKindAndTargetClass) {
    // Preset columns belong to interface sources and kHideLabel to station sources.
    // kNearbyStations appears just for station to station, and kMuteRelay for a station towards
    // anything but a station.
    const struct { int source, target; std::set<int> shown; } cases[] = {
        {CLocalAdvPg::IDC_SOURCE_STATION, CLocalAdvPg::IDC_TARGET_STATION,
         {kLatchDisable, kNearbyStations, kForceListen, kBlockListen, kLocalIfb, kLocalIso, kHideLabel}},
        {CLocalAdvPg::IDC_SOURCE_STATION, CLocalAdvPg::IDC_TARGET_INTERFACE,
         {kLatchDisable, kForceListen, kBlockListen, kLocalIfb, kLocalIso, kMuteRelay, kHideLabel}},
        {CLocalAdvPg::IDC_SOURCE_STATION, CLocalAdvPg::IDC_TARGET_PARTY_LINE, {kLatchDisable, kMuteRelay, kHideLabel}},
        {CLocalAdvPg::IDC_SOURCE_STATION, CLocalAdvPg::IDC_TARGET_CONTROL, {kLatchDisable, kMuteRelay, kHideLabel}},
        {CLocalAdvPg::IDC_SOURCE_INTERFACE, CLocalAdvPg::IDC_TARGET_STATION,
         {kForceListen, kBlockListen, kLocalIfb, kLocalIso, kPresetCall, kPresetTalk, kPresetListen}},
        {CLocalAdvPg::IDC_SOURCE_INTERFACE, CLocalAdvPg::IDC_TARGET_FIXED_GROUP, {kPresetTalk, kPresetListen}},
    };
    // One sheet serves all cases, so the page has to hide and show columns in place as the radios
    // change, not merely start out right.
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "source " << c.source << " target " << c.target);
        ClickRadio(c.source);
        ClickRadio(c.target);
        EXPECT_EQ(ShownOptionColumns(), c.shown);
        // Every column shown past the label number says what it holds.
        const platform::GridModel& model = page->TargetGrid().Control()->Model();
        for (int col = 1; col < kLabelId; ++col)
            if (!model.Column(col).hidden) {
                EXPECT_FALSE(model.Column(col).heading.empty()) << "column " << col;
            }
        // Cells of columns that do not apply stay empty.
        if (page->TargetGrid().GetRows().GetCount() > 0) {
            // Row 0 stands for the whole grid here. The row count is checked first because a
            // target class may have nothing to list, and then there is no cell to read.
            for (int col = kLatchDisable; col <= kPresetListen; ++col) {
                if (!c.shown.count(col)) {
                    EXPECT_TRUE(page->TargetGrid().GetCells().GetCell(0, col).GetValue().IsEmpty()) << col;
                }
            }
        }
    }
}

// ---- what a change stores ------------------------------------------------------------------------

TEST_F(LocalAdvTest, TogglesFlipTheirRelationBits) {
    // The bit is the position within the relation byte, so kNearbyStations with bit 6 expects
    // 0x40. kBlockListen is left out because it is kept under another target id, and kHideLabel
    // because it stores a mode; both have their own tests.
    const struct { int column; int target; int bit; } cases[] = {
        {kLatchDisable, kOther, 3}, {kNearbyStations, kOther, 6}, {kForceListen, kOther, 2},
        {kLocalIfb, kOther, 4},     {kLocalIso, kOther, 5},
    };
    Open();
    Source(kStation);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        Click(c.target, c.column);
        // The whole byte is compared, so a toggle that also disturbed a neighbouring bit would
        // fail here.
        EXPECT_EQ(Rel(kStation, c.target), 1 << c.bit);
        EXPECT_EQ(Cell(c.target, c.column), "1");
        Click(c.target, c.column);
        EXPECT_EQ(Rel(kStation, c.target), 0);
        // Set behind the page: the click stores what the cell then shows.
        g_pConfig->SetByte(model::layout::RelationBase + 400 * kStation + c.target, std::uint8_t(1 << c.bit));
        // The cell still shows 0 from the previous click while the byte already has its bit set.
        // The click must show 1 and store 1; code that flipped the stored bit instead would clear
        // it.
        Click(c.target, c.column);
        EXPECT_EQ(Cell(c.target, c.column), "1");
        EXPECT_EQ(Rel(kStation, c.target), 1 << c.bit);
        g_pConfig->SetByte(model::layout::RelationBase + 400 * kStation + c.target, 0);
        // The reverse case: the cell shows 1 over a zeroed byte, and the click must leave both at
        // 0.
        Click(c.target, c.column);
        EXPECT_EQ(Rel(kStation, c.target), 0);
    }
    // The byte is back at its starting value by now, yet the sheet must still count as modified: a
    // change that was undone remains a change.
    EXPECT_TRUE(app->IsModified());
    EXPECT_TRUE(sheet->IsApplyEnabled());
}

// Sorted on an option, a click that changes it leaves the row where a fill
// puts it, with the current cell and the target on that label.
TEST_F(LocalAdvTest, AChangedRowStandsWhereItsSortPutsIt) {
    Open();
    Source(kStation);
    CDatatbl& g = page->TargetGrid();
    // The first pass switches the option on and the second switches it off again, so the row has
    // to move for both a rising and a falling value.
    for (int pass = 0; pass < 2; ++pass) {  // both directions of the sort
        SCOPED_TRACE(pass);
        g.Control()->UserHeadingClick(kForceListen);
        QApplication::processEvents();
        Click(kOther, kForceListen);
        // Taken from the grid's current position, not searched for by label, because the point is
        // that the current cell follows the row when it moves.
        const int row = g.GetPosition().GetRow();
        EXPECT_EQ(g.GetCells().GetCell(row, kLabelId).GetValue().ToInt16(), kOther);
        EXPECT_EQ(g.GetPosition().GetColumn(), kForceListen);
        EXPECT_EQ(page->TargetLabel(), kOther);
        std::vector<int> shown;
        for (int r = 0; r < g.GetRows().GetCount(); ++r)
            shown.push_back(g.GetCells().GetCell(r, kLabelId).GetValue().ToInt16());
        // The station radio is already selected, but a click on it still emits the clicked signal,
        // so the grid is filled afresh. The order recorded before must come out of that fill
        // unchanged.
        ClickRadio(CLocalAdvPg::IDC_TARGET_STATION);  // a fill
        for (int r = 0; r < g.GetRows().GetCount(); ++r)
            EXPECT_EQ(g.GetCells().GetCell(r, kLabelId).GetValue().ToInt16(), shown.at(std::size_t(r))) << r;
    }
}

// Block-listen towards port n is stored as the force-listen relation towards n + 200, here 12 +
// 200 = 212. The relation towards 12 itself must stay clear, or the station would show as forced
// to listen.
TEST_F(LocalAdvTest, BlockListenOfPortTwelveIsTheRelationTowardsId212) {
    Open();
    Source(kStation);
    Click(kOther, kBlockListen);
    EXPECT_EQ(g_pConfig->GetForceListen(kStation, kOther + 200), 1);
    EXPECT_EQ(g_pConfig->GetForceListen(kStation, kOther), 0);
    EXPECT_EQ(Cell(kOther, kForceListen), "0");
}

TEST_F(LocalAdvTest, NearbyStationsIsWhatPresetCallShowsForAnInterfaceSource) {
    Open();
    Source(kStation);
    Click(kOther, kNearbyStations);
    EXPECT_EQ(Rel(kStation, kOther), 0x40);
    // The same port made an interface shows that bit as Preset-Call.
    g_pConfig->SetPortFunction(kStation, 21);
    // The port's function was changed behind the page, so the radio click is needed to list it as
    // an interface. The target class stays on stations, which keeps the row of kOther in the grid.
    ClickRadio(CLocalAdvPg::IDC_SOURCE_INTERFACE);
    Source(kStation);
    EXPECT_EQ(Cell(kOther, kPresetCall), "1");
}

// The mode is stored as a number, 3 for Both and 2 for Listen. No other port has a relation to
// this party line, so this one station alone decides whether it counts as empty.
TEST_F(LocalAdvTest, HideLabelTowardsAPartyLineIsItsMembership) {
    Open();
    Source(kStation);
    ClickRadio(CLocalAdvPg::IDC_TARGET_PARTY_LINE);
    ASSERT_EQ(Cell(kPartyLine, kHideLabel), "(None)");
    ChooseHideMode(kPartyLine, "Both");
    EXPECT_EQ(g_pConfig->GetLocalLabelHideMode(kStation, kPartyLine), 3);
    EXPECT_EQ(g_pConfig->IsPartyLineEmpty(kPartyLine), 0);
    ChooseHideMode(kPartyLine, "Listen");
    EXPECT_EQ(g_pConfig->GetLocalLabelHideMode(kStation, kPartyLine), 2);
    ChooseHideMode(kPartyLine, "(None)");
    // Choosing "(None)" takes the last member out again, which is why the party line reads as
    // empty.
    EXPECT_EQ(g_pConfig->IsPartyLineEmpty(kPartyLine), 1);
    EXPECT_TRUE(app->IsModified());
}

// The press names a column by number, so it reaches the grid even though a user could not see that
// column. Neither the byte nor the modified state may react, which also shows that merely
// selecting a source is no change.
TEST_F(LocalAdvTest, AHiddenColumnCannotBeEdited) {
    Open();
    Source(kStation);
    Click(kOther, kPresetTalk);  // interface-source column, hidden for a station
    Click(kOther, kMuteRelay);   // not offered towards stations
    EXPECT_EQ(Rel(kStation, kOther), 0);
    EXPECT_FALSE(app->IsModified());
    EXPECT_FALSE(sheet->IsApplyEnabled());
}

TEST_F(LocalAdvTest, InterfaceSourceTowardsFixedGroupsPresetsTalkAndListen) {
    Open();
    // The source kind is switched before Source is called, because the interface is not among the
    // rows offered for stations.
    ClickRadio(CLocalAdvPg::IDC_SOURCE_INTERFACE);
    ClickRadio(CLocalAdvPg::IDC_TARGET_FIXED_GROUP);
    Source(kFourWire);
    Click(kFixedGroup, kPresetTalk);
    Click(kFixedGroup, kPresetListen);
    EXPECT_EQ(g_pConfig->GetPresetTalk(kFourWire, kFixedGroup), 1);
    EXPECT_EQ(g_pConfig->GetPresetListen(kFourWire, kFixedGroup), 1);
    // The page's own edits must not mark it stale.
    EXPECT_EQ(sheet->StateOfPage(CConfigSheet::kLocalAdvanced), PageState::Current);
}

// ---- lists --------------------------------------------------------------------------------------

TEST_F(LocalAdvTest, SplitLabelStationIsListedTwiceAndTrunksNever) {
    Open();
    std::vector<int> ports;
    for (int r = 0; r < page->SourceGrid().GetRows().GetCount(); ++r) {
        const int p = page->SourceGrid().GetCells().GetCell(r, 0).GetValue().ToInt16();
        ports.push_back(p);
        // Every row is pressed, so both rows of the split-label station are shown to lead to the
        // same port.
        page->SourceGrid().Control()->UserPress(1, r, 2);
        EXPECT_EQ(page->SourcePort(), p);
    }
    // Port 7 has "ST7" for talk and "LS7" for listen and takes two rows; port 12 has "ST12" for
    // both and takes one.
    EXPECT_EQ(std::count(ports.begin(), ports.end(), kStation), 2);
    EXPECT_EQ(std::count(ports.begin(), ports.end(), kOther), 1);
    ClickRadio(CLocalAdvPg::IDC_SOURCE_INTERFACE);
    EXPECT_EQ(RowWith(page->SourceGrid(), 0, kTrunk), -1);
    ClickRadio(CLocalAdvPg::IDC_TARGET_INTERFACE);
    EXPECT_EQ(RowWith(page->TargetGrid(), kLabelId, kTrunk), -1);
    EXPECT_GE(RowWith(page->TargetGrid(), kLabelId, kFourWire), 0) << "the source itself is a target";
}

TEST_F(LocalAdvTest, KatakanaLabelOfTheSourceShowsAsKatakana) {
    // Both labels get the same bytes, so the port keeps a single row. They are set before Open so
    // that the first fill has to convert them.
    g_pConfig->SetLabelText(kOther, katakana::kLabelBytes, 1);
    g_pConfig->SetLabelText(kOther, katakana::kLabelBytes, 2);
    g_pConfig->SetLabelDescription(kOther, katakana::kDescriptionBytes);
    Open();
    Source(kOther);
    katakana::ExpectShown(page, CLocalAdvPg::IDC_LABEL, CLocalAdvPg::IDC_DESCRIPTION);
}

TEST_F(LocalAdvTest, NoInterfacesEmptiesTheTargetGridAndTheSourceFields) {
    // This was the only interface the page lists; the trunk remains configured but does not count
    // as one.
    g_pConfig->SetPortFunction(kFourWire, 0);
    Open();
    ClickRadio(CLocalAdvPg::IDC_SOURCE_INTERFACE);
    // Ports start at 1, so 0 means that no source is chosen.
    EXPECT_EQ(page->SourcePort(), 0);
    EXPECT_EQ(page->TargetGrid().GetRows().GetCount(), 0);
    EXPECT_TRUE(qobject_cast<QLabel*>(FindControl(page, CLocalAdvPg::IDC_LABEL))->text().isEmpty());
}

TEST_F(LocalAdvTest, AReloadKeepsTheRadiosAndShowsTheImageAgain) {
    Open();
    ClickRadio(CLocalAdvPg::IDC_TARGET_PARTY_LINE);
    Source(kOther);
    // Written straight into the image, so the grid cannot know of it until the page is reloaded.
    g_pConfig->SetMuteRelay(kOther, kPartyLine);
    // The stale mark is what makes the following OnSetActive read the image again.
    sheet->MarkPageStale(CConfigSheet::kLocalAdvanced);
    page->OnSetActive();
    // Party lines are the target class behind mask 8. The mask and the checked radio are tested
    // separately, since one could survive a reload without the other.
    EXPECT_EQ(page->TargetMask(), 8);
    EXPECT_TRUE(qobject_cast<QRadioButton*>(FindControl(page, CLocalAdvPg::IDC_TARGET_PARTY_LINE))->isChecked());
    Source(kOther);
    EXPECT_EQ(Cell(kPartyLine, kMuteRelay), "1");
    EXPECT_EQ(sheet->StateOfPage(CConfigSheet::kLocalAdvanced), PageState::Current);
}

// Back from Groups, where the chosen source joined a party line, the page
// still edits that source: the next click lands in its relation byte.
TEST_F(LocalAdvTest, AReloadKeepsTheChosenSourcePort) {
    // In port or label order, either way, kChosen stands between the others.
    constexpr int kFirst = 5, kChosen = 9;
    // With the fixture's interface 30, "FW30", the list runs 5, 9, 30 by port and AA05, CC09, FW30
    // by label. A reload that fell back to the first or last row would therefore name another
    // port.
    for (auto [port, label] : {std::pair{kFirst, "AA05"}, std::pair{kChosen, "CC09"}}) {
        g_pConfig->SetPortFunction(port, 21);
        g_pConfig->SetLabelText(port, label, 1);
        g_pConfig->SetLabelText(port, label, 2);
    }
    g_pConfig->SetLabelText(kPartyLine, "PL01", 1);
    Open(true);
    ClickRadio(CLocalAdvPg::IDC_SOURCE_INTERFACE);
    ClickRadio(CLocalAdvPg::IDC_TARGET_PARTY_LINE);
    Source(kChosen);
    // If the chosen row were row 0, a page that simply returned to the top would pass unnoticed.
    ASSERT_NE(page->SourceGrid().GetPosition().GetRow(), 0);

    sheet->SetActivePage(CConfigSheet::kGroups);
    QApplication::processEvents();
    auto* groups = static_cast<CCfgGroupsPg*>(sheet->GetPage(CConfigSheet::kGroups));
    // The group grid keeps the label id in column 4.
    const int plRow = RowWith(groups->GroupGrid(), 4, kPartyLine);
    ASSERT_GE(plRow, 0);
    // The press makes the party line current, and the double click then opens its member list,
    // where the candidates are offered.
    groups->GroupGrid().Control()->UserPress(1, plRow, 2);
    groups->GroupGrid().Control()->UserDoubleClick(plRow, 2);
    ASSERT_EQ(groups->GetMode(), CCfgGroupsPg::kMemberMode);
    const int candidate = RowWith(groups->CandidateGrid(), 0, kChosen);
    ASSERT_GE(candidate, 0);
    // A single press on a candidate makes it a member at once, storing both preset talk and preset
    // listen.
    groups->CandidateGrid().Control()->UserPress(1, candidate, 2);
    ASSERT_EQ(g_pConfig->GetPresetTalk(kChosen, kPartyLine), 1);
    ASSERT_EQ(g_pConfig->GetPresetListen(kChosen, kPartyLine), 1);

    sheet->SetActivePage(CConfigSheet::kLocalAdvanced);
    QApplication::processEvents();
    EXPECT_EQ(page->SourcePort(), kChosen);
    EXPECT_EQ(SourceRowPort(), kChosen);
    EXPECT_EQ(ShownLabel(), "CC09");
    EXPECT_EQ(Cell(kPartyLine, kPresetTalk), "1");
    // Both presets were on, so this click takes listen away and leaves 0x01, the talk bit. Had the
    // page gone on editing its first source, the byte of kFirst would have changed instead.
    Click(kPartyLine, kPresetListen);
    EXPECT_EQ(Rel(kChosen, kPartyLine), 0x01);
    EXPECT_EQ(Rel(kFirst, kPartyLine), 0x00);
}

// A source listed twice stays on the row of the label chosen; a source no
// longer listed gives way to the row the page then names as the source.
TEST_F(LocalAdvTest, AReloadKeepsTheRowOfTheChosenLabelOrNamesTheNewSource) {
    Open();
    // Searched by label text, because the port number is the same in both of this station's rows
    // and RowWith would stop at the first.
    const int listenRow = [&] {
        for (int r = 0; r < page->SourceGrid().GetRows().GetCount(); ++r)
            if (page->SourceGrid().GetCells().GetCell(r, 2).GetValue().ToText() == "LS7") return r;
        return -1;
    }();
    ASSERT_GE(listenRow, 0);
    page->SourceGrid().Control()->UserPress(1, listenRow, 2);
    ASSERT_EQ(ShownLabel(), "LS7");
    sheet->MarkPageStale(CConfigSheet::kLocalAdvanced);
    page->OnSetActive();
    EXPECT_EQ(page->SourcePort(), kStation);
    EXPECT_EQ(SourceRowLabel(), "LS7");
    EXPECT_EQ(ShownLabel(), "LS7");

    // The chosen port drops out of the list and leaves kOther as the one station. The port, the
    // current row and the label field must all move there together, or the next edit would go to a
    // source the user does not see.
    g_pConfig->SetPortFunction(kStation, 50);  // now a trunk: never a source
    sheet->MarkPageStale(CConfigSheet::kLocalAdvanced);
    page->OnSetActive();
    EXPECT_EQ(page->SourcePort(), kOther);
    EXPECT_EQ(SourceRowPort(), kOther);
    EXPECT_EQ(ShownLabel(), "ST12");
}

}  // namespace
