/*
 * Copies a range of event records out of the store, opens a report window and fills it with the
 * text built from those records, the program version and the local time.
 */
#include "diagnostics/FirmwareVersionReport.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include "app/WaitCursor.h"
#include "diagnostics/FirmwareVersionText.h"
#include "diagnostics/ReportView.h"
#include "diagnostics/ReportsDlg.h"
#include "model/VersionCode.h"

CReportView* WriteFirmwareVersionReport(const EventRecordStore& store, int start, int end) {
    // The indexes come from the dialog's counters; never read past the records held.
    start = std::clamp(start, 0, store.count);
    // Bounding end by the clamped start turns a reversed range into an empty one: with 20 records
    // held, start 10 and end 4 give end 10.
    end = std::clamp(end, start, store.count);
    std::vector<EventRecord> records(store.records.begin() + start, store.records.begin() + end);

    WaitCursor wait;
    CReportsDlg reports;
    CReportView* view = reports.GenerateReport(1);
    if (!view) return nullptr;
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    view->AppendText(BuildFirmwareVersionReport(records, FormatVersionCode(GetProgramVersionCode()), local,
                                                IsVersionTextExpert()));
    return reports.FinishReport();
}
