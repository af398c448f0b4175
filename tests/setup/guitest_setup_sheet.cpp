// The Setup sheet in a started application: its pages with and without the
// linking features, the marks a change makes in both sheets, Apply, discard
// and OK, and its own placement, with a recording stand-in for the Configure
// sheet.
#include <filesystem>

#include "setup/SetSystemSheet.h"
#include "tests/configure/guitest_config_sheet_support.h"

using namespace sheettest;

namespace {

class SetupSheetTest : public AppTest {
protected:
    // One log per page index, owned by the fixture, so a test can still read what a page did after
    // the sheet and its pages are gone.
    std::array<PageLog, CSetSystemSheet::kPageCount> logs;
    // A fixture member, so it hears nothing until a test registers it with SetSheet(false,
    // &configure), and it has to be taken out again before the fixture goes.
    OtherSheet configure;
    std::vector<int> asked;  // pages the factory was asked for

    void SetUp() override {
        ASSERT_TRUE(Start());
        app->SetSheetFactories(
            [this](QWidget* parent, int first) -> CEditorSheet* {
                return new CSetSystemSheet(QStringLiteral("Setup"), parent, first, [this](int i) -> CPropertyPage* {
                    asked.push_back(i);
                    return new ProbePage(true, i, logs[i]);
                });
            },
            nullptr);
        // No test creates this file beforehand, so its existence later shows whether a save took
        // place.
        app->SetFilePath(dir.file("studio.cfg"));
        CPcSettings& s = *app->Settings();
        // With -1 in all four entries there is no remembered placement, so the sheet starts from
        // its default position.
        s.m_nSetupLeft = s.m_nSetupTop = s.m_nSetupWidth = s.m_nSetupHeight = -1;
    }
    void TearDown() override {
        // The application must not keep a pointer to this member while the base class takes it
        // down. The check on app covers a Start that failed in SetUp.
        if (app && app->ConfigSheet() == &configure) app->SetSheet(false, nullptr);
        AppTest::TearDown();
    }
    // Gives null when no Setup sheet is open, which is how the tests recognise that it has closed.
    CSetSystemSheet* Sheet() const { return dynamic_cast<CSetSystemSheet*>(app->SetupSheet()); }
    CSetSystemSheet* Open(int page) {
        View()->ShowSetupSheet(page);
        Settle();
        return Sheet();
    }
    // Marks have no effect on a page that was never shown, so each page is activated once before
    // the wanted one is. The bound is the sheet's own page count, three or four depending on
    // linking.
    CSetSystemSheet* OpenAllShown(int active) {
        CSetSystemSheet* sheet = Open(0);
        for (int i = 0; i < sheet->GetPageCount(); ++i) sheet->SetActivePage(i);
        sheet->SetActivePage(active);
        return sheet;
    }
    // Clearing the modified flag first leaves nothing to save or discard, so no question
    // interrupts the tests that reopen the sheet.
    void CloseQuietly() {
        app->SetModified(false);
        if (CSetSystemSheet* sheet = Sheet()) sheet->DestroySheet();
        Settle();
    }
    // Writes the name straight into the image and then announces it, as an edit on a page would. A
    // sheet has to be open, because Sheet() is used without a check.
    void Change(const std::string& name) {
        g_pConfig->SetSlotText(model::layout::ConfigurationName.first, model::layout::ConfigurationName.size, name);
        Sheet()->NotifyModified();
    }
    // The snapshot holds the last applied name. It differs from the image between a change and a
    // successful Apply, and discard copies it back.
    std::string SnapshotName() const {
        return g_pConfigSnapshot->SlotText(model::layout::ConfigurationName.first,
                                           model::layout::ConfigurationName.size);
    }
};

TEST_F(SetupSheetTest, TheLinkingPageExistsOnlyWithTheLinkingFeatures) {
    CSetSystemSheet* sheet = Open(3);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetPageCount(), 3);
    // The factory is not even asked for page 3: the missing page is left out of the sheet, not
    // built and hidden.
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(sheet->GetActiveIndex(), 0) << "a page that does not exist opens the first";
    EXPECT_EQ(sheet->StateOfPage(3), PageState::NeverShown) << "marks of the missing page have no effect";
    sheet->MarkPageStale(3);
    sheet->NotifyModified();
    EXPECT_EQ(sheet->StateOfPage(3), PageState::NeverShown);
    CloseQuietly();

    app->SetLinking(true);
    asked.clear();
    sheet = Open(3);
    EXPECT_EQ(sheet->GetPageCount(), 4);
    EXPECT_EQ(sheet->TabBar()->tabText(3), "Linking");
    EXPECT_EQ(sheet->GetActiveIndex(), 3);
    EXPECT_EQ(sheet->StateOfPage(3), PageState::Current);
    // The first sheet never built page 3, so this single initialisation belongs to the second
    // sheet.
    EXPECT_EQ(logs[3].inits, 1);
}

