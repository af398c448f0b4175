// Hardware and Labels page: which ports are listed, Hardware Override and the
// module lists, what a click may enter and where the arrow keys stop.
#include <algorithm>
#include <ostream>

#include "tests/setup/guitest_set_ports_harness.h"
#include "tests/support/CheckCellLook.h"

namespace setportstest {
namespace {

// Both ends are included: Range(1, 32) holds 32 ports. A first above last gives an empty list.
std::vector<int> Range(int first, int last) {
    std::vector<int> v;
    for (int p = first; p <= last; ++p) v.push_back(p);
    return v;
}

TEST_F(PortsPage, ListsPortsOfCardsAndPortsWithAFunction) {
    Image().SetPortFunction(60, model::portfn::Vks720);  // slot 8 has no card
    Open();
    // The cards in slots 1 to 4 bring in 32 ports whether used or not. Port 60 joins them through
    // its function alone, and its neighbours 57 to 64 stay out.
    std::vector<int> expected = Range(1, 32);
    expected.push_back(60);
    EXPECT_EQ(ListedPorts(), expected);
    EXPECT_EQ(PortCell(1, kColFunction), PortFunctionName(model::portfn::Vks720));
    EXPECT_EQ(PortCell(1, kColTalk), "DIR");
    EXPECT_EQ(PortCell(1, kColDescription), "Director");
    EXPECT_EQ(PortCell(3, kColInterface), "FXR-31");
    EXPECT_EQ(PortCell(17, kColCard), "QMC-K6");
    // A slot holds eight ports, so port 20 is in slot (20 - 1) / 8 + 1 = 3.
    EXPECT_EQ(PortCell(20, kColSlot), "3");
    EXPECT_FALSE(app->IsModified());
}

TEST_F(PortsPage, HideUnusedAndHardwareOverrideChooseTheRows) {
    Open();
    ClickBox(CSetPortsPg::kIdHardwareOverride);
    // Override lists ports of empty slots as well, since a card can be chosen there.
    EXPECT_EQ(ListedPorts(), Range(1, 200));
    ClickBox(CSetPortsPg::kIdHideUnused);
    // Hide Unused wins over override: what remains are the nine ports with a function. Clicking
    // both boxes again must bring back the first list.
    EXPECT_EQ(ListedPorts(), (std::vector<int>{1, 2, 3, 4, 6, 7, 17, 18, 25}));
    ClickBox(CSetPortsPg::kIdHardwareOverride);
    ClickBox(CSetPortsPg::kIdHideUnused);
    EXPECT_EQ(ListedPorts(), Range(1, 32));
    EXPECT_FALSE(app->IsModified());
}

TEST_F(PortsPage, FrameModelLimitsThePorts) {
    const struct { int model; int last; } cases[] = {{1, 72}, {2, 24}, {0, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        // Steps through the first port of each of the 25 slots and gives it a card, so that the
        // frame model is the one thing left to shorten the list. 72 ports are 9 slots and 24 are
        // 3.
        for (int p = 1; p <= 200; p += 8) Image().SetCardType(p, 8);
        Image().SetFrameModel(c.model);
        if (!page) Open(); else Reload();
        EXPECT_EQ(ListedPorts(), Range(1, c.last));
    }
}

// Showing the page writes nothing: a trunk port shows no interface whatever
// the image holds, and a stray interface on a QMC-G6 slot stays until an edit.
TEST_F(PortsPage, ListingTrunkAndQmcG6PortsWritesNothing) {
    Image().SetInterfaceType(17, 1);
    Image().SetInterfaceType(26, 4);
    // Taken after the two stray interfaces were set, so any difference found later was written by
    // the page itself.
    g_pConfigSnapshot->CopyFrom(Image());
    Open();
    Reload();
    EXPECT_TRUE(Image() == *g_pConfigSnapshot);
    EXPECT_FALSE(app->IsModified());
    EXPECT_EQ(sheet->notices, 0);
    EXPECT_EQ(PortCell(17, kColTalk), "");
    EXPECT_EQ(PortCell(17, kColInterface), "(None)");
}

// The edit that makes a slot QMC-G6 clears the interfaces of its ports with
// it, and announces it.
TEST_F(PortsPage, TheEditMakingAQmcG6SlotClearsItsInterfaces) {
    Open();
    ClickBox(CSetPortsPg::kIdHardwareOverride);
    // The card belongs to the slot, so an edit in the row of port 2 reaches ports 1 to 8. Port 3
    // had an interface before, which makes the clearing visible, and the sheet still gets one
    // notice.
    ASSERT_TRUE(Choose(Ports(), RowOf(2), kColCard, CardName(kQmcG6Card)));
    for (int p = 1; p <= 8; ++p) EXPECT_EQ(Image().GetInterfaceType(p), 0) << p;
    EXPECT_EQ(PortCell(3, kColInterface), "(None)");
    EXPECT_EQ(sheet->notices, 1);
}

// A trunk port whose slot stops carrying the trunk card loses its function,
// and its row shows its labels again as a fresh fill would.
TEST_F(PortsPage, ATrunkPortLeftWithoutFunctionShowsItsLabels) {
    Open();
    ClickBox(CSetPortsPg::kIdHardwareOverride);
    // While port 17 is a trunk its label cells are blank although the image holds labels. Losing
    // the function must therefore redraw the whole row, not just the function cell.
    ASSERT_EQ(PortCell(17, kColTalk), "");
    ASSERT_TRUE(Choose(Ports(), RowOf(17), kColCard, CardName(kQmcG6Card)));
    ASSERT_EQ(Image().GetPortFunction(17), 0);
    EXPECT_FALSE(Image().GetLabelText(17, 1).empty());
    EXPECT_EQ(PortCell(17, kColTalk), Image().GetLabelText(17, 1));
    EXPECT_EQ(PortCell(17, kColListen), Image().GetLabelText(17, 2));
    EXPECT_EQ(PortCell(17, kColDescription), Image().GetLabelDescription(17));
}

// An edit that changes which ports are listed leaves the rows a fill would
// list, each showing what a fill shows (lists of the current row included),
// and keeps the user's place: the same port and column while the port is
// listed, else the row now at that position.
struct ListedCase {
    // Also the last part of the test's name, so it may hold letters, digits and underscores but no
    // spaces.
    const char* name;
    bool hide;
    bool override;
    int port;  // whose row is edited
    int column;
    std::string choice;
    // Must match the boxes that come up one for one, because the test ends by checking that no
    // answer is left over.
    std::vector<int> answers;
    bool rowStays;
    // Switches override off after the edit, for a row that outlasts the edit and goes with the
    // box.
    bool thenOverrideOff = false;
};

// GoogleTest finds this by argument type and prints the case name in place of the raw bytes of the
// struct.
void PrintTo(const ListedCase& c, std::ostream* os) { *os << c.name; }

class ListedPortsAfterAnEdit : public PortsPage, public ::testing::WithParamInterface<ListedCase> {};

TEST_P(ListedPortsAfterAnEdit, AreWhatAFillListsWithThePlaceKept) {
    const ListedCase& c = GetParam();
    Image().SetPortFunction(60, model::portfn::Vks720);  // slot 8 has no card
    g_pConfigSnapshot->CopyFrom(Image());
    Open();
    if (c.hide) ClickBox(CSetPortsPg::kIdHideUnused);
    if (c.override) ClickBox(CSetPortsPg::kIdHardwareOverride);
    // Read before the edit, because a port that leaves the list has no row afterwards. This number
    // is then where the current cell is expected to stay.
    const int row = RowOf(c.port);
    for (int a : c.answers) boxes.Answer(a);
    ASSERT_TRUE(Choose(Ports(), row, c.column, c.choice));
    if (c.thenOverrideOff) ClickBox(CSetPortsPg::kIdHardwareOverride);

    const std::vector<int> listed = ListedPorts();
    EXPECT_EQ(std::find(listed.begin(), listed.end(), c.port) != listed.end(), c.rowStays);
    // An empty text means that this page, patched by the edit, shows the same as a page filled
    // from scratch.
    EXPECT_EQ(DifferencesFromAFreshPage(), "");
    // When the row goes, its number is kept but limited to the last row. Port 60 is at row 32 of
    // 33 rows, counted from 0; once it is gone 32 rows remain and the current row becomes 31.
    if (c.rowStays)
        EXPECT_EQ(CurrentPort(), c.port);
    else
        EXPECT_EQ(Ports().GetPosition().GetRow(), std::min(row, int(listed.size()) - 1));
    EXPECT_EQ(page->m_nPort, CurrentPort());
    EXPECT_EQ(Ports().GetPosition().GetColumn(), c.column);
    EXPECT_EQ(sheet->notices, 1);
    EXPECT_EQ(boxes.PendingAnswers(), 0u);
}

constexpr int kYes = platform::IDYES;

// A row stays for one of three reasons: its slot has a card, its port still has a function, or
// override lists every port. Port 17 loses its trunk function with its card, so hiding unused
// ports drops it. Port 1 keeps its station function on the new card and stays. Taking a function
// away asks first, hence kYes; the card edits here ask nothing.
INSTANTIATE_TEST_SUITE_P(
    PortsPage, ListedPortsAfterAnEdit,
    ::testing::Values(
        ListedCase{"FunctionToNoneWithUnusedHidden", true, false, 6, kColFunction, "(None)", {kYes}, false},
        ListedCase{"FunctionToNoneOnASlotWithoutCard", false, false, 60, kColFunction, "(None)", {kYes}, false},
        ListedCase{"FunctionToNoneOnASlotWithACard", false, false, 6, kColFunction, "(None)", {kYes}, true},
        ListedCase{"CardRemovedWithUnusedHidden", true, true, 17, kColCard, "(None)", {}, false},
        ListedCase{"CardChangedWithUnusedHidden", true, true, 17, kColCard, "QVC-K6", {}, false},
        ListedCase{"QmcG6WithUnusedHiddenKeepsItsStations", true, true, 1, kColCard, "QMC-G6", {}, true},
        ListedCase{"CardRemovedWithEveryPortListed", false, true, 17, kColCard, "(None)", {}, true},
        ListedCase{"CardRemovedThenOverrideOff", false, true, 17, kColCard, "(None)", {}, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A row that goes leaves the rows in view where they were.
TEST_F(PortsPage, ARowThatGoesKeepsTheScrollPosition) {
    // Every port gets a function so that all 200 are listed with Hide Unused on. Removing one
    // function then takes out exactly one row.
    for (int p = 1; p <= 200; ++p)
        if (Image().GetPortFunction(p) == 0) Image().SetPortFunction(p, model::portfn::Vks720);
    Open();
    ClickBox(CSetPortsPg::kIdHideUnused);
    ASSERT_EQ(ListedPorts().size(), 200u);
    Ports().GetRows().SetTopRow(2, 120);
    ClickCell(Ports(), RowOf(130), kColTalk);
    // Checks that the click itself did not scroll the grid, or the later comparison would prove
    // nothing.
    ASSERT_EQ(Ports().GetRows().GetTopRow(), 120);
    boxes.Answer(kYes);
    ASSERT_TRUE(Choose(Ports(), RowOf(130), kColFunction, "(None)"));
    EXPECT_EQ(ListedPorts().size(), 199u);
    EXPECT_EQ(Ports().GetRows().GetTopRow(), 120);
    // Port 130 stood at row 129, and with it gone that row holds port 131.
    EXPECT_EQ(CurrentPort(), 131);
    EXPECT_EQ(Ports().GetPosition().GetColumn(), kColFunction);
}

// A reload (the page was marked stale elsewhere) finds both grids where the
// user left them; a port gone meanwhile leaves the row now at that place.
TEST_F(PortsPage, AReloadKeepsThePlaceInBothGrids) {
    // Slots above 4 have no card, so these ports are listed for their function alone and drop out
    // when it is taken away.
    for (int p = 33; p <= 200; ++p) Image().SetPortFunction(p, model::portfn::Vks720);
    Open();
    Ports().GetRows().SetTopRow(2, 100);
    ClickCell(Ports(), RowOf(110), kColDescription);
    // Read back and not assumed to be 100, since the click may have scrolled the grid.
    const int top = Ports().GetRows().GetTopRow();
    Reload();
    EXPECT_EQ(Ports().GetRows().GetTopRow(), top);
    EXPECT_EQ(CurrentPort(), 110);
    EXPECT_EQ(page->m_nPort, 110);
    EXPECT_EQ(Ports().GetPosition().GetColumn(), kColDescription);
    const int row = Ports().GetPosition().GetRow();
    // Written to the image without an edit on the page. The reload finds port 110 missing, keeps
    // the row number and lands on port 111.
    Image().SetPortFunction(110, 0);
    Reload();
    EXPECT_EQ(Ports().GetPosition().GetRow(), row);
    EXPECT_EQ(CurrentPort(), 111);

    ClickBox(CSetPortsPg::kIdControls);
    ClickCell(Labels(), LabelRow(40), kLblDescription);
    Reload();
    EXPECT_EQ(Labels().GetCells().GetCell(Labels().GetPosition().GetRow(), kLblIndex).GetValue().ToInt16(), 40);
    // Control 40 has id 296 + 40 = 336.
    EXPECT_EQ(page->m_nLabel, 336);
    EXPECT_EQ(Labels().GetPosition().GetColumn(), kLblDescription);
}

// Sorted on a column an edit changes, the row stands where a fill puts it
// and the current cell goes with it.
TEST_F(PortsPage, AnEditedRowStandsWhereItsSortPutsIt) {
    Open();
    ClickHeading(Ports(), kColType);  // on the function code
    // Port 6 gets a different function code, so its place in the sorted grid may change. The
    // current cell has to follow the port, not the row number.
    ASSERT_TRUE(Choose(Ports(), RowOf(6), kColFunction, PortFunctionName(model::portfn::Vks41)));
    ASSERT_EQ(Image().GetPortFunction(6), model::portfn::Vks41);
    EXPECT_EQ(DifferencesFromAFreshPage(), "");
    EXPECT_EQ(CurrentPort(), 6);
    EXPECT_EQ(Ports().GetPosition().GetColumn(), kColFunction);

    ClickBox(CSetPortsPg::kIdPartyLines);
    ClickHeading(Labels(), kLblTalk);
    // AAA sorts away from the PL defaults in either direction, so row 5 cannot stay in the middle
    // of the list.
    TypeInto(Labels(), LabelRow(5), kLblTalk, "AAA");
    ASSERT_EQ(Image().GetLabelText(205, 1), "AAA");
    EXPECT_EQ(DifferencesFromAFreshPage(), "");
    EXPECT_EQ(Labels().GetCells().GetCell(Labels().GetPosition().GetRow(), kLblIndex).GetValue().ToInt16(), 5);
    EXPECT_EQ(Labels().GetPosition().GetColumn(), kLblTalk);
    EXPECT_EQ(page->m_nLabel, 205);
}

TEST_F(PortsPage, HardwareOverrideSwapsWhichColumnsAreWhite) {
    Open();
    // Fetched once and used on both sides of the click, so the checks rely on it reading the live
    // column colours.
    CDatatblColumns cols = Ports().GetColumns();
    const auto white = [&](int c) { return cols.GetColumn(c).GetBackColor() == std::int32_t(platform::kColorWhite); };
    // These columns are edited with override off, while 9 and 10 are hardware and become editable
    // with it on. The two sets swap, so labels and hardware are not open at the same time.
    for (int c : {2, 3, 4, 5, 6, 7, 11}) EXPECT_TRUE(white(c)) << c;
    for (int c : {9, 10}) EXPECT_FALSE(white(c)) << c;
    EXPECT_FALSE(Control<QComboBox>(CSetPortsPg::kIdRelayList)->isEnabled());
    ClickBox(CSetPortsPg::kIdHardwareOverride);
    for (int c : {2, 3, 4, 5, 6, 7, 11}) EXPECT_FALSE(white(c)) << c;
    for (int c : {9, 10}) EXPECT_TRUE(white(c)) << c;
    EXPECT_TRUE(Control<QComboBox>(CSetPortsPg::kIdRelayList)->isEnabled());
    // A typed label is refused while the hardware is edited.
    TypeInto(Ports(), RowOf(2), kColTalk, "NEW");
    EXPECT_EQ(Image().GetLabelText(2, 1), "@002");
    EXPECT_FALSE(app->IsModified());
}

TEST_F(PortsPage, ReloadWhileOnLineSwitchesHardwareOverrideOff) {
    Open();
    ClickBox(CSetPortsPg::kIdHardwareOverride);
    ASSERT_TRUE(page->m_bHardwareOverride);
    app->SetOnLine(true);
    // Going on line does not touch the page by itself here; the reload clears the box, disables it
    // and shortens the list from 200 ports to 32.
    Reload();
    EXPECT_FALSE(page->m_bHardwareOverride);
    EXPECT_FALSE(Control<QCheckBox>(CSetPortsPg::kIdHardwareOverride)->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(CSetPortsPg::kIdHardwareOverride)->isEnabled());
    EXPECT_EQ(ListedPorts(), Range(1, 32));
    EXPECT_EQ(sheet->state[0], 2);
    app->SetOnLine(false);
    Reload();
    EXPECT_TRUE(Control<QCheckBox>(CSetPortsPg::kIdHardwareOverride)->isEnabled());
}

TEST_F(PortsPage, ModuleListsStoreTheChosenCount) {
    Image().SetRelayModuleCount(2);
    // The lists offer 0 to 10. A stored 12 leaves nothing selected, so the page does not pass off
    // another count as the stored one.
    Image().SetInputModuleCount(12);  // more than the list offers
    Open();
    auto* relays = Control<QComboBox>(CSetPortsPg::kIdRelayList);
    auto* inputs = Control<QComboBox>(CSetPortsPg::kIdInputList);
    EXPECT_EQ(relays->currentText(), "2");
    EXPECT_EQ(inputs->currentIndex(), -1);
    ASSERT_EQ(relays->count(), 11);
    // The lists are disabled until override is on, and a disabled list takes no keys.
    ClickBox(CSetPortsPg::kIdHardwareOverride);
    relays->setFocus();
    QTest::keyClick(relays, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(Image().GetRelayModuleCount(), 3);
    EXPECT_EQ(sheet->notices, 1);
    inputs->setFocus();
    // End goes to the last entry, 10, which replaces the stored 12 that the list could not show.
    QTest::keyClick(inputs, Qt::Key_End);
    EXPECT_EQ(Image().GetInputModuleCount(), 10);
    EXPECT_TRUE(app->IsModified());
}

// A click that must not enter the cell: (port, column, override).
TEST_F(PortsPage, ClicksOnCellsThatDoNotApplyAreRefused) {
    Open();
    const struct { int port; int column; const char* why; } refused[] = {
        {17, kColTalk, "trunk label"},
        {17, kColInterface, "trunk interface"},
        {3, kColXpAp, "interface panels"},
        {2, kColXpAp, "VKS-41 panels"},
        {1, kColDtmf, "station DTMF decoding"},
        {1, kColPartyLine, "station party line"},
        {1, kColCard, "card without override"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.why);
        ClickCell(Ports(), RowOf(c.port), c.column);
        // The second click lands on a cell that may already be current, and it must be refused as
        // well.
        ClickCell(Ports(), RowOf(c.port), c.column);
        EXPECT_EQ(Ports().GetPosition().GetEditHwnd(), nullptr);
        EXPECT_EQ(Ports().GetPosition().GetDropDownHwnd(), nullptr);
    }
    EXPECT_EQ(Image().GetDtmfDecoding(1), 0);
    EXPECT_EQ(Image().GetPartyLineEnable(1), 0);
    // Two accepted clicks on a toggle would cancel out and leave 0 in the image, so it is the
    // notice count that shows none got through.
    EXPECT_EQ(sheet->notices, 0);

    // Allowed: the interface toggles, and the trunk's function list.
    ClickCell(Ports(), RowOf(3), kColDtmf);
    EXPECT_EQ(Image().GetDtmfDecoding(3), 1);
    EXPECT_EQ(PortCell(3, kColDtmf), "1");
    ClickCell(Ports(), RowOf(3), kColPartyLine);
    ClickCell(Ports(), RowOf(3), kColPartyLine);
    EXPECT_EQ(Image().GetPartyLineEnable(3), 0);
    // One notice for the DTMF click and two for the Party Line clicks, even though the second of
    // those restores the old value.
    EXPECT_EQ(sheet->notices, 3);
    ClickCell(Ports(), RowOf(17), kColFunction);
    EXPECT_NE(Ports().GetPosition().GetDropDownHwnd(), nullptr);
    QTest::keyClick(Ports().GetPosition().GetDropDownHwnd(), Qt::Key_Escape);
}

// The toggle cells store the state they show after the click, also when
// the image changed behind the page.
TEST_F(PortsPage, ToggleCellsStoreTheStateTheyShow) {
    // The getter and setter are member pointers, so both toggles run through the same steps and
    // differ in nothing but the case row.
    struct Case {
        const char* name;
        int column;
        int (CConfigImage::*get)(int) const;
        void (CConfigImage::*set)(int, bool);
    } cases[] = {
        {"DTMF Decoding", kColDtmf, &CConfigImage::GetDtmfDecoding, &CConfigImage::SetDtmfDecoding},
        {"Party Line", kColPartyLine, &CConfigImage::GetPartyLineEnable, &CConfigImage::SetPartyLineEnable},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClickCell(Ports(), RowOf(3), c.column);
        EXPECT_EQ((Image().*c.get)(3), 1);
        EXPECT_EQ(PortCell(3, c.column), "1");
        (Image().*c.set)(3, false);
        // The cell still shows 1 while the image already holds 0. The click must store what the
        // cell turns to, 0; flipping the image's value would store 1.
        ClickCell(Ports(), RowOf(3), c.column);
        EXPECT_EQ(PortCell(3, c.column), "0");
        EXPECT_EQ((Image().*c.get)(3), 0);
    }
    ClickBox(CSetPortsPg::kIdPartyLines);
    ClickCell(Labels(), LabelRow(5), kLblAvailable);
    EXPECT_EQ(Image().IsLabelDefined(205), 1);
    Image().ClearLabelDefined(205);
    ClickCell(Labels(), LabelRow(5), kLblAvailable);
    EXPECT_EQ(LabelCell(5, kLblAvailable), "0");
    EXPECT_EQ(Image().IsLabelDefined(205), 0);
    // Three toggles with two clicks each. The direct writes to the image in between are not
    // announced.
    EXPECT_EQ(sheet->notices, 6);
}

// DTMF Decoding and Party Line show as check boxes the user can flip on the
// interface ports; greyed for a station or trunk, or while the hardware is
// edited, they show as boxes that cannot change.
TEST_F(PortsPage, ToggleCellsLookEnabledOnlyWhereTheyCanChange) {
    // Ports 7 and 18 start switched on, so the look is checked for ticked boxes as well as empty
    // ones.
    Image().SetDtmfDecoding(7, true);
    Image().SetPartyLineEnable(18, true);
    Open();
    const auto expectLook = [&](CDatatbl& g, int row, int column, bool enabled) {
        testsupport::ExpectCheckCellLook(*g.Control(), row, column, enabled);
    };
    const struct {
        int port;
        bool hardwareOverride;
        bool enabled;
    } cases[] = {
        {3, false, true},  {7, false, true},  {18, false, true}, {4, false, true},
        {1, false, false}, {2, false, false}, {17, false, false},
        {3, true, false},  {7, true, false},
    };
    // ClickBox flips the box, so a second click would switch override off again. The flag keeps it
    // to one click, which also means that the override rows have to come last in the table.
    bool overrideOn = false;
    for (const auto& c : cases) {
        if (c.hardwareOverride && !overrideOn) {
            ClickBox(CSetPortsPg::kIdHardwareOverride);
            overrideOn = true;
        }
        for (int column : {kColDtmf, kColPartyLine}) {
            SCOPED_TRACE("port " + std::to_string(c.port) + " column " + std::to_string(column));
            expectLook(Ports(), RowOf(c.port), column, c.enabled);
        }
    }
    ClickBox(CSetPortsPg::kIdPartyLines);
    expectLook(Labels(), LabelRow(5), kLblAvailable, true);
}

TEST_F(PortsPage, QmcG6SlotRefusesAnInterfaceEvenWithOverride) {
    Open();
    ClickBox(CSetPortsPg::kIdHardwareOverride);
    // Port 26 is in slot 4, ports 25 to 32, which holds the QMC-G6 card. Override turns the
    // interface column white, but the cell's own grey must still win for this row.
    EXPECT_FALSE(Choose(Ports(), RowOf(26), kColInterface, "CMI-35"));
    EXPECT_EQ(Image().GetInterfaceType(26), 0);
    EXPECT_EQ(Ports().GetCells().GetCell(RowOf(26), kColInterface).GetBackColor(),
              std::int32_t(platform::kColorGrey));
}

TEST_F(PortsPage, GreyCellsFollowEachRowsPort) {
    Open();
    const auto grey = [&](int port, int c) {
        return Ports().GetCells().GetCell(RowOf(port), c).GetBackColor() == std::int32_t(platform::kColorGrey);
    };
    // Each row lists the grey cells in full, and the loop checks the others for not being grey.
    // Port 17 is the trunk, 3 an interface, 2 a VKS-41, 1 a station, 5 has no function and 26 is
    // on the QMC-G6 card.
    const struct { int port; std::vector<int> greyCells; } rows[] = {
        {17, {3, 4, 5, 6, 7, 10, 11}},
        {3, {3}},
        {2, {3, 7, 11}},
        {1, {7, 11}},
        {5, {7, 11}},
        {26, {7, 10, 11}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.port);
        for (int c : {3, 4, 5, 6, 7, 10, 11}) {
            const bool expected = std::find(r.greyCells.begin(), r.greyCells.end(), c) != r.greyCells.end();
            EXPECT_EQ(grey(r.port, c), expected) << c;
        }
    }
}

TEST_F(PortsPage, UpAndDownStopOnlyWhereTheColumnApplies) {
    Open();
    // Column 3 (panels) skips interfaces and the trunk; 7 skips stations.
    ClickCell(Ports(), RowOf(6), kColTalk);
    // The column is set directly because a click on this cell would open its list, which would
    // then take the arrow keys.
    Ports().GetPosition().SetColumn(kColXpAp);
    Key(Ports(), Qt::Key_Up);
    EXPECT_EQ(Ports().GetPosition().GetRow(), RowOf(5));
    Key(Ports(), Qt::Key_Up);  // 4 and 3 are interfaces
    // The arrows skip by interface and trunk, so port 2 is a stop although its panels cell is
    // grey.
    EXPECT_EQ(Ports().GetPosition().GetRow(), RowOf(2));
    ClickCell(Ports(), RowOf(1), kColTalk);
    Ports().GetPosition().SetColumn(kColDtmf);
    Key(Ports(), Qt::Key_Down);
    EXPECT_EQ(Ports().GetPosition().GetRow(), RowOf(3));
    Key(Ports(), Qt::Key_Down);
    EXPECT_EQ(Ports().GetPosition().GetRow(), RowOf(4));
    Key(Ports(), Qt::Key_Down);  // 5 and 6 are not interfaces
    EXPECT_EQ(Ports().GetPosition().GetRow(), RowOf(7));
    // The trunk port takes only its function.
    ClickCell(Ports(), RowOf(16), kColTalk);
    Key(Ports(), Qt::Key_Down);
    EXPECT_EQ(Ports().GetPosition().GetRow(), RowOf(18));
    ClickCell(Ports(), RowOf(16), kColFunction);
    // The click opened the function list. It has to close first, or Down would move in the list
    // and not in the grid.
    QTest::keyClick(Ports().GetPosition().GetDropDownHwnd(), Qt::Key_Escape);
    Key(Ports(), Qt::Key_Down);
    EXPECT_EQ(Ports().GetPosition().GetRow(), RowOf(17));
    // A QMC-G6 slot has no interfaces: its ports are passed over in column 10.
    ClickBox(CSetPortsPg::kIdHardwareOverride);
    Ports().GetPosition().SetRow(RowOf(24));
    Ports().GetPosition().SetColumn(kColInterface);
    Key(Ports(), Qt::Key_Down);
    // Ports 25 to 32 are passed in one step. Port 33 can be reached because override lists the
    // slots without a card too.
    EXPECT_EQ(Ports().GetPosition().GetRow(), RowOf(33));
    Ports().GetPosition().SetColumn(kColCard);
    Key(Ports(), Qt::Key_Up);
    // The card column has no such gaps: Up from 33 stops at 32, a port the interface column passed
    // over.
    EXPECT_EQ(Ports().GetPosition().GetRow(), RowOf(32));
}

TEST_F(PortsPage, TabPassesOverGreyCells) {
    Open();
    ClickCell(Ports(), RowOf(1), kColDescription);
    Key(Ports(), Qt::Key_Tab);  // 7 grey, 8 to 10 grey columns, 11 grey: next row
    EXPECT_EQ(Ports().GetPosition().GetRow(), RowOf(2));
    // Tab runs off the end of row 1 and goes on at the first cell of row 2 that can be entered.
    EXPECT_EQ(Ports().GetPosition().GetColumn(), kColFunction);
    Key(Ports(), Qt::Key_Tab);  // VKS-41 has no panels
    EXPECT_EQ(Ports().GetPosition().GetColumn(), kColTalk);
}

TEST_F(PortsPage, HeadingClickOnTypeSortsByFunctionCode) {
    Open();
    ClickHeading(Ports(), kColType);
    // Reads the code column and not the text in view, since the order of the codes need not be
    // that of the names.
    std::vector<int> codes;
    for (int r = 0; r < Ports().GetRows().GetCount(); ++r)
        codes.push_back(Ports().GetCells().GetCell(r, kColFunctionCode).GetValue().ToInt16());
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
    // The current row may hold another port after the sort, so the page's port number must be the
    // one now in that row.
    EXPECT_EQ(page->m_nPort, ListedPorts()[std::size_t(Ports().GetPosition().GetRow())]);
    ClickHeading(Ports(), kColPort);
    EXPECT_EQ(ListedPorts(), Range(1, 32));
}

TEST_F(PortsPage, RadioButtonsShowTheLabelViewsAndSurviveAReload) {
    Open();
    ClickBox(CSetPortsPg::kIdControls);
    EXPECT_FALSE(Ports().Widget()->isVisible());
    EXPECT_TRUE(Labels().Widget()->isVisible());
    EXPECT_EQ(Labels().GetRows().GetCount(), 60);
    // The logic input column applies to controls, so it is shown for them and hidden for party
    // lines.
    EXPECT_FALSE(Labels().Control()->Model().Column(kLblInput).hidden);
    // The reload must refill the grid chosen by the radio button and not fall back to the ports.
    Reload();
    EXPECT_TRUE(Labels().Widget()->isVisible());
    EXPECT_EQ(Labels().GetRows().GetCount(), 60);
    ClickBox(CSetPortsPg::kIdPartyLines);
    EXPECT_EQ(Labels().GetRows().GetCount(), 64);
    EXPECT_TRUE(Labels().Control()->Model().Column(kLblInput).hidden);
    ClickBox(CSetPortsPg::kIdFixedGroups);
    EXPECT_EQ(Labels().GetRows().GetCount(), 32);
    ClickBox(CSetPortsPg::kIdPorts);
    EXPECT_TRUE(Ports().Widget()->isVisible());
    EXPECT_FALSE(Labels().Widget()->isVisible());
}

TEST_F(PortsPage, ControlsShowTheirLogicInput) {
    // Two modules give 12 inputs, six each. Control n uses module (n - 1) / 6 + 1 and input (n -
    // 1) % 6 + 1: control 8 gets module 2, input 2, and control 13 would need a third module.
    Image().SetInputModuleCount(2);
    Open();
    ClickBox(CSetPortsPg::kIdControls);
    EXPECT_EQ(LabelCell(1, kLblInput), "GIX-6 Module 1, Input 1");
    EXPECT_EQ(LabelCell(8, kLblInput), "GIX-6 Module 2, Input 2");
    EXPECT_EQ(LabelCell(12, kLblInput), "GIX-6 Module 2, Input 6");
    EXPECT_EQ(LabelCell(13, kLblInput), "(no GIX-6 module)");
}

TEST_F(PortsPage, KatakanaBoxFollowsThePcSetting) {
    Open();
    EXPECT_FALSE(Control<QCheckBox>(CSetPortsPg::kIdEnterKatakana)->isVisible());
    app->Settings()->m_bEnableKatakana = 1;
    Reload();
    // The same pointer is used after the next reload, so a reload must keep the control and just
    // show or hide it.
    auto* box = Control<QCheckBox>(CSetPortsPg::kIdEnterKatakana);
    EXPECT_TRUE(box->isVisible());
    ClickBox(CSetPortsPg::kIdEnterKatakana);
    EXPECT_TRUE(page->Katakana().mode);
    app->Settings()->m_bEnableKatakana = 0;
    Reload();
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(box->isChecked());
    // The mode has to end with the setting. If it stayed on, keys would still be converted with no
    // visible box to switch it off.
    EXPECT_FALSE(page->Katakana().mode);
}

}  // namespace
}  // namespace setportstest
