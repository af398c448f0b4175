// The Key Assignments page driven through its grids inside a real Configure
// sheet: choosing a station, assigning and clearing labels on keys and talk
// levels, the strip menu's column commands, copying assignments between
// stations, the label filter and the column width dialog. Outcomes are read
// from the key words of the working image and the sheet's modified state.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/OrveditApp.h"
#include "configure/CfgKeyAsgnPg720.h"
#include "configure/ColumnWidthDlg.h"
#include "configure/ConfigSheet.h"
#include "configure/KeyStripDlg.h"
#include "configure/KeyStripListDlg.h"
#include "configure/LabelFilterDlg.h"
#include "configure/SelectedStationDlg.h"
#include "controls/ColumnWidths.h"
#include "controls/GridNumbers.h"
#include "model/ConfigImage.h"
#include "model/LabelIds.h"
#include "model/LinkedFrameDirectory.h"
#include "platform/MessageBox.h"
#include "platform/gui/ColorRef.h"
#include "tests/configure/KatakanaTexts.h"

namespace {

// Stations of the fixture.
constexpr int kDesk = 1;      // function 6: 12 keys, swap row, four talk levels
constexpr int kDesk2 = 2;     // function 6
constexpr int kSmall = 3;     // function 11: 12 keys, one row, four talk levels
constexpr int kOneKey = 4;    // function 1: one key, talk and listen
constexpr int kTrunk = 5;     // function 50: interframe trunk
constexpr int kThirty = 6;    // function 16: 30-key panel
constexpr int kPhone = 7;     // function 30: an interface
constexpr int kOther = 8;     // function 6, a label to assign
constexpr int kThird = 9;     // function 6, a label to assign
constexpr int kFourth = 10;   // function 6, a label to assign
// Lies above the 200 port numbers that SetUp resets, so it cannot clash with a port of the
// fixture.
constexpr int kPartyLine = 201;

// Removes spaces at both ends, so cell texts compare without padding. A text of spaces alone
// returns early, because substr would throw when given npos as its start.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Runs the page in a sheet that holds no other page. Tests usually prepare the image, call Open,
// choose a station with Edit, pick a label with Choose and press strip cells; they then read the
// result from the image with Talk and Listen and from the grid with Cell and Colour. The press
// helpers feed the grid controls directly, so no real mouse input is needed.
class KeyAssignmentsTest : public ::testing::Test {
protected:
    // Takes the place of real message boxes for the whole test. Shown() lists the boxes raised
    // since the last Clear(), and Answer() sets the reply the next question gets.
    platform::ScriptedMessageBoxes boxes;
    std::unique_ptr<CORVEDITApp> app;
    // Deleted in TearDown. A test that opens a second sheet must first delete this one and set the
    // pointer to null, since Open simply overwrites it.
    CConfigSheet* sheet = nullptr;
    // Set by the page callback in Open, so it is null before the first Open and refers to a new
    // page after each later one.
    CCfgKeyAsgnPg720* page = nullptr;
    // The menu item to choose when a context menu opens (by command id), and
    // the menus seen.
    int menuChoice = 0;
    // One entry per menu opened, oldest first. Each item holds its command id, its text and
    // whether it was enabled; separators are left out.
    std::vector<std::vector<std::pair<int, std::pair<std::string, bool>>>> menus;

    void SetUp() override {
        ColumnWidths() = ColumnWidthTable{};  // widths a test dragged stay in the table
        app = std::make_unique<CORVEDITApp>();
        CConfigImage& img = *g_pConfig;
        // Starts from ports without function or settings, so the lists hold only the stations
        // named in the table below and the checks on exact lists can work.
        for (int p = 1; p <= 200; ++p) {
            img.SetPortFunction(p, 0);
            img.ClearPortSettings(p);
        }
        const std::pair<int, int> functions[] = {{kDesk, 6},  {kDesk2, 6},   {kSmall, 11}, {kOneKey, 1},
                                                 {kTrunk, 50}, {kThirty, 16}, {kPhone, 30}, {kOther, 6},
                                                 {kThird, 6},  {kFourth, 6}};
        for (auto [port, fn] : functions) {
            img.SetPortFunction(port, fn);
            // Port 8 becomes ST08. The same text is stored as text 1 and text 2, so no label is
            // split unless a test changes one of them.
            char text[8];
            std::snprintf(text, sizeof text, "ST%02d", port);
            img.SetLabelText(port, text, 1);
            img.SetLabelText(port, text, 2);
        }
        img.SetLabelDefined(kPartyLine);
        img.SetLabelText(kPartyLine, "PL01");
        // Clears the hide modes of 400 labels, globally and towards stations 1 to 10, which covers
        // every station constant of the fixture.
        for (int p = 1; p <= 400; ++p) {
            img.SetGlobalLabelHideMode(p, 0);
            for (int s = 1; s <= 10; ++s) img.SetLocalLabelHideMode(s, p, 0);
        }
        // Makes the snapshot equal to the prepared image, so the values written above do not count
        // as a difference between the two.
        g_pConfigSnapshot->CopyFrom(img);
        // A real context menu would wait for the user. This hook records the items instead and
        // returns the one whose id equals menuChoice. The enabled state is only recorded, not
        // obeyed: a greyed item with that id is returned as well, so a test that cares must check
        // Item(). Tests use menuChoice 0 to look at a menu without choosing from it.
        CKeyStripListDlg::TrackMenu() = [this](QMenu& menu) -> QAction* {
            std::vector<std::pair<int, std::pair<std::string, bool>>> items;
            QAction* chosen = nullptr;
            for (QAction* a : menu.actions()) {
                if (a->isSeparator()) continue;
                items.push_back({a->data().toInt(), {a->text().toStdString(), a->isEnabled()}});
                if (a->data().toInt() == menuChoice) chosen = a;
            }
            menus.push_back(items);
            return chosen;
        };
    }
    // The hooks are static and outlive the test. The menu hook captures this fixture, and a test's
    // own hooks may capture its local variables, so they are all set back before the fixture goes.
    // The sheet is deleted before the app.
    void TearDown() override {
        CKeyStripListDlg::TrackMenu() = [](QMenu& m) { return m.exec(QCursor::pos()); };
        CKeyStripListDlg::RunModal() = [](QDialog& d) { return d.exec(); };
        CCfgKeyAsgnPg720::LabelStripPreviewFactory() = nullptr;
        delete sheet;
        app.reset();
    }

    // Builds the sheet with only this page; the callback returns null for the other indexes. A
    // test that needs a prepared image should write to it before this call, because the page fills
    // its list from the image as it opens.
    void Open() {
        sheet = new CConfigSheet("Configure", nullptr, CConfigSheet::kKeyAssignments,
                                 [this](int i) -> CPropertyPage* {
                                     if (i != CConfigSheet::kKeyAssignments) return nullptr;
                                     page = new CCfgKeyAsgnPg720;
                                     return page;
                                 });
        app->SetSheet(false, sheet);
        sheet->MarkPageCurrent(CConfigSheet::kKeyAssignments);
        sheet->LayoutSheetButtons();
        QApplication::processEvents();
        ASSERT_NE(page, nullptr);
        ASSERT_FALSE(page->m_bFirstInit);
        // From here on IsModified() reports only what the test itself changes.
        app->SetModified(false);
    }

