// The Configure sheet in a started application: opening, the page states and
// the marks of a change, Apply, Cancel/Esc/close box and OK, with a recording
// stand-in for the Setup sheet.
#include <filesystem>

#include <QKeyEvent>

#include "configure/ConfigSheet.h"
#include "controls/ControlId.h"
#include "tests/configure/guitest_config_sheet_support.h"
#include "tests/support/EventWait.h"

using namespace sheettest;

namespace {

// The scripted link, with a look inside the send.
class HookedLink : public ScriptedLink {
public:
    // Runs at the start of each send, before the scripted result is returned, so a test can look
    // at the application halfway through an Apply. When it is empty the link behaves like a plain
    // ScriptedLink.
    std::function<void()> duringSend;
    int SendChanges() override {
        if (duringSend) duringSend();
        return ScriptedLink::SendChanges();
    }
};

class ConfigSheetTest : public AppTest {
protected:
    HookedLink hooked;
    // One log per page index. The probe pages hold references into this array, so a test resets it
    // by assigning to it in place, which leaves those references valid.
    std::array<PageLog, CConfigSheet::kPageCount> logs;
    OtherSheet setup;
    // The first page index given to each factory call, so its size also tells how many sheets have
    // been built.
    std::vector<int> created;

    void SetUp() override {
        Create();
        app->SetFrameSequences(&hooked);
        ASSERT_TRUE(Start());
        app->SetSheetFactories(nullptr, [this](QWidget* parent, int first) -> CEditorSheet* {
            created.push_back(first);
            return new CConfigSheet(QStringLiteral("Configure"), parent, first,
                                    [this](int i) -> CPropertyPage* { return new ProbePage(false, i, logs[i]); });
        });
        // No file exists under this name until a test saves, which
        // OkWithoutChangesNeitherSavesNorSends relies on.
        app->SetFilePath(dir.file("studio.cfg"));
    }
    void TearDown() override {
        if (app && app->SetupSheet() == &setup) app->SetSheet(true, nullptr);
        AppTest::TearDown();
    }

    // The cast gives null when no Configure sheet is open, and the tests use that as the sign that
    // the sheet has closed.
    CConfigSheet* Sheet() const { return dynamic_cast<CConfigSheet*>(app->ConfigSheet()); }
    // Goes through the view as the menu commands do. With a sheet already open this returns that
    // same sheet, so a test that needs a fresh one must close the old one first.
    CConfigSheet* Open(int page) {
        View()->ShowConfigSheet(page);
        Settle();
        return Sheet();
    }
    // Every page shown once, then the given one active: all current.
    CConfigSheet* OpenAllShown(int active) {
        CConfigSheet* sheet = Open(0);
        for (int i = 0; i < CConfigSheet::kPageCount; ++i) sheet->SetActivePage(i);
        // The last activation finds its page already current, so on a fresh sheet each page ends
        // with exactly one OnInitDialog run.
        sheet->SetActivePage(active);
        return sheet;
    }
    void CloseQuietly() {
        // With the flag cleared and the window destroyed directly instead of through Cancel, no
        // question comes up that would need a scripted answer.
        app->SetModified(false);
        if (CConfigSheet* sheet = Sheet()) sheet->DestroySheet();
        Settle();
    }
    // A change as a page makes it: written into the image, then announced.
    void ChangeThroughPage(const std::string& name) {
        // Needs an open sheet, since Sheet() is used without a check. The image must be written
        // before the announcement, because the pages that reload in answer read from the image.
        g_pConfig->SetSlotText(model::layout::ConfigurationName.first, model::layout::ConfigurationName.size, name);
        Sheet()->NotifyModified();
    }
    std::string SnapshotName() const {
        return g_pConfigSnapshot->SlotText(model::layout::ConfigurationName.first,
                                           model::layout::ConfigurationName.size);
    }
    std::string SavedName(const std::string& path) {
        // Loads the file into an image of its own, so the name returned is what is on disk and not
        // what g_pConfig holds at the moment.
        CConfigImage image(1);
        std::string reason;
        EXPECT_EQ(image.LoadConfigFile(path, 0, &reason), 1) << reason;
        return image.SlotText(model::layout::ConfigurationName.first, model::layout::ConfigurationName.size);
    }
};

TEST_F(ConfigSheetTest, OpensOnTheNamedPageAndASecondCommandOnlyBringsItForward) {
    ASSERT_TRUE(Frame()->RunCommand(cmd::ConfigKeyAssignments));
    Settle();
    CConfigSheet* sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    // The factory ran once and was given 3, the index of the page that belongs to the command.
    EXPECT_EQ(created, std::vector<int>{3});
    EXPECT_EQ(sheet->windowTitle(), "Configure");
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->GetActiveIndex(), 3);
    EXPECT_EQ(logs[3].inits, 1);
    // Opening on page 3 initialises only that page. The other seven stay NeverShown until they are
    // activated.
    for (int i = 0; i < CConfigSheet::kPageCount; ++i) EXPECT_EQ(sheet->StateOfPage(i), i == 3 ? PageState::Current : PageState::NeverShown) << i;
    EXPECT_EQ(sheet->TabBar()->tabText(4), "DTMF Access");
    EXPECT_EQ(FindControl(sheet, 1158), sheet->OkButton());
    EXPECT_EQ(FindControl(sheet, 1159), sheet->CancelButton());
    EXPECT_EQ(FindControl(sheet, 1375), sheet->ApplyButton());
    EXPECT_EQ(sheet->OkButton()->text(), "OK");
    EXPECT_FALSE(sheet->IsApplyEnabled());

