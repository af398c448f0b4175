// The real Setup and Configure sheets open together in a started program:
// a change on one page reloads every page that shows what it wrote, toggles
// store what they show, refused edits and viewing change nothing, and text
// abandoned by Cancel, Esc or the close box is never stored.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <string>

#include "configure/CfgGroupsPg.h"
#include "configure/CfgKeyAsgnPg720.h"
#include "configure/CfgInwardPg.h"
#include "configure/CfgLocalPrefPg.h"
#include "configure/ConfigSheet.h"
#include "configure/ConfigureInstall.h"
#include "configure/KeyStripDlg.h"
#include "configure/KeyStripListDlg.h"
#include "configure/LocalAdvPg.h"
#include "controls/ControlId.h"
#include "model/CodeTables.h"
#include "model/LabelIds.h"
#include "setup/SetLinkingPg.h"
#include "setup/SetPortsPg.h"
#include "setup/SetPortsRules.h"
#include "setup/SetSystemSheet.h"
#include "setup/SetupInstall.h"
#include "setup/SystemSetup.h"
#include "tests/configure/guitest_config_sheet_support.h"

using namespace sheettest;

namespace {

namespace fn = model::portfn;
// Ports 1 and 3, and a label id above the port range; ports and party lines are both addressed by
// label id in the key and preset calls.
constexpr int kStation = 1, kInterface = 3, kPartyLine = 201;

class BothSheets : public AppTest {
protected:
    void SetUp() override {
        // When a fatal assertion fails in SetUp, the test body is not run, so the tests may rely
        // on a started program.
        ASSERT_TRUE(Start());
        InstallSetup(*app);
        InstallConfigure(*app);
        app->SetLinking(true);
        CConfigImage& img = *g_pConfig;
        img.SetCardType(1, 8);
        Define(kStation, fn::Vks720, "DIR");
        Define(kInterface, fn::FourWire, "4WIR");
        img.SetLabelDefined(kPartyLine);
        img.SetLabelText(kPartyLine, "PL01", 1);
        // The image just laid out becomes the applied state, and clearing the flag makes Unchanged
        // true at the start of each test.
        g_pConfigSnapshot->CopyFrom(img);
        app->SetModified(false);
    }
    // Both label texts are set alike, so a check of talk or listen text finds the same word.
    static void Define(int port, int function, const char* label) {
        g_pConfig->SetPortFunction(port, function);
        g_pConfig->SetLabelText(port, label, 1);
        g_pConfig->SetLabelText(port, label, 2);
    }

