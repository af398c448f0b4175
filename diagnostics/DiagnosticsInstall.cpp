/*
 * Hooks the diagnostics dialogs and report printing into the main view as command handlers, and
 * ties the event selection file to the loading and saving of the app's tables. The handlers hold
 * bare pointers to the app and frame, so both must outlive the view's use of them. Each dialog
 * lives on the stack for one modal run.
 */
#include "diagnostics/DiagnosticsInstall.h"

#include "app/Commands.h"
#include "app/MainFrame.h"
#include "app/OrveditApp.h"
#include "app/OrveditView.h"
#include "diagnostics/EventLogDlg.h"
#include "diagnostics/EventSelection.h"
#include "diagnostics/HardwareStatusDlg.h"
#include "diagnostics/MapsInstall.h"
#include "diagnostics/ReportView.h"
#include "diagnostics/ReportsDlg.h"

bool PrintActiveReportView(CORVEDITApp& app) {
    auto* view = qobject_cast<CReportView*>(app.LastPrintView());
    // The cast gives null for a view of another class; the second test also refuses a report view
    // that is not the app's current one.
    if (!view || view != app.ReportView()) return false;
    view->Print();
    return true;
}

void InstallReportsAndStatus(CORVEDITApp& app) {
    CORVEDITApp* pApp = &app;
    app.AddTableFile({[pApp] { LoadEventSelection(pApp->ProgramDir()); },
                      [pApp] { SaveEventSelection(pApp->ProgramDir()); }});
    // Installed after start-up loaded the other tables: load it now, so the
    // save at the end never overwrites the file with the defaults.
    if (app.TablesLoaded()) LoadEventSelection(app.ProgramDir());
    CMainFrame* frame = app.MainFrame();
    CORVEDITView* view = frame ? frame->View() : nullptr;
    // Without a view the commands are skipped, but the table file is already registered by then.
    if (!view) return;
    view->SetCommandHandler(cmd::Reports, [frame] {
        CReportsDlg dlg(frame);
        dlg.DoModal();
    });
    view->SetCommandHandler(cmd::EventLog, [frame] {
        CEventLogDlg dlg(false, frame);
        dlg.DoModal();
    });
    view->SetCommandHandler(cmd::FirmwareVersionReport, [frame] {
        CEventLogDlg dlg(true, frame);
        dlg.DoModal();
    });
    view->SetCommandHandler(cmd::HardwareStatus, [frame] {
        CHardwareStatusDlg dlg(frame);
        dlg.DoModal();
    });
    view->SetCommandHandler(cmd::FilePrint, [pApp] { PrintActiveReportView(*pApp); });
}

void InstallDiagnostics(CORVEDITApp& app) {
    InstallReportsAndStatus(app);
    InstallMapsAndStrips(app);
}
