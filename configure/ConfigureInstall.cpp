/*
 * Stores the Configure factory in the shared set, then registers both factories, so the setup
 * entry held there is passed along as it stands.
 */
#include "configure/ConfigureInstall.h"

#include "app/OrveditApp.h"
#include "configure/ConfigPages.h"
#include "configure/ConfigSheet.h"

void InstallConfigure(CORVEDITApp& app) {
    InstalledEditorSheets& sheets = InstalledSheetFactories();
    sheets.configure = [](QWidget* parent, int firstPage) -> CEditorSheet* {
        return new CConfigSheet(QStringLiteral("Configure"), parent, firstPage, &CreateConfigurePage);
    };
    app.SetSheetFactories(sheets.setup, sheets.configure);
}
