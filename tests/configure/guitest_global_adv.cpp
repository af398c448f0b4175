// The Global Advanced page inside a real Configure sheet: the labels and
// columns of each class, what a cell change stores, and what it marks.
#include <QListWidget>

#include "tests/configure/guitest_applications_fixture.h"
#include "tests/support/CheckCellLook.h"

namespace {

using cfgtest::PagesTest;
using Kind = CGlobalAdvPg::LabelKind;
using C = CGlobalAdvPg::Column;

// The first four are ports, set up with DefinePort; the next three are labels above the port
// range, set up with DefineLabel.
constexpr int kStationA = 2, kStationB = 5, kIfb = 8, kTrunk = 9;
constexpr int kPartyLine = 203, kFixedGroup = 270, kControl = 300;

// A test adds its own settings to the image, calls OpenPage, and then uses Show to switch the
// class of labels listed. The grid holds one class at a time, so a label's row can be looked up
// only after its class is shown.
class GlobalAdvTest : public PagesTest {
protected:
    CGlobalAdvPg* page = nullptr;

    void SetUp() override {
        // The base fixture goes first, because the definitions below write into the image it
        // prepares.
        PagesTest::SetUp();
        DefinePort(kStationA, 6, "STNA", "station a");
        DefinePort(kStationB, 7, "STNB", "station b");
        DefinePort(kIfb, 22, "IFB1", "ifb");
        g_pConfig->SetLabelText(kIfb, "PGM1", 2);  // split labels
        DefinePort(kTrunk, 50, "TRK1");
        DefineLabel(kPartyLine, "PL03", "party");
        DefineLabel(kFixedGroup, "GRP6", "group");
        DefineLabel(kControl, "CTL4", "control");
        // A second group beside kFixedGroup: one test checks that a click on its neighbour leaves
        // it alone, another removes it before a reload.
        DefineLabel(kFixedGroup + 1, "GRP7");
    }
    void OpenPage() {
        Open(CConfigSheet::kGlobalAdvanced);
        page = PageAt<CGlobalAdvPg>(CConfigSheet::kGlobalAdvanced);
    }
    // Four stations, two with In Use Tally set, sorted on that column.
    CDatatbl& OpenSortedOnInUseTally() {
        // With these, stations 2, 3, 4 and 5 have the flags 1, 0, 1, 0, so sorting on the tally
        // really has to move rows.
        DefinePort(3, 6, "AAAA");
        DefinePort(4, 6, "BBBB");
        g_pConfig->SetInUseTally(4);
        g_pConfig->SetInUseTally(kStationA);
        OpenPage();
        ClickHeading(page->Grid(), C::kColInUseTally);
        return page->Grid();
    }
    void Show(Kind kind) {
        page->Radio(kind)->click();
        QApplication::processEvents();
    }
    // Sorted by number, so the result says which labels are listed and not how the grid orders
    // them.
    std::vector<int> Ids() {
        std::vector<int> ids = Column(page->Grid(), C::kColLabelId);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Walks the columns in enum order, so an expected list must name them in that order too.
    std::vector<int> HiddenOptionColumns() {
        std::vector<int> out;
        for (int c = C::kColAutoListen; c <= C::kColPriority; ++c)
            if (Hidden(page->Grid(), c)) out.push_back(c);
        return out;
    }
    // Flips the option cell of the label's row as a click does.
    void ClickCell(int id, int column) { ClickRow(page->Grid(), C::kColLabelId, id, column); }
    void ChooseHideMode(int id, const char* item) {
        CDatatbl& g = page->Grid();
        const int r = RowOf(g, C::kColLabelId, id);
        ASSERT_GE(r, 0);
        // One press may only make the cell current. The second is sent only if no drop-down is
        // visible, because a further press on an open one could close it.
        g.Control()->UserPress(1, r, C::kColHideLabel);
        if (!g.Control()->DropDownWindow() || !g.Control()->DropDownWindow()->isVisible())
            g.Control()->UserPress(1, r, C::kColHideLabel);
        auto* list = qobject_cast<QListWidget*>(g.Control()->DropDownWindow());
        ASSERT_NE(list, nullptr);
        // An exact match must give one item, so a missing or repeated entry fails here instead of
        // clicking the wrong line.
        const auto found = list->findItems(QString::fromLatin1(item), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << item;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
        QApplication::processEvents();
    }
};

TEST_F(GlobalAdvTest, FirstOpeningShowsEveryDefinedStation) {
    OpenPage();
    // No class has been chosen yet, so Station is the one the page starts with. Functions 6 and 7
    // both count as stations.
    EXPECT_TRUE(page->Radio(Kind::Station)->isChecked());
    EXPECT_EQ(Ids(), (std::vector<int>{kStationA, kStationB}));
    EXPECT_EQ(HiddenOptionColumns(), (std::vector<int>{C::kColPageOverride, C::kColPriority}));
    EXPECT_EQ(sheet->StateOfPage(CConfigSheet::kGlobalAdvanced), PageState::Current);
}

TEST_F(GlobalAdvTest, EachClassListsItsLabelsAndHidesWhatDoesNotApply) {
    struct Case {
        Kind kind;
        std::vector<int> ids;
        std::vector<int> hidden;
    } cases[] = {
        {Kind::Interface, {kIfb}, {C::kColPageOverride, C::kColPriority}},
        {Kind::PartyLine,
         {kPartyLine},
         {C::kColAutoSignal, C::kColPageOverride, C::kColGlobalIfb, C::kColGlobalIso, C::kColPriority}},
        {Kind::FixedGroup,
         {kFixedGroup, kFixedGroup + 1},
         {C::kColAutoSignal, C::kColGlobalIfb, C::kColGlobalIso, C::kColPriority}},
        {Kind::Control,
         {kControl},
         {C::kColAutoSignal, C::kColPageOverride, C::kColGlobalIfb, C::kColGlobalIso, C::kColPriority}},
        {Kind::Station, {kStationA, kStationB}, {C::kColPageOverride, C::kColPriority}},
    };
    OpenPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        Show(c.kind);
        EXPECT_EQ(Ids(), c.ids);
        EXPECT_EQ(HiddenOptionColumns(), c.hidden);
    }
}

TEST_F(GlobalAdvTest, RowsCarryNumberLabelsAndStoredOptions) {
    // Set in the image before opening, so the rows are checked against stored values and not
    // against earlier clicks.
    g_pConfig->SetGlobalIso(kIfb);
    g_pConfig->SetGlobalLabelHideMode(kIfb, 2);
    g_pConfig->SetAutoListen(kPartyLine);
    OpenPage();
    Show(Kind::Interface);
    CDatatbl& g = page->Grid();
    int r = RowOf(g, C::kColLabelId, kIfb);
    EXPECT_EQ(Id(g, r, C::kColNumber), kIfb);
    EXPECT_EQ(Text(g, r, C::kColTalk), "IFB1");
    EXPECT_EQ(Text(g, r, C::kColListen), "PGM1");
    EXPECT_EQ(Id(g, r, C::kColGlobalIso), 1);
    EXPECT_EQ(Id(g, r, C::kColAutoListen), 0);
    EXPECT_EQ(Text(g, r, C::kColHideLabel), "Listen");
    EXPECT_EQ(Id(g, r, C::kColTypeCode), 22);
    Show(Kind::PartyLine);
    r = RowOf(g, C::kColLabelId, kPartyLine);
    EXPECT_EQ(Id(g, r, C::kColNumber), 3);
    EXPECT_EQ(Text(g, r, C::kColListen), "PL03");  // the talk label again
    EXPECT_EQ(Id(g, r, C::kColAutoListen), 1);
    // An option that does not apply to the class has an empty cell, not a 0.
    EXPECT_TRUE(g.GetCells().GetCell(r, C::kColGlobalIfb).GetValue().IsEmpty());
    // No row was clicked: after the class changes, the details already describe the only party
    // line.
    EXPECT_EQ(LabelText(page, CGlobalAdvPg::kLabelId), "PL03");
    EXPECT_EQ(LabelText(page, CGlobalAdvPg::kDescriptionId), "party");
    EXPECT_TRUE(HasPicture(page, CGlobalAdvPg::kPictureId));
}

// A click on an option cell flips that label's bit and nothing else.
TEST_F(GlobalAdvTest, ClickingAnOptionCellFlipsOnlyThatLabelsBit) {
    // The getter is a member function pointer, so one loop can check a different option in each
    // case.
    struct Case {
        Kind kind;
        int id;
        int column;
        int (CConfigImage::*get)(int) const;
    } cases[] = {
        {Kind::Station, kStationB, C::kColAutoListen, &CConfigImage::GetAutoListen},
        {Kind::Station, kStationB, C::kColLatchDisable, &CConfigImage::GetGlobalLatchDisable},
        {Kind::Station, kStationA, C::kColAutoSignal, &CConfigImage::GetAutoSignal},
        {Kind::Interface, kIfb, C::kColGlobalIfb, &CConfigImage::GetGlobalIfb},
        {Kind::Interface, kIfb, C::kColGlobalIso, &CConfigImage::GetGlobalIso},
        {Kind::Interface, kIfb, C::kColInUseTally, &CConfigImage::GetInUseTally},
        {Kind::FixedGroup, kFixedGroup, C::kColPageOverride, &CConfigImage::GetPageOverride},
        {Kind::PartyLine, kPartyLine, C::kColInUseTally, &CConfigImage::GetInUseTally},
        {Kind::Control, kControl, C::kColLatchDisable, &CConfigImage::GetGlobalLatchDisable},
    };
    OpenPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " column " + std::to_string(c.column));
        Show(c.kind);
        const int before = (g_pConfig->*c.get)(c.id);
        // A copy of the whole image, used first to count the changed bits and then to undo the
        // click.
        const CConfigImage was(*g_pConfig);
        ClickCell(c.id, c.column);
        EXPECT_EQ(page->SelectedLabel(), c.id);
        EXPECT_EQ((g_pConfig->*c.get)(c.id), !before);
        const int r = RowOf(page->Grid(), C::kColLabelId, c.id);
        EXPECT_EQ(Id(page->Grid(), r, c.column), !before);
        int bits = 0;
        // XOR leaves a 1 for each bit that differs, and the sum over all bytes must be 1. A second
        // flag changed elsewhere in the image would make it 2.
        for (std::size_t i = 0; i < CConfigImage::Size(); ++i)
            bits += __builtin_popcount(unsigned(was.Data()[i] ^ g_pConfig->Data()[i]));
        EXPECT_EQ(bits, 1);
        // Set back behind the page: the next click stores what the cell then
        // shows, never the flip of the image.
        g_pConfig->CopyFrom(was);
        // Say the flag was 0: the cell shows 1 after the first click, the image is put back to 0,
        // and this click must store 0. Flipping the image would give 1.
        ClickCell(c.id, c.column);
        EXPECT_EQ(Id(page->Grid(), r, c.column), before);
        EXPECT_EQ((g_pConfig->*c.get)(c.id), before);
    }
    EXPECT_TRUE(app->IsModified());
    EXPECT_TRUE(sheet->IsApplyEnabled());
    EXPECT_EQ(g_pConfig->GetPageOverride(kFixedGroup + 1), 0);
}

