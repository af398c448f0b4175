#pragma once
// Installs the diagnostics commands on the main view.
class CORVEDITApp;

// Reports, Event Log, Firmware Version Report, Hardware Status, File > Print
// of a report window, and the event selection table file (loaded and saved
// with the other .Dat tables).
void InstallReportsAndStatus(CORVEDITApp& app);

// Prints the report window when it is the last printable view; false when
// the last printable view is not a report window (nothing done).
bool PrintActiveReportView(CORVEDITApp& app);

// Both halves: InstallReportsAndStatus, then InstallMapsAndStrips.
void InstallDiagnostics(CORVEDITApp& app);