    // With a sheet open, the second command must not reach the factory: created keeps its one
    // entry, the pointer stays the same and only the active page moves from 3 to 5.
    ASSERT_TRUE(Frame()->RunCommand(cmd::ConfigLocalPreferences));
    EXPECT_EQ(created.size(), 1u);
    EXPECT_EQ(Sheet(), sheet);
    EXPECT_EQ(sheet->GetActiveIndex(), 5);
    EXPECT_EQ(logs[5].inits, 1);
    EXPECT_EQ(sheet->StateOfPage(5), PageState::Current);
}

// One row of the dependency table: the page on which the change is made, the Configure pages that
// must then be stale, and whether page 0 of the Setup sheet must be marked too. The order inside
// configureStale does not matter, as it is only searched.
struct MarkCase {
    int active;
    std::vector<int> configureStale;
    bool setupHardwareStale;
};

TEST_F(ConfigSheetTest, AChangeMarksTheDependentPagesOfBothSheets) {
    // Read a row as "a change on this page makes those pages out of date". A change on page 1
    // leaves 0, 7 and 4 stale and the rest current, while changes on 2, 3 and 4 touch no other
    // page. The page that made the change is absent from its own list, since it already shows the
    // new values.
    const MarkCase cases[] = {
        {0, {6, 5}, true},  {1, {0, 7, 4}, false}, {2, {}, false},        {3, {}, false},
        {4, {}, false},     {5, {0, 3, 4}, true},  {6, {3, 4, 0}, false}, {7, {3, 4, 0, 1}, false},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE("active page " + std::to_string(c.active));
        app->SetSheet(true, &setup);
        // Cleared before the sheet opens, so the exact comparison further down also proves that
        // opening it and visiting every page asks nothing of the Setup sheet.
        setup.calls.clear();
        CConfigSheet* sheet = OpenAllShown(c.active);
        // Without this check, finding Apply enabled after NotifyModified would not prove that the
        // change had enabled it.
        ASSERT_FALSE(sheet->IsApplyEnabled());
        sheet->NotifyModified();
        for (int p = 0; p < CConfigSheet::kPageCount; ++p) {
            bool stale = std::find(c.configureStale.begin(), c.configureStale.end(), p) != c.configureStale.end();
            EXPECT_EQ(sheet->StateOfPage(p), stale ? PageState::Stale : PageState::Current) << "page " << p;
        }
        EXPECT_TRUE(app->IsModified());
        EXPECT_TRUE(sheet->IsApplyEnabled());
        // The order counts: the refresh comes last, because it reloads the visible Setup page only
        // if the mark is already set. Active page 0 gives "apply on", "stale 0", "refresh"; active
        // page 1 gives "apply on", "refresh".
        std::vector<std::string> expected = {"apply on"};
        if (c.setupHardwareStale) expected.push_back("stale 0");
        expected.push_back("refresh");
        EXPECT_EQ(setup.calls, expected);
        // The next round needs a new sheet. Otherwise OpenAllShown would get this one back with
        // Apply still enabled.
        CloseQuietly();
    }
}

