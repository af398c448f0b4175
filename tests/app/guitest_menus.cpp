/*
 * Checks the main window's commands: when they are enabled, what running them does, and how menu
 * marks, sheets, colours, indicator and toolbar follow the state of the app. The command of a
 * window that is not installed stays disabled until a handler for its id is set in the view.
 * Sheets and report windows are handed to the app as plain pointers to test objects, so the tests
 * take them back out before those objects go. Menu marks are read after UpdateCommandUI(), which
 * brings the actions up to date.
 */
#include "platform/gui/PrinterChooser.h"
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include "tests/app/AppFixture.h"

using Menus = AppTest;

TEST_F(Menus, WindowsOfOtherPartsAreDisabledUntilInstalled) {
    ASSERT_TRUE(Start());
    const int commands[] = {cmd::Reports, cmd::EventLog, cmd::FirmwareVersionReport, cmd::HardwareStatus,
                            cmd::FilePrint, cmd::SetupHardwareLabels,
                            cmd::ConfigKeyAssignments, cmd::ToolDtmfAccess};
    for (int c : commands) {
        EXPECT_FALSE(Enabled(c)) << c;
        // RunCommand refuses a disabled command and returns false, so a caller can tell that
        // nothing ran; the id is printed on failure.
        EXPECT_FALSE(Frame()->RunCommand(c)) << c;
    }
    int opened = 0;
    View()->SetCommandHandler(cmd::EventLog, [&] { ++opened; });
    EXPECT_TRUE(Enabled(cmd::EventLog));
    EXPECT_TRUE(Frame()->RunCommand(cmd::EventLog));
    EXPECT_EQ(opened, 1);
}

TEST_F(Menus, TransfersPcSetupAboutAndHelpAreInstalledAtStartUp) {
    ASSERT_TRUE(Start());
    for (int c : {cmd::Transfers, cmd::ToolTransfers, cmd::PcSetup, cmd::AppAbout, cmd::HelpIndex,
                  cmd::HelpUsing, cmd::PrintSetup})
        EXPECT_TRUE(Enabled(c)) << c;
}

TEST_F(Menus, PrintSetupAsksThePrinterChooser) {
    ASSERT_TRUE(Start());
    // Passed to nobody: creating it is enough for the print setup command to find it, so it must
    // exist before the command runs.
    platform::ScriptedPrinterChooser printers;
    EXPECT_TRUE(Frame()->RunCommand(cmd::PrintSetup));
    EXPECT_EQ(printers.Setups(), 1);
}

TEST_F(Menus, ReportsGreyWhileAReportOrStripWindowIsOpenAndPrintTheOpposite) {
    ASSERT_TRUE(Start());
    int reports = 0, prints = 0;
    View()->SetCommandHandler(cmd::Reports, [&] { ++reports; });
    View()->SetCommandHandler(cmd::FirmwareVersionReport, [] {});
    View()->SetCommandHandler(cmd::FilePrint, [&] { ++prints; });
    EXPECT_TRUE(Enabled(cmd::Reports));
    EXPECT_TRUE(Enabled(cmd::FirmwareVersionReport));
    EXPECT_FALSE(Enabled(cmd::FilePrint));
    QWidget report;
    app->ShowsReport(&report);
    // With a report open but no last print view, Print is enabled and yet prints nothing; only
    // after the window is named as the last one does the count reach 1.
    app->SetLastPrintView(nullptr);
    EXPECT_FALSE(Enabled(cmd::Reports));
    EXPECT_FALSE(Enabled(cmd::FirmwareVersionReport));
    EXPECT_TRUE(Enabled(cmd::FilePrint));
    // Print prints only the window that was active last.
    Frame()->RunCommand(cmd::FilePrint);
    EXPECT_EQ(prints, 0);
    app->SetLastPrintView(&report);
    Frame()->RunCommand(cmd::FilePrint);
    EXPECT_EQ(prints, 1);
    app->PrintViewClosed(&report);
}

