// The keys of the Setup and Configure sheets, which a property sheet has, and
// Enter in the program's dialogs: Enter presses the focused push button;
// Ctrl+PgDn and Ctrl+Tab turn to the next page, Ctrl+PgUp and Ctrl+Shift+Tab
// to the previous one, round from the last page to the first, from anywhere
// in the sheet and the way a click on the tab does (a page that refuses to be
// left is not left); in a grid Ctrl+Tab leaves the grid instead. Enter in a
// grid and in the Frame Name edit keeps its own meaning.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AboutDlg.h"
#include "app/ColorsDlg.h"
#include "app/EditorSheetBase.h"
#include "app/PasswordDlg.h"
#include "app/PcSetupDlg.h"
#include "app/TransfersDlg.h"
#include "configure/CfgLocalPrefPg.h"
#include "configure/ColumnWidthDlg.h"
#include "configure/ConfigSheet.h"
#include "configure/ConfigureInstall.h"
#include "controls/ControlId.h"
#include "diagnostics/DetailedMapDlg.h"
#include "diagnostics/DiagnosticsInstall.h"
#include "diagnostics/EventLogDlg.h"
#include "diagnostics/HardwareStatusDlg.h"
#include "diagnostics/LinkMapDlg.h"
#include "diagnostics/ReportsDlg.h"
#include "platform/gui/GridControl.h"
#include "platform/gui/PropertyPage.h"
#include "platform/gui/PropertySheet.h"
#include "platform/gui/PrintSetupDialog.h"
#include "res/StringTable.h"
#include "setup/CtlDtmfSeq.h"
#include "setup/SetLinkingPg.h"
#include "setup/SetPortsRules.h"
#include "setup/SetSystemSheet.h"
#include "setup/SetupInstall.h"
#include "tests/app/AppFixture.h"
#include "tests/sheets/sheet_studio.h"
#include "tests/support/EventWait.h"
#include "tests/support/Settle.h"

namespace {

using testsupport::Settle;

// Gives the window the activation and waits until the platform has given it.
void Activate(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
    // The activation is a request to the window system, so the active window is polled for up to
    // kEventWaitMs while events are handled. On a timeout the ASSERT returns from this helper
    // only; the calling test goes on with the failure recorded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }, testsupport::kEventWaitMs));
}

// Puts the keyboard focus on the widget, as the user's click or Tab would.
void FocusOn(QWidget* widget) {
    widget->setFocus(Qt::OtherFocusReason);
    // The application's focus widget becomes this one only while its window is the active window,
    // so callers activate the window first. A widget with a focus proxy would hand the focus on
    // and never match here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == widget; }, testsupport::kEventWaitMs))
        << "focus on " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                                       : "nothing");
}

// A key pressed by the user: it goes to the widget that has the focus in the
// active window.
void Press(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The event enters at the QWindow, so Qt chooses the receiver from the real focus, which is
    // what the tests check; a key sent straight to a widget would reach it whatever had the focus.
    // The handle exists only once the window has been shown. The key may delete the window (Enter
    // on OK does), so the pointer is not used after this call.
    QTest::keyClick(window->windowHandle(), key, modifiers);
    Settle();
}

// Climbs the parents, starting with the widget itself and stopping at its window, so a grid's view
// and an open cell editor inside it both lead to the same GridControl. A null widget, or one
// outside a grid, gives null.
platform::GridControl* GridAround(const QWidget* w) {
    for (; w && !w->isWindow(); w = w->parentWidget())
        if (auto* grid = qobject_cast<const platform::GridControl*>(w)) return const_cast<platform::GridControl*>(grid);
    return nullptr;
}

// TabFocus is a single bit that StrongFocus and WheelFocus also contain, so the mask accepts those
// two and turns down ClickFocus and NoFocus. Widgets with a proxy are left out because the focus
// would land on another widget and FocusOn would wait in vain.
bool TakesTab(const QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() && w->isVisible() && w->isEnabled();
}

