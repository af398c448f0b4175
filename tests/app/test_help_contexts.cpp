#include "tests/app/RecordingHelp.h"
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/HelpContexts.h"
#include "platform/MessageBox.h"
#include "platform/gui/HelpService.h"
#include "tests/support/TempDir.h"

namespace {

using help::HelpAction;
using help::HelpTarget;
using help::SheetState;

constexpr unsigned kCmd = help::kCommandBase;
constexpr unsigned kRes = help::kResourceBase;

HelpTarget Ctx(int context) { return {HelpAction::Context, context}; }
const HelpTarget kFinder{HelpAction::Finder, 0};
const HelpTarget kHelpOnHelp{HelpAction::HelpOnHelp, 0};

std::string Describe(const HelpTarget& t) {
    switch (t.action) {
    case HelpAction::Context: return "context " + std::to_string(t.context);
    case HelpAction::HelpOnHelp: return "help on help";
    case HelpAction::Finder: return "finder";
    }
    return "?";
}

SheetState NoSheet() { return {}; }
SheetState SetupOn(int page) { return {true, false, true, page, -1}; }
SheetState ConfigureOn(int page) { return {false, true, false, -1, page}; }
// Both open; which one was activated last decides.
SheetState Both(bool setupLast, int setupPage, int configurePage) {
    return {true, true, setupLast, setupPage, configurePage};
}

TEST(HelpContexts, MenuToolbarAndDialogIdsMapThroughTheTable) {
    struct Case {
        unsigned id;
        HelpTarget expected;
    };
    const Case cases[] = {
        {kCmd + 32791, Ctx(1503)}, {kCmd + 32820, Ctx(1503)}, {kCmd + 32790, Ctx(1504)},
        {kCmd + 57600, Ctx(1505)}, {kCmd + 57601, Ctx(1506)}, {kCmd + 32822, Ctx(1507)},
        {kCmd + 57603, Ctx(1508)}, {kCmd + 57604, Ctx(1509)}, {kCmd + 32802, Ctx(1510)},
        {kCmd + 32821, Ctx(1510)}, {kRes + 236, Ctx(1510)},   {kCmd + 32795, Ctx(1511)},
        {kRes + 111, Ctx(1511)},   {kCmd + 32793, Ctx(1512)}, {kRes + 109, Ctx(1512)},
        {kCmd + 57607, Ctx(1514)}, {kCmd + 57606, Ctx(1515)}, {kCmd + 57616, Ctx(1516)},
        {kCmd + 57621, Ctx(1516)}, {kCmd + 57665, Ctx(1517)}, {kCmd + 32778, Ctx(1521)},
        {kCmd + 32825, Ctx(1521)}, {kRes + 194, Ctx(1521)},   {kCmd + 32774, Ctx(1543)},
        {kRes + 188, Ctx(1543)},   {kCmd + 32801, Ctx(1553)}, {kRes + 195, Ctx(1553)},
        {kCmd + 32772, Ctx(1569)}, {kRes + 186, Ctx(1569)},   {kCmd + 32781, Ctx(1570)},
        {kRes + 190, Ctx(1570)},   {kCmd + 32804, Ctx(1571)}, {kRes + 193, Ctx(1571)},
        {kCmd + 32786, Ctx(1572)}, {kCmd + 32823, Ctx(1572)}, {kRes + 184, Ctx(1572)},
        {kCmd + 32776, Ctx(1581)}, {kCmd + 32824, Ctx(1581)}, {kRes + 185, Ctx(1581)},
        {kCmd + 32800, Ctx(1591)}, {kRes + 192, Ctx(1591)},   {kCmd + 32775, Ctx(1642)},
        {kRes + 189, Ctx(1642)},   {kCmd + 32779, Ctx(1654)}, {kRes + 191, Ctx(1654)},
        {kCmd + 32782, Ctx(1667)}, {kRes + 183, Ctx(1667)},   {kCmd + 32827, Ctx(1677)},
        {kRes + 243, Ctx(1677)},   {kCmd + 57666, Ctx(1684)}, {kCmd + 57669, Ctx(1684)},
        {kCmd + 57670, Ctx(1684)}, {kCmd + 57664, Ctx(20)},   {kRes + 100, Ctx(20)},
        {kCmd + 59392, Ctx(21)},   {kCmd + 59393, Ctx(33)},
        // Only context help on the Using Help item reaches the help on help.
        {kCmd + 57668, kHelpOnHelp},
        // Everything else opens the finder.
        {kCmd + 32845, kFinder}, {kRes + 269, kFinder}, {kRes + 271, kFinder}, {kCmd + 32846, kFinder},
        {kCmd + 32847, kFinder}, {kRes + 278, kFinder}, {kCmd + 32848, kFinder}, {kRes + 255, kFinder},
        {kCmd + 57622, kFinder}, {kCmd + 57615, kFinder},
    };
    for (const Case& c : cases) {
        for (const SheetState& sheets : {NoSheet(), Both(true, 2, 5)}) {
            HelpTarget got = help::ResolveHelp(c.id, sheets, false);
            EXPECT_EQ(got, c.expected) << std::hex << "id 0x" << c.id << ": " << Describe(got);
        }
    }
}

TEST(HelpContexts, GeneralRequestsFollowTheOpenSheet) {
    struct Case {
        const char* what;
        unsigned id;
        SheetState sheets;
        bool contextMode;
        HelpTarget expected;
    };
    const Case cases[] = {
        // Help > Contents and Help > Using Help (both id 0).
        {"contents, no sheet", 0, NoSheet(), false, kFinder},
        {"contents, Setup open", 0, SetupOn(1), false, Ctx(17)},
        {"contents, Configure open", 0, ConfigureOn(4), false, Ctx(18)},
        {"contents, both, Configure last", 0, Both(false, 0, 0), false, Ctx(18)},
        {"contents, both, Setup last", 0, Both(true, 0, 0), false, Ctx(17)},
        // F1 over the main window: the active page of the current sheet.
        {"F1, no sheet", help::kMainWindowHelpId, NoSheet(), false, kFinder},
        {"F1, Setup on System Preferences", help::kMainWindowHelpId, SetupOn(2), false, Ctx(1553)},
        {"F1, Setup on Hardware and Labels", help::kMainWindowHelpId, SetupOn(0), false, Ctx(1521)},
        {"F1, Setup on Attachments", help::kMainWindowHelpId, SetupOn(1), false, Ctx(1571)},
        {"F1, Setup on Linking", help::kMainWindowHelpId, SetupOn(3), false, Ctx(17)},
        {"F1, Configure on Applications", help::kMainWindowHelpId, ConfigureOn(0), false, Ctx(1569)},
        {"F1, Configure on Groups", help::kMainWindowHelpId, ConfigureOn(1), false, Ctx(1570)},
        {"F1, Configure on Attachments", help::kMainWindowHelpId, ConfigureOn(2), false, Ctx(1543)},
        {"F1, Configure on Key Assignments", help::kMainWindowHelpId, ConfigureOn(3), false, Ctx(1572)},
        {"F1, Configure on DTMF Access", help::kMainWindowHelpId, ConfigureOn(4), false, Ctx(1581)},
        {"F1, Configure on Local Preferences", help::kMainWindowHelpId, ConfigureOn(5), false, Ctx(1591)},
        {"F1, Configure on Global Advanced", help::kMainWindowHelpId, ConfigureOn(6), false, Ctx(1642)},
        {"F1, Configure on Local Advanced", help::kMainWindowHelpId, ConfigureOn(7), false, Ctx(1654)},
        {"F1, both, Setup last", help::kMainWindowHelpId, Both(true, 2, 3), false, Ctx(1553)},
        {"F1, both, Configure last", help::kMainWindowHelpId, Both(false, 2, 3), false, Ctx(1572)},
        // Context-help mode on the main window or its caption: the sheet as a whole.
        {"Shift+F1 click, Setup open", help::kMainWindowHelpId, SetupOn(2), true, Ctx(17)},
        {"caption click, Setup open", help::kCaptionHelpId, SetupOn(2), true, Ctx(17)},
        {"caption click, Configure open", help::kCaptionHelpId, ConfigureOn(2), true, Ctx(18)},
        {"caption click, no sheet", help::kCaptionHelpId, NoSheet(), true, kFinder},
        // Other ids ignore the sheets.
        {"PC Setup dialog, Setup open", help::kResourceBase + 109, SetupOn(2), false, Ctx(1512)},
    };
    for (const Case& c : cases) {
        HelpTarget got = help::ResolveHelp(c.id, c.sheets, c.contextMode);
        EXPECT_EQ(got, c.expected) << c.what << ": " << Describe(got);
    }
}

class HelpDispatch : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* page : {"index.html", "using-help.html", "1512.html", "17.html"})
            testsupport::WriteFile(dir.file(page), "<p></p>");
        previous = platform::SetHelpService(&service);
    }
    void TearDown() override { platform::SetHelpService(previous); }

    testsupport::TempDir dir;
    RecordingHelp service{dir.path().string()};
    platform::HelpService* previous = nullptr;
    platform::ScriptedMessageBoxes boxes;
    help::CHelpContexts helpEntry;
};