TEST_F(Menus, SheetsOpenOnceOnThePageAndTheMenusCheckThatPage) {
    ASSERT_TRUE(Start());
    RecordingSheet setup;
    std::vector<int> created;
    // The first factory makes the setup sheet, the second the configure sheet. Leaving the second
    // null is what keeps the ConfigGroups command disabled below.
    app->SetSheetFactories(
        [&](QWidget* parent, int page) -> CEditorSheet* {
            created.push_back(page);
            setup.active = page;
            EXPECT_EQ(parent, View());
            return &setup;
        },
        nullptr);
    // Only the item of the page shown carries a mark, and no other item a box.
    auto marked = [&] {
        Frame()->UpdateCommandUI();
        std::vector<int> checkable;
        for (int c : {cmd::SetupHardwareLabels, cmd::SetupAttachments, cmd::SetupSystemPreferences,
                      cmd::ConfigApplications, cmd::ConfigGroups, cmd::ConfigLocalAdvanced}) {
            QAction* a = Frame()->Action(c);
            if (a->isCheckable()) checkable.push_back(c);
            // Checkable and checked must agree, so an item has either a set mark or no box at all.
            EXPECT_EQ(a->isChecked(), a->isCheckable()) << c;
        }
        return checkable;
    };
    EXPECT_EQ(marked(), std::vector<int> {});
    EXPECT_TRUE(Enabled(cmd::SetupAttachments));
    EXPECT_FALSE(Enabled(cmd::ConfigGroups));
    ASSERT_TRUE(Frame()->RunCommand(cmd::SetupAttachments));
    EXPECT_EQ(marked(), std::vector<int> {cmd::SetupAttachments});
    // SetupAttachments stands for page 1, so the factory is called once with 1 and the sheet is
    // then put on that page.
    EXPECT_EQ(created, std::vector<int>{1});
    EXPECT_EQ(app->SetupSheet(), &setup);
    EXPECT_EQ(setup.layoutCalls, 1);
    EXPECT_EQ(setup.current, std::vector<int>{1});
    Frame()->UpdateCommandUI();
    EXPECT_TRUE(Frame()->Action(cmd::SetupAttachments)->isChecked());
    EXPECT_FALSE(Frame()->Action(cmd::SetupHardwareLabels)->isChecked());
    // The open sheet is brought forward on the new page.
    ASSERT_TRUE(Frame()->RunCommand(cmd::ToolHardwareLabels));
    EXPECT_EQ(created.size(), 1u);
    EXPECT_EQ(setup.activated, std::vector<int>{0});
    Frame()->UpdateCommandUI();
    EXPECT_TRUE(Frame()->Action(cmd::SetupHardwareLabels)->isChecked());
    app->SetSheet(true, nullptr);
}

TEST_F(Menus, PageRefreshReloadsOnlyTheShownPageOfTheLastActiveSheet) {
    ASSERT_TRUE(Start());
    RecordingSheet setup, configure;
    app->SetSheet(true, &setup);
    app->SetSheet(false, &configure);
    configure.active = 3;
    // With the setup sheet last active, the refresh marks page 3 of the configure sheet stale but
    // does not reload it. Once configure is last active and shows page 3, it is activated; page 5
    // is not shown, so the count stays 1.
    app->SetLastActiveSheet(&setup);
    app->RefreshConfigurePage(3);
    EXPECT_EQ(configure.stale, std::vector<int>{3});
    EXPECT_TRUE(configure.activated.empty());
    app->SetLastActiveSheet(&configure);
    app->RefreshConfigurePage(3);
    EXPECT_EQ(configure.activated, std::vector<int>{3});
    app->RefreshConfigurePage(5);
    EXPECT_EQ(configure.activated.size(), 1u);
    // SetOnLine(false) reloads Hardware and Labels and System Preferences even
    // when already off-line.
    setup.active = 0;
    app->SetLastActiveSheet(&setup);
    app->SetOnLine(false);
    // Pages 0 and 2 go stale, but only page 0, the one shown, is activated again.
    EXPECT_EQ(setup.stale, (std::vector<int>{0, 2}));
    EXPECT_EQ(setup.activated, std::vector<int>{0});
    app->SetSheet(true, nullptr);
    app->SetSheet(false, nullptr);
    app->SetLastActiveSheet(nullptr);
}