// The first control of the page in the tab order that is not part of a grid.
QWidget* FirstControlOf(CPropertyPage* page) {
    // The focus chain is a ring through the whole window and so also passes the other pages and
    // the sheet's buttons. isAncestorOf keeps the search to this page, and coming back to the page
    // itself ends it.
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && TakesTab(w) && !GridAround(w)) return w;
    return nullptr;
}

// The first grid of the page in the tab order that has rows.
platform::GridControl* FirstGridOf(CPropertyPage* page) {
    // A grid without rows is passed over and the search goes on to the next one, as there would be
    // no cell to make current or edit.
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && TakesTab(w))
            if (platform::GridControl* grid = GridAround(w); grid && grid->RowCount() > 0) return grid;
    return nullptr;
}

// The open in-cell editor of the first grid of the page with a column that
// takes typed text.
QWidget* OpenCellEditorIn(CPropertyPage* page) {
    // Puts the current cell on row 0 of the first suitable column, opens the editor there and
    // returns it. Gives null when the page has no grid with rows or no column qualifies, which
    // callers check before using the result.
    platform::GridControl* grid = FirstGridOf(page);
    if (!grid) return nullptr;
    for (int c = 0; c < grid->ColumnCount(); ++c) {
        const platform::GridColumnSpec& column = grid->Model().Column(c);
        if (column.hidden || column.editMode != 0 || column.kind != platform::GridColumnKind::Text) continue;
        grid->SetCurrentRow(0);
        grid->SetCurrentColumn(c);
        // The view takes the focus before the editing starts. Given to the view afterwards, the
        // focus would be drawn away from the editor just opened.
        FocusOn(grid->View());
        grid->BeginEdit();
        return grid->EditWindow();
    }
    return nullptr;
}

// Runs the program with both sheets installed and a filled configuration. The sheets are not kept
// here: Sheet() asks the app anew at each call, so a null from it shows that a sheet has closed.
class SheetKeys : public AppTest {
protected:
    void SetUp() override {
        Create();
        InstallSetup(*app);
        InstallConfigure(*app);
        ASSERT_TRUE(Start({"/K"}));
        // Rows in every grid, and the Linking page's controls enabled.
        sheetcheck::BuildStudio(*g_pConfig);
        // The snapshot is copied after the last change to the configuration, so both hold the same
        // data when a test opens its first sheet.
        g_pConfig->SetFrameId(1);
        g_pConfigSnapshot->CopyFrom(*g_pConfig);
        Frame()->showMaximized();
        Settle();
    }
    void TearDown() override {
        // SetUp can stop at its ASSERT, so the app or the frame may not be there. The modified
        // flag is cleared before the close so that the frame goes with no unsaved change on
        // record, whatever the test left. The base class comes last because the app is still in
        // use here.
        if (app && Frame()) {
            app->SetModified(false);
            Frame()->close();
            Settle();
        }
        AppTest::TearDown();
    }
    // Gives null when the sheet does not exist, and also when it is not a CEditorSheetBase.
    CEditorSheetBase* Sheet(bool setup) const {
        return dynamic_cast<CEditorSheetBase*>(setup ? app->SetupSheet() : app->ConfigSheet());
    }
    // Asks the view for the sheet as the program does, lets pending events run, and only then
    // looks it up and activates it. A missing sheet comes back as null for the test to check.
    CEditorSheetBase* Open(bool setup, int page = 0) {
        if (setup) View()->ShowSetupSheet(page);
        else View()->ShowConfigSheet(page);
        Settle();
        CEditorSheetBase* sheet = Sheet(setup);
        if (sheet) Activate(sheet);
        return sheet;
    }
};

// ---- turning the page -----------------------------------------------------------------------

enum class Place { OkButton, TabStrip, PageControl, Grid, CellEditor };

const char* NameOf(Place place) {
    switch (place) {
    case Place::OkButton: return "OK button";
    case Place::TabStrip: return "tab strip";
    case Place::PageControl: return "page control";
    case Place::Grid: return "grid";
    case Place::CellEditor: return "cell editor";
    }
    return "?";
}

struct PageKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // Added to the page index before it is wrapped round.
    int step;
    bool leavesAGrid;  // in a grid it is the way out of the grid instead
};