    CDatatbl& List() { return page->List(); }
    // Reads the ids from column 0 in row order. The cell value is taken as a signed 16-bit number
    // and cast to unsigned, because a label of linked frame 8 or above has its top bit set: 8 <<
    // 12 is 32768, which would otherwise read as negative.
    std::vector<int> ListedIds() {
        std::vector<int> out;
        for (int r = 0; r < List().GetRows().GetCount(); ++r)
            out.push_back(static_cast<std::uint16_t>(List().GetCells().GetCell(r, 0).GetValue().ToInt16()));
        return out;
    }
    // Gives the first row with this id, or -1. A label with two different texts has two rows, and
    // only the upper one is found here.
    int RowOf(int id) {
        auto ids = ListedIds();
        for (int r = 0; r < int(ids.size()); ++r)
            if (ids[r] == id) return r;
        return -1;
    }
    // Button 1 is the left button. While a station is being chosen this makes the row the current
    // station; while keys are edited it picks the label to assign. A failed ASSERT ends only this
    // helper, not the calling test.
    void ClickRow(int id) {
        const int r = RowOf(id);
        ASSERT_GE(r, 0) << "id " << id << " not listed";
        List().Control()->UserPress(1, r, 2);
    }
    // Chooses the station and enters key editing.
    void Edit(int station) {
        ClickRow(station);
        ASSERT_EQ(page->m_nStation, station);
        // Mode 1 is key editing and mode 0 is choosing a station. The page enters mode 1 only by
        // this double click, so the press above merely makes the station current.
        List().Control()->UserDoubleClick(RowOf(station), 2);
        ASSERT_EQ(page->m_nMode, 1);
    }
    // Works only while keys are edited and only for a label the current filter lists. The
    // station's own row leaves the chosen label at 0, so it would fail the check here.
    void Choose(int label) {
        ClickRow(label);
        ASSERT_EQ(page->m_nChosenLabel, label);
    }
    // The strips are built anew when the station or its panels change, so tests fetch the pointers
    // again after SelectNew or RebuildStrips instead of keeping old ones.
    std::vector<CKeyStripDlg*> Strips() { return page->StripList().Strips(); }
    CKeyStripDlg* Strip(int i) {
        auto s = Strips();
        return i < int(s.size()) ? s[i] : nullptr;
    }
    // Rows count from the top. On a ten-row main strip row 0 is Listen, rows 1 to 4 are Talk 4
    // down to Talk 1, and rows 5 to 9 repeat this order for the swap row. On a two-row strip row 0
    // is the listen and row 1 the talk.
    void Click(CKeyStripDlg* s, int row, int col) { s->Grid().Control()->UserPress(1, row, col); }
    // Sends the single press first, as a real double click does. With a label chosen, that press
    // already acts on the key before the double click clears it.
    void DoubleClick(CKeyStripDlg* s, int row, int col) {
        s->Grid().Control()->UserPress(1, row, col);
        s->Grid().Control()->UserDoubleClick(row, col);
    }
    // The choice stays in menuChoice afterwards, so a later menu that is opened without this
    // helper gets the same answer unless the test sets it again.
    void RightClick(CKeyStripDlg* s, int row, int col, int choice) {
        menuChoice = choice;
        s->Grid().Control()->UserPress(2, row, col);
    }
    std::string Cell(CKeyStripDlg* s, int row, int col) {
        return Trim(s->Grid().GetCells().GetCell(row, col).GetValue().ToText());
    }
    // A cell colour of -1 means the cell has none of its own, and the colour of its column is what
    // shows.
    std::int32_t Colour(CKeyStripDlg* s, int row, int col) {
        const std::int32_t own = s->Grid().GetCells().GetCell(row, col).GetBackColor();
        return own != -1 ? own : s->Grid().GetColumns().GetColumn(col).GetBackColor();
    }
    // Talk 1-3 ST08, ST09, ST10 and listen ST08 on the key.
    static void PutThreeLevels(int port, int key) {
        // Writes to the image only. Strips that are already drawn do not change, so call it before
        // the station's strips are built.
        g_pConfig->SetKeyTalkLabel(port, key, 1, kOther);
        g_pConfig->SetKeyTalkLabel(port, key, 2, kThird);
        g_pConfig->SetKeyTalkLabel(port, key, 3, kFourth);
        g_pConfig->SetKeyListenLabel(port, key, kOther);
    }
    // Like Listen below, this reads the working image and not the cell; 0 means that the key holds
    // no label there.
    int Talk(int port, int key, int level) { return g_pConfig->GetKeyTalkLabel(port, key, level); }
    int Listen(int port, int key) { return g_pConfig->GetKeyListenLabel(port, key); }
    // The text of the last menu's item, and whether it was enabled.
    std::pair<std::string, bool> Item(int id) {
        // Looks only at the last menu recorded. If no new menu opened, that is still the one
        // before, so a test that must tell the two apart clears menus first.
        if (menus.empty()) return {"<no menu>", false};
        for (auto& [itemId, v] : menus.back())
            if (itemId == id) return v;
        return {"<absent>", false};
    }
};

// ---- the label list -----------------------------------------------------------------

TEST_F(KeyAssignmentsTest, StationListShowsStationsButNeverTrunksOrInterfaces) {
    Open();
    const auto ids = ListedIds();
    // A set is enough here because only presence matters. The trunk has function 50 and the phone
    // function 30, and both have labels like the stations, so it is the function alone that keeps
    // them out.
    const std::set<int> listed(ids.begin(), ids.end());
    for (int s : {kDesk, kDesk2, kSmall, kOneKey, kThirty, kOther}) EXPECT_TRUE(listed.count(s)) << s;
    EXPECT_FALSE(listed.count(kTrunk));
    EXPECT_FALSE(listed.count(kPhone));
    EXPECT_FALSE(listed.count(kPartyLine));
    EXPECT_FALSE(listed.count(20)) << "a port without function is no label";
}

// Covers three kinds of hiding at once: kDesk2 is hidden everywhere, kThird both ways towards the
// edited station, and kFourth one way only. Only the last of them stays in the list.
TEST_F(KeyAssignmentsTest, HiddenLabelsAreLeftOutAndSplitLabelsListedTwice) {
    g_pConfig->SetGlobalLabelHideMode(kDesk2, HideBoth);
    g_pConfig->SetLocalLabelHideMode(kDesk, kThird, HideBoth);
    g_pConfig->SetLocalLabelHideMode(kDesk, kFourth, HideTalk);  // one way only: still offered
    g_pConfig->SetLabelText(kOther, "OTHL", 2);
    Open();
    Edit(kDesk);
    page->FilterPanel().Radio(5)->click();  // All
    const auto ids = ListedIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), kDesk2), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), kThird), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), kFourth), 1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), kTrunk), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), kPartyLine), 1);
    // The label has the texts ST08 and OTHL, so it takes two rows with the same id. The texts are
    // collected in a set because the order of the two rows does not matter.
    ASSERT_EQ(std::count(ids.begin(), ids.end(), kOther), 2);
    std::set<std::string> texts;
    for (int r = 0; r < int(ids.size()); ++r)
        if (ids[r] == kOther) texts.insert(Trim(List().GetCells().GetCell(r, 2).GetValue().ToText()));
    EXPECT_EQ(texts, (std::set<std::string>{"ST08", "OTHL"}));
}

// Hiding towards a station decides what its keys are offered, never which
// stations can be chosen: the list follows the station being edited, whatever
// station was shown when it was filled.
TEST_F(KeyAssignmentsTest, HidingTowardsAStationLimitsOnlyWhatItsKeysAreOffered) {
    g_pConfig->SetLocalLabelHideMode(kDesk, kDesk2, HideBoth);
    g_pConfig->SetLocalLabelHideMode(kDesk, kOther, HideBoth);
    Open();
    ClickRow(kDesk);
    page->OnInitDialog();  // a reload while kDesk is the station shown
    EXPECT_GE(RowOf(kDesk2), 0) << "a station hidden towards the shown one can still be chosen";
    EXPECT_GE(RowOf(kOther), 0);

    ClickRow(kDesk2);
    page->OnInitDialog();  // filled while kDesk2 is shown
    // The list was last filled while kDesk2 was shown. Entering key editing must therefore fill it
    // again for kDesk, or the two labels hidden towards kDesk would still be offered.
    Edit(kDesk);
    EXPECT_EQ(RowOf(kDesk2), -1) << "labels hidden both ways towards the edited station are not offered";
    EXPECT_EQ(RowOf(kOther), -1);
    EXPECT_EQ(page->m_nChosenLabel, 0);
    // The station being edited keeps a row in the list, but greyed and not selected, since it
    // cannot be assigned to its own keys.
    EXPECT_EQ(List().Control()->Model().Row(RowOf(kDesk)).color, platform::kColorGrey);
    EXPECT_FALSE(List().Control()->Model().Row(RowOf(kDesk)).selected);

    // Going back to choosing must refill the list with all stations; otherwise kDesk2 would stay
    // missing and could not be chosen.
    page->SelectNew();
    EXPECT_GE(RowOf(kDesk2), 0);
    Edit(kDesk2);
    EXPECT_GE(RowOf(kOther), 0) << "nothing is hidden towards kDesk2";
}

// A station whose own label is hidden both ways towards itself is still the
// station being edited: its row stays, so a reload does not end editing.
TEST_F(KeyAssignmentsTest, AStationHiddenFromItselfStaysInEditingAcrossAReload) {
    g_pConfig->SetLocalLabelHideMode(kDesk, kDesk, HideBoth);
    Open();
    Edit(kDesk);
    EXPECT_GE(RowOf(kDesk), 0);
    // The reload looks for the edited station in the new list. Its row has to survive the hide
    // rule, or the page would fall back to mode 0.
    page->OnInitDialog();
    EXPECT_EQ(page->m_nMode, 1);
    EXPECT_EQ(page->m_nStation, kDesk);
    Choose(kOther);
    Click(Strip(0), 4, 1);  // Talk 1 of key 1
    EXPECT_EQ(Talk(kDesk, 1, 1), kOther) << "keys of the edited station still take labels";
}

TEST_F(KeyAssignmentsTest, FilterClassesListTheirLabels) {
    Open();
    Edit(kDesk);
    page->FilterPanel().Radio(2)->click();  // Party Lines
    // SetUp defines exactly one party line and one interface, so each list can be compared as a
    // whole. The trunk is not listed under Interface either.
    EXPECT_EQ(ListedIds(), std::vector<int>{kPartyLine});
    page->FilterPanel().Radio(1)->click();  // Interface
    EXPECT_EQ(ListedIds(), std::vector<int>{kPhone});
}

TEST_F(KeyAssignmentsTest, ChoosingAStationShowsItAndItsStripsGreyAndInert) {
    // Three panels of ten keys each give two strips, one with 20 columns and one with 10. Together
    // with the main strip that makes the five strips expected below.
    g_pConfig->SetExpansionPanelCount(kDesk, 3);
    g_pConfig->SetAssignmentPanelCount(kDesk, 3);
    Open();
    ClickRow(kDesk);
    EXPECT_EQ(page->StationPanel().NumberText(), "1");
    EXPECT_EQ(page->StationPanel().LabelText(), "ST01");
    EXPECT_FALSE(page->StationPanel().SelectNewButton()->isEnabled());
    EXPECT_TRUE(page->FilterPlaceholder()->isHidden());
    auto strips = Strips();
    ASSERT_EQ(strips.size(), 5u);
    EXPECT_EQ(strips[0]->Kind(), kStripMain);
    EXPECT_EQ(strips[0]->Rows(), 10);
    EXPECT_EQ(strips[0]->Columns(), 13);
    EXPECT_EQ(strips[0]->Header().RowTitles(),
              (std::vector<std::string>{"Listen", "Talk 4", "Talk 3", "Talk 2", "Talk 1", "Listen", "Talk 4",
                                        "Talk 3", "Talk 2", "Talk 1"}));
    EXPECT_TRUE(strips[0]->Header().SideTextsShown());
    const int columns[] = {13, 20, 10, 20, 10};
    for (int i = 1; i < 5; ++i) EXPECT_EQ(strips[i]->Columns(), columns[i]) << i;
    EXPECT_EQ(strips[1]->Header().Title(), "Expansion Panel");
    EXPECT_EQ(strips[3]->Header().Title(), "Assignment Panel");
    auto heading = [](CKeyStripDlg* s, int c) {
        return s->Grid().Control()->Model().Column(c).heading;
    };
    EXPECT_EQ(heading(strips[1], 0), "1");
    // Expansion headings run on across strips: the first strip has 1 to 20, so the second starts
    // at 21 and ends at 30. Assignment headings start again at 1 on each strip.
    EXPECT_EQ(heading(strips[2], 0), "21");
    EXPECT_EQ(heading(strips[2], 9), "30");
    EXPECT_EQ(heading(strips[4], 0), "1") << "assignment headings restart on each strip";

    // Not yet editing: a click stores nothing.
    page->m_nChosenLabel = kOther;
    // The chosen label is set directly, since a click on a row would choose a station in this
    // mode. Only the mode is then left to keep the press from storing the label.
    Click(strips[0], 4, 1);
    EXPECT_EQ(Talk(kDesk, 1, 1), 0);
    EXPECT_EQ(Colour(strips[0], 4, 1), platform::kColorGrey);
}