TEST_F(ConfigSheetTest, WithoutTheSetupSheetAChangeTouchesOnlyThisSheet) {
    CConfigSheet* sheet = OpenAllShown(0);
    sheet->NotifyModified();
    EXPECT_EQ(sheet->StateOfPage(6), PageState::Stale);
    EXPECT_EQ(sheet->StateOfPage(0), PageState::Current);
    EXPECT_TRUE(setup.calls.empty());
}

TEST_F(ConfigSheetTest, PagesNeverShownStayUnshownAndInitialiseNormally) {
    CConfigSheet* sheet = Open(2);
    // Page 4 has not been shown, so neither this mark nor the one for all pages may move it from
    // NeverShown to Stale. Page 2 has been shown and does become stale.
    sheet->MarkPageStale(4);
    sheet->MarkAllPagesStale();
    EXPECT_EQ(sheet->StateOfPage(4), PageState::NeverShown);
    EXPECT_EQ(sheet->StateOfPage(2), PageState::Stale);
    sheet->SetActivePage(4);
    EXPECT_EQ(logs[4].inits, 1);
    // The probe counts a reload when it initialises while marked stale. Had the earlier mark been
    // kept, the first showing would count as a reload.
    EXPECT_EQ(logs[4].reloads, 0);
    EXPECT_EQ(sheet->StateOfPage(4), PageState::Current);
    // Marks outside the table change nothing.
    sheet->MarkPageStale(-1);
    sheet->MarkPageStale(8);
    sheet->MarkPageCurrent(8);
    EXPECT_EQ(sheet->StateOfPage(8), PageState::NeverShown);
}

TEST_F(ConfigSheetTest, StalePagesReloadWhenShownAndTheActiveOneWhenRefreshed) {
    CConfigSheet* sheet = OpenAllShown(0);
    ASSERT_EQ(logs[1].inits, 1);
    sheet->MarkPageStale(1);
    EXPECT_EQ(logs[1].inits, 1) << "a page that is not shown waits for its activation";
    sheet->SetActivePage(1);
    // Exactly one more run: the page reloads itself in OnSetActive and marks itself current, so
    // the sheet finds nothing left to do.
    EXPECT_EQ(logs[1].inits, 2);
    EXPECT_EQ(logs[1].reloads, 1);
    EXPECT_EQ(sheet->StateOfPage(1), PageState::Current);

    // The active page: reloaded by RefreshActivePageIfStale, only when stale.
    sheet->RefreshActivePageIfStale();
    // The page is current here, so the refresh must not initialise it again.
    EXPECT_EQ(logs[1].inits, 2);
    sheet->MarkPageStale(1);
    sheet->RefreshActivePageIfStale();
    EXPECT_EQ(logs[1].inits, 3);
    EXPECT_EQ(sheet->StateOfPage(1), PageState::Current);

    // The frame link's refresh reloads at once only in the last active sheet.
    app->SetLastActiveSheet(&setup);
    app->RefreshConfigurePage(1);
    // Page 1 is the active page of the Configure sheet, but the Setup sheet was active last, so
    // the call only leaves the mark. Once the Configure sheet is the last active one, the same
    // call reloads the page and the count goes from 3 to 4.
    EXPECT_EQ(logs[1].inits, 3);
    EXPECT_EQ(sheet->StateOfPage(1), PageState::Stale);
    app->SetLastActiveSheet(sheet);
    app->RefreshConfigurePage(1);
    EXPECT_EQ(logs[1].inits, 4);
    EXPECT_EQ(sheet->StateOfPage(1), PageState::Current);
}