// The order matters: the test of a cell being typed takes the first two entries by index and
// expects them to be the Ctrl+PgDn and Ctrl+PgUp pair, each undoing the other.
const PageKey kPageKeys[] = {
    {"Ctrl+PgDn", Qt::Key_PageDown, Qt::ControlModifier, +1, false},
    {"Ctrl+PgUp", Qt::Key_PageUp, Qt::ControlModifier, -1, false},
    {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, +1, true},
    // An X server gives Shift+Tab as Backtab; a synthesised one stays Tab.
    {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, -1, true},
    {"Ctrl+Shift+Tab (as Tab)", Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, -1, true},
};

// Each case is run with each of the five keys. The page and the focus are set again before each
// key, so one turn does not decide where the next one starts.
TEST_F(SheetKeys, PageKeysTurnThePageRoundFromAnywhereAndCtrlTabLeavesAGrid) {
    struct Case {
        bool setup;
        int page;
        Place place;
    };
    // The first and the last page of each sheet, so that the turn goes round
    // both ways.
    const Case cases[] = {
        {true, 0, Place::OkButton},   {true, 0, Place::TabStrip}, {true, 0, Place::PageControl},
        {true, 0, Place::Grid},       {true, 0, Place::CellEditor},
        {true, 3, Place::OkButton},   {true, 3, Place::PageControl}, {true, 3, Place::Grid},
        {true, 3, Place::CellEditor},
        {false, 0, Place::OkButton},  {false, 0, Place::TabStrip}, {false, 0, Place::Grid},
        {false, 7, Place::TabStrip},  {false, 7, Place::PageControl}, {false, 7, Place::Grid},
    };
    for (bool setup : {true, false}) {
        CEditorSheetBase* sheet = Open(setup);
        ASSERT_NE(sheet, nullptr);
        const int count = sheet->GetPageCount();
        // The last pages in the table, 3 and 7, follow from these counts. With another page in a
        // sheet they would no longer be the last ones and the turn past the end would go untested.
        ASSERT_EQ(count, setup ? 4 : 8);
        for (const Case& c : cases) {
            if (c.setup != setup) continue;
            for (const PageKey& k : kPageKeys) {
                SCOPED_TRACE(std::string(setup ? "Setup" : "Configure") + " page " + std::to_string(c.page) + ", " +
                             NameOf(c.place) + ", " + k.name);
                // The qualified name runs the base class's version even where the sheet's own
                // class overrides it. This only prepares the starting page; the turn being tested
                // is the one made by the key.
                ASSERT_TRUE(sheet->CPropertySheet::SetActivePage(c.page));
                Settle();
                CPropertyPage* page = sheet->GetActivePage();
                QWidget* focus = nullptr;
                platform::GridControl* grid = nullptr;
                switch (c.place) {
                case Place::OkButton: focus = sheet->OkButton(); break;
                case Place::TabStrip: focus = sheet->TabBar(); break;
                case Place::PageControl: focus = FirstControlOf(page); break;
                case Place::Grid:
                    grid = FirstGridOf(page);
                    focus = grid ? grid->View() : nullptr;
                    break;
                case Place::CellEditor: focus = OpenCellEditorIn(page); break;
                }
                ASSERT_NE(focus, nullptr);
                // A cell editor's grid is found from the editor. For the OK button, the tab strip
                // and a page control it stays null.
                if (!grid) grid = GridAround(focus);
                FocusOn(focus);

                Press(sheet, k.key, k.modifiers);

                const bool inGrid = c.place == Place::Grid || c.place == Place::CellEditor;
                // Adding count keeps the dividend from going negative, since -1 % 4 is -1 in C++.
                // Back from page 0 of 4 gives (0 - 1 + 4) % 4 = 3, and on from page 7 of 8 gives
                // (7 + 1 + 8) % 8 = 0.
                const int expected = inGrid && k.leavesAGrid ? c.page : (c.page + k.step + count) % count;
                EXPECT_EQ(sheet->GetActiveIndex(), expected);
                EXPECT_EQ(sheet->TabBar()->currentIndex(), expected);
                EXPECT_TRUE(sheet->GetActivePage()->isVisible());
                // The page's own activation ran (a first one initialises it).
                EXPECT_EQ(sheet->StateOfPage(expected), PageState::Current);
                QWidget* now = QApplication::focusWidget();
                ASSERT_NE(now, nullptr);
                EXPECT_EQ(now->window(), sheet);
                // One step among 4 or 8 pages never ends on the page it began on, so this branch
                // is taken only for a key that leaves a grid, and grid is then not null.
                if (expected == c.page) {
                    EXPECT_FALSE(grid->isAncestorOf(now)) << "Ctrl+Tab leaves the grid";
                } else if (c.place == Place::OkButton || c.place == Place::TabStrip) {
                    // The OK button and the tab strip belong to the sheet and not to a page, so
                    // the turn hides neither of them and the focus has no reason to move.
                    EXPECT_EQ(now, focus);
                } else {
                    // The next keys go on in the page now shown.
                    EXPECT_TRUE(sheet->GetActivePage()->isAncestorOf(now)) << now->metaObject()->className();
                }
            }
        }
    }
}

