// The installed Setup sheet with its real pages: every menu command opens it
// on its page and every page initialises and marks itself current.
#include "platform/gui/PropertyPage.h"
#include "setup/SetSystemSheet.h"
#include "setup/SetupInstall.h"
#include "tests/configure/guitest_config_sheet_support.h"

using namespace sheettest;

namespace {

// Uses the real page factory in place of probes. InstallSetup has to run before any menu command,
// since it supplies the factory that the commands rely on.
class SetupSheetInstalled : public AppTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(Start({"/K"}));
        // Without linking the sheet has only three pages, and the Linking command and the page
        // count of four would fail.
        ASSERT_EQ(app->m_bLinking, 1);
        InstallSetup(*app);
    }
    CSetSystemSheet* Sheet() const { return dynamic_cast<CSetSystemSheet*>(app->m_pSetupSheet); }
};

TEST_F(SetupSheetInstalled, EachMenuCommandOpensTheSheetOnItsRealPage) {
    // The dialog number identifies the page that was really built, so two pages swapped in the
    // factory would show even though the index is right.
    const struct {
        int command, page, dialogId;
    } commands[] = {
        {cmd::SetupHardwareLabels, 0, 194},
        {cmd::SetupAttachments, 1, 193},
        {cmd::SetupSystemPreferences, 2, 195},
        {cmd::SetupLinking, 3, 272},
    };
    ASSERT_TRUE(app->SheetFactoryAvailable(true));
    for (const auto& c : commands) {
        SCOPED_TRACE(c.page);
        ASSERT_TRUE(Frame()->RunCommand(c.command));
        Settle();
        CSetSystemSheet* sheet = Sheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->GetActiveIndex(), c.page);
        EXPECT_EQ(sheet->GetActivePage()->DialogId(), c.dialogId);
        EXPECT_EQ(sheet->PageState(c.page), 2);
        // Closing in each round makes the next command build a new sheet; with one still open it
        // would only switch pages.
        sheet->CancelButton()->click();
        Settle();
        EXPECT_EQ(Sheet(), nullptr);
    }
}

TEST_F(SetupSheetInstalled, EveryRealPageMarksItselfCurrentAndReloadsWhenStale) {
    View()->ShowSetupSheet(0);
    Settle();
    CSetSystemSheet* sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetPageCount(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        sheet->SetActivePage(i);
        Settle();
        EXPECT_EQ(sheet->PageState(i), 2);
        EXPECT_EQ(sheet->GetActivePage()->geometry(), sheet->PageRect());
    }
    // This works on all four because the loop above has shown each page once.
    sheet->MarkAllPagesStale();
    // Runs backwards because page 3 is still active: the first step therefore checks that
    // activating the page already in front reloads it too. There is no Settle, so the reload must
    // happen inside SetActivePage.
    for (int i = 3; i >= 0; --i) {
        SCOPED_TRACE(i);
        sheet->SetActivePage(i);
        EXPECT_EQ(sheet->PageState(i), 2);
    }
}

}  // namespace