TEST_F(ConfigSheetTest, ActivatingTheSheetMakesItLastActiveAndReloadsAStalePage) {
    CConfigSheet* sheet = OpenAllShown(2);
    sheet->MarkPageStale(2);
    // Activation must first leave the sheet, because activating a window that is already active
    // causes no activation event.
    Frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame(), testsupport::kEventWaitMs));
    // Cleared only after the main window has become active, so the value checked below comes from
    // activating the sheet and is not left over from opening it.
    app->SetLastActiveSheet(nullptr);
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet, testsupport::kEventWaitMs));
    Settle();
    EXPECT_EQ(app->LastActiveSheet(), sheet);
    EXPECT_EQ(logs[2].reloads, 1);
    EXPECT_EQ(sheet->StateOfPage(2), PageState::Current);
}

TEST_F(ConfigSheetTest, LoadingClearsTheChangesAndReloadsTheActivePage) {
    CConfigSheet* sheet = OpenAllShown(3);
    // A change on page 3 marks no other page, as the table above shows. The stale pages found at
    // the end are therefore the work of RefreshAfterLoad.
    ChangeThroughPage("CHANGED");
    app->RefreshAfterLoad();
    EXPECT_FALSE(app->IsModified());
    EXPECT_FALSE(sheet->IsApplyEnabled());
    // Only the active page reloads at once. The others keep their mark until they are shown.
    EXPECT_EQ(logs[3].reloads, 1);
    EXPECT_EQ(sheet->StateOfPage(3), PageState::Current);
    for (int p : {0, 1, 2, 4, 5, 6, 7}) EXPECT_EQ(sheet->StateOfPage(p), PageState::Stale) << p;
}

// ---- Apply -----------------------------------------------------------------------------------

TEST_F(ConfigSheetTest, ApplySavesThenSendsAndOnlyThenClearsTheFlagAndTakesTheSnapshot) {
    View()->OnOnLine();
    ASSERT_TRUE(app->IsOnLine());
    app->SetSheet(true, &setup);
    CConfigSheet* sheet = Open(0);
    ChangeThroughPage("APPLIED");
    bool savedBeforeSend = false, modifiedDuringSend = false, snapshotOldDuringSend = false;
    // Looks at the state in the middle of Apply, where the file already holds the new name but the
    // flag is still set and the snapshot is still the old one. This order is what lets a failed
    // send leave the changes pending.
    hooked.duringSend = [&] {
        savedBeforeSend = std::filesystem::exists(app->FilePath()) && SavedName(app->FilePath()) == "APPLIED";
        modifiedDuringSend = app->IsModified();
        snapshotOldDuringSend = SnapshotName() != "APPLIED";
    };
    // Drops the calls caused by the change itself, so that what remains comes from Apply alone.
    setup.calls.clear();
    sheet->ApplyButton()->click();
    EXPECT_EQ(hooked.sendChangesCalls, 1);
    EXPECT_TRUE(hooked.busyDuringExchange);
    EXPECT_TRUE(savedBeforeSend);
    EXPECT_TRUE(modifiedDuringSend);
    EXPECT_TRUE(snapshotOldDuringSend);
    EXPECT_FALSE(app->IsExchangeBusy());
    EXPECT_FALSE(app->IsModified());
    EXPECT_FALSE(sheet->IsApplyEnabled());
    // Compares the whole images and not just the name, since Cancel later restores everything from
    // the snapshot.
    EXPECT_TRUE(*g_pConfigSnapshot == *g_pConfig);
    EXPECT_EQ(setup.calls, std::vector<std::string>{"apply off"});
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(Sheet(), sheet) << "Apply keeps the sheet open";
}