TEST_F(SheetKeys, ACellBeingTypedIsStoredAndItsGridHasTheKeysWhenThePageIsTurnedBack) {
    // The editor goes with the page it was open on; the text typed stays, and
    // back on that page the keys go on in its grid, not in a control the
    // user never chose.
    for (const PageKey& k : {kPageKeys[0], kPageKeys[1]}) {
        SCOPED_TRACE(k.name);
        // Each round closes its sheet and opens a new one; the QPointer turns null once the sheet
        // is deleted.
        QPointer<CEditorSheetBase> sheet = Open(true, CSetSystemSheet::kHardwareLabels);
        ASSERT_FALSE(sheet.isNull());
        auto* edit = qobject_cast<QLineEdit*>(OpenCellEditorIn(sheet->GetActivePage()));
        ASSERT_NE(edit, nullptr);
        platform::GridControl* grid = GridAround(edit);
        // The port is read from the row while the editor is still open. After the turn it is the
        // key by which the stored label is looked up, without asking the grid again.
        const int port = grid->CellValue(grid->CurrentRow(), setports::kColPort).ToInt32();
        FocusOn(edit);
        edit->selectAll();
        QTest::keyClicks(edit, "NEW");

        Press(sheet, k.key, k.modifiers);
        ASSERT_NE(sheet->GetActiveIndex(), int(CSetSystemSheet::kHardwareLabels));
        // rfind with position 0 can match only at the start, so this is a prefix test: "NEW" with
        // anything after it gives 0 and passes, while any other text gives npos.
        EXPECT_EQ(g_pConfig->GetLabelText(port, 1).rfind("NEW", 0), 0u) << g_pConfig->GetLabelText(port, 1);
        // The opposite key undoes the turn. Ctrl+PgDn goes on by one page and Ctrl+PgUp comes
        // back; in the other round the two change places.
        Press(sheet, k.key == Qt::Key_PageDown ? Qt::Key_PageUp : Qt::Key_PageDown, k.modifiers);

        ASSERT_EQ(sheet->GetActiveIndex(), int(CSetSystemSheet::kHardwareLabels));
        QWidget* now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr);
        // Any widget within the grid will do, its view or a reopened editor, so the test does not
        // settle which of them has the focus.
        EXPECT_EQ(GridAround(now), grid) << now->metaObject()->className();
        app->SetModified(false);
        sheet->CancelButton()->click();
        Settle();
    }
}