    // Gives null when no Setup sheet is open, since a dynamic_cast of a null pointer is null. The
    // tests use this to see that the sheet has closed.
    CSetSystemSheet* Setup() const { return dynamic_cast<CSetSystemSheet*>(app->SetupSheet()); }
    CConfigSheet* Configure() const { return dynamic_cast<CConfigSheet*>(app->ConfigSheet()); }
    // Goes through the view as the menu does, so a sheet that was closed is opened again. The
    // result is null when the active page is not a P.
    template <class P> P* SetupPage(int i) {
        View()->ShowSetupSheet(i);
        Settle();
        return dynamic_cast<P*>(Setup()->GetActivePage());
    }
    // The counterpart of SetupPage for the other sheet; a Setup sheet that is open stays open
    // beside it.
    template <class P> P* ConfigurePage(int i) {
        View()->ShowConfigSheet(i);
        Settle();
        return dynamic_cast<P*>(Configure()->GetActivePage());
    }
    template <class T> static T* Control(QWidget* page, int id) {
        auto* w = qobject_cast<T*>(FindControl(page, id));
        // An ASSERT cannot be used in a function that returns a value, so a missing control is
        // reported here and null still goes back to the caller.
        EXPECT_NE(w, nullptr) << id;
        return w;
    }
    // Rows are found by value each time because sorting or reloading can move them; -1 means not
    // listed.
    static int RowWith(CDatatbl& g, int column, int value) {
        for (int r = 0; r < g.GetRows().GetCount(); ++r)
            if (g.GetCells().GetCell(r, column).GetValue().ToInt16() == value) return r;
        return -1;
    }
    static void Press(CDatatbl& g, int column, int value, int clickColumn) {
        const int r = RowWith(g, column, value);
        ASSERT_GE(r, 0) << value << " not listed";
        // The value in column finds the row, but the press lands on clickColumn, which for a
        // toggle column is the cell that changes.
        g.Control()->UserPress(1, r, clickColumn);
        Settle();
    }
    static std::string Cell(CDatatbl& g, int column, int value, int shownColumn) {
        const int r = RowWith(g, column, value);
        // "<absent>" tells a row that is not listed apart from a cell that is empty.
        return r < 0 ? "<absent>" : g.GetCells().GetCell(r, shownColumn).GetValue().ToText();
    }
    // Local Advanced with the interface as source and the party lines as targets.
    CLocalAdvPg* LocalAdvancedOnPartyLines() {
        auto* page = ConfigurePage<CLocalAdvPg>(CConfigSheet::kLocalAdvanced);
        // The kinds of source and target are chosen first, so that the source list holds the
        // interface when its row is pressed.
        Control<QRadioButton>(page, CLocalAdvPg::IDC_SOURCE_INTERFACE)->click();
        Control<QRadioButton>(page, CLocalAdvPg::IDC_TARGET_PARTY_LINE)->click();
        Press(page->SourceGrid(), 0, kInterface, 2);
        return page;
    }
    // Both halves are needed: the flag alone would miss a write that was not reported, and the
    // bytes alone would miss a flag raised without a change.
    bool Unchanged() const { return !app->IsModified() && *g_pConfig == *g_pConfigSnapshot; }
};

// ---- pages that show what another page wrote ------------------------------------------------

TEST_F(BothSheets, GroupsAndLocalAdvancedReloadEachOthersPartyLineBits) {
    // This page pointer is kept across the visit to Groups, so the later checks read the same page
    // after its reload.
    CLocalAdvPg* local = LocalAdvancedOnPartyLines();
    using localadv::kPresetListen;
    using localadv::kPresetTalk;
    EXPECT_EQ(Cell(local->TargetGrid(), localadv::kLabelId, kPartyLine, kPresetTalk), "0");

    auto* groups = ConfigurePage<CCfgGroupsPg>(CConfigSheet::kGroups);
    Press(groups->GroupGrid(), 4, kPartyLine, 2);
    // The double click opens the party line for editing; the press on a candidate after it then
    // adds the interface as a member.
    groups->GroupGrid().Control()->UserDoubleClick(RowWith(groups->GroupGrid(), 4, kPartyLine), 2);
    Settle();
    Press(groups->CandidateGrid(), 0, kInterface, 2);
    // Makes sure that Groups really wrote the bit, or the checks on Local Advanced below would
    // prove nothing.
    ASSERT_EQ(g_pConfig->GetPresetTalk(kInterface, kPartyLine), 1);
    // Local Advanced is hidden at this point, so it is only marked; it reloads when it is
    // activated next.
    EXPECT_EQ(Configure()->StateOfPage(CConfigSheet::kLocalAdvanced), PageState::Stale);

    Configure()->SetActivePage(CConfigSheet::kLocalAdvanced);
    Settle();
    EXPECT_EQ(Cell(local->TargetGrid(), localadv::kLabelId, kPartyLine, kPresetTalk), "1");
    EXPECT_EQ(Cell(local->TargetGrid(), localadv::kLabelId, kPartyLine, kPresetListen), "1");
    // The click switches off what the cell shows on.
    Press(local->TargetGrid(), localadv::kLabelId, kPartyLine, kPresetTalk);
    // Only the talk bit goes off. Listen stays at 1, so the click must not treat the two as one
    // membership.
    EXPECT_EQ(g_pConfig->GetPresetTalk(kInterface, kPartyLine), 0);
    EXPECT_EQ(g_pConfig->GetPresetListen(kInterface, kPartyLine), 1);
    EXPECT_EQ(Configure()->StateOfPage(CConfigSheet::kGroups), PageState::Stale);
}

TEST_F(BothSheets, RestoreDefaultsReloadsDtmfAccessAndHardwareAndLabels) {
    // Decoding keeps the interface listed on DTMF Access, and multiple codes gives that page a
    // checked box to clear later.
    g_pConfig->SetDtmfDecoding(kInterface, true);
    g_pConfig->SetMultipleCodes(kInterface, true);
    g_pConfigSnapshot->CopyFrom(*g_pConfig);
    // Opened first and left as the active page of its sheet, while the rest of the test works in
    // the other sheet.
    auto* ports = SetupPage<CSetPortsPg>(CSetSystemSheet::kHardwareLabels);
    EXPECT_EQ(Cell(ports->PortsGrid(), setports::kColPort, kInterface, setports::kColDtmf), "1");
    auto* dtmf = ConfigurePage<CCfgInwardPg>(CConfigSheet::kDtmfAccess);
    // The interface must be selected for its options to show in the boxes; this puts the old value
    // on the page before the reset.
    Press(dtmf->InterfaceGrid(), 0, kInterface, 2);
    EXPECT_TRUE(Control<QCheckBox>(dtmf, CCfgInwardPg::IDC_MULTIPLE)->isChecked());

    auto* prefs = ConfigurePage<CCfgLocalPrefPg>(CConfigSheet::kLocalPreferences);
    Control<QRadioButton>(prefs, CCfgLocalPrefPg::IDC_INTERFACES)->click();
    Press(prefs->PortGrid(), 0, kInterface, 2);
    // The answer is queued before the click, because the question is asked and answered while the
    // click is being handled.
    boxes.Answer(platform::IDYES);
    Control<QPushButton>(prefs, CCfgLocalPrefPg::IDC_RESTORE_DEFAULTS)->click();
    Settle();
    ASSERT_EQ(g_pConfig->GetMultipleCodes(kInterface), 0);

    // Hardware and Labels is the Setup sheet's active page: it reloads at once.
    EXPECT_EQ(Cell(ports->PortsGrid(), setports::kColPort, kInterface, setports::kColDtmf), "0");
    // Without DTMF Decoding the interface leaves DTMF Access, and no box
    // goes on showing its old options.
    EXPECT_EQ(Configure()->StateOfPage(CConfigSheet::kDtmfAccess), PageState::Stale);
    // DTMF Access was hidden during the reset, so it reloads only now that it is activated.
    Configure()->SetActivePage(CConfigSheet::kDtmfAccess);
    Settle();
    EXPECT_EQ(RowWith(dtmf->InterfaceGrid(), 0, kInterface), -1);
    // The box was checked for this interface before. With the row gone, a reload that refilled
    // only the list would leave it checked.
    EXPECT_FALSE(Control<QCheckBox>(dtmf, CCfgInwardPg::IDC_MULTIPLE)->isChecked());
}

TEST_F(BothSheets, FrameModelChosenOnSystemPreferencesReloadsHardwareAndLabels) {
    auto* ports = SetupPage<CSetPortsPg>(CSetSystemSheet::kHardwareLabels);
    // Written straight into the image, which the page is not told about.
    g_pConfig->SetCardType(100, 8);  // slot 13: listed only on the large frame
    // Called directly to fill the page again, so that the new port is listed before the frame
    // model changes.
    ports->OnInitDialog();
    ASSERT_GE(RowWith(ports->PortsGrid(), setports::kColPort, 100), 0);
    auto* prefs = SetupPage<CSystemSetup>(CSetSystemSheet::kSystemPreferences);
    QComboBox* list = prefs->FrameModelList();
    // findData gives -1 when the model is not in the list, so the next line stops the test before
    // a wrong index is used.
    const int mini = list->findData(model::kMiniFrame);
    ASSERT_GE(mini, 0);
    list->setCurrentIndex(mini);
    // Setting the index from code does not send activated, which Qt sends only for a user's
    // choice, so the test sends it itself.
    emit list->activated(mini);
    // Hardware and Labels is now behind System Preferences, so it waits as stale and drops port
    // 100 when it is shown again.
    EXPECT_EQ(Setup()->StateOfPage(CSetSystemSheet::kHardwareLabels), PageState::Stale);
    Setup()->SetActivePage(CSetSystemSheet::kHardwareLabels);
    Settle();
    EXPECT_EQ(RowWith(ports->PortsGrid(), setports::kColPort, 100), -1);
}

// ---- Key Assignments after the image changed behind it --------------------------------------

// The first key cell of the strips that does not show what the image holds
// (main-strip keys of the edited station); empty when every cell agrees.
std::string KeyCellNotAsImage(CCfgKeyAsgnPg720& page) {
    // The strips are compared with the keys of the station the page is editing, not with the row
    // selected in its list.
    const int station = page.m_nStation;
    for (CKeyStripDlg* s : page.StripList().Strips())
        for (int r = 0; r < s->Rows(); ++r)
            for (int c = 0; c < s->Columns(); ++c) {
                StripCellKey k;
                // Cells that stand for no key are passed over; for the others MapCell fills in the
                // key and the level.
                if (!s->MapCell(r, c, k)) continue;
                const bool listen = k.level == kListenLevel;
                // A listen cell has a label of its own, while the talk cells of a key are told
                // apart by level.
                const int label = listen ? g_pConfig->GetKeyListenLabel(station, k.key)
                                         : g_pConfig->GetKeyTalkLabel(station, k.key, k.level);
                // Label 0 means that the key is unassigned and its cell must be empty. Listen
                // cells show label text 2, talk cells text 1.
                const std::string want = label ? g_pConfig->GetLabelText(label, listen ? 2 : 1) : "";
                std::string shown = s->Grid().GetCells().GetCell(r, c).GetValue().ToText();
                // Drops padding at the end. For "ST2 " the last other character is at 2, so
                // erasing starts at 3. For a cell of blanks only, the search gives npos, which
                // plus 1 wraps to 0, and the whole text goes.
                shown.erase(shown.find_last_not_of(' ') + 1);
                if (shown != want)
                    return "strip " + std::to_string(s->Kind()) + " row " + std::to_string(r) + " column " +
                           std::to_string(c) + " shows \"" + shown + "\", the image holds \"" + want + "\"";
            }
    return "";
}

// Each case assigns a station's label to a key, changes the image without the Key Assignments
// page, and then compares every strip cell with the image.
TEST_F(BothSheets, KeyStripsShowTheImageAgainAfterItChangedBehindThem) {
    constexpr int kOtherStation = 2;
    // The second station is both a row in the list and the label that gets assigned to a key of
    // the first.
    Define(kOtherStation, fn::Vks720, "ST2");
    g_pConfigSnapshot->CopyFrom(*g_pConfig);
    // Held by reference in the cases, since the rename case opens the page anew and stores its
    // pointer here.
    auto* ports = SetupPage<CSetPortsPg>(CSetSystemSheet::kHardwareLabels);
    const struct {
        const char* name;
        std::function<void()> behind;
    } cases[] = {
        {"Setup cancelled with Yes",
         [&] {
             // The key assignment made just before is a pending change, so Cancel asks whether to
             // discard it, and the answer must already be waiting.
             boxes.Answer(platform::IDYES);
             Setup()->CancelButton()->click();
         }},
        {"a configuration loaded",
         [&] {
             // Puts the applied image back and tells the program, which is how a load reaches the
             // open pages.
             g_pConfig->CopyFrom(*g_pConfigSnapshot);
             app->RefreshAfterLoad();
         }},
        {"the label renamed on Hardware and Labels",
         [&] {
             ports = SetupPage<CSetPortsPg>(CSetSystemSheet::kHardwareLabels);
             CDatatbl& grid = ports->PortsGrid();
             const int r = RowWith(grid, setports::kColPort, kOtherStation);
             ASSERT_GE(r, 0);
             // SetValue puts the new text in the cell and CellChanged reports it, which together
             // stand for an edit the user has finished.
             grid.GetCells().GetCell(r, setports::kColTalk).SetValue(GridValue::Text("NEW"));
             grid.Events().CellChanged(r, setports::kColTalk);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have closed the Setup sheet, so it is opened again for each case.
        SetupPage<CSetPortsPg>(CSetSystemSheet::kHardwareLabels);
        auto* keys = ConfigurePage<CCfgKeyAsgnPg720>(CConfigSheet::kKeyAssignments);
        CDatatbl& list = keys->List();
        // The double click that starts editing is done only when the page is not editing yet, as
        // the page can still be in that mode from the case before.
        if (keys->KeyEditMode() == 0) {
            Press(list, 0, kStation, 2);
            list.Control()->UserDoubleClick(RowWith(list, 0, kStation), 2);
            Settle();
        }
        ASSERT_EQ(keys->KeyEditMode(), 1);
        // While editing, a press in the list chooses the label to assign; the station being edited
        // stays the first one.
        Press(list, 0, kOtherStation, 2);
        CKeyStripDlg* main = keys->StripList().Strips().at(0);
        // Row 4 of the main strip is level 1 of the first key, as the check on key 1, level 1
        // below confirms.
        const int talk1 = 4, column = main->FirstKeyColumn();
        main->Grid().Control()->UserPress(1, talk1, column);
        Settle();
        // Without a stored assignment there would be nothing for the change behind the page to
        // undo or rename, so the case stops here.
        ASSERT_EQ(g_pConfig->GetKeyTalkLabel(kStation, 1, 1), kOtherStation);

        c.behind();
        Settle();
        // Key Assignments is the active page of its sheet, so it must reload at once and not wait
        // as stale.
        EXPECT_EQ(Configure()->StateOfPage(CConfigSheet::kKeyAssignments), PageState::Current);
        EXPECT_EQ(KeyCellNotAsImage(*keys), "");
        // A click on the page after it stores into what it now shows.
        main = keys->StripList().Strips().at(0);
        // One row above the cell used before, so this click stores into another level of the same
        // key.
        main->Grid().Control()->UserPress(1, talk1 - 1, column);
        Settle();
        EXPECT_EQ(KeyCellNotAsImage(*keys), "");
        // Takes back the clicks and any rename, so the next case starts from the same image.
        g_pConfig->CopyFrom(*g_pConfigSnapshot);
        app->RefreshAfterLoad();
        Settle();
    }
}

// ---- a toggle stores the state it shows ---------------------------------------------------------

// The image changes behind the page's back (as a page nobody marked would
// see it); the click must store what the control then shows, not flip the bit.
TEST_F(BothSheets, ToggleStoresTheStateItShowsEvenOnAnOutdatedPage) {
    // Each case supplies its own actions, so one loop can check grid cells and check boxes on both
    // sheets by the same steps.
    struct Case {
        const char* name;
        std::function<void()> open;        // shows the page with the option off
        std::function<void(bool)> behind;  // stores the option without the page
        std::function<bool()> click;       // clicks; returns the state shown after
        std::function<int()> stored;
    };
    // DTMF Access lists only interfaces with decoding on, so without this its case would find no
    // row to press.
    g_pConfig->SetDtmfDecoding(kInterface, true);
    g_pConfigSnapshot->CopyFrom(*g_pConfig);
    // Filled in by open and used by click; the functions hold these variables by reference, so
    // open must run first in each case.
    CLocalAdvPg* local = nullptr;
    CCfgInwardPg* dtmf = nullptr;
    CSetPortsPg* ports = nullptr;
    CSystemSetup* prefs = nullptr;
    const Case cases[] = {
        {"Local Advanced cell", [&] { local = LocalAdvancedOnPartyLines(); },
         [](bool on) { g_pConfig->SetPresetTalk(kInterface, kPartyLine, on); },
         [&] {
             Press(local->TargetGrid(), localadv::kLabelId, kPartyLine, localadv::kPresetTalk);
             // The cell is read after the press and gives the shown state, which the loop compares
             // with the stored one.
             return Cell(local->TargetGrid(), localadv::kLabelId, kPartyLine, localadv::kPresetTalk) == "1";
         },
         [] { return g_pConfig->GetPresetTalk(kInterface, kPartyLine); }},
        {"DTMF Access box",
         [&] {
             dtmf = ConfigurePage<CCfgInwardPg>(CConfigSheet::kDtmfAccess);
             // The box acts on the selected interface, so the row is pressed as part of opening
             // the page.
             Press(dtmf->InterfaceGrid(), 0, kInterface, 2);
         },
         [](bool on) { g_pConfig->SetFirstCodeOnly(kInterface, on); },
         [&] {
             auto* box = Control<QCheckBox>(dtmf, CCfgInwardPg::IDC_FIRST_ONLY);
             box->click();
             return box->isChecked();
         },
         [] { return g_pConfig->GetFirstCodeOnly(kInterface); }},
        {"Hardware and Labels cell", [&] { ports = SetupPage<CSetPortsPg>(CSetSystemSheet::kHardwareLabels); },
         [](bool on) { g_pConfig->SetPartyLineEnable(kInterface, on); },
         [&] {
             Press(ports->PortsGrid(), setports::kColPort, kInterface, setports::kColPartyLine);
             return Cell(ports->PortsGrid(), setports::kColPort, kInterface, setports::kColPartyLine) == "1";
         },
         [] { return g_pConfig->GetPartyLineEnable(kInterface); }},
        {"System Preferences box", [&] { prefs = SetupPage<CSystemSetup>(CSetSystemSheet::kSystemPreferences); },
         [](bool on) { g_pConfig->SetRestoreTalkPaths(on); },
         [&] {
             prefs->OptionBox(3)->click();
             return prefs->OptionBox(3)->isChecked();
         },
         [] { return g_pConfig->GetRestoreTalkPaths(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        // The image now holds 1 while the page still shows off. A click that stored the shown
        // state gives on and 1; one that flipped the image bit would give 0.
        c.behind(true);
        const bool shown = c.click();
        EXPECT_TRUE(shown);
        EXPECT_EQ(c.stored(), 1);
        // Page and image agree again by now, so a second click must switch both off, which also
        // leaves the option as the next case expects it.
        EXPECT_FALSE(c.click());
        EXPECT_EQ(c.stored(), 0);
    }
}

// ---- refused edits and viewing change nothing ---------------------------------------------------

TEST_F(BothSheets, RefusedEditsLeaveImageFlagApplyAndOtherPagesAlone) {
    // Port 4 becomes a second station; changing its function is the edit that brings up the reset
    // warning.
    g_pConfig->SetPortFunction(kInterface + 1, fn::Vks720);
    g_pConfig->SetLabelText(kInterface + 1, "ST4", 1);
    g_pConfig->SetLabelText(kInterface + 1, "ST4", 2);
    g_pConfigSnapshot->CopyFrom(*g_pConfig);
    // Shown before the edits so that it counts as current, which lets the loop see whether a
    // refused edit marks it stale.
    ConfigurePage<CLocalAdvPg>(CConfigSheet::kLocalAdvanced);
    auto* ports = SetupPage<CSetPortsPg>(CSetSystemSheet::kHardwareLabels);
    CDatatbl& grid = ports->PortsGrid();
    const auto edit = [&](int port, int column, const std::string& text) {
        const int r = RowWith(grid, setports::kColPort, port);
        // A failed assertion here leaves only the lambda, not the test.
        ASSERT_GE(r, 0);
        // Value and notification are sent apart, as in a finished edit, so the page has to put the
        // old text back itself when it refuses.
        grid.GetCells().GetCell(r, column).SetValue(GridValue::Text(text));
        grid.Events().CellChanged(r, column);
        Settle();
    };
    const struct {
        const char* name;
        int port, column;
        std::string text;
        // Zero marks a case in which no question is expected, and the loop then queues no answer.
        int answer;  // 0: no question
    } cases[] = {
        {"talk label of another port", kInterface, setports::kColTalk, "DIR", 0},
        {"listen label of another port", kInterface, setports::kColListen, "DIR", 0},
        {"the party line's label", kStation, setports::kColTalk, "PL01", 0},
        {"No to the reset warning", kInterface + 1, setports::kColFunction, PortFunctionName(fn::FourWire),
         platform::IDNO},
    };
    // Nothing is reset between the cases, because each refusal must leave the state exactly as it
    // found it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.answer) boxes.Answer(c.answer);
        edit(c.port, c.column, c.text);
        // Checked on both sheets: a refused edit on a Setup page must not enable Apply on the
        // Configure sheet either.
        EXPECT_TRUE(Unchanged());
        EXPECT_FALSE(Setup()->IsApplyEnabled());
        EXPECT_FALSE(Configure()->IsApplyEnabled());
        EXPECT_EQ(Configure()->StateOfPage(CConfigSheet::kLocalAdvanced), PageState::Current);
    }
    // The image is unchanged, but the grid had already taken the typed value, so the cells must
    // show the stored text again.
    EXPECT_EQ(Cell(grid, setports::kColPort, kInterface, setports::kColTalk), "4WIR");
    EXPECT_EQ(Cell(grid, setports::kColPort, kInterface + 1, setports::kColFunction), PortFunctionName(fn::Vks720));
}

TEST_F(BothSheets, OpeningAndReloadingEveryPageWritesNothing) {
    // Values a page could be tempted to tidy up while showing them.
    g_pConfig->SetPortFunction(17, fn::InterframeTrunk);
    g_pConfig->SetCardType(17, 10);
    g_pConfig->SetInterfaceType(17, 5);
    g_pConfig->SetCardType(25, 9);
    g_pConfig->SetPortFunction(25, fn::Vks720);
    g_pConfig->SetInterfaceType(25, 3);
    g_pConfig->SetFrameId(12);
    // The values above become the applied state, so a difference found at the end can come only
    // from showing the pages.
    g_pConfigSnapshot->CopyFrom(*g_pConfig);
    // The first round opens the pages and marks them all stale, so the second round covers the
    // other path, in which a page that exists is loaded again.
    for (int round = 0; round < 2; ++round) {
        // The comma makes Settle part of the loop body, so each page finishes its loading before
        // the next one is shown.
        for (int i = 0; i < CSetSystemSheet::kPageCount; ++i) View()->ShowSetupSheet(i), Settle();
        for (int i = 0; i < CConfigSheet::kPageCount; ++i) View()->ShowConfigSheet(i), Settle();
        Setup()->MarkAllPagesStale();
        Configure()->MarkAllPagesStale();
    }
    EXPECT_TRUE(Unchanged());
    // Unchanged compares image and snapshot, so these two checks also make sure that the values
    // set above are still there.
    EXPECT_EQ(g_pConfig->GetInterfaceType(17), 5);
    EXPECT_EQ(g_pConfig->GetFrameId(), 12);
}

// ---- abandoned text -------------------------------------------------------------------------------

TEST_F(BothSheets, TextAbandonedByCancelEscOrTheCloseBoxIsNeverStored) {
    enum How { kEsc, kCloseBox, kCancel };
    const struct {
        const char* name;
        How how;
    } ways[] = {{"Esc", kEsc}, {"close box", kCloseBox}, {"Cancel", kCancel}};
    // Takes the focused editor as well, since Esc must arrive where the user is typing and not at
    // the sheet itself.
    const auto close = [&](How how, QWidget* focus) {
        CSetSystemSheet* sheet = Setup();
        if (how == kEsc) QTest::keyClick(focus, Qt::Key_Escape);
        if (how == kCloseBox) sheet->close();
        if (how == kCancel) QTest::mouseClick(sheet->CancelButton(), Qt::LeftButton);
        Settle();
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        {
            // Opens a new sheet each time, because every block ends with the sheet closed.
            auto* prefs = SetupPage<CSystemSetup>(CSetSystemSheet::kSystemPreferences);
            QLineEdit* code = prefs->DtmfEdit(0);
            // A widget receives the focus only while its window is the active one, so the sheet is
            // activated before setFocus.
            QApplication::setActiveWindow(Setup());
            code->setFocus();
            QTest::keyClicks(code, "1234");
            // The text is typed but not committed, and no answer is queued, as typing alone is not
            // a pending change to ask about.
            close(w.how, code);
            EXPECT_EQ(Setup(), nullptr);
            // Losing the focus would normally store the text; closing takes the focus away as
            // well, and that must not count as a commit.
            EXPECT_EQ(g_pConfig->GetDtmfAccessCode(0), "");
            EXPECT_TRUE(Unchanged());
        }
        {
            auto* linking = SetupPage<CSetLinkingPg>(CSetSystemSheet::kLinking);
            auto* name = Control<QLineEdit>(linking, CSetLinkingPg::kIdFrameName);
            QApplication::setActiveWindow(Setup());
            name->setFocus();
            QTest::keyClicks(name, "North");
            close(w.how, name);
            EXPECT_EQ(Setup(), nullptr);
            EXPECT_EQ(g_pConfig->GetFrameName(), "");
            EXPECT_TRUE(Unchanged());
        }
        {
            auto* ports = SetupPage<CSetPortsPg>(CSetSystemSheet::kHardwareLabels);
            CDatatbl& grid = ports->PortsGrid();
            QApplication::setActiveWindow(Setup());
            // The first press makes the cell current and the second opens its editor, so the same
            // press is sent twice.
            Press(grid, setports::kColPort, kInterface, setports::kColDescription);
            Press(grid, setports::kColPort, kInterface, setports::kColDescription);
            QWidget* editor = grid.GetPosition().GetEditHwnd();
            // Without an editor there would be nothing to type into, and the check on the stored
            // text would pass for no reason.
            ASSERT_NE(editor, nullptr);
            QTest::keyClicks(editor, "Camera");
            close(w.how, editor);
            EXPECT_EQ(Setup(), nullptr);
            EXPECT_EQ(g_pConfig->GetLabelDescription(kInterface), "");
            EXPECT_TRUE(Unchanged());
        }
    }
}

// Answers as the scripted boxes do, and takes the focus away meanwhile and
// gives it back as a real modal box does.
class FocusTakingBoxes : public platform::MessageBoxService {
public:
    // Puts itself in place as the message box service and remembers the one before, so an object
    // of this class changes every box shown during its life.
    explicit FocusTakingBoxes(platform::MessageBoxService& answers)
        : m_answers(answers), m_previous(platform::SetMessageBoxService(this)) {}
    // Puts the earlier service back, so these objects must end in the reverse order of their
    // creation.
    ~FocusTakingBoxes() override { platform::SetMessageBoxService(m_previous); }
    int Show(const platform::BoxRequest& request) override {
        // A QPointer turns null if the widget is destroyed while the box is open, and Send then
        // does nothing.
        QPointer<QWidget> focus = QApplication::focusWidget();
        Send(focus, QEvent::FocusOut);
        // Asked between the two focus events, so an edit that stores its text on focus loss would
        // have done so before the answer is known.
        const int answer = m_answers.Show(request);
        Send(focus, QEvent::FocusIn);
        return answer;
    }

private:
    static void Send(QWidget* to, QEvent::Type type) {
        // The reason is a change of active window, which lets an edit tell a box opening over it
        // from the user tabbing away.
        QFocusEvent e(type, Qt::ActiveWindowFocusReason);
        if (to) QApplication::sendEvent(to, &e);
    }
    // Only a reference is kept, so the service that answers must outlive this object.
    platform::MessageBoxService& m_answers;
    platform::MessageBoxService* m_previous;
};

// Text typed but not stored when the user cancels a sheet with changes
// pending: No keeps the sheet open with the text still typed, stored when it
// is committed as usual; Yes drops it with the other changes.
TEST_F(BothSheets, TextTypedBeforeTheDiscardQuestionStaysUntilTheAnswer) {
    g_pConfig->SetFrameId(1);  // the frame name can be typed
    g_pConfigSnapshot->CopyFrom(*g_pConfig);
    // Built on the fixture's own boxes, so answers are still queued there while the focus events
    // are added around each box.
    FocusTakingBoxes focusTaking(boxes);
    // One entry for each kind of edit; type and commit differ, while the steps between them are
    // the same for all.
    struct Edit {
        const char* name;
        std::function<QWidget*()> type;  // types into the edit; the widget that has the focus
        std::function<void(QWidget*)> commit;
        std::function<std::string()> stored;
        const char* typed;
    };
    const auto leave = [](QWidget* w) {
        // A focus loss with the Tab reason stands for the user leaving the field, which is the
        // usual commit for the two line edits.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &out);
    };
    const Edit edits[] = {
        {"DTMF access code",
         [&]() -> QWidget* {
             QLineEdit* code = SetupPage<CSystemSetup>(CSetSystemSheet::kSystemPreferences)->DtmfEdit(0);
             QApplication::setActiveWindow(Setup());
             code->setFocus();
             QTest::keyClicks(code, "1234");
             return code;
         },
         leave, [] { return g_pConfig->GetDtmfAccessCode(0); }, "1234"},
        {"frame name",
         [&]() -> QWidget* {
             auto* name = Control<QLineEdit>(SetupPage<CSetLinkingPg>(CSetSystemSheet::kLinking),
                                             CSetLinkingPg::kIdFrameName);
             QApplication::setActiveWindow(Setup());
             name->setFocus();
             QTest::keyClicks(name, "North");
             return name;
         },
         leave, [] { return g_pConfig->GetFrameName(); }, "North"},
        {"grid cell",
         [&]() -> QWidget* {
             CDatatbl& grid = SetupPage<CSetPortsPg>(CSetSystemSheet::kHardwareLabels)->PortsGrid();
             QApplication::setActiveWindow(Setup());
             Press(grid, setports::kColPort, kInterface, setports::kColDescription);
             Press(grid, setports::kColPort, kInterface, setports::kColDescription);
             QWidget* editor = grid.GetPosition().GetEditHwnd();
             // Null is returned as it is when no editor opened, and the loop stops at its check of
             // the pointer.
             if (editor) QTest::keyClicks(editor, "Camera");
             return editor;
         },
         [](QWidget* editor) { QTest::keyClick(editor, Qt::Key_Return); },
         [] { return g_pConfig->GetLabelDescription(kInterface); }, "Camera"},
    };
    for (const Edit& e : edits)
        for (int answer : {platform::IDNO, platform::IDYES}) {
            SCOPED_TRACE(std::string(e.name) + (answer == platform::IDNO ? ", No" : ", Yes"));
            // Makes a change first, because without one the sheet would close on Esc without
            // asking.
            SetupPage<CSystemSetup>(CSetSystemSheet::kSystemPreferences)->OptionBox(0)->click();
            ASSERT_TRUE(app->IsModified()) << "a change made before: the question comes";
            // Guards against the edit being destroyed while the question is handled; the No branch
            // checks that it is still there.
            QPointer<QWidget> edit = e.type();
            ASSERT_TRUE(edit);
            // Queued before Esc, since the box opens and is answered while the key is being
            // handled.
            boxes.Answer(answer);
            QTest::keyClick(edit, Qt::Key_Escape);
            Settle();
            // Holds for both answers: after No the text is still only typed, and after Yes it is
            // gone.
            EXPECT_EQ(e.stored(), "") << "stored while the question was open";
            if (answer == platform::IDNO) {
                ASSERT_NE(Setup(), nullptr);
                ASSERT_TRUE(edit) << "the edit went";
                auto* line = qobject_cast<QLineEdit*>(edit.data());
                ASSERT_NE(line, nullptr);
                // Cancelling was refused, so the edit must still hold the typed text and not the
                // stored empty one.
                EXPECT_EQ(line->text().toStdString(), e.typed);
                // The usual commit must still work after the question, so the edit has not been
                // left in a state that ignores it.
                e.commit(edit);
                Settle();
                EXPECT_EQ(e.stored(), e.typed);
                // The committed text is a pending change too, so discarding asks again and needs
                // its own answer.
                boxes.Answer(platform::IDYES);
                Setup()->DiscardSetup();
                Settle();
            }
            EXPECT_EQ(Setup(), nullptr);
            // Both answers end with the sheet closed and the image as applied, which is also the
            // start the next round needs.
            EXPECT_TRUE(Unchanged());
        }
}

}  // namespace
