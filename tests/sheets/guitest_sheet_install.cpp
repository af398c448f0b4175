// The installed Setup and Configure sheets with their real pages: every menu
// command opens its sheet on its page, and every page initialises, marks
// itself current, fills the page area and reloads when stale.
#include <ostream>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/EditorSheetBase.h"
#include "app/HelpContexts.h"
#include "configure/ConfigureInstall.h"
#include "platform/gui/PropertyPage.h"
#include "setup/SetupInstall.h"
#include "tests/configure/guitest_config_sheet_support.h"

using namespace sheettest;

namespace {

// One row of expectations: running command must open the sheet with the zero-based page active,
// and that page must report dialogId.
struct MenuPage {
    int command, page, dialogId;
};

// The number of rows in pages is also the expected page count of the real sheet, so a page added
// to the sheet needs a row here too.
struct InstalledSheet {
    const char* name;
    bool setup;
    std::vector<std::string> arguments;
    std::vector<MenuPage> pages;  // one per page, in page order
};

// Setup's Linking page needs the linking switch.
const InstalledSheet kSheets[] = {
    {"Setup",
     true,
     {"/K"},
     {{cmd::SetupHardwareLabels, 0, 194},
      {cmd::SetupAttachments, 1, 193},
      {cmd::SetupSystemPreferences, 2, 195},
      {cmd::SetupLinking, 3, 272}}},
    {"Configure",
     false,
     {},
     {{cmd::ConfigApplications, 0, 186},
      {cmd::ConfigGroups, 1, 190},
      {cmd::ConfigAttachments, 2, 188},
      {cmd::ConfigKeyAssignments, 3, 288},
      {cmd::ConfigDtmfAccess, 4, 185},
      {cmd::ConfigLocalPreferences, 5, 192},
      {cmd::ConfigGlobalAdvanced, 6, 189},
      {cmd::ConfigLocalAdvanced, 7, 191}}},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// InstalledSheet. Failure messages then show the sheet's name instead of raw bytes.
void PrintTo(const InstalledSheet& sheet, std::ostream* out) { *out << sheet.name; }

class SheetInstalled : public AppTest, public ::testing::WithParamInterface<InstalledSheet> {
protected:
    // Start comes first because the install calls need app. A fatal failure here keeps the test
    // body from running, and the IsLinking check confirms that "/K" took effect before Setup is
    // installed.
    void SetUp() override {
        ASSERT_TRUE(Start(GetParam().arguments));
        if (GetParam().setup) {
            ASSERT_TRUE(app->IsLinking());
            InstallSetup(*app);
        } else {
            InstallConfigure(*app);
        }
    }
    // Gives null when no sheet is open, since dynamic_cast passes null through. The tests use that
    // to check for closing as well as opening.
    CEditorSheetBase* Sheet() const {
        return dynamic_cast<CEditorSheetBase*>(GetParam().setup ? app->SetupSheet() : app->ConfigSheet());
    }
    // Opens the sheet straight through the view, so tests that use it don't depend on the menu
    // commands.
    void Show(int page) {
        if (GetParam().setup)
            View()->ShowSetupSheet(page);
        else
            View()->ShowConfigSheet(page);
    }
};

TEST_P(SheetInstalled, EachMenuCommandOpensTheSheetOnItsRealPage) {
    ASSERT_TRUE(app->SheetFactoryAvailable(GetParam().setup));
    for (const MenuPage& c : GetParam().pages) {
        SCOPED_TRACE(c.page);
        ASSERT_TRUE(Frame()->RunCommand(c.command));
        Settle();
        CEditorSheetBase* sheet = Sheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->GetActiveIndex(), c.page);
        EXPECT_EQ(sheet->GetActivePage()->DialogId(), c.dialogId);
        EXPECT_EQ(sheet->StateOfPage(c.page), PageState::Current);
        // Each round has to end with the sheet closed, so that the next command is seen to open it
        // and not just to switch pages. The pointer is not used after this; Sheet() is asked
        // afresh.
        sheet->CancelButton()->click();
        Settle();
        EXPECT_EQ(Sheet(), nullptr);
    }
}

TEST_P(SheetInstalled, EveryRealPageMarksItselfCurrentAndReloadsWhenStale) {
    Show(0);
    Settle();
    CEditorSheetBase* sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    const int pages = static_cast<int>(GetParam().pages.size());
    // Fatal on a mismatch, because both loops below use this count for their page indexes.
    ASSERT_EQ(sheet->GetPageCount(), pages);
    for (int i = 0; i < pages; ++i) {
        SCOPED_TRACE(i);
        sheet->SetActivePage(i);
        Settle();
        EXPECT_EQ(sheet->StateOfPage(i), PageState::Current);
        EXPECT_EQ(sheet->GetActivePage()->geometry(), sheet->PageRect());
    }
    sheet->MarkAllPagesStale();
    // Runs backwards because the last page is still active from the first loop. For Configure it
    // starts at 7, so a stale page that is already showing is covered too. There is no Settle
    // here: the page must be current as soon as SetActivePage returns.
    for (int i = pages - 1; i >= 0; --i) {
        SCOPED_TRACE(i);
        sheet->SetActivePage(i);
        EXPECT_EQ(sheet->StateOfPage(i), PageState::Current) << "reloaded on activation";
    }
    // The loop above ended on page 0, so that is the page checked for following the sheet to its
    // new size.
    sheet->resize(sheet->width() + 80, sheet->height() + 40);
    Settle();
    EXPECT_EQ(sheet->GetActivePage()->geometry(), sheet->PageRect());
}

// Context help on a page and F1 over the main window with that page shown
// name the same topic.
TEST_P(SheetInstalled, ContextHelpOnEachPageGivesThePagesTopic) {
    Show(0);
    Settle();
    CEditorSheetBase* sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    for (const MenuPage& c : GetParam().pages) {
        SCOPED_TRACE(c.page);
        const unsigned pageKey = GetParam().setup ? help::SetupPageKey(c.page) : help::ConfigurePageKey(c.page);
        const std::optional<int> topic = help::ContextForKey(pageKey);
        // Setup's Linking page has no key of its own.
        if (pageKey == help::kSetupSheetKey) continue;
        ASSERT_TRUE(topic.has_value());
        sheet->SetActivePage(c.page);
        // The page is activated first because the expected topic depends on the sheet state read
        // in the next statement.
        const unsigned id = help::HelpIdForWidget(sheet->GetActivePage(), {});
        EXPECT_EQ(help::ResolveHelp(id, help::CurrentSheetState(), true),
                  (help::HelpTarget {help::HelpAction::Context, *topic}));
    }
}

// The returned name becomes the suffix of each test's name, as in "/Setup", so names in kSheets
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(BothSheets, SheetInstalled, ::testing::ValuesIn(kSheets),
                         [](const ::testing::TestParamInfo<InstalledSheet>& info) { return info.param.name; });

}  // namespace