// What a change announced from one active page should do: the Setup pages that turn stale, and the
// exact calls the Configure sheet receives.
struct SetupMarkCase {
    int active;
    std::vector<int> setupStale;
    std::vector<std::string> configureCalls;
};

TEST_F(SetupSheetTest, AChangeMarksTheDependentPagesOfBothSheets) {
    app->SetLinking(true);
    // The vectors are compared whole, so the order of the stale marks is part of the expectation,
    // with "apply on" first and "refresh" last.
    const std::vector<std::string> allConfigure = {"apply on", "stale 6", "stale 1", "stale 0", "stale 2",
                                                   "stale 7",  "stale 3", "stale 4", "stale 5", "refresh"};
    // With page 0 active, pages 1 and 3 turn stale while 2 stays current. With page 1 active,
    // nothing in this sheet changes and only Configure page 2 is marked.
    const SetupMarkCase cases[] = {
        {0, {1, 3}, allConfigure},
        {1, {}, {"apply on", "stale 2", "refresh"}},
        {2, {0}, {"apply on", "stale 4", "refresh"}},
        {3, {}, allConfigure},
    };
    for (const SetupMarkCase& c : cases) {
        SCOPED_TRACE("active page " + std::to_string(c.active));
        app->SetSheet(false, &configure);
        // Cleared before the sheet opens, so the expected list also proves that opening it and
        // walking through its pages sends Configure nothing.
        configure.calls.clear();
        CSetSystemSheet* sheet = OpenAllShown(c.active);
        sheet->NotifyModified();
        for (int p = 0; p < CSetSystemSheet::kPageCount; ++p) {
            bool stale = std::find(c.setupStale.begin(), c.setupStale.end(), p) != c.setupStale.end();
            // The loop includes the active page, which must stay current because it made the
            // change itself.
            EXPECT_EQ(sheet->StateOfPage(p), stale ? PageState::Stale : PageState::Current) << "page " << p;
        }
        EXPECT_TRUE(app->IsModified());
        EXPECT_TRUE(sheet->IsApplyEnabled());
        EXPECT_EQ(configure.calls, c.configureCalls);
        CloseQuietly();
    }
}

TEST_F(SetupSheetTest, ASecondCommandOnlyBringsTheSheetForwardOnTheNamedPage) {
    CSetSystemSheet* sheet = Open(1);
    ASSERT_TRUE(Frame()->RunCommand(cmd::SetupSystemPreferences));
    EXPECT_EQ(Sheet(), sheet);
    EXPECT_EQ(sheet->GetActiveIndex(), 2);
    // Three requests are those of the first opening without linking; a rebuilt sheet would have
    // made six.
    EXPECT_EQ(asked.size(), 3u) << "no second set of pages";
}

TEST_F(SetupSheetTest, GoingOffLineReloadsTheHardwarePageInTheLastActiveSheet) {
    CSetSystemSheet* sheet = OpenAllShown(0);
    // The on-line change is passed to the last active sheet, so the test has to name this one
    // first.
    app->SetLastActiveSheet(sheet);
    app->SetOnLine(false);
    EXPECT_EQ(logs[0].reloads, 1);
    EXPECT_EQ(sheet->StateOfPage(0), PageState::Current);
}

TEST_F(SetupSheetTest, GoingOffLineReloadsSystemPreferencesWhoseFrameModelsFollowTheOnLineState) {
    CSetSystemSheet* sheet = OpenAllShown(2);
    app->SetLastActiveSheet(sheet);
    app->SetOnLine(false);
    EXPECT_EQ(logs[2].reloads, 1);
    EXPECT_EQ(sheet->StateOfPage(2), PageState::Current);
}

TEST_F(SetupSheetTest, ApplySendsWhenOnLineAndAFailedSendKeepsTheChanges) {
    View()->OnOnLine();
    app->SetSheet(false, &configure);
    CSetSystemSheet* sheet = Open(2);
    Change("SETUP ONE");
    link.sendChangesResult = 0;
    sheet->ApplyButton()->click();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"ERROR: Could not transfer Configuration to frame!"});
    EXPECT_TRUE(app->IsModified());
    // The busy mark has to be released on the failure path too, or the application would still
    // count as exchanging.
    EXPECT_FALSE(app->IsExchangeBusy());
    EXPECT_NE(SnapshotName(), "SETUP ONE");
    // The file exists although the transfer failed, so a failed send does not undo or prevent the
    // save. Only the snapshot and the modified flag wait for the frame.
    EXPECT_TRUE(std::filesystem::exists(app->FilePath()));

    link.sendChangesResult = 1;
    configure.calls.clear();
    sheet->ApplySetup();
    // The failed attempt and this one: the changes kept after the failure are sent again without a
    // new edit.
    EXPECT_EQ(link.sendChangesCalls, 2);
    EXPECT_TRUE(link.busyDuringExchange);
    EXPECT_FALSE(app->IsModified());
    EXPECT_FALSE(sheet->IsApplyEnabled());
    EXPECT_EQ(configure.calls, std::vector<std::string>{"apply off"});
    EXPECT_EQ(SnapshotName(), "SETUP ONE");
}

