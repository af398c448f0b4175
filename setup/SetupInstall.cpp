/*
 * Adds to the shared factory record a function that builds the Setup sheet, then registers it
 * together with the Configure factory already there.
 */
#include "setup/SetupInstall.h"

#include "app/OrveditApp.h"
#include "setup/SetSystemSheet.h"
#include "setup/SetupPages.h"

void InstallSetup(CORVEDITApp& app) {
    InstalledEditorSheets& sheets = InstalledSheetFactories();
    sheets.setup = [](QWidget* parent, int firstPage) -> CEditorSheet* {
        return new CSetSystemSheet(QStringLiteral("Setup"), parent, firstPage, &CreateSetupPage);
    };
    app.SetSheetFactories(sheets.setup, sheets.configure);
}