TEST_F(GlobalAdvTest, HideLabelChoiceStoresItsMode) {
    struct Case {
        const char* item;
        // The modes are bits, Talk 1 and Listen 2, so Both is 3. Each choice differs from the one
        // before it, so every pass has to store something.
        int mode;
    } cases[] = {{"Both", 3}, {"Talk", 1}, {"Listen", 2}, {"(None)", 0}};
    OpenPage();
    Show(Kind::Control);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        ChooseHideMode(kControl, c.item);
        EXPECT_EQ(g_pConfig->GetGlobalLabelHideMode(kControl), c.mode);
    }
}

TEST_F(GlobalAdvTest, AChangeMarksKeyAssignmentsDtmfAndApplicationsStale) {
    DefinePort(12, 22, "IFB2");
    OpenPage();
    // Applications and Groups are opened first, so that the states checked below come from the
    // click. Groups serves as the counterpart that must stay current.
    Activate(CConfigSheet::kApplications);
    Activate(CConfigSheet::kGroups);
    Activate(CConfigSheet::kGlobalAdvanced);
    Show(Kind::Interface);
    ClickCell(12, C::kColGlobalIfb);
    EXPECT_EQ(sheet->StateOfPage(CConfigSheet::kApplications), PageState::Stale);
    EXPECT_EQ(sheet->StateOfPage(CConfigSheet::kGroups), PageState::Current);
    EXPECT_EQ(sheet->StateOfPage(CConfigSheet::kGlobalAdvanced), PageState::Current);
    // Applications reloads and shows the new Global IFB.
    Activate(CConfigSheet::kApplications);
    auto* apps = PageAt<CCfgApplicationPg>(CConfigSheet::kApplications);
    ClickRow(apps->Grid(), 0, 12);
    EXPECT_EQ(apps->OptionBox(0)->text(), "Global IFB");
    // Checked against the image and then as a plain true, since the first check alone would also
    // pass if both were still 0.
    EXPECT_EQ(apps->OptionBox(0)->isChecked(), g_pConfig->GetGlobalIfb(12) != 0);
    EXPECT_TRUE(apps->OptionBox(0)->isChecked());
}