TEST_F(ConfigSheetTest, AFailedSendLeavesTheChangesPendingForTheNextApply) {
    View()->OnOnLine();
    CConfigSheet* sheet = Open(0);
    ChangeThroughPage("PENDING");
    // A result of 0 makes the send fail, and 1 further down makes it succeed.
    hooked.sendChangesResult = 0;
    sheet->ApplyButton()->click();
    ASSERT_EQ(boxes.Texts(), std::vector<std::string>{"ERROR: Could not transfer Configuration to frame!"});
    EXPECT_EQ(SavedName(app->FilePath()), "PENDING") << "the file is saved first";
    EXPECT_FALSE(app->IsExchangeBusy());
    EXPECT_TRUE(app->IsModified());
    EXPECT_TRUE(sheet->IsApplyEnabled());
    // The snapshot must keep the old name. If it were taken here, the sheet could no longer go
    // back to the configuration before the change.
    EXPECT_NE(SnapshotName(), "PENDING");

    hooked.sendChangesResult = 1;
    sheet->ApplyButton()->click();
    // The second Apply sends again although the file already has these contents, because it goes
    // by the modified flag, which the failed send left set.
    EXPECT_EQ(hooked.sendChangesCalls, 2);
    EXPECT_FALSE(app->IsModified());
    EXPECT_EQ(SnapshotName(), "PENDING");
}

TEST_F(ConfigSheetTest, ApplyOfAnUntitledImageAsksForTheFileOverTheSheet) {
    app->SetFilePath("");
    CConfigSheet* sheet = Open(0);
    ChangeThroughPage("UNTITLED");
    // The scripted file dialog answers with this name, and the save that follows must go there.
    files.savePath = dir.file("named.cfg");
    sheet->ApplyButton()->click();
    EXPECT_EQ(files.saveAsked, 1);
    EXPECT_EQ(files.lastOwner, sheet->Window()) << "the question belongs to the sheet that asks";
    EXPECT_EQ(SavedName(dir.file("named.cfg")), "UNTITLED");
}

TEST_F(ConfigSheetTest, OffLineApplyOnlySaves) {
    CConfigSheet* sheet = Open(0);
    ChangeThroughPage("OFFLINE");
    // OnOnLine has not run, so there is no frame to send to. The save alone is then enough to
    // clear the flag and take the snapshot.
    sheet->ApplyConfigure();
    EXPECT_EQ(hooked.sendChangesCalls, 0);
    EXPECT_EQ(SavedName(app->FilePath()), "OFFLINE");
    EXPECT_FALSE(app->IsModified());
    EXPECT_EQ(SnapshotName(), "OFFLINE");
}

TEST_F(ConfigSheetTest, AFailedSaveOffersRetryAndCancelChangesNothing) {
    View()->OnOnLine();
    CConfigSheet* sheet = Open(0);
    ChangeThroughPage("UNSAVED");
    // The folder in this path does not exist, so each attempt to save fails.
    app->SetFilePath(dir.file("missing/studio.cfg"));
    boxes.Answer(platform::IDRETRY);
    // The answers are used in order: Retry leads to a second failing save and a second box, and
    // Cancel ends the Apply. That makes two boxes in all.
    boxes.Answer(platform::IDCANCEL);
    sheet->ApplyConfigure();
    ASSERT_EQ(boxes.Shown().size(), 2u);
    for (const platform::BoxRequest& box : boxes.Shown()) {
        EXPECT_EQ(box.text, "Error: Could not save the configuration file!");
        EXPECT_EQ(box.buttons, platform::BoxButtons::RetryCancel);
        EXPECT_EQ(box.icon, platform::BoxIcon::Error);
    }
    // The application is on line, so nothing but the failed save keeps the send from happening.
    EXPECT_EQ(hooked.sendChangesCalls, 0);
    EXPECT_TRUE(app->IsModified());
    EXPECT_TRUE(sheet->IsApplyEnabled());
    EXPECT_NE(SnapshotName(), "UNSAVED");
}

// Answers the save error with Retry after making the folder, as a user who
// mended the cause would.
class MendingBoxes : public platform::MessageBoxService {
public:
    std::function<void()> mend;
    int shown = 0;
    int Show(const platform::BoxRequest&) override {
        ++shown;
        mend();
        // The answer is Retry every time, so mend has to remove the cause. If the save kept
        // failing, the question would keep coming back.
        return platform::IDRETRY;
    }
};