TEST_F(KeyAssignmentsTest, StripsFollowTheStationModel) {
    // Here x is the expansion panel count and a the assignment panel count. The two vectors give
    // the size of each strip from the top down, so their length is also the number of strips. For
    // kThirty a strip of 16 columns and four rows shows two rows of 16 keys, each with a listen
    // and a talk cell.
    struct Case {
        int port, fn, x, a;
        std::vector<int> columns;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {kSmall, 11, 0, 0, {12}, {5}},            // 24-key operation does not matter
        {kThirty, 16, 3, 0, {16, 16}, {4, 4}},    // three stands for four panels
        {kThirty, 16, 3, 2, {16, 16}, {4, 4}},    // no assignment panels on this model
        {kOneKey, 1, 2, 2, {1}, {2}},             // nor expansion panels here
        {kPhone, 30, 0, 0, {}, {}},               // an interface has no panel
    };
    for (const auto& c : cases) {
        g_pConfig->SetPortFunction(c.port, c.fn);
        g_pConfig->SetExpansionPanelCount(c.port, c.x);
        g_pConfig->SetAssignmentPanelCount(c.port, c.a);
    }
    g_pConfig->SetPortFunction(kPhone, 6);  // listed as a station, then made an interface again
    Open();
    for (const auto& c : cases) {
        // The phone has to be a station while the list is filled, or there would be no row to
        // click. Its real function is set again before RebuildStrips, which must then find no
        // panel to draw. For the other ports both calls store the same function.
        g_pConfig->SetPortFunction(c.port, c.port == kPhone ? 6 : c.fn);
        page->FillLabelList(0);
        ClickRow(c.port);
        g_pConfig->SetPortFunction(c.port, c.fn);
        page->RebuildStrips();
        std::vector<int> columns, rows;
        for (auto* s : Strips()) {
            columns.push_back(s->Columns());
            rows.push_back(s->Rows());
        }
        EXPECT_EQ(columns, c.columns) << "port " << c.port;
        EXPECT_EQ(rows, c.rows) << "port " << c.port;
    }
}

// ---- assigning and clearing --------------------------------------------------------

TEST_F(KeyAssignmentsTest, TalkLevelsFillFromTalkOneUpwards) {
    Open();
    Edit(kDesk);
    CKeyStripDlg* main = Strip(0);
    // Key 1 sits in column 1 (column 0 holds no key on this model).
    EXPECT_EQ(Colour(main, 4, 1), platform::kColorWhite);
    // The key is still empty, so only Talk 1 is open (white). Talk 3 stays grey because Talk 2
    // below it holds nothing.
    EXPECT_EQ(Colour(main, 2, 1), platform::kColorGrey);
    Choose(kOther);
    Click(main, 2, 1);  // Talk 3 before Talk 2: refused
    EXPECT_EQ(Talk(kDesk, 1, 3), 0);
    EXPECT_FALSE(app->IsModified());

    Click(main, 4, 1);  // Talk 1, with its listen
    EXPECT_EQ(Talk(kDesk, 1, 1), kOther);
    EXPECT_EQ(Listen(kDesk, 1), kOther);
    EXPECT_EQ(Cell(main, 0, 1), "ST08");
    EXPECT_TRUE(app->IsModified());
    // Filling Talk 1 opens the next level: the Talk 2 cell in row 3 turns white at once, without a
    // rebuild of the strip.
    EXPECT_EQ(Colour(main, 3, 1), platform::kColorWhite);

    Choose(kThird);
    Click(main, 3, 1);
    Choose(kFourth);
    EXPECT_EQ(Colour(main, 2, 1), platform::kColorWhite);
    Click(main, 2, 1);
    EXPECT_EQ(Talk(kDesk, 1, 2), kThird);
    EXPECT_EQ(Talk(kDesk, 1, 3), kFourth);
    EXPECT_EQ(Listen(kDesk, 1), kOther) << "only Talk 1 sets the listen";

    // The swap row: key 17 in the lower half.
    Choose(kThird);
    // The lower half has the same column layout with 16 added to the key number: row 9 is its Talk
    // 1 and column 1 gives key 17. The press must leave key 1 above it alone.
    Click(main, 9, 1);
    EXPECT_EQ(Talk(kDesk, 17, 1), kThird);
    EXPECT_EQ(Listen(kDesk, 17), kThird);
    EXPECT_EQ(Talk(kDesk, 1, 1), kOther);
}

TEST_F(KeyAssignmentsTest, ClearingTalkOneMovesTheHigherLevelsDown) {
    PutThreeLevels(kDesk, 2);
    Open();
    Edit(kDesk);
    CKeyStripDlg* main = Strip(0);
    EXPECT_EQ(Cell(main, 2, 2), "ST10");
    // The levels before are ST08, ST09, ST10 and empty. Removing Talk 1 closes the gap, which
    // gives ST09, ST10, empty, empty, and the listen follows the new Talk 1 from ST08 to ST09.
    DoubleClick(main, 4, 2);
    EXPECT_EQ(Talk(kDesk, 2, 1), kThird);
    EXPECT_EQ(Talk(kDesk, 2, 2), kFourth);
    EXPECT_EQ(Talk(kDesk, 2, 3), 0);
    EXPECT_EQ(Talk(kDesk, 2, 4), 0);
    EXPECT_EQ(Listen(kDesk, 2), kThird);
    EXPECT_EQ(Cell(main, 0, 2), "ST09");
    EXPECT_EQ(Cell(main, 4, 2), "ST09");
    EXPECT_EQ(Cell(main, 3, 2), "ST10");
    EXPECT_EQ(Cell(main, 2, 2), "");
    // Two levels are left, so Talk 3 in row 2 is the next free one and is white, while Talk 4 in
    // row 1 is closed again.
    EXPECT_EQ(Colour(main, 1, 2), platform::kColorGrey);
    EXPECT_EQ(Colour(main, 2, 2), platform::kColorWhite);
    EXPECT_TRUE(app->IsModified());
}

TEST_F(KeyAssignmentsTest, TheStationsOwnRowChoosesNoLabel) {
    Open();
    Edit(kDesk);
    Choose(kOther);
    ClickRow(kDesk);
    // Picking the own row also drops the label chosen before. The press that follows has nothing
    // to assign and must leave the key and the modified state as they are.
    EXPECT_EQ(page->m_nChosenLabel, 0);
    Click(Strip(0), 4, 3);
    EXPECT_EQ(Talk(kDesk, 3, 1), 0);
    EXPECT_FALSE(app->IsModified());
}

TEST_F(KeyAssignmentsTest, ExpansionAndAssignmentKeysFollowTheirRules) {
    // On this model the panel keys start at 33. One expansion panel takes keys 33 to 42, so the
    // assignment panel holds 43 to 52, and its column 2 is key 45.
    g_pConfig->SetExpansionPanelCount(kDesk, 1);
    g_pConfig->SetAssignmentPanelCount(kDesk, 1);
    Open();
    Edit(kDesk);
    CKeyStripDlg* expansion = Strip(1);
    CKeyStripDlg* assignment = Strip(2);
    ASSERT_EQ(expansion->Kind(), kStripExpansion);
    ASSERT_EQ(assignment->Kind(), kStripAssignment);
    // Expansion key 33: a talk also sets the listen; a later listen may differ.
    Choose(kOther);
    Click(expansion, 1, 0);
    EXPECT_EQ(Talk(kDesk, 33, 1), kOther);
    EXPECT_EQ(Listen(kDesk, 33), kOther);
    Choose(kThird);
    // Row 0 is the listen. On an expansion key the talk and the listen are kept apart, so the talk
    // stays ST08 while the listen becomes ST09.
    Click(expansion, 0, 0);
    EXPECT_EQ(Listen(kDesk, 33), kThird);
    EXPECT_EQ(Talk(kDesk, 33, 1), kOther);
    // Assignment key 43 (after the ten expansion keys): listen or talk, never both.
    Click(assignment, 1, 2);  // talk of key 45
    EXPECT_EQ(Talk(kDesk, 45, 1), kThird);
    Choose(kFourth);
    // On an assignment key the listen replaces the talk. The strip must also blank the talk cell,
    // or it would show a label the image no longer holds.
    Click(assignment, 0, 2);
    EXPECT_EQ(Listen(kDesk, 45), kFourth);
    EXPECT_EQ(Talk(kDesk, 45, 1), 0);
    EXPECT_EQ(Cell(assignment, 1, 2), "");
    Choose(kOther);
    Click(assignment, 1, 2);
    EXPECT_EQ(Talk(kDesk, 45, 1), kOther);
    EXPECT_EQ(Listen(kDesk, 45), 0);
    EXPECT_EQ(Cell(assignment, 0, 2), "");
}

TEST_F(KeyAssignmentsTest, ThirtyKeyPanelKeysTalkAndListenToOneLabel) {
    Open();
    Edit(kThirty);
    CKeyStripDlg* main = Strip(0);
    ASSERT_EQ(main->Rows(), 4);
    Choose(kOther);
    Click(main, 1, 1);  // talk of key 1
    EXPECT_EQ(Talk(kThirty, 1, 1), kOther);
    EXPECT_EQ(Listen(kThirty, 1), 0);
    Choose(kThird);
    Click(main, 0, 1);  // a different listen clears the talk
    EXPECT_EQ(Listen(kThirty, 1), kThird);
    EXPECT_EQ(Talk(kThirty, 1, 1), 0);
    EXPECT_EQ(Cell(main, 1, 1), "");
    Click(main, 1, 1);  // the same label as talk keeps the listen
    EXPECT_EQ(Talk(kThirty, 1, 1), kThird);
    EXPECT_EQ(Listen(kThirty, 1), kThird);
    // The bottom row is key 17: its cells show what its key holds.
    Choose(kFourth);
    Click(main, 3, 1);
    EXPECT_EQ(Talk(kThirty, 17, 1), kFourth);
    // Leaving editing draws the strips anew, so the cells read below come from the image and not
    // from what the presses painted. The old strip pointer is therefore replaced first.
    page->SelectNew();
    main = Strip(0);
    EXPECT_EQ(Cell(main, 3, 1), "ST10");
    EXPECT_EQ(Cell(main, 2, 1), "");
    EXPECT_EQ(Cell(main, 1, 1), "ST09");
}

TEST_F(KeyAssignmentsTest, SmallPanelsStoreTalkAndListenTogether) {
    // This model has no blank column on the left: column 2 is key 3, while on the desk stations
    // key 3 sits in column 3.
    g_pConfig->SetPortFunction(kOneKey, 3);  // four keys
    Open();
    Edit(kOneKey);
    CKeyStripDlg* main = Strip(0);
    ASSERT_EQ(main->Columns(), 4);
    Choose(kOther);
    // Tries both directions. A press in either row stores the label as talk and as listen, and a
    // double click in the other row (1 - row) clears both again, so each round starts from an
    // empty key.
    for (int row : {0, 1}) {
        Click(main, row, 2);
        EXPECT_EQ(Talk(kOneKey, 3, 1), kOther) << row;
        EXPECT_EQ(Listen(kOneKey, 3), kOther) << row;
        DoubleClick(main, 1 - row, 2);
        EXPECT_EQ(Talk(kOneKey, 3, 1), 0) << row;
        EXPECT_EQ(Listen(kOneKey, 3), 0) << row;
    }
}

