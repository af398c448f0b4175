#pragma once
// Every page's layout table, as data keyed by page. A page takes its own copy
// once and records its rectangles into it.
#include <vector>

#include "controls/ControlLayout.h"

enum class LayoutPage {
    HardwareLabels,        // Setup: Hardware and Labels
    SetupAttachments,      // Setup: Attachments
    SystemPreferences,     // Setup: System Preferences
    Linking,               // Setup: Linking
    Applications,          // Configure: Applications
    Groups,                // Configure: Groups
    ConfigureAttachments,  // Configure: Attachments
    GlobalAdvanced,        // Configure: Global Advanced
    DtmfAccess,            // Configure: DTMF Access
    LocalPreferences,      // Configure: Local Preferences
    LocalAdvanced,         // Configure: Local Advanced
};

// The page's table in order (rectangles empty until recorded).
std::vector<LayoutEntry> PageLayoutTable(LayoutPage page);

// Setup Attachments, before each layout: while routes are edited the routes
// grid ends at the left edge of static 1471 (room for the labels grid),
// otherwise it reaches the right edge of static 1470.
void SetRoutesGridReference(std::vector<LayoutEntry>& setupAttachmentsTable, bool editingRoutes);
