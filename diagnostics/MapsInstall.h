#pragma once
// Installs the diagnostics commands of the maps and the label strips on the
// main view: Diagnostics > Link Map (only with /K) and File > Print for the
// label-strip preview.
class CORVEDITApp;

void InstallMapsAndStrips(CORVEDITApp& app);

// Prints the label-strip preview when it is open and the last printable
// view; false when it is not (so the caller may print the report instead).
bool PrintLabelStripIfLast(CORVEDITApp& app);
