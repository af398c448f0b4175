// The page base every editor page is built on: which sheet it announces to,
// that a change is never lost for want of a sheet, and that bound controls
// store the state shown and never store on a refresh.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>

#include <utility>

#include "app/EditorPage.h"
#include "tests/app/AppFixture.h"

namespace {

// Adds what a page asks of its sheet: a place to announce changes, and whether the sheet is stale
// or discarding. NotifyModified only counts and leaves the application's modified flag alone, so
// the tests can tell an announcement from the fallback used without a sheet.
class CountingSheet : public RecordingSheet {
public:
    int notified = 0;
    bool stale = false;
    void NotifyModified() override { ++notified; }
    bool discarding = false;
    bool IsActivePageStale() const override { return stale; }
    bool IsDiscarding() const override { return discarding; }
};

// A page with one bound box and one bound list over image fields.
class ProbeEditorPage : public CEditorPage {
public:
    QCheckBox* box;
    QComboBox* list;
    QLineEdit* name;
    CDatatbl grid;
    int loads = 0;
    // The refuse flags make the matching store function return false without touching the image,
    // as a page does when it rejects a value.
    bool refuse = false;
    bool refuseText = false, refuseToggle = false;
    int afterToggle = 0;
    std::function<void()> duringRefresh;

    // Binds one control of each sort, so every kind of binding can be tested against real image
    // fields. The page index 2 is what its sheet is told when the page becomes current.
    ProbeEditorPage(SheetKind kind) : CEditorPage(kind, 2, 195) {
        box = new QCheckBox(this);
        BindCheck(box, [](const CConfigImage& i) { return i.GetIfbInterruptsTalks() != 0; },
                  [](CConfigImage& i, bool on) { i.SetIfbInterruptsTalks(on); });
        list = new QComboBox(this);
        // The values differ from the positions 0 to 2, so a binding that stored the position
        // instead of the item's data would be caught.
        for (int m : {10, 20, 30}) list->addItem(QString::number(m), m);
        BindList(list, [](const CConfigImage& i) { return i.GetFrameModel(); },
                 [this](CConfigImage& i, int m) {
                     if (refuse) return false;
                     i.SetFrameModel(m);
                     return true;
                 });
        name = new QLineEdit(this);
        BindText(
            name, 20,
            [this](const CConfigImage& i) {
                // The hook is taken out before it runs, so it fires once even if it causes another
                // read of this field. Being inside the getter, it runs in the middle of a refresh.
                if (duringRefresh) std::exchange(duringRefresh, nullptr)();
                return QString::fromStdString(i.GetFrameName());
            },
            [this](CConfigImage& i, const QString& text) {
                const std::string bytes = text.toStdString();
                // Refusal and an unchanged text give the same result, false, and neither is
                // announced.
                if (refuseText || bytes == i.GetFrameName()) return false;
                i.SetFrameName(bytes);
                return true;
            });
        // Rows stand for the label ids in column 1; column 0 toggles their
        // link availability.
        grid.Create(this, 1000);
        // The columns must exist and column 0 must be a toggle before the binding refers to it.
        grid.GetColumns().SetCount(2);
        grid.GetColumns().GetColumn(0).SetKind(platform::GridColumnKind::Toggle);
        // The first function turns a row into the id it stands for, the list pairs column 0 with
        // its accessors, and the last function is the page's own step after a store.
        BindToggles(
            grid, [this](int row) { return grid.GetCells().GetCell(row, 1).GetValue().ToInt16(); },
            {{0, [](const CConfigImage& i, int id) { return i.GetLinkAvailable(id) != 0; },
              [this](CConfigImage& i, int id, bool on) {
                  if (refuseToggle) return false;
                  i.SetLinkAvailable(id, on);
                  return true;
              }}},
            [this](int, int) { ++afterToggle; });
        // The grid's change event has to be passed on by hand; without this line a click would
        // alter the cell but not the image.
        grid.Events().CellChanged = [this](int row, int column) { StoreToggle(grid, row, column); };
    }
    bool OnInitDialog() override {
        // Counts loads, so a test can see whether an activation caused a reload.
        ++loads;
        RefreshBindings();
        MarkCurrent();
        return true;
    }
    // Makes the page base's announcement reachable from a test.
    void Announce() { NotifyModified(); }
    // The toggle takes its state from the image at the moment the row is added and does not follow
    // later changes. Tests use this to produce a cell that disagrees with the image.
    void AddLabelRow(int id) {
        grid.GetRows().AddRow(kGridAppendRow, {ToggleValue(grid, 0, id), GridValue::I2(std::int16_t(id))});
    }
    using CEditorPage::FlagColumn;
    using CEditorPage::ToggleColumn;
    // Setting the index in code does not emit activated, which Qt reserves for a user's choice, so
    // the signal is emitted here to imitate one.
    void Choose(int index) {
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
};

// Sends the focus event straight to the field, so the test needs neither a visible window nor real
// keyboard focus, and can choose the reason.
void LeaveField(QLineEdit* edit, Qt::FocusReason reason = Qt::TabFocusReason) {
    QFocusEvent leave(QEvent::FocusOut, reason);
    QApplication::sendEvent(edit, &leave);
}

// Starts the application before each test and provides one sheet for each side. A test registers
// the sheets it wants to count as open.
class EditorPageTest : public AppTest {
protected:
    CountingSheet setup, configure;
    void SetUp() override { ASSERT_TRUE(Start()); }
    void TearDown() override {
        // The sheets are members of this fixture, so the application has to forget them before it
        // is shut down.
        app->SetSheet(true, nullptr);
        app->SetSheet(false, nullptr);
        AppTest::TearDown();
    }
};

}  // namespace

// Runs each page kind with its own sheet open and closed. The announcement goes to exactly one
// place: the page's own sheet, or the modified flag when that sheet is missing.
TEST_F(EditorPageTest, AChangeIsAnnouncedToThePagesOwnSheetOrMarkedModifiedWithoutOne) {
    struct Case {
        CEditorPage::SheetKind kind;
        bool setupOpen, configureOpen;
        int setupNotified, configureNotified;
        int modified;
    } cases[] = {
        {CEditorPage::SheetKind::Setup, true, true, 1, 0, 0},
        {CEditorPage::SheetKind::Configure, true, true, 0, 1, 0},
        // The other sheet being open does not stand in for the page's own.
        {CEditorPage::SheetKind::Setup, false, true, 0, 0, 1},
        {CEditorPage::SheetKind::Configure, true, false, 0, 0, 1},
    };
    for (const Case& c : cases) {
        // The last digit tells which sheets are open: 3 for both, 2 for Setup alone, 1 for
        // Configure alone.
        SCOPED_TRACE(int(c.kind) * 10 + c.setupOpen * 2 + c.configureOpen);
        // Counters and flag are shared by all cases, so they are reset before each one.
        setup.notified = configure.notified = 0;
        app->SetModified(false);
        app->SetSheet(true, c.setupOpen ? &setup : nullptr);
        app->SetSheet(false, c.configureOpen ? &configure : nullptr);
        // Created after the sheets are set and destroyed at the end of the case, so no page
        // outlives its setup.
        ProbeEditorPage page(c.kind);
        page.Announce();
        EXPECT_EQ(setup.notified, c.setupNotified);
        EXPECT_EQ(configure.notified, c.configureNotified);
        // With its sheet open the flag stays 0, because the counting sheet does not pass the
        // announcement on.
        EXPECT_EQ(app->IsModified(), c.modified);
    }
}

TEST_F(EditorPageTest, ABoundBoxStoresTheStateShownAndARefreshStoresNothing) {
    app->SetSheet(true, &setup);
    ProbeEditorPage page(CEditorPage::SheetKind::Setup);
    g_pConfig->SetIfbInterruptsTalks(true);
    page.OnInitDialog();
    EXPECT_TRUE(page.box->isChecked());
    EXPECT_EQ(setup.notified, 0) << "filling the page announces nothing";

    // The image changed behind the page: the click stores what the box now
    // shows, where flipping the stored bit would store the opposite.
    g_pConfig->SetIfbInterruptsTalks(false);
    // The box is still checked while the stored bit is off. The click unchecks it and stores off;
    // flipping the bit would have turned it on.
    page.box->click();
    EXPECT_FALSE(page.box->isChecked());
    EXPECT_EQ(g_pConfig->GetIfbInterruptsTalks(), 0);
    EXPECT_EQ(setup.notified, 1);

    page.box->click();
    EXPECT_NE(g_pConfig->GetIfbInterruptsTalks(), 0);
    EXPECT_EQ(setup.notified, 2);
}

TEST_F(EditorPageTest, ABoundListStoresTheChosenValueUnlessRefusedOrUnchanged) {
    app->SetSheet(false, &configure);
    ProbeEditorPage page(CEditorPage::SheetKind::Configure);
    g_pConfig->SetFrameModel(20);
    page.OnInitDialog();
    // The value 20 is found by its item data at position 1.
    EXPECT_EQ(page.list->currentIndex(), 1);

    page.Choose(1);
    EXPECT_EQ(configure.notified, 0) << "choosing the value shown changes nothing";
    page.refuse = true;
    // Position 2 holds 30, which differs from the stored 20, so the store function is reached and
    // refuses it.
    page.Choose(2);
    EXPECT_EQ(g_pConfig->GetFrameModel(), 20);
    EXPECT_EQ(configure.notified, 0) << "a refused value is not announced";
    EXPECT_EQ(page.list->currentIndex(), 1) << "a refused value gives way to the one stored";
    page.refuse = false;
    // With the refusal lifted, the same path stores 10 and announces it once.
    page.Choose(0);
    EXPECT_EQ(g_pConfig->GetFrameModel(), 10);
    EXPECT_EQ(configure.notified, 1);

    // A value the list does not hold shows as no choice.
    g_pConfig->SetFrameModel(40);
    page.OnInitDialog();
    EXPECT_EQ(page.list->currentIndex(), -1);
    // Showing no choice must not write anything back, so the unknown 40 survives the load.
    EXPECT_EQ(g_pConfig->GetFrameModel(), 40);
}

TEST_F(EditorPageTest, ActivationReloadsOnlyAPageItsSheetMarkedStale) {
    app->SetSheet(false, &configure);
    ProbeEditorPage page(CEditorPage::SheetKind::Configure);
    // The sheet does not report the page stale, so activation leaves it as it is.
    page.OnSetActive();
    EXPECT_EQ(page.loads, 0);
    configure.stale = true;
    page.OnSetActive();
    EXPECT_EQ(page.loads, 1);
    // The reload ends by telling the sheet that page 2 is current again, and does so once.
    EXPECT_EQ(configure.current, std::vector<int>{2});
}

// Each case sets the stored bit and the shown cell separately, then toggles the cell by mouse or
// keyboard. The cell's new state decides what is stored.
TEST_F(EditorPageTest, ABoundToggleCellStoresTheStateItShowsAndARefusalPutsBackTheStoredOne) {
    enum class Input { Click, Space };
    struct Case {
        const char* what;
        Input input;
        bool storedBefore, shownBefore, refused, rowStandsForNothing;
        bool storedAfter, shownAfter;
        int notified;
    } cases[] = {
        {"a click on an off cell stores on", Input::Click, false, false, false, false, true, true, 1},
        {"space on an on cell stores off", Input::Space, true, true, false, false, false, false, 1},
        // The image changed behind the page: flipping the stored bit would
        // store the opposite of what the cell now shows.
        {"a stale off cell stores the on it shows", Input::Click, true, false, false, false, true, true, 1},
        {"a stale on cell stores the off it shows", Input::Space, false, true, false, false, false, false, 1},
        {"a refused set shows the stored state again", Input::Click, false, false, true, false, false, false, 0},
        {"a row standing for nothing stores nothing", Input::Click, false, false, false, true, false, true, 0},
    };
    app->SetSheet(true, &setup);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setup.notified = 0;
        constexpr int kId = 7;
        ProbeEditorPage page(CEditorPage::SheetKind::Setup);
        // The image first gets the state the cell should show, because AddLabelRow copies it into
        // the cell. The stored state is set only after both rows exist.
        g_pConfig->SetLinkAvailable(kId, c.shownBefore);
        // Id 0 makes the row stand for nothing. Its cell still turns on, but the image is not
        // changed and nothing is announced.
        page.AddLabelRow(c.rowStandsForNothing ? 0 : kId);
        // A second row with id 8 shows whether a store reaches the wrong row.
        page.AddLabelRow(kId + 1);
        g_pConfig->SetLinkAvailable(kId, c.storedBefore);
        page.refuseToggle = c.refused;
        platform::GridControl& grid = *page.grid.Control();
        if (c.input == Input::Click) {
            grid.UserPress(1, 0, 0);
        } else {
            // The space key acts on the current cell, so row and column have to be set first.
            grid.SetCurrentRow(0);
            grid.SetCurrentColumn(0);
            grid.HandleKey(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), false);
        }
        EXPECT_EQ(g_pConfig->GetLinkAvailable(kId) != 0, c.storedAfter);
        // After a refusal the cell has gone from off to on and must be put back to off, the state
        // the image still holds.
        EXPECT_EQ(page.grid.GetCells().GetCell(0, 0).IsOn(), c.shownAfter);
        EXPECT_EQ(setup.notified, c.notified);
        EXPECT_EQ(page.afterToggle, c.notified) << "the page's own step runs only after a store";
        EXPECT_EQ(g_pConfig->GetLinkAvailable(kId + 1), 0) << "the other row is left alone";
    }
}

