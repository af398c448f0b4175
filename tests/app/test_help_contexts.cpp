/*
 * Checks the way from a help request to an opened page in two stages. The HelpContexts tests take
 * the first: an id, the state of the two sheets and the context-help mode are resolved to a
 * target, and no page is opened. The HelpDispatch tests send ids through WinHelp with a recording
 * service installed, so the files it would open can be compared. The HelpService tests call the
 * service directly, for missing help, a page that will not open and the folder name.
 */
#include "tests/app/RecordingHelp.h"
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/AboutDlg.h"
#include "app/ColorsDlg.h"
#include "app/Commands.h"
#include "app/HelpContexts.h"
#include "app/PcSetupDlg.h"
#include "app/TransfersDlg.h"
#include "diagnostics/EventLogDlg.h"
#include "diagnostics/HardwareStatusDlg.h"
#include "diagnostics/ReportsDlg.h"
#include "platform/MessageBox.h"
#include "platform/gui/HelpService.h"
#include "tests/support/TempDir.h"

namespace {

using help::HelpAction;
using help::HelpTarget;
using help::SheetState;

// A help id is a base plus a number: commands are counted from the first base, dialogs and sheet
// pages from the second. The same number can thus stand for a command and a dialog without a
// clash.
constexpr unsigned kCmd = help::kCommandBase;
constexpr unsigned kRes = help::kResourceBase;

HelpTarget Ctx(int context) { return {HelpAction::Context, context}; }
const HelpTarget kFinder{HelpAction::Finder, 0};
const HelpTarget kHelpOnHelp{HelpAction::HelpOnHelp, 0};

// Makes failure messages readable; the comparisons themselves use the target, not this text.
std::string Describe(const HelpTarget& t) {
    switch (t.action) {
    case HelpAction::Context: return "context " + std::to_string(t.context);
    case HelpAction::HelpOnHelp: return "help on help";
    case HelpAction::Finder: return "finder";
    }
    return "?";
}

SheetState NoSheet() { return {}; }
// The fields are: Setup open, Configure open, Setup activated last, Setup page, Configure page. A
// closed sheet has page -1, so SetupOn(2) is {true, false, true, 2, -1}.
SheetState SetupOn(int page) { return {true, false, true, page, -1}; }
SheetState ConfigureOn(int page) { return {false, true, false, -1, page}; }
// Both open; which one was activated last decides.
SheetState Both(bool setupLast, int setupPage, int configurePage) {
    return {true, true, setupLast, setupPage, configurePage};
}

// Leaves the context-help mode off; tests that need it call ResolveHelp themselves.
HelpTarget Resolve(unsigned id, const SheetState& sheets = NoSheet()) { return help::ResolveHelp(id, sheets, false); }
HelpTarget Command(int command) { return Resolve(kCmd + static_cast<unsigned>(command)); }
HelpTarget Window(unsigned dialogId) { return Resolve(kRes + dialogId); }
// The key is looked up directly instead of being resolved as an id, which gives the table below an
// expected value of its own.
HelpTarget SheetTopic(unsigned sheetKey) { return Ctx(help::ContextForKey(sheetKey).value_or(-1)); }
unsigned PageKey(bool setup, int page) { return setup ? help::SetupPageKey(page) : help::ConfigurePageKey(page); }
// A page without a topic of its own carries the key of its whole sheet, which is how such pages
// are recognised.
bool IsSheetKey(unsigned key) { return key == help::kSetupSheetKey || key == help::kConfigureSheetKey; }

// The Setup and Configure pages that have a topic of their own (Linking
// counts as its sheet as a whole).
std::vector<std::pair<bool, int>> PagesWithATopic() {
    // Setup has pages 0 to 3 and Configure 0 to 7, twelve together. One of them has its sheet's
    // key, which leaves the eleven counted on below.
    std::vector<std::pair<bool, int>> pages;
    for (bool setup : {true, false})
        for (int page = 0; page < (setup ? 4 : 8); ++page)
            if (!IsSheetKey(PageKey(setup, page))) pages.push_back({setup, page});
    return pages;
}

TEST(HelpContexts, EveryMenuItemHasATopicSaveTheFewThatOpenTheFinder) {
    // These have no page in the help; Using Help opens the help on help.
    const std::vector<int> finder = {cmd::LinkMap, cmd::SetupLinking, cmd::ChangeColors, cmd::FirmwareVersionReport,
                                     cmd::ActiveAudioPaths};
    // Counted so that an empty or shortened menu layout cannot let the loop pass with hardly
    // anything checked.
    int items = 0;
    for (const MenuDef& menu : MainMenuLayout()) {
        for (const MenuItemDef& item : menu.items) {
            // An entry with command 0 stands for no command, so there is no topic to ask for.
            if (item.command == 0) continue;
            ++items;
            SCOPED_TRACE(item.command);
            const HelpTarget got = Command(item.command);
            // A menu item's topic does not depend on the open sheets.
            EXPECT_EQ(Resolve(kCmd + static_cast<unsigned>(item.command), Both(true, 2, 5)), got);
            if (item.command == cmd::HelpUsing)
                EXPECT_EQ(got, kHelpOnHelp);
            else if (std::find(finder.begin(), finder.end(), item.command) != finder.end())
                EXPECT_EQ(got, kFinder) << Describe(got);
            else
                EXPECT_EQ(got.action, HelpAction::Context) << Describe(got);
        }
    }
    EXPECT_GT(items, 20);
}

TEST(HelpContexts, EveryToolbarButtonHasTheTopicOfItsMenuItem) {
    // These two buttons have command numbers different from their menu items, so their topics have
    // to be compared explicitly.
    const std::pair<int, int> sameAsMenu[] = {{cmd::ToolOnLine, cmd::OnLine}, {cmd::ToolTransfers, cmd::Transfers}};
    for (const ToolButtonDef& button : ToolbarLayout()) {
        if (button.command == 0) continue;
        SCOPED_TRACE(button.command);
        EXPECT_EQ(Command(button.command).action, HelpAction::Context) << Describe(Command(button.command));
        for (const auto& [tool, menu] : sameAsMenu)
            if (button.command == tool) EXPECT_EQ(Command(tool), Command(menu));
    }
    // The six recent files are one topic.
    for (int entry = cmd::RecentFile1; entry <= cmd::RecentFile6; ++entry) {
        EXPECT_EQ(Command(entry), Command(cmd::RecentFile1)) << entry;
        EXPECT_EQ(Command(entry).action, HelpAction::Context);
    }
}

TEST(HelpContexts, ACommandThatOpensASheetPageHasThatPagesTopic) {
    // Menu and toolbar are put into one list without removing duplicates, so a page reachable from
    // both is checked through each of its commands.
    std::vector<int> commands;
    for (const MenuDef& menu : MainMenuLayout())
        for (const MenuItemDef& item : menu.items) commands.push_back(item.command);
    for (const ToolButtonDef& button : ToolbarLayout()) commands.push_back(button.command);
    int checked = 0;
    for (int command : commands) {
        const SheetPage at = SheetPageOf(command);
        // Skips commands that open no sheet page, and the page that shares its sheet's topic.
        if (at.page < 0 || IsSheetKey(PageKey(at.setup, at.page))) continue;
        ++checked;
        SCOPED_TRACE(command);
        // The page key is used like a dialog id here, which is the way help is asked for from
        // within the page.
        const HelpTarget page = Window(PageKey(at.setup, at.page));
        EXPECT_EQ(page.action, HelpAction::Context) << Describe(page);
        EXPECT_EQ(Command(command), page);
        // F1 over the main window while the sheet shows that page.
        EXPECT_EQ(Resolve(help::kMainWindowHelpId, at.setup ? SetupOn(at.page) : ConfigureOn(at.page)), page);
    }
    // Eleven pages, three of them also on the toolbar.
    EXPECT_EQ(checked, 14);
}

TEST(HelpContexts, EachPageAndEachSheetHasATopicOfItsOwn) {
    std::vector<HelpTarget> topics = {SheetTopic(help::kSetupSheetKey), SheetTopic(help::kConfigureSheetKey)};
    for (const auto& [setup, page] : PagesWithATopic()) topics.push_back(Window(PageKey(setup, page)));
    // Fatal, since the pairwise comparison means little with topics missing. With 13 entries it
    // covers 78 pairs.
    ASSERT_EQ(topics.size(), 2u + 11u);
    for (std::size_t i = 0; i < topics.size(); ++i) {
        EXPECT_EQ(topics[i].action, HelpAction::Context) << i;
        for (std::size_t j = i + 1; j < topics.size(); ++j)
            EXPECT_NE(topics[i], topics[j]) << i << " and " << j << " share " << Describe(topics[i]);
    }
}

TEST(HelpContexts, ADialogsHelpIsTheTopicOfTheCommandThatOpensIt) {
    const struct {
        const char* what;
        int command;
        unsigned dialogId;
    } cases[] = {
        {"Transfers", cmd::Transfers, CTransfersDlg::IDD_TRANSFERS},
        {"PC Setup", cmd::PcSetup, CPcSetupDlg::IDD},
        {"About", cmd::AppAbout, CAboutDlg::IDD},
        {"Change Colors", cmd::ChangeColors, CColorsDlg::IDD},
        {"Reports", cmd::Reports, CReportsDlg::IDD_REPORTS},
        {"Event Log", cmd::EventLog, CEventLogDlg::IDD_EVENT_LOG},
        {"Hardware Status", cmd::HardwareStatus, CHardwareStatusDlg::IDD_HARDWARE_STATUS},
    };
    // Whole targets are compared, so a dialog without a topic fits too: Change Colors gives the
    // finder both ways.
    for (const auto& c : cases) EXPECT_EQ(Window(c.dialogId), Command(c.command)) << c.what;
}

TEST(HelpContexts, IdsWithoutATopicOpenTheFinder) {
    // One unknown id from each of three ranges. The second check shows that an open sheet does not
    // lend its topic to an unknown id.
    for (unsigned id : {kCmd + 1u, kRes + 1u, help::kNonClientBase + 5u}) {
        EXPECT_EQ(Resolve(id), kFinder) << std::hex << id;
        EXPECT_EQ(Resolve(id, Both(true, 2, 5)), kFinder) << std::hex << id;
    }
}

TEST(HelpContexts, GeneralRequestsFollowTheOpenSheet) {
    const HelpTarget setupSheet = SheetTopic(help::kSetupSheetKey);
    const HelpTarget configureSheet = SheetTopic(help::kConfigureSheetKey);
    // Pages 2 and 3 are the ones used in the two F1 rows with both sheets open, so each row names
    // a different expected page.
    const HelpTarget systemPreferences = Window(help::SetupPageKey(2));
    const HelpTarget keyAssignments = Window(help::ConfigurePageKey(3));
    struct Case {
        const char* what;
        unsigned id;
        SheetState sheets;
        bool contextMode;
        HelpTarget expected;
    };
    // The rows show when a page gives way to its sheet: Linking, page 3, has the sheet's key,
    // while -1 and 8 lie outside the pages. In context-help mode even a valid page such as 2 gives
    // the whole sheet.
    const Case cases[] = {
        // Help > Contents and Help > Using Help (both id 0).
        {"contents, no sheet", 0, NoSheet(), false, kFinder},
        {"contents, Setup open", 0, SetupOn(1), false, setupSheet},
        {"contents, Configure open", 0, ConfigureOn(4), false, configureSheet},
        {"contents, both, Configure last", 0, Both(false, 0, 0), false, configureSheet},
        {"contents, both, Setup last", 0, Both(true, 0, 0), false, setupSheet},
        // F1 over the main window: the active page of the current sheet.
        {"F1, no sheet", help::kMainWindowHelpId, NoSheet(), false, kFinder},
        {"F1, Setup on Linking", help::kMainWindowHelpId, SetupOn(3), false, setupSheet},
        {"F1, Setup on no page", help::kMainWindowHelpId, SetupOn(-1), false, setupSheet},
        {"F1, Configure past its last page", help::kMainWindowHelpId, ConfigureOn(8), false, configureSheet},
        {"F1, both, Setup last", help::kMainWindowHelpId, Both(true, 2, 3), false, systemPreferences},
        {"F1, both, Configure last", help::kMainWindowHelpId, Both(false, 2, 3), false, keyAssignments},
        // Context-help mode on the main window or its caption: the sheet as a whole.
        {"Shift+F1 click, Setup open", help::kMainWindowHelpId, SetupOn(2), true, setupSheet},
        {"caption click, Setup open", help::kCaptionHelpId, SetupOn(2), true, setupSheet},
        {"caption click, Configure open", help::kCaptionHelpId, ConfigureOn(2), true, configureSheet},
        {"caption click, no sheet", help::kCaptionHelpId, NoSheet(), true, kFinder},
        // Other ids ignore the sheets.
        {"PC Setup dialog, Setup open", help::kResourceBase + CPcSetupDlg::IDD, SetupOn(2), false,
         Command(cmd::PcSetup)},
    };
    for (const Case& c : cases) {
        HelpTarget got = help::ResolveHelp(c.id, c.sheets, c.contextMode);
        EXPECT_EQ(got, c.expected) << c.what << ": " << Describe(got);
    }
    EXPECT_EQ(setupSheet.action, HelpAction::Context);
    EXPECT_EQ(configureSheet.action, HelpAction::Context);
    // If these were equal, the two F1 rows with both sheets open could not show which sheet was
    // taken.
    EXPECT_NE(systemPreferences, keyAssignments);
}

// Installs a recording service in place of the current one and lets the tests call WinHelp as the
// program would.
class HelpDispatch : public ::testing::Test {
protected:
    void SetUp() override {
        // Just these pages exist, so contexts 1512 and 17 have a file while others, such as 1505,
        // do not.
        for (const char* page : {"index.html", "using-help.html", "1512.html", "17.html"})
            testsupport::WriteFile(dir.file(page), "<p></p>");
        previous = platform::SetHelpService(&service);
    }
    // The installed service is a member of this fixture, so the previous one must be back before
    // the fixture is destroyed.
    void TearDown() override { platform::SetHelpService(previous); }