TEST_F(ConfigSheetTest, RetryAfterTheCauseIsMendedCompletesTheApply) {
    CConfigSheet* sheet = Open(0);
    ChangeThroughPage("RETRIED");
    std::string folder = dir.file("later");
    app->SetFilePath(folder + "/studio.cfg");
    MendingBoxes mending;
    mending.mend = [&] { std::filesystem::create_directories(folder); };
    // The scripted boxes of the fixture only hand out answers, while this test must act between
    // the question and the retry. The replacement lives on the stack, so the previous service is
    // put back before the test ends.
    platform::MessageBoxService* previous = platform::SetMessageBoxService(&mending);
    sheet->ApplyConfigure();
    platform::SetMessageBoxService(previous);
    EXPECT_EQ(mending.shown, 1);
    EXPECT_EQ(SavedName(app->FilePath()), "RETRIED");
    EXPECT_FALSE(app->IsModified());
}

// ---- Cancel, Esc, the close box and OK ----------------------------------------------------------

enum class Route { CancelButton, Escape, CloseBox };

void Discard(CConfigSheet* sheet, Route route) {
    switch (route) {
    case Route::CancelButton: sheet->CancelButton()->click(); break;
    // The key goes to the OK button, a child of the sheet outside any page, so it is the sheet
    // itself that must turn Esc into Cancel.
    case Route::Escape: QTest::keyClick(sheet->OkButton(), Qt::Key_Escape); break;
    case Route::CloseBox: sheet->close(); break;
    }
}

TEST_F(ConfigSheetTest, DiscardingAnsweredNoKeepsTheSheetAndTheChanges) {
    for (Route route : {Route::CancelButton, Route::Escape, Route::CloseBox}) {
        SCOPED_TRACE(static_cast<int>(route));
        // The texts are compared as a whole list below, so the box from the previous round has to
        // go.
        boxes.Clear();
        CConfigSheet* sheet = Open(0);
        ChangeThroughPage("KEPT");
        boxes.Answer(platform::IDNO);
        Discard(sheet, route);
        Settle();
        ASSERT_EQ(boxes.Texts(), std::vector<std::string>{"Warning:  All changes to the Configuration that have not "
                                                          "been applied with be discarded.  Continue?"});
        EXPECT_EQ(boxes.Shown()[0].buttons, platform::BoxButtons::YesNo);
        EXPECT_EQ(Sheet(), sheet);
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(ConfigNameInImage(), "KEPT");
        EXPECT_TRUE(app->IsModified());
        // Answering No left the sheet open with its changes, and the next round would otherwise
        // get this same sheet back.
        CloseQuietly();
    }
}

TEST_F(ConfigSheetTest, DiscardingAnsweredYesRestoresTheSnapshotOfBothSheetsAndCloses) {
    for (Route route : {Route::CancelButton, Route::Escape, Route::CloseBox}) {
        SCOPED_TRACE(static_cast<int>(route));
        app->SetSheet(true, &setup);
        // The pages of the previous round have counted their destruction here, and the check for
        // exactly one per page needs a fresh start.
        logs = {};
        CConfigSheet* sheet = OpenAllShown(0);
        std::string before = SnapshotName();
        ChangeThroughPage("DROPPED");
        // Changes made in the Setup sheet share the flag and the snapshot.
        g_pConfig->SetPortFunction(7, g_pConfig->GetPortFunction(7) == 6 ? 30 : 6);
        setup.calls.clear();
        boxes.Answer(platform::IDYES);
        Discard(sheet, route);
        // Checked before Settle: the application lets go of the sheet at once and does not wait
        // for the window to be deleted.
        EXPECT_EQ(Sheet(), nullptr);
        EXPECT_TRUE(*g_pConfig == *g_pConfigSnapshot);
        EXPECT_EQ(ConfigNameInImage(), before);
        EXPECT_FALSE(app->IsModified());
        // The Setup sheet also showed values that have now been taken back, so all its pages are
        // marked stale before its active page is activated again and can reload.
        EXPECT_EQ(setup.calls, (std::vector<std::string>{"apply off", "all stale", "set active"}));
        for (int i = 0; i < CConfigSheet::kPageCount; ++i) EXPECT_EQ(logs[i].destroys, 1) << i;
        Settle();
    }
}

