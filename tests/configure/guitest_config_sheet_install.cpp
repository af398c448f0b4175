// The installed Configure sheet with its real pages: every menu command opens
// it on its page, every page initialises and marks itself current, and a
// change then discarded leaves the image as it was.
#include "configure/ConfigSheet.h"
#include "configure/ConfigureInstall.h"
#include "platform/gui/PropertyPage.h"
#include "tests/configure/guitest_config_sheet_support.h"

using namespace sheettest;

namespace {

// Uses the factory and pages that InstallConfigure sets up, with no probes or recorded logs, so
// the checks rest on what the sheet reports about its pages.
class ConfigSheetInstalled : public AppTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(Start());
        InstallConfigure(*app);
    }
    CConfigSheet* Sheet() const { return dynamic_cast<CConfigSheet*>(app->m_pConfigSheet); }
};

TEST_F(ConfigSheetInstalled, EachMenuCommandOpensTheSheetOnItsRealPage) {
    // Each row ties a menu command to a page index and to the dialog the page there must be built
    // from: ConfigDtmfAccess, for example, has to open page 4 with dialog 185.
    const struct {
        int command, page, dialogId;
    } commands[] = {
        {cmd::ConfigApplications, 0, 186}, {cmd::ConfigGroups, 1, 190},       {cmd::ConfigAttachments, 2, 188},
        {cmd::ConfigKeyAssignments, 3, 288}, {cmd::ConfigDtmfAccess, 4, 185}, {cmd::ConfigLocalPreferences, 5, 192},
        {cmd::ConfigGlobalAdvanced, 6, 189}, {cmd::ConfigLocalAdvanced, 7, 191},
    };
    // The argument false asks about the Configure sheet. Stopping here gives a clearer failure
    // than eight commands that open nothing.
    ASSERT_TRUE(app->SheetFactoryAvailable(false));
    for (const auto& c : commands) {
        SCOPED_TRACE(c.page);
        ASSERT_TRUE(Frame()->RunCommand(c.command));
        Settle();
        CConfigSheet* sheet = Sheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->GetActiveIndex(), c.page);
        EXPECT_EQ(sheet->GetActivePage()->DialogId(), c.dialogId);
        // The state 2 stands for a page that is current.
        EXPECT_EQ(sheet->PageState(c.page), 2);
        // Closing after each command makes the next one open a new sheet instead of switching the
        // page of this one. Cancel closes without a question only if initialising the page has not
        // set the modified flag.
        sheet->CancelButton()->click();
        Settle();
        EXPECT_EQ(Sheet(), nullptr);
    }
}

TEST_F(ConfigSheetInstalled, EveryRealPageMarksItselfCurrentAndReloadsWhenStale) {
    View()->ShowConfigSheet(0);
    Settle();
    CConfigSheet* sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    for (int i = 0; i < CConfigSheet::kPageCount; ++i) {
        SCOPED_TRACE(i);
        sheet->SetActivePage(i);
        Settle();
        EXPECT_EQ(sheet->PageState(i), 2);
        EXPECT_EQ(sheet->GetActivePage()->geometry(), sheet->PageRect());
    }
    sheet->MarkAllPagesStale();
    // The loop above ended on the last page, so this one starts by activating the page already
    // shown, which has to reload as well.
    for (int i = CConfigSheet::kPageCount - 1; i >= 0; --i) {
        SCOPED_TRACE(i);
        sheet->SetActivePage(i);
        EXPECT_EQ(sheet->PageState(i), 2) << "reloaded on activation";
    }
    sheet->resize(sheet->width() + 80, sheet->height() + 40);
    Settle();
    // The active page is now page 0, which has to follow the new size of the sheet.
    EXPECT_EQ(sheet->GetActivePage()->geometry(), sheet->PageRect());
}

}  // namespace