    testsupport::TempDir dir;
    // Built from the path of dir, which therefore has to be declared before it.
    RecordingHelp service{dir.path().string()};
    platform::HelpService* previous = nullptr;
    platform::ScriptedMessageBoxes boxes;
    help::CHelpContexts helpEntry;
};

TEST_F(HelpDispatch, OpensThePageOfTheContextFinderOrHelpOnHelp) {
    helpEntry.WinHelp(kRes + 109, NoSheet());
    helpEntry.WinHelp(kCmd + 32847, NoSheet());
    helpEntry.WinHelp(kCmd + 57668, NoSheet());
    // The order of the files follows the three calls: a context, the finder and the help on help.
    EXPECT_EQ(service.opened,
              (std::vector<std::string>{dir.file("1512.html"), dir.file("index.html"), dir.file("using-help.html")}));
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(HelpDispatch, ContextWithoutAPageOfItsOwnShowsTheFinder) {
    // The target is still a context; it is the service that falls back to the index when the page
    // file is missing.
    helpEntry.WinHelp(kCmd + 57600, NoSheet());  // context 1505, no page
    EXPECT_EQ(service.opened, (std::vector<std::string>{dir.file("index.html")}));
}

TEST_F(HelpDispatch, OnlyAContextFoundEndsTheContextHelpFlag) {
    helpEntry.SetContextHelpFlag(true);
    helpEntry.WinHelp(kCmd + 32847, NoSheet());  // finder
    EXPECT_TRUE(helpEntry.ContextHelpFlag());
    helpEntry.WinHelp(kCmd + 57668, NoSheet());  // help on help
    EXPECT_TRUE(helpEntry.ContextHelpFlag());
    // The flag decides: a click on the main window gives the whole sheet.
    HelpTarget got = helpEntry.WinHelp(help::kMainWindowHelpId, SetupOn(2));
    // Context 17 is the Setup sheet as a whole. Finding it ends the flag, which is why the same
    // call below gives a different result.
    EXPECT_EQ(got, Ctx(17));
    EXPECT_FALSE(helpEntry.ContextHelpFlag());
    // Once cleared, F1 gives the page again.
    EXPECT_EQ(helpEntry.WinHelp(help::kMainWindowHelpId, SetupOn(2)), Ctx(1553));
}

TEST(HelpService, NoHelpInstalledTellsTheUserAndOpensNothing) {
    testsupport::TempDir dir;
    // The folder is named but never created, so each of the three calls has to fail and show its
    // own box.
    RecordingHelp service(dir.file("ORVEDIT-help"));
    platform::ScriptedMessageBoxes boxes;
    EXPECT_FALSE(service.ShowContext(1512));
    EXPECT_FALSE(service.ShowFinder());
    EXPECT_FALSE(service.ShowHelpOnHelp());
    EXPECT_TRUE(service.opened.empty());
    ASSERT_EQ(boxes.Texts().size(), 3u);
    EXPECT_EQ(boxes.Texts()[0],
              "The help for this program is not installed.  Its pages are looked for in:\n" +
                  dir.file("ORVEDIT-help") + "/");
}

TEST(HelpService, PageTheBrowserCannotOpenIsReported) {
    // Stands in for a browser that refuses the page, by failing at the last step only.
    class FailingHelp : public platform::HelpService {
    public:
        using HelpService::HelpService;

    protected:
        bool OpenPage(const std::string&) override { return false; }
    };
    testsupport::TempDir dir;
    // The file exists, though empty, so the search for the page succeeds and the failure can only
    // come from opening it.
    testsupport::WriteFile(dir.file("index.html"), "");
    FailingHelp service(dir.path().string());
    platform::ScriptedMessageBoxes boxes;
    EXPECT_FALSE(service.ShowFinder());
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], "The help page could not be opened:\n" + dir.file("index.html"));
}

TEST(HelpService, HelpFolderIsBesideTheProgram) {
    // With or without a slash at the end of the program's folder, the result has one slash between
    // the parts and one at the end.
    EXPECT_EQ(platform::DefaultHelpDir("/opt/orvedit"), "/opt/orvedit/ORVEDIT-help/");
    EXPECT_EQ(platform::DefaultHelpDir("/opt/orvedit/"), "/opt/orvedit/ORVEDIT-help/");
}

}  // namespace