TEST_F(SetupSheetTest, ASaveCancelledAtTheErrorChangesNothing) {
    CSetSystemSheet* sheet = Open(0);
    Change("NOT SAVED");
    // The folder "missing" is never created, so the save fails and brings up the box that is
    // answered with Cancel.
    app->SetFilePath(dir.file("missing/studio.cfg"));
    boxes.Answer(platform::IDCANCEL);
    sheet->ApplySetup();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Error: Could not save the configuration file!"});
    EXPECT_TRUE(app->IsModified());
    EXPECT_TRUE(sheet->IsApplyEnabled());
    EXPECT_NE(SnapshotName(), "NOT SAVED");
}

TEST_F(SetupSheetTest, DiscardRestoresTheSnapshotAndReloadsTheConfigureSheet) {
    app->SetSheet(false, &configure);
    CSetSystemSheet* sheet = Open(1);
    std::string before = SnapshotName();
    Change("DISCARDED");
    // The change itself switched Apply on and marked pages in Configure; clearing here leaves only
    // the calls made by the discard.
    configure.calls.clear();
    boxes.Answer(platform::IDYES);
    // Escape with a change pending asks one question, and the Yes prepared above confirms the
    // discard.
    QTest::keyClick(sheet->ApplyButton(), Qt::Key_Escape);
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(Sheet(), nullptr);
    EXPECT_EQ(ConfigNameInImage(), before);
    EXPECT_FALSE(app->IsModified());
    EXPECT_EQ(configure.calls, (std::vector<std::string>{"apply off", "all stale", "set active"}));
    EXPECT_EQ(logs[1].destroys, 1);
}

TEST_F(SetupSheetTest, CancelWithoutChangesAsksNothingAndStillReloadsTheConfigureSheet) {
    app->SetSheet(false, &configure);
    Open(0)->close();
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(Sheet(), nullptr);
    // No "apply off" here, unlike a discard with changes, because Apply was never switched on.
    EXPECT_EQ(configure.calls, (std::vector<std::string>{"all stale", "set active"}));
}

TEST_F(SetupSheetTest, OkClosesAndReloadsTheConfigureSheetsActivePageIfStale) {
    app->SetSheet(false, &configure);
    CSetSystemSheet* sheet = Open(0);
    sheet->OkButton()->click();
    EXPECT_EQ(Sheet(), nullptr);
    // OK keeps the image, so Configure is not told that all its pages are stale; it only gets its
    // active page set again.
    EXPECT_EQ(configure.calls, std::vector<std::string>{"set active"});
    EXPECT_FALSE(std::filesystem::exists(app->FilePath())) << "nothing modified: nothing saved";
}

TEST_F(SetupSheetTest, ItsPlacementLivesUnderTheSetupKeysAndItCascadesFromConfigure) {
    QPoint alone = Open(0)->frameGeometry().topLeft();
    CloseQuietly();
    // A reference to the live settings, so the later checks through it see the values each closing
    // stores.
    const CPcSettings& s = *app->Settings();
    EXPECT_EQ(QPoint(s.m_nSetupLeft, s.m_nSetupTop), alone);
    int configureLeft = s.m_nConfigLeft;

    CPcSettings& w = *app->Settings();
    // Forgets the position stored by the first closing; otherwise the sheet would return there
    // instead of cascading.
    w.m_nSetupLeft = w.m_nSetupTop = w.m_nSetupWidth = w.m_nSetupHeight = -1;
    app->SetSheet(false, &configure);
    CSetSystemSheet* sheet = Open(0);
    EXPECT_EQ(sheet->frameGeometry().topLeft() - alone, QPoint(20, 20));
    sheet->SetFrameRect(QRect(33, 44, sheet->frameGeometry().width(), sheet->frameGeometry().height()));
    CloseQuietly();
    EXPECT_EQ(QPoint(s.m_nSetupLeft, s.m_nSetupTop), QPoint(33, 44));
    EXPECT_EQ(s.m_nConfigLeft, configureLeft) << "the Configure entries are not touched";
    EXPECT_EQ(Open(0)->frameGeometry().topLeft(), QPoint(33, 44));
}

}  // namespace