TEST_F(GlobalAdvTest, OptionHeadingSortsSetFlagsFirstThenReverses) {
    CDatatbl& g = OpenSortedOnInUseTally();
    EXPECT_EQ(Column(g, C::kColInUseTally), (std::vector<int>{1, 1, 0, 0}));
    // A second click on the same heading turns the order round.
    ClickHeading(g, C::kColInUseTally);
    EXPECT_EQ(Column(g, C::kColInUseTally), (std::vector<int>{0, 0, 1, 1}));
    // After a sort the details must still belong to the row that holds the current cell.
    EXPECT_EQ(page->SelectedLabel(), Id(g, g.GetPosition().GetRow(), C::kColLabelId));
}

// Sorted on an option, a click that changes it leaves the row where a fill
// puts it, with the current cell and the details on that label.
TEST_F(GlobalAdvTest, AChangedRowStandsWhereItsSortPutsIt) {
    CDatatbl& g = OpenSortedOnInUseTally();
    ASSERT_EQ(Column(g, C::kColInUseTally), (std::vector<int>{1, 1, 0, 0}));
    // The top row has its flag set, so clearing it leaves one set flag, which must then stand
    // alone at the top.
    const int id = Id(g, 0, C::kColLabelId);
    ClickCell(id, C::kColInUseTally);
    ASSERT_EQ(g_pConfig->GetInUseTally(id), 0);
    EXPECT_EQ(Column(g, C::kColInUseTally), (std::vector<int>{1, 0, 0, 0}));
    // The current cell follows the label to its new row instead of staying at the old row number.
    EXPECT_EQ(Id(g, g.GetPosition().GetRow(), C::kColLabelId), id);
    EXPECT_EQ(g.GetPosition().GetColumn(), C::kColInUseTally);
    EXPECT_EQ(page->SelectedLabel(), id);
    const std::vector<int> shown = Column(g, C::kColLabelId);
    // Showing the same class again refills the grid, and the order after the click must equal the
    // order that gives.
    Show(Kind::Station);  // a fill
    EXPECT_EQ(Column(g, C::kColLabelId), shown);
}

