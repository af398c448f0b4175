/*
 * Registers one callback per command with the view, plus a colours callback with the frame.
 * Nothing opens during the call itself: a dialog is built on its callback's stack when the command
 * arrives, and goes when exec() returns. The callbacks keep the raw app and frame pointers, so
 * both must outlive them.
 */
#include "app/WindowCommands.h"

#include "app/AboutDlg.h"
#include "app/ColorsDlg.h"
#include "app/Commands.h"
#include "app/HelpContexts.h"
#include "app/MainFrame.h"
#include "app/OrveditApp.h"
#include "app/OrveditView.h"
#include "app/PcSetupDlg.h"
#include "app/SplashWnd.h"
#include "platform/gui/PrinterChooser.h"

void InstallWindowCommands(CORVEDITApp* app, CMainFrame* frame) {
    // Fetched once, so the frame must already have its view.
    CORVEDITView* view = frame->View();
    view->SetCommandHandler(cmd::PcSetup, [app, frame] {
        CPcSetupDlg dialog(app->Settings(), frame);
        dialog.exec();
    });
    view->SetCommandHandler(cmd::AppAbout, [frame] {
        CAboutDlg dialog(frame);
        dialog.exec();
    });
    view->SetCommandHandler(cmd::PrintSetup, [frame] { platform::SetupPrinter(frame); });
    view->SetCommandHandler(cmd::HelpIndex, [] { AppWinHelp(0); });
    view->SetCommandHandler(cmd::HelpUsing, [] { AppWinHelp(0); });
    view->SetCommandHandler(cmd::ContextHelp, [] { AppHelp().EnterContextHelpMode(); });
    view->SetCommandHandler(cmd::Help, [] { AppWinHelp(help::kMainWindowHelpId); });
    frame->SetColorsDialog([frame](std::uint32_t& off, std::uint32_t& on) {
        return CColorsDlg::Run(frame, off, on);
    });
    // Shown by start-up once the main window is up.
    CSplashWnd::EnableSplashScreen(true);
}