TEST_F(KeyAssignmentsTest, AssignmentPanelOptionsReserveTheLastKey) {
    for (int bit = 0; bit < 3; ++bit) {
        SCOPED_TRACE(bit);
        g_pConfig->SetAssignmentPanelCount(kDesk, 3);
        // Sets exactly one of the three option bits in each round, so each bit has to reserve the
        // key without help from the others.
        for (int b = 0; b < 3; ++b) g_pConfig->SetApAssignment(kDesk, b, b == bit);
        delete sheet;
        sheet = nullptr;
        Open();
        Edit(kDesk);
        auto strips = Strips();
        ASSERT_EQ(strips.size(), 3u);
        EXPECT_FALSE(strips[1]->LastKeyReserved());
        ASSERT_TRUE(strips[2]->LastKeyReserved());
        Choose(kOther);
        Click(strips[2], 1, 9);
        // Keys 33-62 are the assignment keys here; key 62 is the last one.
        EXPECT_EQ(Talk(kDesk, 62, 1), 0);
        EXPECT_EQ(Colour(strips[2], 1, 9), platform::kColorGrey);
        Click(strips[2], 1, 8);
        EXPECT_EQ(Talk(kDesk, 61, 1), kOther);
        // Strip 1 holds the first 20 assignment keys, so its last column is key 33 + 19 = 52.
        // Strip 2 starts at key 53, which puts key 61 in column 8 and the reserved key 62 in
        // column 9.
        Click(strips[1], 1, 19);
        EXPECT_EQ(Talk(kDesk, 52, 1), kOther) << "only the last strip's last key is reserved";
    }
}

