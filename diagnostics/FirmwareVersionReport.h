#pragma once
// Writes the Firmware Version Report into a new report window from the event
// records that arrived after the FirmwareVersions command.
#include "framelink/EventStore.h"

class CReportView;

// Records [start, end) of the store, clamped to the records held; only the
// firmware records among them are reported.
// Returns the shown window, or null when none could be shown.
CReportView* WriteFirmwareVersionReport(const EventRecordStore& store, int start, int end);