TEST_F(Menus, SaveQuestionYesMarksChangesAppliedThroughTheOpenSheet) {
    ASSERT_TRUE(Start());
    RecordingSheet setup;
    app->SetSheet(true, &setup);
    files.savePath = dir.file("x.cfg");
    ChangeImage("Applied");
    // Yes saves to x.cfg, which clears the sheet's modified state; New then replaces the image and
    // refreshes the sheet.
    boxes.Answer(platform::IDYES);
    ASSERT_TRUE(Frame()->RunCommand(cmd::FileNew));
    EXPECT_EQ(setup.clearModifiedCalls, 1);
    EXPECT_EQ(setup.refreshCalls, 1);  // New replaced the image
    app->SetSheet(true, nullptr);
}

TEST_F(Menus, ColourCommandsNeedTheColoursDialogAndEditTheirOwnPair) {
    ASSERT_TRUE(Start());
    EXPECT_FALSE(Enabled(cmd::ChangeColors));
    // The dialog fills in the pair it is given and returns true for accepted. The same dialog
    // serves the view's pair and the indicator's, and which pair changes depends on who calls it.
    Frame()->SetColorsDialog([](std::uint32_t& off, std::uint32_t& on) {
        off = 0x111111;
        on = 0x222222;
        return true;
    });
    EXPECT_TRUE(View()->OnChangeColors());
    EXPECT_EQ(app->Settings()->m_crOffLine, 0x111111u);
    EXPECT_EQ(app->Settings()->m_crOnLine, 0x222222u);
    EXPECT_EQ(app->Settings()->m_crOffLineStatus, 0x0000FFu);
    EXPECT_TRUE(Frame()->Indicator()->OnChangeColors());
    EXPECT_EQ(app->Settings()->m_crOnLineStatus, 0x222222u);
}

TEST_F(Menus, IndicatorShowsTheStateInItsColours) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(Frame()->Indicator()->Text(), "   Off-Line   ");
    EXPECT_EQ(Frame()->Indicator()->Colour(), QColor(255, 0, 0));
    app->SetOnLine(true);
    EXPECT_EQ(Frame()->Indicator()->Text(), "On-Line ");
    EXPECT_EQ(Frame()->Indicator()->Colour(), QColor(0, 255, 0));
}

TEST_F(Menus, ToolbarHasPictureButtonsWithThePromptTextsAsTooltips) {
    ASSERT_TRUE(Start());
    const struct {
        int command;
        const char* tip;
    } expected[] = {
        {cmd::FileNew, "New"},
        {cmd::FileOpen, "Open"},
        {cmd::FileSave, "Save"},
        {cmd::FilePrint, "Print"},
        {cmd::ToolOnLine, "On-Line"},
        {cmd::ToolTransfers, "Transfers"},
        {cmd::ToolHardwareLabels, "Hardware and Labels"},
        {cmd::ToolKeyAssignments, "Key Assignments"},
        {cmd::ToolDtmfAccess, "DTMF Access"},
        {cmd::ContextHelp, "Help"},
        {cmd::Help, "Help"},
    };
    QToolBar* bar = Frame()->ToolBar();
    EXPECT_EQ(bar->iconSize(), QSize(16, 15));
    std::vector<QAction*> buttons;
    int separators = 0;
    for (QAction* a : bar->actions()) {
        if (a->isSeparator()) ++separators;
        else buttons.push_back(a);
    }
    EXPECT_EQ(separators, 3);
    // Must stop on a mismatch, because the loop uses the same index for both lists.
    ASSERT_EQ(buttons.size(), std::size(expected));
    std::vector<QImage> pictures;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        QAction* a = buttons[i];
        SCOPED_TRACE(expected[i].tip);
        EXPECT_EQ(a->data().toInt(), expected[i].command);
        EXPECT_EQ(a->toolTip(), expected[i].tip);
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QImage picture = a->icon().pixmap(QSize(16, 15)).toImage();
        ASSERT_FALSE(picture.isNull());
        // Something is drawn, and no two buttons look alike.
        int inked = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) inked += qAlpha(picture.pixel(x, y)) > 0 ? 1 : 0;
        // The picture has 16 by 15, or 240, pixels at normal scale; more than 40 must not be fully
        // transparent.
        EXPECT_GT(inked, 40);
        // Compares with the pictures before it, so eleven buttons give 55 comparisons and no pair
        // is missed.
        for (const QImage& other : pictures) EXPECT_NE(picture, other);
        pictures.push_back(picture);
    }
}