// Every cell of the column a click changed shows what a strip built afresh
// from the image shows.
TEST_F(KeyAssignmentsTest, EditsStoreWhatTheCellsShowAndRefusalsChangeNothing) {
    // Works as a marker because 0 is no label id: the loop below uses the same field for the label
    // to choose.
    constexpr int kDoubleClick = 0;
    // Strip, row and column say where to press, while key says where to look in the image, so the
    // two must name the same key. The flag changes means that the image differs afterwards, and
    // box that exactly one message is shown.
    struct Case {
        const char* what;
        int fn, x, a;
        int key, talk, listen;  // preset
        int strip, row, column;
        int label;  // chosen before a click; kDoubleClick clears instead
        int wantTalk, wantListen;
        bool changes, box;
    };
    // Two examples of how a cell leads to its key. With four expansion panels on function 6, strip
    // 2 starts at key 53, so column 10 is key 63, in the fourth panel. On functions 17 and 19 the
    // lower half of strip 1 starts at key 49, so column 14 is key 63 and column 13 is key 62, the
    // last of the 30 keys from 33 on.
    const Case cases[] = {
        {"blank listen of an assignment talk key", 6, 0, 1, 33, kOther, 0, 1, 0, 0, kDoubleClick, kOther, 0, false,
         false},
        {"blank talk of an assignment listen key", 6, 0, 1, 33, 0, kOther, 1, 1, 0, kDoubleClick, 0, kOther, false,
         false},
        // With four expansion panels the third and fourth have one word per key.
        {"different listen on a one-word key", 6, 4, 0, 63, kOther, kOther, 2, 0, 10, kThird, kOther, kOther, false,
         true},
        {"same listen on a one-word key", 6, 4, 0, 63, kOther, kOther, 2, 0, 10, kOther, kOther, kOther, false, false},
        {"listen on an empty one-word key", 6, 4, 0, 63, 0, 0, 2, 0, 10, kThird, kThird, kThird, true, false},
        {"clearing the listen of a one-word key", 6, 4, 0, 63, kOther, kOther, 2, 0, 10, kDoubleClick, 0, 0, true,
         false},
        {"different listen on a two-word key", 6, 4, 0, 33, kOther, kOther, 1, 0, 0, kThird, kOther, kThird, true,
         false},
        // "32/0" on a 14-key model draws 32 keys; the image keeps 30.
        {"talk of key 63 the image cannot hold", 17, 3, 0, 63, 0, 0, 1, 3, 14, kOther, 0, 0, false, false},
        {"listen of key 64 the image cannot hold", 19, 3, 0, 64, 0, 0, 1, 2, 15, kOther, 0, 0, false, false},
        {"talk of key 62, the last one held", 17, 3, 0, 62, 0, 0, 1, 3, 13, kOther, kOther, 0, true, false},
        {"blank Talk 1 below a Talk 2", 6, 0, 0, 5, 0, 0, 0, 4, 5, kDoubleClick, 0, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CConfigImage& img = *g_pConfig;
        // Cases for function 6 run on kDesk, and kThirty gets its normal function 16 back. The
        // other cases give kThirty their own function and run there.
        img.SetPortFunction(kThirty, c.fn == 6 ? 16 : c.fn);
        const int station = c.fn == 6 ? kDesk : kThirty;
        img.SetExpansionPanelCount(station, c.x);
        img.SetAssignmentPanelCount(station, c.a);
        // The cases share one image, so the labels left by the case before are wiped before the
        // preset is written.
        for (int key = 1; key <= 80; ++key) {
            img.SetKeyListenLabel(station, key, 0);
            for (int level = 1; level <= 4; ++level) img.SetKeyTalkLabel(station, key, level, 0);
        }
        if (c.talk) img.SetKeyTalkLabel(station, c.key, 1, c.talk);
        if (c.listen) img.SetKeyListenLabel(station, c.key, c.listen);
        if (c.key == 5) img.SetKeyTalkLabel(station, 5, 2, kThird);  // a gap a file may hold
        delete sheet;
        sheet = nullptr;
        Open();
        Edit(station);
        // Taken after editing has begun, so anything that opening and choosing do to the image is
        // not counted as a result of the press.
        auto before = std::make_unique<CConfigImage>();
        before->CopyFrom(img);
        boxes.Clear();
        CKeyStripDlg* strip = Strip(c.strip);
        ASSERT_NE(strip, nullptr);
        if (c.label == kDoubleClick) {
            DoubleClick(strip, c.row, c.column);
        } else {
            Choose(c.label);
            Click(strip, c.row, c.column);
        }
        EXPECT_EQ(Talk(station, c.key, 1), c.wantTalk);
        EXPECT_EQ(Listen(station, c.key), c.wantListen);
        // Compares the whole image, so a press that also touches some other key or setting shows
        // up even though only one key is read above.
        EXPECT_EQ(!(img == *before), c.changes);
        EXPECT_EQ(app->IsModified(), c.changes) << "only a change is announced";
        EXPECT_EQ(boxes.Shown().size(), c.box ? 1u : 0u);
        std::vector<std::string> shown;
        // The cells are read before RebuildStrips and compared after it. A press that stores the
        // right value but leaves an old text in a cell fails here. The strip pointer has to be
        // fetched again in between.
        for (int r = 0; r < strip->Rows(); ++r) shown.push_back(Cell(strip, r, c.column));
        page->RebuildStrips();
        strip = Strip(c.strip);
        for (int r = 0; r < strip->Rows(); ++r) EXPECT_EQ(shown[std::size_t(r)], Cell(strip, r, c.column)) << r;
    }
}

// The first press of a double click assigns the chosen label; the double
// click must still leave the key as a plain clear of that cell does, and a
// clear of a blank cell changes and announces nothing.
TEST_F(KeyAssignmentsTest, DoubleClickWithALabelChosenClearsAsAPlainClearDoes) {
    // The preset may hold a second talk level (talk2). The wanted values are those of a plain
    // clear, and each case is then repeated with labels chosen to show that the extra press makes
    // no difference.
    struct Case {
        const char* what;
        int fn, x, a;
        int key, talk, talk2, listen;  // preset
        int strip, row, column;
        int wantTalk, wantListen;
        bool changes;
    };
    // In the last case the levels ST09 and ST10 with listen ST09 turn into Talk 1 ST10 with listen
    // ST10, because clearing Talk 1 moves the next level down and the listen follows it.
    const Case cases[] = {
        {"talk of an expansion key", 6, 1, 0, 33, kThird, 0, kFourth, 1, 1, 0, 0, kFourth, true},
        {"blank listen of an assignment talk key", 6, 0, 1, 33, kThird, 0, 0, 1, 0, 0, kThird, 0, false},
        {"blank listen of a one-word key", 6, 4, 0, 63, 0, 0, 0, 2, 0, 10, 0, 0, false},
        {"listen of a one-word key", 6, 4, 0, 63, kThird, 0, kThird, 2, 0, 10, 0, 0, true},
        {"blank listen of a thirty-key talk key", 16, 0, 0, 1, kThird, 0, 0, 0, 0, 1, kThird, 0, false},
        {"blank Talk 1 of a listen-only main key", 6, 0, 0, 3, 0, 0, kFourth, 0, 4, 3, 0, kFourth, false},
        {"Talk 1 of a main key with two levels", 6, 0, 0, 3, kThird, kFourth, kThird, 0, 4, 3, kFourth, kFourth,
         true},
    };
    // Holds all that one run left behind: a copy of the image, the modified and Apply states, and
    // the texts of the column. A run that found no strip leaves image null, which the caller tests
    // before using it.
    struct Outcome {
        std::unique_ptr<CConfigImage> image;
        int modified;
        bool apply;
        std::vector<std::string> shown;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int station = c.fn == 6 ? kDesk : kThirty;
        // Double-clicks the cell with the label chosen first (0: none, a
        // plain clear).
        const auto run = [&](int label) {
            CConfigImage& img = *g_pConfig;
            img.SetPortFunction(kThirty, 16);
            img.SetExpansionPanelCount(station, c.x);
            img.SetAssignmentPanelCount(station, c.a);
            // Each run must start from the same keys, since run is called three times per case on
            // the one shared image.
            for (int key = 1; key <= 80; ++key) {
                img.SetKeyListenLabel(station, key, 0);
                for (int level = 1; level <= 4; ++level) img.SetKeyTalkLabel(station, key, level, 0);
            }
            if (c.talk) img.SetKeyTalkLabel(station, c.key, 1, c.talk);
            if (c.talk2) img.SetKeyTalkLabel(station, c.key, 2, c.talk2);
            if (c.listen) img.SetKeyListenLabel(station, c.key, c.listen);
            delete sheet;
            sheet = nullptr;
            Open();
            Edit(station);
            if (label) Choose(label);
            boxes.Clear();
            CKeyStripDlg* strip = Strip(c.strip);
            Outcome out;
            // An ASSERT macro returns without a value, which a function with a result cannot do.
            // The failure is therefore added by hand and the half-filled outcome returned.
            if (!strip) {
                ADD_FAILURE() << "no strip " << c.strip;
                return out;
            }
            DoubleClick(strip, c.row, c.column);
            out.image = std::make_unique<CConfigImage>();
            // A copy is needed because the next run clears and rewrites the working image.
            out.image->CopyFrom(img);
            out.modified = app->IsModified();
            out.apply = sheet->IsApplyEnabled();
            for (int r = 0; r < strip->Rows(); ++r) out.shown.push_back(Cell(strip, r, c.column));
            return out;
        };
        // With no label chosen the first press assigns nothing, so this run shows the effect of
        // the clear alone and serves as the measure for the others.
        const Outcome plain = run(0);
        ASSERT_TRUE(plain.image);
        EXPECT_EQ(plain.image->GetKeyTalkLabel(station, c.key, 1), c.wantTalk);
        EXPECT_EQ(plain.image->GetKeyListenLabel(station, c.key), c.wantListen);
        EXPECT_EQ(plain.modified, c.changes ? 1 : 0);
        EXPECT_EQ(plain.apply, c.changes);
        // A chosen label the key holds nowhere, and one it holds already.
        for (int label : {kOther, c.talk ? c.talk : kFourth}) {
            SCOPED_TRACE(label);
            // In the first case key 33 talks to ST09 and listens to ST10. With ST08 chosen, the
            // first press alone would set both to ST08. The double click must end with no talk and
            // with the listen back at ST10, so what the press overwrote has to be restored before
            // the clear.
            const Outcome chosen = run(label);
            ASSERT_TRUE(chosen.image);
            EXPECT_TRUE(*chosen.image == *plain.image);
            EXPECT_EQ(Talk(station, c.key, 1), c.wantTalk);
            EXPECT_EQ(Listen(station, c.key), c.wantListen);
            // A press followed by its own undoing must not leave the document marked as changed,
            // or Apply enabled, when the plain clear did not.
            EXPECT_EQ(chosen.modified, plain.modified) << "only a change is announced";
            EXPECT_EQ(chosen.apply, plain.apply);
            EXPECT_EQ(chosen.shown, plain.shown);
        }
    }
}

TEST_F(KeyAssignmentsTest, OneWordKeyShowsItsLabelInBothCellsAndSaysWhyAListenIsRefused) {
    g_pConfig->SetExpansionPanelCount(kDesk, 6);  // all panels of one word per key
    g_pConfig->SetKeyTalkLabel(kDesk, 34, 1, kOther);
    Open();
    Edit(kDesk);
    CKeyStripDlg* expansion = Strip(1);
    EXPECT_EQ(Cell(expansion, 0, 1), "ST08");
    EXPECT_EQ(Cell(expansion, 1, 1), "ST08");
    Choose(kThird);
    // A one-word key cannot hold a listen that differs from its talk. The press is refused, and
    // the message must point to the Talk row, where the press further down changes both cells
    // together.
    Click(expansion, 0, 1);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_NE(boxes.Shown()[0].text.find("Talk row"), std::string::npos) << boxes.Shown()[0].text;
    EXPECT_EQ(Cell(expansion, 0, 1), "ST08");
    Click(expansion, 1, 1);  // the way to change it
    EXPECT_EQ(Talk(kDesk, 34, 1), kThird);
    EXPECT_EQ(Cell(expansion, 0, 1), "ST09");
    EXPECT_EQ(Cell(expansion, 1, 1), "ST09");
}

TEST_F(KeyAssignmentsTest, ClearCommandsOnEmptyKeysAnnounceNothing) {
    g_pConfig->SetExpansionPanelCount(kDesk, 1);
    Open();
    Edit(kDesk);
    using namespace keystrip_cmd;
    // Column 3 is blank, so the menu offers Delete Column there.
    for (int command : {kClearAll, kClearMain, kClearExpansion, kInsertColumn, kDeleteColumn}) {
        // Without this, Item() could find the command in the menu of the round before, even if no
        // menu opened this time.
        menus.clear();
        RightClick(Strip(0), 4, 3, command);
        // Shows that the command was there and enabled, so the unmodified state that follows is
        // the result of running it on empty keys.
        EXPECT_TRUE(Item(command).second) << command;
        EXPECT_FALSE(app->IsModified()) << command;
    }
}

TEST_F(KeyAssignmentsTest, ReloadRebuildsTheEditedStationsStripsFromItsModelAndPanels) {
    struct Case {
        const char* what;
        int fnAfter, xAfter, aAfter;
        std::vector<int> kinds, columns, rows;
    };
    const Case cases[] = {
        {"XP/AP 20/0 becomes 10/20", 6, 1, 2, {kStripMain, kStripExpansion, kStripAssignment}, {13, 10, 20},
         {10, 2, 2}},
        {"panels removed", 6, 0, 0, {kStripMain}, {13}, {10}},
        {"another model", 11, 2, 0, {kStripMain, kStripExpansion}, {12, 20}, {5, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CConfigImage& img = *g_pConfig;
        img.SetPortFunction(kDesk, 6);
        img.SetExpansionPanelCount(kDesk, 2);
        img.SetAssignmentPanelCount(kDesk, 0);
        // Key 43 is checked after the loop for what one press stores, so no label may be left on
        // it here.
        img.SetKeyTalkLabel(kDesk, 43, 1, 0);
        delete sheet;
        sheet = nullptr;
        Open();
        Edit(kDesk);
        ASSERT_EQ(Strips().size(), 2u);
        // Changed elsewhere (Setup's XP/AP keys, Restore Defaults), then the
        // page comes back as the sheet refreshes a stale page.
        img.SetPortFunction(kDesk, c.fnAfter);
        img.SetExpansionPanelCount(kDesk, c.xAfter);
        img.SetAssignmentPanelCount(kDesk, c.aAfter);
        sheet->MarkPageStale(CConfigSheet::kKeyAssignments);
        // The page is in front all the time, so no activation would reload it; the sheet has to be
        // asked to refresh it.
        sheet->RefreshActivePageIfStale();
        ASSERT_EQ(page->m_nMode, 1);
        std::vector<int> kinds, columns, rows;
        for (auto* s : Strips()) {
            kinds.push_back(s->Kind());
            columns.push_back(s->Columns());
            rows.push_back(s->Rows());
        }
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(rows, c.rows);
        // The last row of the main strip is a Talk 1 row in each case (row 9 or row 4). It is
        // white only while keys are edited, so the colour shows that the reload kept the mode.
        EXPECT_EQ(Colour(Strip(0), c.rows[0] - 1, 1), platform::kColorWhite) << "still editing";
    }
    // Key 43 is now the first assignment key: a click on it stores one.
    delete sheet;
    sheet = nullptr;
    Open();
    Edit(kDesk);
    // The page opened with the model and panels of the last case, where key 43 was an expansion
    // key. Now one expansion panel covers keys 33 to 42 and key 43 is the first assignment key.
    // The press must go by the new layout and store a listen alone.
    g_pConfig->SetPortFunction(kDesk, 6);
    g_pConfig->SetExpansionPanelCount(kDesk, 1);
    g_pConfig->SetAssignmentPanelCount(kDesk, 2);
    sheet->MarkPageStale(CConfigSheet::kKeyAssignments);
    sheet->RefreshActivePageIfStale();
    ASSERT_EQ(Strips().size(), 3u);
    Choose(kOther);
    Click(Strip(2), 0, 0);
    EXPECT_EQ(Listen(kDesk, 43), kOther);
    EXPECT_EQ(Talk(kDesk, 43, 1), 0) << "an assignment key listens or talks";
    EXPECT_EQ(Cell(Strip(2), 0, 0), "ST08");
}

TEST_F(KeyAssignmentsTest, ColumnCommandsRecolourTheTalkLevelsThatMoved) {
    PutThreeLevels(kDesk, 2);
    Open();
    Edit(kDesk);
    using namespace keystrip_cmd;
    auto levelColours = [&](int column) {
        std::vector<std::int32_t> out;
        for (int row = 1; row <= 3; ++row) out.push_back(Colour(Strip(0), row, column));  // Talk 4, 3, 2
        return out;
    };
    const std::int32_t W = platform::kColorWhite, G = platform::kColorGrey;
    EXPECT_EQ(levelColours(3), (std::vector<std::int32_t>{G, G, G}));
    RightClick(Strip(0), 4, 2, kInsertColumn);
    EXPECT_EQ(Talk(kDesk, 3, 3), kFourth);
    // Key 2 held three levels and has moved to key 3. There Talk 2 and Talk 3 are filled and Talk
    // 4 is the next free level, so all three are white, while the emptied key 2 has them all grey.
    EXPECT_EQ(levelColours(3), (std::vector<std::int32_t>{W, W, W}));
    EXPECT_EQ(levelColours(2), (std::vector<std::int32_t>{G, G, G}));
    RightClick(Strip(0), 4, 2, kDeleteColumn);
    EXPECT_EQ(levelColours(2), (std::vector<std::int32_t>{W, W, W}));
    EXPECT_EQ(levelColours(3), (std::vector<std::int32_t>{G, G, G}));
}

// ---- the strip menu -----------------------------------------------------------------

TEST_F(KeyAssignmentsTest, StripMenuOffersTheColumnCommandsThatApply) {
    g_pConfig->SetKeyTalkLabel(kDesk, 2, 1, kOther);
    Open();
    ClickRow(kDesk);
    RightClick(Strip(0), 4, 2, 0);
    EXPECT_TRUE(menus.empty()) << "no menu while choosing a station";
    // The station is already current, so the double click alone is enough to start editing.
    List().Control()->UserDoubleClick(RowOf(kDesk), 2);
    using namespace keystrip_cmd;
    // Clear Column and Delete Column share one place in the menu: a column with labels offers the
    // first, an all-blank key column the second. The last flag says whether that item and Insert
    // Column are enabled.
    struct Case {
        int column;
        bool clearShown, deleteShown, columnCommandsEnabled;
    };
    const Case cases[] = {
        {0, true, false, false},  // the blank column left of the keys
        {2, true, false, true},   // a key with a label
        {3, false, true, true},   // an all-blank key column
    };
    for (const auto& c : cases) {
        RightClick(Strip(0), 1, c.column, 0);
        EXPECT_EQ(Item(kClearColumn).first != "<absent>", c.clearShown) << c.column;
        EXPECT_EQ(Item(kDeleteColumn).first != "<absent>", c.deleteShown) << c.column;
        // Picks whichever of the two commands the menu should hold, since the enabled state of an
        // absent item would always read as false.
        const int clearId = c.deleteShown ? kDeleteColumn : kClearColumn;
        EXPECT_EQ(Item(clearId).second, c.columnCommandsEnabled) << c.column;
        EXPECT_EQ(Item(kInsertColumn).second, c.columnCommandsEnabled) << c.column;
        EXPECT_TRUE(Item(kResizeColumns).second);
    }
}

TEST_F(KeyAssignmentsTest, InsertAndDeleteColumnMoveKeysWithinTheStrip) {
    // Main keys 1..12 sit in columns 1..12; give keys 1, 2 and 12 labels.
    auto put = [](int key, int label) {
        g_pConfig->SetKeyTalkLabel(kDesk, key, 1, label);
        g_pConfig->SetKeyListenLabel(kDesk, key, label);
    };
    put(1, kOther);
    put(2, kThird);
    put(12, kFourth);
    g_pConfig->SetKeyTalkLabel(kDesk, 2, 2, kOther);
    Open();
    Edit(kDesk);
    using namespace keystrip_cmd;
    // Key 2 (ST09, ST08) moves to key 3 with its second level and its listen. Each later key moves
    // up by one too: the empty key 11 lands on key 12, and the label of key 12 has nowhere to go.
    RightClick(Strip(0), 4, 2, kInsertColumn);  // before key 2
    EXPECT_EQ(Talk(kDesk, 1, 1), kOther);
    EXPECT_EQ(Talk(kDesk, 2, 1), 0);
    EXPECT_EQ(Listen(kDesk, 2), 0);
    EXPECT_EQ(Talk(kDesk, 3, 1), kThird);
    EXPECT_EQ(Talk(kDesk, 3, 2), kOther);
    EXPECT_EQ(Listen(kDesk, 3), kThird);
    EXPECT_EQ(Talk(kDesk, 12, 1), 0) << "the last key's label is pushed out";
    EXPECT_EQ(Cell(Strip(0), 4, 3), "ST09");
    EXPECT_TRUE(app->IsModified());

    RightClick(Strip(0), 4, 2, kDeleteColumn);  // the blank key 2 goes again
    EXPECT_EQ(Talk(kDesk, 2, 1), kThird);
    EXPECT_EQ(Talk(kDesk, 2, 2), kOther);
    EXPECT_EQ(Talk(kDesk, 3, 1), 0);
    EXPECT_EQ(Talk(kDesk, 12, 1), 0);

    put(12, kFourth);
    // The labels above were put straight into the image. Leaving and entering editing builds the
    // strips again, so the menu judges the column by its new contents.
    page->SelectNew();
    Edit(kDesk);
    // No column lies to the right of 12, so inserting there pushes out its own label and leaves
    // the columns before it alone.
    RightClick(Strip(0), 4, 12, kInsertColumn);  // at the last column: only cleared
    EXPECT_EQ(Talk(kDesk, 12, 1), 0);
    EXPECT_EQ(Talk(kDesk, 11, 1), 0);
    EXPECT_EQ(Talk(kDesk, 2, 1), kThird);

    put(11, kOther);
    put(12, kFourth);
    page->SelectNew();
    Edit(kDesk);
    RightClick(Strip(0), 4, 12, kClearColumn);  // a full last column offers Clear
    EXPECT_EQ(Talk(kDesk, 12, 1), 0);
    put(12, kFourth);
    page->SelectNew();
    Edit(kDesk);
    // A last column that holds labels offers Clear in the menu and not Delete, so the delete
    // handler is called directly. It works on the clicked column, which must be set first.
    Strip(0)->SetClickedColumn(12);
    Strip(0)->OnDeleteColumn();  // at the last column: only cleared
    EXPECT_EQ(Talk(kDesk, 12, 1), 0);
    EXPECT_EQ(Listen(kDesk, 12), 0);
    EXPECT_EQ(Talk(kDesk, 11, 1), kOther);
}

TEST_F(KeyAssignmentsTest, InsertColumnOnAnAssignmentStripKeepsListenKeys) {
    g_pConfig->SetAssignmentPanelCount(kDesk, 1);
    g_pConfig->SetKeyListenLabel(kDesk, 33, kOther);  // a listen key
    g_pConfig->SetKeyTalkLabel(kDesk, 34, 1, kThird);  // a talk key
    Open();
    Edit(kDesk);
    CKeyStripDlg* assignment = Strip(1);
    // Inserting before key 33 moves the listen-only key to 34 and the talk key to 35. The kind
    // must move with the label: key 34 held a talk before and may not keep it beside its new
    // listen.
    RightClick(assignment, 0, 0, keystrip_cmd::kInsertColumn);
    EXPECT_EQ(Listen(kDesk, 33), 0);
    EXPECT_EQ(Talk(kDesk, 33, 1), 0);
    EXPECT_EQ(Listen(kDesk, 34), kOther);
    EXPECT_EQ(Talk(kDesk, 34, 1), 0);
    EXPECT_EQ(Talk(kDesk, 35, 1), kThird);
    EXPECT_EQ(Cell(assignment, 0, 1), "ST08");
    EXPECT_EQ(Cell(assignment, 1, 1), "");
}

TEST_F(KeyAssignmentsTest, ClearCommandsClearTheirKindOnEveryStrip) {
    // Three panels put keys 33 to 52 on strip 1 and 53 to 62 on strip 2, so the labels on keys 33
    // and 55 lie on different strips.
    g_pConfig->SetExpansionPanelCount(kDesk, 3);
    g_pConfig->SetKeyTalkLabel(kDesk, 1, 1, kOther);
    g_pConfig->SetKeyTalkLabel(kDesk, 17, 2, kOther);
    g_pConfig->SetKeyTalkLabel(kDesk, 33, 1, kThird);
    g_pConfig->SetKeyTalkLabel(kDesk, 55, 1, kThird);
    Open();
    Edit(kDesk);
    using namespace keystrip_cmd;
    // Chosen from the main strip's menu, yet it has to clear both expansion strips and leave the
    // main keys as they are.
    RightClick(Strip(0), 1, 1, kClearExpansion);
    EXPECT_EQ(Talk(kDesk, 33, 1), 0);
    EXPECT_EQ(Talk(kDesk, 55, 1), 0);
    EXPECT_EQ(Talk(kDesk, 1, 1), kOther);
    EXPECT_TRUE(app->IsModified());
    RightClick(Strip(1), 1, 1, kClearAll);
    EXPECT_EQ(Talk(kDesk, 1, 1), 0);
    EXPECT_EQ(Talk(kDesk, 17, 2), 0);
    RightClick(Strip(0), 1, 1, kSelectNew);
    EXPECT_EQ(page->m_nMode, 0);
    EXPECT_EQ(Colour(Strip(0), 4, 1), platform::kColorGrey);
}

// ---- copy and paste ----------------------------------------------------------------

TEST_F(KeyAssignmentsTest, CopyMenuNamesTheStationsAndGreysPasteOntoItself) {
    Open();
    menuChoice = 0;
    List().Control()->UserPress(2, RowOf(kDesk), 2);
    EXPECT_EQ(page->m_nStation, kDesk) << "the right-clicked row becomes current";
    EXPECT_EQ(Item(CCfgKeyAsgnPg720::kCmdCopy), std::make_pair(std::string("Copy \"ST01\" Key Assignments"), true));
    // Before anything is copied, Paste has a general text and is greyed. After a copy it names the
    // source station, and it is enabled only on the row of another station. The texts are compared
    // in full, so a change of wording in the page needs the same change here.
    EXPECT_EQ(Item(CCfgKeyAsgnPg720::kCmdPaste), std::make_pair(std::string("Paste Key Assigments"), false));
    menuChoice = CCfgKeyAsgnPg720::kCmdCopy;
    List().Control()->UserPress(2, RowOf(kDesk), 2);
    EXPECT_EQ(page->m_nCopySource, kDesk);
    menuChoice = 0;
    List().Control()->UserPress(2, RowOf(kDesk), 2);
    EXPECT_EQ(Item(CCfgKeyAsgnPg720::kCmdPaste), std::make_pair(std::string("Paste \"ST01\" Key Assignments"), false));
    List().Control()->UserPress(2, RowOf(kDesk2), 2);
    EXPECT_TRUE(Item(CCfgKeyAsgnPg720::kCmdPaste).second);
}

TEST_F(KeyAssignmentsTest, PasteCopiesKeysThatExistOnBothPanels) {
    // Source: a function 6 station with levels, a swap key, an expansion key
    // whose listen differs from its talk, and its target's own label.
    CConfigImage& img = *g_pConfig;
    img.SetExpansionPanelCount(kDesk, 1);
    img.SetKeyTalkLabel(kDesk, 1, 1, kOther);
    img.SetKeyTalkLabel(kDesk, 1, 2, kThird);
    img.SetKeyListenLabel(kDesk, 1, kFourth);
    img.SetKeyTalkLabel(kDesk, 12, 1, kThird);
    img.SetKeyTalkLabel(kDesk, 17, 1, kFourth);
    img.SetKeyTalkLabel(kDesk, 2, 1, kDesk2);
    img.SetKeyTalkLabel(kDesk, 33, 1, kOther);
    img.SetKeyListenLabel(kDesk, 33, kThird);
    // Targets: the same model, and a function 11 panel without swap row.
    img.SetExpansionPanelCount(kDesk2, 1);
    // The source holds nothing on key 5, so this label shows that a paste replaces the target's
    // keys and does not merge the two sets.
    img.SetKeyTalkLabel(kDesk2, 5, 1, kOther);  // cleared by the paste
    Open();
    ClickRow(kDesk);
    menuChoice = CCfgKeyAsgnPg720::kCmdCopy;
    List().Control()->UserPress(2, RowOf(kDesk), 2);
    menuChoice = CCfgKeyAsgnPg720::kCmdPaste;
    // The right press makes kDesk2 the current station before the command runs, so its strips are
    // the ones redrawn, as the cell check further down confirms.
    List().Control()->UserPress(2, RowOf(kDesk2), 2);
    EXPECT_EQ(Talk(kDesk2, 1, 1), kOther);
    EXPECT_EQ(Talk(kDesk2, 1, 2), kThird);
    EXPECT_EQ(Listen(kDesk2, 1), kFourth) << "a paste copies the listen, not Talk 1";
    EXPECT_EQ(Talk(kDesk2, 12, 1), kThird) << "the last key too";
    EXPECT_EQ(Talk(kDesk2, 17, 1), kFourth);
    // The source talks to kDesk2 on its key 2. Pasted as it stands, that label would put kDesk2 on
    // its own panel, so the key stays empty.
    EXPECT_EQ(Talk(kDesk2, 2, 1), 0) << "a station is never put on its own keys";
    EXPECT_EQ(Talk(kDesk2, 5, 1), 0);
    EXPECT_EQ(Talk(kDesk2, 33, 1), kOther);
    EXPECT_EQ(Listen(kDesk2, 33), kThird);
    EXPECT_TRUE(app->IsModified());
    EXPECT_EQ(Strips().size(), 2u);
    EXPECT_EQ(Trim(Strip(0)->Grid().GetCells().GetCell(4, 1).GetValue().ToText()), "ST08");

    // menuChoice still holds Paste and the source is kept, so this press pastes a second time, now
    // to a panel without key 17.
    List().Control()->UserPress(2, RowOf(kSmall), 2);
    EXPECT_EQ(Talk(kSmall, 1, 2), kThird);
    EXPECT_EQ(Talk(kSmall, 12, 1), kThird);
    EXPECT_EQ(Talk(kSmall, 17, 1), 0) << "function 11 has no swap row";
    EXPECT_EQ(page->m_nCopySource, kDesk) << "the copy stays for further pastes";
}

// ---- the label filter and the selected-station panel --------------------------------

TEST_F(KeyAssignmentsTest, LinkedFramesAreOfferedOnlyWithTheLinkingFeatures) {
    g_pLinkedFrames->ClearAll();
    g_pLinkedFrames->SetFramePresent(2);
    g_pLinkedFrames->SetFrameName(2, "NORTH");
    // Entries are gathered between BeginCollection and StoreCollection, and the frame number is
    // given only when they are stored. The entry must therefore be complete before the store.
    g_pLinkedFrames->BeginCollection();
    LinkedPortEntry* e = g_pLinkedFrames->AddEntry();
    ASSERT_NE(e, nullptr);
    e->SetLocalId(12);
    e->kind = 6;
    e->SetTalkText("RM12");
    e->SetListenText("RM12");
    g_pLinkedFrames->StoreCollection(2);
    // A remote label id has the frame number above the lower 12 bits and the local id within them.
    // For frame 2 and port 12 that is 2 * 4096 + 12 = 8204.
    ASSERT_TRUE(g_pLinkedFrames->IsRemoteLabelDefined(2 << 12 | 12));

    // The page is opened once with linking off and once with it on. The sheet between them is
    // replaced, so each page sees the setting from its start.
    app->SetLinking(false);
    Open();
    EXPECT_TRUE(page->FilterPanel().FrameList()->isHidden());
    EXPECT_TRUE(page->FilterPanel().LinkingText()->isHidden());
    delete sheet;
    sheet = nullptr;

    app->SetLinking(true);
    Open();
    QComboBox* frames = page->FilterPanel().FrameList();
    ASSERT_FALSE(frames->isHidden());
    ASSERT_EQ(frames->count(), 2);
    EXPECT_EQ(frames->itemText(0), "Local Frame");
    EXPECT_EQ(frames->itemText(1), "2: NORTH");
    Edit(kDesk);
    // Entry 0 is the local frame and entry 1 is frame 2. Choosing it refills the label list with
    // ids of that frame only, while the station being edited remains kDesk.
    frames->setCurrentIndex(1);
    const auto ids = ListedIds();
    ASSERT_FALSE(ids.empty());
    for (int id : ids) EXPECT_EQ(id >> 12, 2);
    EXPECT_NE(std::find(ids.begin(), ids.end(), 2 << 12 | 12), ids.end());
    Choose(2 << 12 | 12);
    Click(Strip(0), 4, 1);
    // The key keeps the full remote id, and its cell shows the text taken from the linked frame
    // directory.
    EXPECT_EQ(Talk(kDesk, 1, 1), 2 << 12 | 12);
    EXPECT_EQ(Cell(Strip(0), 4, 1), "RM12");

    page->StationPanel().SelectNewButton()->click();
    EXPECT_EQ(page->m_nMode, 0);
    // Only local stations can be edited here, so ending the edit must also set the frame list and
    // the filter back. Otherwise the list would still show remote labels and kDesk would have no
    // row.
    EXPECT_EQ(frames->currentIndex(), 0);
    EXPECT_TRUE(page->FilterPanel().Radio(0)->isChecked());
    EXPECT_EQ(page->m_nStation, kDesk);
    EXPECT_NE(RowOf(kDesk), -1);

    // Ending the edit from a strip's menu also goes back to local stations.
    Edit(kDesk);
    frames->setCurrentIndex(1);
    RightClick(Strip(0), 1, 1, keystrip_cmd::kSelectNew);
    EXPECT_EQ(page->m_nMode, 0);
    EXPECT_EQ(frames->currentIndex(), 0);
    // Local ids lie below 0x1000 (4096); a remote id has its frame number in the bits from there
    // up.
    for (int id : ListedIds()) EXPECT_LT(id, 0x1000);
    EXPECT_NE(RowOf(kDesk), -1);
    g_pLinkedFrames->ClearAll();
}

TEST_F(KeyAssignmentsTest, KatakanaLabelsShowAsKatakanaInThePanelsAndMenus) {
    g_pConfig->SetLabelText(kDesk, katakana::kLabelBytes, 1);
    g_pConfig->SetLabelText(kDesk, katakana::kLabelBytes, 2);
    g_pConfig->SetLabelDescription(kDesk, katakana::kDescriptionBytes);
    g_pLinkedFrames->ClearAll();
    g_pLinkedFrames->SetFramePresent(3);
    // The frame name is stored as single bytes. The check on the frame list expects one kana for
    // each byte, after the frame number and a colon.
    g_pLinkedFrames->SetFrameName(3, "\xC6\xBC");
    app->SetLinking(true);
    Open();
    ClickRow(kDesk);
    const QString kana = katakana::LabelShown();
    EXPECT_EQ(page->StationPanel().LabelText(), kana);
    EXPECT_EQ(page->StationPanel().DescriptionText(), katakana::DescriptionShown());
    menuChoice = CCfgKeyAsgnPg720::kCmdCopy;
    List().Control()->UserPress(2, RowOf(kDesk), 2);
    // The recorded menu text is UTF-8, made by toStdString, so it is turned back into a QString
    // before the comparison with the kana text.
    EXPECT_EQ(QString::fromStdString(Item(CCfgKeyAsgnPg720::kCmdCopy).first), "Copy \"" + kana + "\" Key Assignments");
    menuChoice = 0;
    List().Control()->UserPress(2, RowOf(kDesk2), 2);
    EXPECT_EQ(QString::fromStdString(Item(CCfgKeyAsgnPg720::kCmdPaste).first), "Paste \"" + kana + "\" Key Assignments");
    ASSERT_EQ(page->FilterPanel().FrameList()->count(), 2);
    EXPECT_EQ(page->FilterPanel().FrameList()->itemText(1), QString::fromUtf16(u"3: \uFF86\uFF7C"));
    g_pLinkedFrames->ClearAll();
}

TEST_F(KeyAssignmentsTest, ReloadEndsEditingOfAStationThatIsNoLongerOne) {
    Open();
    Edit(kDesk2);
    // Function 30 makes the port an interface, so the reload finds no row for it. Editing must
    // then end, or its keys could still be changed with no station shown in the list.
    g_pConfig->SetPortFunction(kDesk2, 30);
    page->OnInitDialog();
    EXPECT_EQ(page->m_nMode, 0);
    EXPECT_EQ(RowOf(kDesk2), -1);
    EXPECT_TRUE(page->FilterPlaceholder()->isHidden());

    Edit(kDesk);
    page->OnInitDialog();
    EXPECT_EQ(page->m_nMode, 1) << "a station still listed stays in editing";
    EXPECT_EQ(page->m_nStation, kDesk);
    // Entering key editing greys the station's row, but after a reload that keeps the edit the row
    // is teal. Its colour alone therefore does not tell whether keys are being edited.
    EXPECT_EQ(List().Control()->Model().Row(RowOf(kDesk)).color, platform::kColorTeal);
}

TEST_F(KeyAssignmentsTest, AReloadThatListsNoStationLeavesNoScrollBarsOverTheEmptyStripArea) {
    g_pConfig->SetExpansionPanelCount(kDesk, 4);
    g_pConfig->SetAssignmentPanelCount(kDesk, 2);
    Open();
    ClickRow(kDesk);
    ASSERT_FALSE(Strips().empty());
    // Either bar will do, as it depends on the page's size which one the strips need. The check
    // makes sure that there is a bar to take away.
    ASSERT_TRUE(page->VerticalBar()->isVisibleTo(page) || page->HorizontalBar()->isVisibleTo(page))
        << "the strips of the station need a scroll bar";

    // Without functions no port is a station, so the reload lists nothing and removes the strips.
    // The bars must be worked out again for an empty area.
    for (int p = 1; p <= 200; ++p) g_pConfig->SetPortFunction(p, 0);
    page->OnInitDialog();
    ASSERT_EQ(List().GetRows().GetCount(), 0);
    EXPECT_TRUE(Strips().empty());
    EXPECT_FALSE(page->VerticalBar()->isVisibleTo(page));
    EXPECT_FALSE(page->HorizontalBar()->isVisibleTo(page));
}

TEST_F(KeyAssignmentsTest, EnteringEditingGreysTheStationRowAndChoosingSelectsTheLabel) {
    Open();
    Edit(kDesk);
    const auto& model = List().Control()->Model();
    EXPECT_EQ(model.Row(RowOf(kDesk)).color, platform::kColorGrey);
    EXPECT_FALSE(model.Row(RowOf(kDesk)).selected);
    EXPECT_EQ(page->m_nChosenLabel, 0);
    // The placeholder is hidden while a station is being chosen and shown while keys are edited,
    // so other tests read it as a sign of the mode.
    EXPECT_FALSE(page->FilterPlaceholder()->isHidden());
    EXPECT_TRUE(page->StationPanel().SelectNewButton()->isEnabled());
    Choose(kOther);
    EXPECT_TRUE(model.Row(RowOf(kOther)).selected);
    EXPECT_EQ(page->m_nStation, kDesk) << "the station changes only while choosing one";
}

TEST_F(KeyAssignmentsTest, HeadingClickSortsTheList) {
    g_pConfig->SetLabelText(kDesk, "ZZZZ", 1);
    g_pConfig->SetLabelText(kDesk, "ZZZZ", 2);
    Open();
    // The first heading click makes column 2 the sort column, whatever the order was before. Each
    // further click then turns the order round, so the lists read after the second and third
    // clicks must mirror each other.
    List().Control()->UserHeadingClick(2);
    List().Control()->UserHeadingClick(2);
    const auto first = ListedIds();
    List().Control()->UserHeadingClick(2);
    const auto second = ListedIds();
    ASSERT_FALSE(first.empty());
    auto reversed = second;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(first, reversed);
    // ZZZZ sorts after all the ST labels, so its station must be at one end. This shows that the
    // texts are sorted and not the ids, although kDesk also has the lowest id.
    EXPECT_TRUE(first.front() == kDesk || second.front() == kDesk);
}

// ---- column widths ---------------------------------------------------------------

TEST_F(KeyAssignmentsTest, ColumnWidthDialogAcceptsTwentyToTwoHundred) {
    g_pConfig->SetExpansionPanelCount(kDesk, 1);
    Open();
    Edit(kDesk);
    struct Case {
        const char* text;
        bool accepted;
    };
    // Tests both limits from each side, and a text that is no number. A refused text must raise
    // one message; an accepted one must raise none and disable Apply again.
    const Case cases[] = {{"19", false}, {"201", false}, {"abc", false}, {"20", true}, {"200", true}};
    for (const auto& c : cases) {
        boxes.Clear();
        CColumnWidthDlg dlg(&page->StripList());
        dlg.SetWidth(48);
        EXPECT_FALSE(dlg.ApplyButton()->isEnabled());
        dlg.Edit()->setText(c.text);
        EXPECT_TRUE(dlg.ApplyButton()->isEnabled());
        dlg.ApplyButton()->click();
        if (c.accepted) {
            EXPECT_TRUE(boxes.Shown().empty()) << c.text;
            EXPECT_FALSE(dlg.ApplyButton()->isEnabled());
            for (auto* s : Strips())
                for (int col = 0; col < s->Columns(); ++col)
                    EXPECT_EQ(int(s->Grid().GetColumns().GetColumn(col).GetWidth()), std::stoi(c.text));
            // The width also goes into the shared table, which strips built later read for their
            // starting width.
            EXPECT_EQ(ColumnWidths()[gridno::kKeyStrips][0], std::stoi(c.text));
        } else {
            ASSERT_EQ(boxes.Shown().size(), 1u) << c.text;
            EXPECT_EQ(boxes.Shown()[0].text, "Please enter an integer between 20 and 200.");
        }
    }
}

TEST_F(KeyAssignmentsTest, ClosingWithATypedWidthAsksFirst) {
    Open();
    Edit(kDesk);
    CColumnWidthDlg dlg(&page->StripList());
    dlg.SetWidth(48);
    // The dialog must really be shown here, since isVisible() is used to tell whether the Close
    // button closed it.
    dlg.show();
    dlg.Edit()->setText("60");
    // With No as the answer the dialog has to stay open and keep the typed 60. Once Apply has
    // taken the value there is nothing to abandon, so the second Close must not ask.
    boxes.Answer(platform::IDNO);
    dlg.CloseButton()->click();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Abandon Changes?");
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.Edit()->text(), "60");
    dlg.ApplyButton()->click();
    boxes.Clear();
    dlg.CloseButton()->click();
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(int(Strip(0)->Grid().GetColumns().GetColumn(5).GetWidth()), 60);
}

TEST_F(KeyAssignmentsTest, ResizeColumnsCommandOpensTheDialogWithTheStripWidth) {
    Open();
    Edit(kDesk);
    Strip(0)->SetColumnWidth(55);
    int shownWidth = -1;
    // A modal dialog would block the test, so this hook plays the user: it notes the width
    // offered, types 70 and accepts. Accepting alone, without Apply, must set the width, as the
    // last check shows. TearDown puts the normal hook back.
    CKeyStripListDlg::RunModal() = [&](QDialog& d) {
        auto& dlg = static_cast<CColumnWidthDlg&>(d);
        shownWidth = dlg.Width();
        dlg.Edit()->setText("70");
        dlg.accept();
        return 0;
    };
    RightClick(Strip(0), 1, 1, keystrip_cmd::kResizeColumns);
    EXPECT_EQ(shownWidth, 55);
    EXPECT_EQ(int(Strip(0)->Grid().GetColumns().GetColumn(12).GetWidth()), 70);
}

TEST_F(KeyAssignmentsTest, DraggingAColumnBorderSizesEveryStripAndIsStored) {
    g_pConfig->SetExpansionPanelCount(kDesk, 1);
    Open();
    Edit(kDesk);
    CKeyStripDlg* expansion = Strip(1);
    // Imitates a drag in two steps: the grid has the new width of its one column first and then
    // reports it. The handler has to pass that width on to every column of all strips.
    expansion->Grid().GetColumns().GetColumn(3).SetWidth(83);
    expansion->Grid().Events().ColumnResized(3);
    for (auto* s : Strips())
        for (int col = 0; col < s->Columns(); ++col)
            EXPECT_EQ(int(s->Grid().GetColumns().GetColumn(col).GetWidth()), 83);
    EXPECT_EQ(ColumnWidths()[gridno::kKeyStrips][0], 83);
    EXPECT_EQ(ColumnWidths()[gridno::kKeyStrips][9], 83);
    // The grid widget must grow with its columns: ten columns of 83 make 830 pixels, with up to 8
    // allowed for borders.
    EXPECT_NEAR(expansion->Grid().Widget()->width(), 10 * 83, 8);
    // The next station's strips start with the stored width.
    ClickRow(kDesk2);  // still editing: this only chooses a label
    page->SelectNew();
    ClickRow(kSmall);
    // A strip made after the drag takes its width from the stored table, so a station not shown
    // before has it too.
    EXPECT_EQ(int(Strip(0)->Grid().GetColumns().GetColumn(11).GetWidth()), 83);
}

TEST_F(KeyAssignmentsTest, ScrollBarsAppearOnlyWhenTheStripsDoNotFit) {
    g_pConfig->SetExpansionPanelCount(kDesk, 6);
    g_pConfig->SetAssignmentPanelCount(kDesk, 2);
    Open();
    // The page is made large enough for the single strip of kSmall at the normal width, which must
    // then show neither bar.
    page->resize(1400, 900);
    page->OnRelayout();
    ClickRow(kSmall);
    EXPECT_TRUE(page->VerticalBar()->isHidden());
    EXPECT_TRUE(page->HorizontalBar()->isHidden());
    Strip(0)->SetColumnWidth(1);  // narrow while we look at heights
    ClickRow(kDesk);
    // Six expansion panels give three strips of 20 keys and two assignment panels give one more,
    // which makes five with the main strip.
    ASSERT_EQ(Strips().size(), 5u);
    page->resize(700, 300);
    page->OnRelayout();
    CKeyStripListDlg& list = page->StripList();
    ASSERT_FALSE(page->VerticalBar()->isHidden());
    const int before = Strip(0)->Header().y();
    list.ScrollVertically(CKeyStripListDlg::kPageDown, 0);
    EXPECT_LT(Strip(0)->Header().y(), before);
    // The position asked for lies far beyond the end. It has to be limited so that the lower edge
    // of the last strip meets the lower edge of the list and no empty space is scrolled in.
    list.ScrollVertically(CKeyStripListDlg::kThumbTrack, 100000);
    const int bottom = Strip(4)->Header().y() + Strip(4)->Header().height();
    EXPECT_EQ(bottom, list.height()) << "scrolling stops at the last strip";
    list.SetColumnWidth(150);
    ASSERT_FALSE(page->HorizontalBar()->isHidden());
    EXPECT_EQ(Strip(0)->Header().y(), 0) << "new widths scroll back to the top";
    list.ScrollHorizontally(CKeyStripListDlg::kLineDown, 0);
    // One line to the right is one column, here 150 pixels. Only the grids move; the headers stay
    // at x 0, so the row titles remain in view.
    EXPECT_EQ(Strip(1)->Grid().Widget()->x(), -150);
    EXPECT_EQ(Strip(0)->Header().x(), 0);
}

TEST_F(KeyAssignmentsTest, ThirtyKeyStripsHaveTopAndBottomRows) {
    g_pConfig->SetExpansionPanelCount(kThirty, 3);
    Open();
    ClickRow(kThirty);
    auto strips = Strips();
    ASSERT_EQ(strips.size(), 2u);
    for (auto* s : strips) {
        EXPECT_EQ(s->Header().RowTitles(), (std::vector<std::string>{"Listen", "Talk", "Listen", "Talk"}));
        EXPECT_TRUE(s->Header().SideTextsShown());
        EXPECT_TRUE(s->SeparatorShown(1493));
        EXPECT_TRUE(s->SeparatorShown(1494));
        EXPECT_TRUE(s->SeparatorShown(1498));
    }
    g_pConfig->SetKeyTalkLabel(kThirty, 33, 1, kOther);
    g_pConfig->SetKeyListenLabel(kThirty, 49, kThird);
    // The two labels were written straight to the image, so the strips must be rebuilt to show
    // them. Key 33 is the first key of the top half, with its talk in row 1, and key 49 = 33 + 16
    // is the first of the bottom half, with its listen in row 2.
    page->RebuildStrips();
    EXPECT_EQ(Cell(Strip(1), 1, 0), "ST08");
    EXPECT_EQ(Cell(Strip(1), 2, 0), "ST09");
    ClickRow(kSmall);
    // The same main strip position on a model with one row of keys must show neither the separator
    // nor the side texts.
    EXPECT_FALSE(Strip(0)->SeparatorShown(1493));
    EXPECT_FALSE(Strip(0)->Header().SideTextsShown());
}

// ---- the preview ---------------------------------------------------------------------

TEST_F(KeyAssignmentsTest, PreviewIsOfferedForPanelsWithLabelStrips) {
    // kDesk and kDesk2 have the same function. The expansion panel given to kDesk2 is the only
    // difference, and it is what makes the preview available there.
    g_pConfig->SetExpansionPanelCount(kDesk2, 1);
    Open();
    struct Case {
        int station;
        bool enabled;
    };
    const Case cases[] = {{kDesk, false}, {kDesk2, true}, {kSmall, true}, {kThirty, true}};
    for (const auto& c : cases) {
        List().Control()->UserPress(2, RowOf(c.station), 2);
        EXPECT_EQ(Item(CCfgKeyAsgnPg720::kCmdPreview).second, c.enabled) << c.station;
    }
    int created = 0;
    QWidget* view = nullptr;
    // Puts a plain widget in place of the real preview window and counts the calls, so a second
    // window would be noticed. The hook refers to local variables, which is one reason why
    // TearDown clears it.
    CCfgKeyAsgnPg720::LabelStripPreviewFactory() = [&](CCfgKeyAsgnPg720& p, const QRect&) {
        ++created;
        EXPECT_EQ(p.m_nStation, kSmall);
        view = new QWidget;
        return view;
    };
    menuChoice = CCfgKeyAsgnPg720::kCmdPreview;
    List().Control()->UserPress(2, RowOf(kSmall), 2);
    // Sent directly to the page, since the menu greys the command while the window is open, as the
    // check below shows.
    page->OnCommand(CCfgKeyAsgnPg720::kCmdPreview);
    EXPECT_EQ(created, 1) << "a second command only activates the open window";
    EXPECT_EQ(app->LabelStripView(), view);
    EXPECT_EQ(app->LastPrintView(), view);
    menuChoice = 0;
    List().Control()->UserPress(2, RowOf(kSmall), 2);
    EXPECT_FALSE(Item(CCfgKeyAsgnPg720::kCmdPreview).second) << "one label-strip window at a time";
    // Deleting the window stands for the user closing it. The page and the app each keep a pointer
    // to it, and all three must become null, or a later preview would reach a deleted widget.
    delete view;
    EXPECT_EQ(page->m_pPreview, nullptr);
    EXPECT_EQ(app->LabelStripView(), nullptr);
    EXPECT_EQ(app->LastPrintView(), nullptr);
}

}  // namespace