TEST_F(ConfigSheetTest, CancelWithoutChangesClosesWithoutAQuestionAndReloadsTheSetupSheet) {
    app->SetSheet(true, &setup);
    CConfigSheet* sheet = Open(2);
    // A QPointer becomes null when its object is deleted, which separates the two stages: the
    // application forgets the sheet at once, and the window itself goes while events are
    // processed.
    QPointer<CConfigSheet> alive(sheet);
    sheet->CancelButton()->click();
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(Sheet(), nullptr);
    // Nothing was modified, so unlike a confirmed discard there is no "apply off".
    EXPECT_EQ(setup.calls, (std::vector<std::string>{"all stale", "set active"}));
    Settle();
    EXPECT_TRUE(alive.isNull()) << "the window is deleted once the handler returned";
    // The next opening starts afresh.
    logs = {};
    CConfigSheet* again = Open(2);
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(logs[2].inits, 1);
    EXPECT_EQ(again->StateOfPage(0), PageState::NeverShown);
}

TEST_F(ConfigSheetTest, OkAppliesPendingChangesEvenWhenMadeBeforeTheSheetOpened) {
    View()->OnOnLine();
    app->SetSheet(true, &setup);
    // Written straight into the image without NotifyModified, so this sheet is not told and its
    // Apply button stays disabled.
    g_pConfig->SetSlotText(model::layout::ConfigurationName.first, model::layout::ConfigurationName.size, "SETUP");
    app->SetModified(true);  // pending from the Setup sheet
    CConfigSheet* sheet = Open(1);
    EXPECT_FALSE(sheet->IsApplyEnabled()) << "Apply waits for a change in this sheet";
    setup.calls.clear();
    // OK goes by the modified flag of the application and not by the Apply button, so it saves and
    // sends even though the button is disabled.
    sheet->OkButton()->click();
    EXPECT_EQ(hooked.sendChangesCalls, 1);
    EXPECT_EQ(SavedName(app->FilePath()), "SETUP");
    EXPECT_FALSE(app->IsModified());
    EXPECT_EQ(Sheet(), nullptr);
    // The changes were applied and not taken back, so the Setup pages are not marked stale.
    EXPECT_EQ(setup.calls, (std::vector<std::string>{"apply off", "set active"}));
}

TEST_F(ConfigSheetTest, OkAfterAFailedApplyStillClosesWithTheChangesPending) {
    View()->OnOnLine();
    CConfigSheet* sheet = Open(0);
    ChangeThroughPage("STILL PENDING");
    hooked.sendChangesResult = 0;
    sheet->OkAndClose();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"ERROR: Could not transfer Configuration to frame!"});
    EXPECT_EQ(Sheet(), nullptr);
    // Closing by OK discards nothing: the image keeps the new name and the flag stays set, so a
    // later Apply or OK can send it.
    EXPECT_TRUE(app->IsModified());
    EXPECT_EQ(ConfigNameInImage(), "STILL PENDING");
    EXPECT_NE(SnapshotName(), "STILL PENDING");
}

TEST_F(ConfigSheetTest, OkWithoutChangesNeitherSavesNorSends) {
    View()->OnOnLine();
    CConfigSheet* sheet = Open(0);
    sheet->OkAndClose();
    EXPECT_EQ(hooked.sendChangesCalls, 0);
    EXPECT_FALSE(std::filesystem::exists(app->FilePath()));
    EXPECT_EQ(Sheet(), nullptr);
}

// ---- pages inside the sheet -------------------------------------------------------------------

// A probe page that may refuse to be left and that takes the keys it is told
// to take before the sheet sees them.
class KeyedPage : public ProbePage {
public:
    using ProbePage::ProbePage;
    // Makes OnKillActive return false, which forbids leaving the page.
    bool refuseLeave = false;
    bool plainSetActive = false;  // OnSetActive without the reload of the pattern
    // Holds the one key the page claims for itself. Zero matches none of the keys pressed in these
    // tests.
    int takeKey = 0;
    bool OnSetActive() override { return plainSetActive ? CPropertyPage::OnSetActive() : ProbePage::OnSetActive(); }
    std::vector<int> seen;
    bool OnKillActive() override { return !refuseLeave; }
    bool PreTranslateMessage(QObject*, QEvent* event) override {
        int key = static_cast<QKeyEvent*>(event)->key();
        // Recorded before the decision, so the list has the keys the page took as well as those it
        // let through.
        seen.push_back(key);
        return key == takeKey;
    }
};