TEST_F(SheetKeys, APageTurnedToByKeyIsReloadedWhenStale) {
    // Marked stale by a change elsewhere, a page reloads when it is shown,
    // whether by its tab or by a key.
    CEditorSheetBase* sheet = Open(false, 0);
    ASSERT_NE(sheet, nullptr);
    // Page 1 is shown once and left again, so the later turn comes back to a page already set up.
    // On a page never shown, its first activation could be mistaken for the reload.
    ASSERT_TRUE(sheet->CPropertySheet::SetActivePage(1));
    ASSERT_TRUE(sheet->CPropertySheet::SetActivePage(0));
    Settle();
    sheet->MarkPageStale(1);
    // Checked before the key, so that Current at the end can only have come from the turn.
    ASSERT_EQ(sheet->StateOfPage(1), PageState::Stale);
    FocusOn(sheet->TabBar());
    Press(sheet, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(sheet->GetActiveIndex(), 1);
    EXPECT_EQ(sheet->StateOfPage(1), PageState::Current);
}

// A sheet of plain pages, the second of which may refuse to be left.
class RecordingPage : public CPropertyPage {
public:
    bool refuseToLeave = false;
    int killActive = 0, setActive = 0;
    // The call is counted before the answer is given, so a refused attempt to leave counts too.
    // False keeps the sheet on this page.
    bool OnKillActive() override {
        ++killActive;
        return !refuseToLeave;
    }
    bool OnSetActive() override {
        ++setActive;
        return true;
    }
};

// Tries the keys on a bare property sheet without the program around it. Each page holds a single
// line edit, so the widget that should get the focus on a page is never in doubt.
class PlainSheetKeys : public ::testing::Test {
protected:
    void SetUp() override {
        sheet = new CPropertySheet("Sheet", nullptr, 1);
        for (int i = 0; i < 3; ++i) {
            pages[i] = new RecordingPage;
            pages[i]->resize(300, 200);
            auto* edit = new QLineEdit(pages[i]);
            edit->setGeometry(10, 10, 100, 20);
            sheet->AddPage(pages[i], QString("Page %1").arg(i + 1));
        }
        // The pages are added before the window is made, and the buttons before it is activated,
        // so the sheet is complete when the first key arrives.
        sheet->Create();
        sheet->CreateSheetButtons(0, 0, {});
        Activate(sheet);
        Settle();
    }
    void TearDown() override {
        sheet->DestroySheet();
        Settle();
    }
    CPropertySheet* sheet = nullptr;
    RecordingPage* pages[3] = {};
};

// Starts from the middle one of three pages, so a step either way ends on a neighbour, and a
// refusal cannot be confused with a turn that went round.
TEST_F(PlainSheetKeys, APageThatRefusesToBeLeftIsNotLeftByAKey) {
    for (const PageKey& k : kPageKeys) {
        for (bool refuse : {true, false}) {
            SCOPED_TRACE(std::string(k.name) + (refuse ? ", refused" : ", allowed"));
            ASSERT_TRUE(sheet->SetActivePage(1));
            QWidget* edit = pages[1]->findChild<QLineEdit*>();
            FocusOn(edit);
            pages[1]->refuseToLeave = refuse;
            // Cleared after the page and the focus are set, because SetActivePage itself calls
            // these handlers. The counts below are then those of the key alone.
            for (RecordingPage* p : pages) p->killActive = p->setActive = 0;

            Press(sheet, k.key, k.modifiers);

            // No wrapping is needed from page 1: 1 + 1 = 2 and 1 - 1 = 0 are both pages of the
            // sheet.
            const int expected = refuse ? 1 : 1 + k.step;
            // Exactly one call, refused or not: the page is asked once and the key is not handled
            // a second time on its way up through the parents.
            EXPECT_EQ(pages[1]->killActive, 1);
            EXPECT_EQ(sheet->GetActiveIndex(), expected);
            EXPECT_EQ(sheet->TabBar()->currentIndex(), expected);
            // After a refusal the expected page is page 1 itself, and its count of 0 shows that it
            // was not activated anew.
            EXPECT_EQ(pages[expected]->setActive, refuse ? 0 : 1);
            EXPECT_TRUE(pages[expected]->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), refuse ? edit : pages[expected]->findChild<QLineEdit*>());
            // A page still refusing would also hold back the SetActivePage(1) of a later round and
            // the closing of the sheet.
            pages[1]->refuseToLeave = false;
        }
    }
}

// ---- Enter --------------------------------------------------------------------------------------