TEST_F(HelpDispatch, OpensThePageOfTheContextFinderOrHelpOnHelp) {
    helpEntry.WinHelp(kRes + 109, NoSheet());
    helpEntry.WinHelp(kCmd + 32847, NoSheet());
    helpEntry.WinHelp(kCmd + 57668, NoSheet());
    EXPECT_EQ(service.opened,
              (std::vector<std::string>{dir.file("1512.html"), dir.file("index.html"), dir.file("using-help.html")}));
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(HelpDispatch, ContextWithoutAPageOfItsOwnShowsTheFinder) {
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
    EXPECT_EQ(got, Ctx(17));
    EXPECT_FALSE(helpEntry.ContextHelpFlag());
    // Once cleared, F1 gives the page again.
    EXPECT_EQ(helpEntry.WinHelp(help::kMainWindowHelpId, SetupOn(2)), Ctx(1553));
}

TEST(HelpService, NoHelpInstalledTellsTheUserAndOpensNothing) {
    testsupport::TempDir dir;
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
    class FailingHelp : public platform::HelpService {
    public:
        using HelpService::HelpService;

    protected:
        bool OpenPage(const std::string&) override { return false; }
    };
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.file("index.html"), "");
    FailingHelp service(dir.path().string());
    platform::ScriptedMessageBoxes boxes;
    EXPECT_FALSE(service.ShowFinder());
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], "The help page could not be opened:\n" + dir.file("index.html"));
}

TEST(HelpService, HelpFolderIsBesideTheProgram) {
    EXPECT_EQ(platform::DefaultHelpDir("/opt/orvedit"), "/opt/orvedit/ORVEDIT-help/");
    EXPECT_EQ(platform::DefaultHelpDir("/opt/orvedit/"), "/opt/orvedit/ORVEDIT-help/");
}

}  // namespace