class ConfigSheetPages : public ConfigSheetTest {
protected:
    // Filled by the factory as the sheet asks for its pages, so a test may use an entry only after
    // opening the sheet.
    std::array<KeyedPage*, CConfigSheet::kPageCount> pages{};
    void SetUp() override {
        ConfigSheetTest::SetUp();
        // Replaces the factories the base SetUp has just installed, so created stays empty in
        // these tests.
        app->SetSheetFactories(nullptr, [this](QWidget* parent, int first) -> CEditorSheet* {
            return new CConfigSheet(QStringLiteral("Configure"), parent, first, [this](int i) -> CPropertyPage* {
                pages[i] = new KeyedPage(false, i, logs[i]);
                return pages[i];
            });
        });
    }
};

TEST_F(ConfigSheetPages, ClickingATabShowsThePageUnlessTheCurrentOneRefusesToGo) {
    CConfigSheet* sheet = Open(0);
    sheet->TabBar()->setCurrentIndex(4);
    EXPECT_EQ(sheet->GetActiveIndex(), 4);
    EXPECT_EQ(logs[4].inits, 1);
    EXPECT_TRUE(pages[4]->isVisible());
    EXPECT_FALSE(pages[0]->isVisible());

    pages[4]->refuseLeave = true;
    // The tab bar has already moved to 6 by the time page 4 refuses, so the sheet must set it back
    // to 4 or the tab and the visible page would disagree.
    sheet->TabBar()->setCurrentIndex(6);
    EXPECT_EQ(sheet->GetActiveIndex(), 4);
    EXPECT_EQ(sheet->TabBar()->currentIndex(), 4);
    EXPECT_EQ(logs[6].inits, 0);
}

TEST_F(ConfigSheetPages, AStalePageIsReloadedOnActivationEvenIfItsOwnHookForgetsTo) {
    CConfigSheet* sheet = Open(0);
    // The page has to be shown once and left again, because a mark on a page never shown has no
    // effect.
    sheet->SetActivePage(5);
    sheet->SetActivePage(0);
    pages[5]->plainSetActive = true;
    sheet->MarkPageStale(5);
    sheet->SetActivePage(5);
    // The page's own hook no longer reloads, so the second run comes from the sheet, which checks
    // for a stale page after the activation.
    EXPECT_EQ(logs[5].inits, 2);
    EXPECT_EQ(logs[5].reloads, 1);
    EXPECT_EQ(sheet->StateOfPage(5), PageState::Current);
}

TEST_F(ConfigSheetPages, TheActivePageSeesKeysBeforeTheSheetAndMayTakeEscape) {
    CConfigSheet* sheet = Open(2);
    auto* child = new QPushButton("in page", pages[2]);
    child->show();
    pages[2]->takeKey = Qt::Key_Escape;
    // A key nobody takes climbs from the button to the page and the sheet.
    QTest::keyClick(child, Qt::Key_F5);
    EXPECT_EQ(pages[2]->seen, std::vector<int>{Qt::Key_F5}) << "seen once, not again on the way up";
    QTest::keyClick(child, Qt::Key_Escape);
    EXPECT_EQ(pages[2]->seen, (std::vector<int>{Qt::Key_F5, Qt::Key_Escape}));
    EXPECT_EQ(Sheet(), sheet) << "taken by the page: the sheet stays";
    EXPECT_TRUE(pages[0]->seen.empty()) << "only the active page is asked";

    // Keys outside the page (the sheet's own buttons) go to the sheet only.
    QTest::keyClick(sheet->OkButton(), Qt::Key_Escape);
    EXPECT_EQ(pages[2]->seen.size(), 2u);
    EXPECT_EQ(Sheet(), nullptr);
}

}  // namespace
