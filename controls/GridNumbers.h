#pragma once
// The grid numbers under which the sort orders and column widths of each
// grid are kept. The Transfers dialog's grids and the key panels' heading
// grid have none.
namespace gridno {

inline constexpr int kCount = 31;

inline constexpr int kHardwarePorts = 0;         // Hardware and Labels, ports grid 1388
inline constexpr int kHardwareLabels = 1;        // Hardware and Labels, labels grid 1387
inline constexpr int kSetupRelays = 2;           // Setup Attachments, relays grid 1048
inline constexpr int kSetupRoutes = 3;           // Setup Attachments, routes grid 1049
inline constexpr int kSetupSequences = 4;        // Setup Attachments, DTMF sequences grid 1047
inline constexpr int kApplications = 5;          // Applications, interfaces grid 1044
inline constexpr int kGroups = 6;                // Groups, party lines and fixed groups grid 1037
inline constexpr int kGroupCandidates = 7;       // Groups, candidate ports grid 1039
inline constexpr int kGroupMembers = 8;          // Groups, members grid 1033
inline constexpr int kAttachLabels = 9;          // Configure Attachments, labels grid 1007
inline constexpr int kAttachments = 10;          // Configure Attachments, attachments grid 1006
inline constexpr int kAttachAssigned = 11;       // Configure Attachments, assigned grid 1004
inline constexpr int kKeyAssignments = 12;       // Key Assignments, station and label list 1144
inline constexpr int kKeyStrips = 13;            // every key strip grid (one shared row of widths)
inline constexpr int kDtmfInterfaces = 15;       // DTMF Access, interfaces grid 1145
inline constexpr int kDtmfDestinations = 16;     // DTMF Access, destination grid 1147
inline constexpr int kDtmfCodes = 17;            // DTMF Access, codes grid 1313
inline constexpr int kLocalPrefPorts = 18;       // Local Preferences, ports grid 1192
inline constexpr int kLocalPrefOptions = 19;     // Local Preferences, option grid 1282
inline constexpr int kLocalPrefSettings = 20;    // Local Preferences, setting grid 1283
inline constexpr int kGlobalAdvanced = 21;       // Global Advanced, labels grid 1018
inline constexpr int kLocalAdvSource = 22;       // Local Advanced, source grid 1127
inline constexpr int kLocalAdvTarget = 23;       // Local Advanced, target grid 1128
inline constexpr int kHardwareStatus = 25;       // Hardware Status dialog, status grid 1262
inline constexpr int kEventLog = 26;             // Event Log dialog, event grid 1050
inline constexpr int kSetupAttachLabels = 28;    // Setup Attachments, labels grid 1018
inline constexpr int kLinking = 30;              // Linking, linked labels grid 1449

}  // namespace gridno