struct EnterKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
// Qt gives the main key and the keypad key different codes, so a handler that knows only one of
// them fails on the other.
const EnterKey kEnterKeys[] = {
    {"Return", Qt::Key_Return, Qt::NoModifier},
    {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
};

// Twelve rounds, two sheets by three buttons by two keys, each with a newly opened sheet because
// each round ends with the sheet closed.
TEST_F(SheetKeys, EnterPressesTheFocusedOkCancelOrApply) {
    enum class Button { Ok, Cancel, Apply };
    const struct {
        const char* name;
        Button button;
    } buttons[] = {{"OK", Button::Ok}, {"Cancel", Button::Cancel}, {"Apply", Button::Apply}};
    for (bool setup : {true, false}) {
        for (const auto& b : buttons) {
            for (const EnterKey& k : kEnterKeys) {
                SCOPED_TRACE(std::string(setup ? "Setup " : "Configure ") + b.name + ", " + k.name);
                QPointer<CEditorSheetBase> sheet = Open(setup);
                ASSERT_FALSE(sheet.isNull());
                if (b.button == Button::Apply) {
                    // A change as a page makes it; Apply saves it into a new file.
                    g_pConfig->SetLabelText(1, "DIR2", 1);
                    // The sheet is told of the change as well; setting the label in the
                    // configuration does not by itself go through the sheet, and the Apply button
                    // has to be enabled before it can take the focus.
                    sheet->NotifyModified();
                    // Saved into a new file the first time, into the same one after.
                    files.savePath = dir.file("keys.cfg");
                    // With the file gone before each press, its existence afterwards proves a save
                    // by this press and not by an earlier round. A file that is not there is no
                    // error for remove.
                    std::filesystem::remove(files.savePath);
                }
                QPushButton* button = b.button == Button::Ok       ? sheet->OkButton()
                                      : b.button == Button::Cancel ? sheet->CancelButton()
                                                                   : sheet->ApplyButton();
                ASSERT_TRUE(button->isEnabled());
                FocusOn(button);

                Press(sheet, k.key, k.modifiers);

                // Apply leaves the sheet open, so it is cancelled here by a click. The two checks
                // after this block then hold for all three buttons.
                if (b.button == Button::Apply) {
                    EXPECT_FALSE(app->IsModified());
                    EXPECT_FALSE(sheet->IsApplyEnabled());
                    EXPECT_TRUE(std::filesystem::exists(files.savePath));
                    ASSERT_FALSE(sheet.isNull());
                    app->SetModified(false);
                    sheet->CancelButton()->click();
                    Settle();
                }
                EXPECT_TRUE(sheet.isNull()) << "the sheet closed";
                EXPECT_EQ(Sheet(setup), nullptr);
            }
        }
    }
}

// The spy shows that the button was clicked once, and each case's own check shows that the click
// had its effect.
TEST_F(SheetKeys, EnterPressesAFocusedButtonOfAPage) {
    const struct {
        const char* name;
        bool setup;
        int page;
        int radio;  // clicked first to show the button, 0 none
        int button;
        std::function<void(CPropertyPage*)> expect;
    } cases[] = {
        {"Edit Source-Destination", true, CSetSystemSheet::kAttachments, CCtlDtmfSeq::kIdRoutes,
         CCtlDtmfSeq::kIdEditSourceDestination,
         [](CPropertyPage* page) {
             // Route editing began: its End Edits button is offered.
             QWidget* end = FindControl(page, CCtlDtmfSeq::kIdEndEdits);
             // Inside the lambda the ASSERT ends the lambda only, which is enough to keep the next
             // line from using a null pointer.
             ASSERT_NE(end, nullptr);
             EXPECT_TRUE(end->isVisible());
         }},
        {"Restore Defaults", false, CConfigSheet::kLocalPreferences, 0, CCfgLocalPrefPg::IDC_RESTORE_DEFAULTS,
         [this](CPropertyPage*) {
             // The boxes are cleared just before the key is pressed, so one text means one box,
             // raised by this press.
             ASSERT_EQ(boxes.Texts().size(), 1u);
             EXPECT_EQ(boxes.Texts()[0], res::LoadString(40262));
         }},
    };
    for (const auto& c : cases) {
        for (const EnterKey& k : kEnterKeys) {
            SCOPED_TRACE(std::string(c.name) + ", " + k.name);
            CEditorSheetBase* sheet = Open(c.setup, c.page);
            ASSERT_NE(sheet, nullptr);
            CPropertyPage* page = sheet->GetActivePage();
            // The button must be visible before it can be focused, and in the first case it is the
            // radio button that brings it up.
            if (c.radio) {
                QTest::mouseClick(qobject_cast<QAbstractButton*>(FindControl(page, c.radio)), Qt::LeftButton);
                Settle();
            }
            auto* button = qobject_cast<QPushButton*>(FindControl(page, c.button));
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(button->isVisible() && button->isEnabled());
            QSignalSpy clicked(button, &QAbstractButton::clicked);
            boxes.Clear();
            FocusOn(button);

            Press(sheet, k.key, k.modifiers);

            // A count of 0 would mean that Enter went elsewhere, a count of 2 that it was handled
            // twice.
            EXPECT_EQ(clicked.count(), 1);
            c.expect(page);
            // The pointers are compared, so a sheet closed by its OK button and opened again would
            // most likely show up here as well.
            EXPECT_EQ(Sheet(c.setup), sheet) << "the sheet stays open";
            app->SetModified(false);
            sheet->CancelButton()->click();
            Settle();
        }
    }
}

TEST_F(SheetKeys, EnterInAGridAndInTheFrameNameKeepsItsOwnMeaning) {
    // Enter in a cell being typed stores the cell; in the Frame Name edit it
    // stores the name. Neither presses a button nor leaves the page.
    using Reader = std::function<std::string()>;
    const struct {
        const char* name;
        int page;
        std::function<QLineEdit*(CPropertyPage*)> open;
        // Returns a function instead of a value, because the text is read twice, before and after
        // Enter, and must come from the configuration each time.
        std::function<Reader(QLineEdit*)> stored;  // reads what the image holds
    } cases[] = {
        {"cell editor", CSetSystemSheet::kHardwareLabels,
         [](CPropertyPage* page) { return qobject_cast<QLineEdit*>(OpenCellEditorIn(page)); },
         [](QLineEdit* edit) -> Reader {
             // The grid and the port are looked up while the editor exists. The reader keeps just
             // the port number, so it can still be called when Enter has closed the editor.
             platform::GridControl* grid = GridAround(edit);
             // The reader looks at label text 1 of the port, so it fits only if the editor was
             // opened in the talk column.
             EXPECT_EQ(grid->CurrentColumn(), setports::kColTalk);
             const int port = grid->CellValue(grid->CurrentRow(), setports::kColPort).ToInt32();
             return [port] { return g_pConfig->GetLabelText(port, 1); };
         }},
        {"Frame Name", CSetSystemSheet::kLinking,
         [](CPropertyPage* page) { return qobject_cast<QLineEdit*>(FindControl(page, CSetLinkingPg::kIdFrameName)); },
         [](QLineEdit*) -> Reader { return [] { return g_pConfig->GetFrameName(); }; }},
    };
    char last = 'A';
    for (const auto& c : cases) {
        for (const EnterKey& k : kEnterKeys) {
            SCOPED_TRACE(std::string(c.name) + ", " + k.name);
            // The letter is raised before use, so the four rounds type NEB, NEC, NED and NEE. With
            // the same text twice, the check before Enter would find the value left by the round
            // before.
            const std::string typed = std::string("NE") + ++last;
            QPointer<CEditorSheetBase> sheet = Open(true, c.page);
            ASSERT_FALSE(sheet.isNull());
            QLineEdit* edit = c.open(sheet->GetActivePage());
            ASSERT_NE(edit, nullptr);
            const Reader stored = c.stored(edit);
            FocusOn(edit);
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromStdString(typed));
            // Typing alone must not store anything; otherwise the check after Enter would pass
            // even if Enter did nothing.
            ASSERT_NE(stored().rfind(typed, 0), 0u) << "stored before Enter";

            Press(sheet, k.key, k.modifiers);

            EXPECT_EQ(stored().rfind(typed, 0), 0u) << stored();
            // Fatal, because the lines after it use the sheet.
            ASSERT_FALSE(sheet.isNull()) << "no button was pressed";
            EXPECT_EQ(Sheet(true), sheet.data());
            EXPECT_EQ(sheet->GetActiveIndex(), c.page);
            EXPECT_TRUE(app->IsModified());
            EXPECT_TRUE(sheet->GetActivePage()->isAncestorOf(QApplication::focusWidget()));
            app->SetModified(false);
            sheet->CancelButton()->click();
            Settle();
        }
    }
}

