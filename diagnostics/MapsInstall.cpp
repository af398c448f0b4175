/*
 * Connects the main view's Link Map and Print commands to their handlers. The print handler tries
 * the label strip first and falls back to the active report.
 */
#include "diagnostics/MapsInstall.h"

#include "app/Commands.h"
#include "app/MainFrame.h"
#include "app/OrveditApp.h"
#include "app/OrveditView.h"
#include "diagnostics/DiagnosticsInstall.h"
#include "diagnostics/LabelStripView.h"
#include "diagnostics/LinkMapDlg.h"

bool PrintLabelStripIfLast(CORVEDITApp& app) {
    auto* view = qobject_cast<CLabelStripView*>(app.LabelStripView());
    // Being open is not enough: the strip must also be the view recorded as last printable.
    if (!view || app.LabelStripView() != app.LastPrintView()) return false;
    view->OnFilePrint();
    return true;
}

void InstallMapsAndStrips(CORVEDITApp& app) {
    CMainFrame* frame = app.MainFrame();
    CORVEDITView* view = frame ? frame->View() : nullptr;
    if (!view) return;
    if (app.IsLinking()) {
        view->SetCommandHandler(cmd::LinkMap, [frame] {
            CLinkMapDlg dlg(frame);
            dlg.DoModal();
        });
    }
    // The handler keeps this pointer, so the application object must outlive it.
    CORVEDITApp* owner = &app;
    // One File > Print for both printable windows: whichever was active last.
    view->SetCommandHandler(cmd::FilePrint, [owner] {
        if (!PrintLabelStripIfLast(*owner)) PrintActiveReportView(*owner);
    });
}
