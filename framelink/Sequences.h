#pragma once
// The whole-configuration conversations with the frame: the version check
// that opens every conversation, going on-line, reading a stored
// configuration, sending all of it or only the changed blocks, and selecting
// the operating configuration. What they need of the application (its flags,
// the file path, the recent-file list, the frame model) goes through
// LinkHost(). None of them sets the transfer flag: their callers do.
//
// Every function returns 1 on success and 0 on failure; a failure has shown
// its own message. Configurations are 0-3 (#1 to #4); another number is
// refused with 0 and nothing is sent.

class CFrameExchange;

// The application's transaction object, made by its constructor; while it is
// null the sequences use one of their own on g_pSerialLink.
extern CFrameExchange* g_pFrameExchange;
// One transaction on that object: sends everything queued now.
int RunLinkTransaction();

// Message boxes of the sequences.
inline constexpr unsigned IDS_FIRMWARE_INCOMPATIBLE = 40230;
inline constexpr unsigned IDS_TEMPLATE_NOT_FOUND = 40196;
inline constexpr unsigned IDS_TEMPLATE_NOT_LOADED = 62300;

// Opens the port, exchanges identify packets, notes whether the frame keeps
// only two configurations and accepts firmware 2.4 and 2.3.
int CheckFrameVersion();
// Version check, BeginSession, then reads the operating configuration.
int GoOnLine();
// Reads stored configuration n into the working image: its template file
// first (defaults when there is none), then the frame's blocks over it.
int ReadConfiguration(int config);
// Sends the whole working image to stored configuration n, then selects the
// operating configuration again.
int SendConfiguration(int config);
// Sends every block in which the working image differs from the snapshot, in
// one transaction. The snapshot is left to the caller.
int SendChanges();
int SetOperatingConfiguration(int config);