TEST_F(GlobalAdvTest, TabMovesAlongTheWhiteColumnsAndWraps) {
    OpenPage();
    CDatatbl& g = page->Grid();
    // The position is set directly to give the keys a known start. The two stations from SetUp
    // provide the second row that the wrap needs.
    g.GetPosition().SetRow(0);
    g.GetPosition().SetColumn(C::kColAutoListen);
    Key(g, Qt::Key_Tab);
    EXPECT_EQ(g.GetPosition().GetColumn(), C::kColLatchDisable);
    g.GetPosition().SetColumn(C::kColHideLabel);
    Key(g, Qt::Key_Right);  // past the last white column of row 0: the next row's first
    EXPECT_EQ(g.GetPosition().GetRow(), 1);
    EXPECT_EQ(g.GetPosition().GetColumn(), C::kColAutoListen);
    // Left from the first white column undoes the step, back to the last one of the row above.
    Key(g, Qt::Key_Left);
    EXPECT_EQ(g.GetPosition().GetRow(), 0);
    EXPECT_EQ(g.GetPosition().GetColumn(), C::kColHideLabel);
    // Moving the row by key updates the details.
    Key(g, Qt::Key_Down);
    EXPECT_EQ(page->SelectedLabel(), Id(g, 1, C::kColLabelId));
}

TEST_F(GlobalAdvTest, AReloadKeepsTheClassShown) {
    OpenPage();
    Show(Kind::FixedGroup);
    // Leaving the page first makes the later Activate a real return to it.
    Activate(CConfigSheet::kApplications);
    g_pConfig->ClearLabelDefined(kFixedGroup + 1);
    // The label was removed straight in the image, so the page has to be marked stale by hand for
    // the return to reload it.
    sheet->MarkPageStale(CConfigSheet::kGlobalAdvanced);
    Activate(CConfigSheet::kGlobalAdvanced);
    EXPECT_TRUE(page->Radio(Kind::FixedGroup)->isChecked());
    EXPECT_EQ(Ids(), (std::vector<int>{kFixedGroup}));
    EXPECT_FALSE(Hidden(page->Grid(), C::kColPageOverride));
}

// Every option cell shown is a check box the user can flip, and looks it.
TEST_F(GlobalAdvTest, OptionCellsLookLikeCheckBoxesTheUserCanFlip) {
    g_pConfig->SetInUseTally(kStationA);
    OpenPage();
    for (Kind kind : {Kind::Station, Kind::Interface, Kind::PartyLine, Kind::FixedGroup, Kind::Control}) {
        Show(kind);
        CDatatbl& g = page->Grid();
        // The look is checked on row 0, so each class must have at least one label.
        ASSERT_GT(g.GetRows().GetCount(), 0);
        // Stops at the tally column: Hide Label is a drop-down and not a check box.
        for (int c = C::kColAutoListen; c <= C::kColInUseTally; ++c) {
            if (Hidden(g, c)) continue;
            SCOPED_TRACE("kind " + std::to_string(int(kind)) + " column " + std::to_string(c));
            testsupport::ExpectCheckCellLook(*g.Control(), 0, c, true);
        }
    }
}

}  // namespace