// Types a text over the stored "Hub" and leaves the field. Only a real loss of focus, with an open
// sheet that is not discarding, may store it, and only if the text differs and is accepted.
TEST_F(EditorPageTest, ABoundTextFieldStoresTheTextItShowsWhenTheFocusLeaves) {
    struct Case {
        const char* what;
        QString typed;
        Qt::FocusReason reason;
        bool refused, discarding, sheetOpen;
        std::string stored;
        int notified;
    } cases[] = {
        {"leaving the field stores its text", "North", Qt::TabFocusReason, false, false, true, "North", 1},
        {"the text shown after the limit is the text stored", "ABCDEFGHIJKLMNOPQRSTUVWXY", Qt::MouseFocusReason,
         false, false, true, "ABCDEFGHIJKLMNOPQRST", 1},
        {"the text the image holds announces nothing", "Hub", Qt::TabFocusReason, false, false, true, "Hub", 0},
        {"a refused text stores nothing", "South", Qt::TabFocusReason, true, false, true, "Hub", 0},
        {"a context menu is no leaving", "South", Qt::PopupFocusReason, false, false, true, "Hub", 0},
        {"a sheet being discarded stores nothing", "South", Qt::TabFocusReason, false, true, true, "Hub", 0},
        {"without a sheet nothing is stored", "South", Qt::TabFocusReason, false, false, false, "Hub", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setup.notified = 0;
        // Set for every case, because the sheet is shared and would otherwise keep the value of
        // the case before.
        setup.discarding = c.discarding;
        app->SetSheet(true, c.sheetOpen ? &setup : nullptr);
        app->SetModified(false);
        // Every case starts from the same stored name, so "Hub" afterwards means that nothing was
        // stored.
        g_pConfig->SetFrameName("Hub");
        ProbeEditorPage page(CEditorPage::SheetKind::Setup);
        page.OnInitDialog();
        EXPECT_EQ(page.name->text(), "Hub");
        page.refuseText = c.refused;
        // The field holds at most 20 characters, so the 25 letters A to Y are cut to A to T before
        // the focus leaves.
        page.name->setText(c.typed);
        LeaveField(page.name, c.reason);
        EXPECT_EQ(g_pConfig->GetFrameName(), c.stored);
        EXPECT_EQ(setup.notified, c.notified);
        // This includes the case without a sheet: as nothing was stored, the fallback flag must
        // stay down too.
        EXPECT_FALSE(app->IsModified());
        // Unlike a list or a toggle, a text field keeps the refused input on screen instead of
        // returning to the stored value.
        if (c.refused) {
            EXPECT_EQ(page.name->text(), c.typed) << "the user mends a refused text";
        }
    }
}

// Covers two ways in which typed text is thrown away, a reload and a discard. In both, the focus
// may leave the field during or after the step, and "Typed" must not reach the image.
TEST_F(EditorPageTest, ARefreshOrADiscardShowsTheImageInTheTextFieldAndStoresNothing) {
    app->SetSheet(true, &setup);
    g_pConfig->SetFrameName("Hub");
    ProbeEditorPage page(CEditorPage::SheetKind::Setup);
    page.OnInitDialog();
    page.name->setText("Typed");
    // The field losing the focus while the page refreshes stores nothing.
    page.duringRefresh = [&page] { LeaveField(page.name); };
    page.OnInitDialog();
    EXPECT_EQ(page.name->text(), "Hub");
    EXPECT_EQ(g_pConfig->GetFrameName(), "Hub");
    EXPECT_EQ(setup.notified, 0);

    // The hook must not fire again, as the second half looks at the discard alone.
    page.duringRefresh = nullptr;
    page.name->setText("Typed");
    // The sheet reports discarding before the page drops its edits, so a loss of focus from here
    // on is ignored.
    setup.discarding = true;
    page.DiscardPendingEdits();
    EXPECT_EQ(page.name->text(), "Hub");
    // Leaving the field afterwards must find nothing to store.
    LeaveField(page.name);
    EXPECT_EQ(g_pConfig->GetFrameName(), "Hub");
    EXPECT_EQ(setup.notified, 0);
}

TEST_F(EditorPageTest, AFlagColumnReadsAndStoresTheImagesFlagOfTheRowsId) {
    // Builds the toggle column from a pair of member functions, which saves a page from writing
    // both lambdas itself.
    const ProbeEditorPage::ToggleColumn column =
        ProbeEditorPage::FlagColumn(4, &CConfigImage::GetReverseListen, &CConfigImage::SetReverseListen);
    EXPECT_EQ(column.column, 4);
    constexpr int kRoute = 283;
    // Turns the flag on and then off, so a setter that ignored its argument would fail in one of
    // the rounds. Id 284 is read each time to show that the neighbour is untouched.
    for (bool on : {true, false}) {
        EXPECT_TRUE(column.set(*g_pConfig, kRoute, on));
        EXPECT_EQ(g_pConfig->GetReverseListen(kRoute) != 0, on);
        EXPECT_EQ(column.get(*g_pConfig, kRoute), on);
        EXPECT_EQ(g_pConfig->GetReverseListen(kRoute + 1), 0);
    }
}