// ---- the dialogs ----------------------------------------------------------------------------------

class DialogKeys : public SheetKeys {
protected:
    void SetUp() override {
        // The app is created by the base class's set-up, so diagnostics can be installed only
        // after it.
        SheetKeys::SetUp();
        InstallDiagnostics(*app);
    }
};

TEST_F(DialogKeys, EnterPressesTheFocusedButtonOfEveryDialogNotItsDefault) {
    // Declared ahead of the dialogs because the Transfers dialog is given its address and must not
    // outlive it.
    CViewTransferShell shell(app.get());
    const struct {
        const char* name;
        std::function<QDialog*()> make;
    } dialogs[] = {
        {"About", [&] { return new CAboutDlg(Frame()); }},
        {"Password", [&] { return new CPasswordDlg(Frame()); }},
        {"PC Setup", [&] { return new CPcSetupDlg(app->Settings(), Frame()); }},
        {"Colors", [&] { return new CColorsDlg(Frame()); }},
        {"Transfers", [&] { return new CTransfersDlg(&shell, Frame()); }},
        {"Reports", [&] { return new CReportsDlg(Frame()); }},
        {"Event Log", [&] { return new CEventLogDlg(false, Frame()); }},
        {"Hardware Status", [&] { return new CHardwareStatusDlg(Frame()); }},
        {"Link Map", [&] { return new CLinkMapDlg(Frame()); }},
        {"Detailed Map", [&] { return new CDetailedMapDlg(nullptr, {}, {}, true, Frame()); }},
        {"Resize Columns", [&] { return new CColumnWidthDlg(nullptr, Frame()); }},
        {"Print Setup", [&] { return new platform::PrintSetupDialog({}, Frame()); }},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        // The dialog also has the frame as its parent. Deleting it here takes it off the parent's
        // list of children, so it is not deleted a second time with the frame.
        std::unique_ptr<QDialog> dialog(d.make());
        Activate(dialog.get());
        // What the buttons do is beside the point here: only which one Enter
        // presses.
        std::vector<QPushButton*> buttons;
        // Runs parallel to buttons: spies[j] counts the clicks of buttons[j], so both are filled
        // in the same pass.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
            // A button that is hidden, disabled or without a focus policy cannot take the keyboard
            // focus, and FocusOn would time out on it.
            if (!b->isVisible() || !b->isEnabled() || b->focusPolicy() == Qt::NoFocus) continue;
            // Must come before the spy is made: with a null receiver it cuts every connection of
            // clicked, and would cut the spy's too.
            QObject::disconnect(b, &QAbstractButton::clicked, nullptr, nullptr);
            buttons.push_back(b);
            spies.push_back(std::make_unique<QSignalSpy>(b, &QAbstractButton::clicked));
        }
        ASSERT_FALSE(buttons.empty());
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            SCOPED_TRACE(buttons[i]->text().toStdString());
            // Cleared for each press, so the counts do not add up over the buttons already tried.
            for (auto& spy : spies) spy->clear();
            FocusOn(buttons[i]);
            Press(dialog.get(), Qt::Key_Return);
            // All the buttons are looked at, not just the focused one. With three buttons and i =
            // 1 the counts must be 0, 1, 0; a default button pressed in its place, or in addition,
            // shows as a 1 in the wrong position.
            for (std::size_t j = 0; j < buttons.size(); ++j)
                EXPECT_EQ(spies[j]->count(), i == j ? 1 : 0) << buttons[j]->text().toStdString();
            // With the buttons' handlers cut off, a dialog that has closed was closed by the key
            // itself and not through a button.
            EXPECT_TRUE(dialog->isVisible());
        }
    }
}

}  // namespace
