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
// Messages the last RunLinkTransaction exchanged before it ended.
int LinkTransactionExchanged();

// Message boxes of the sequences.
inline constexpr unsigned IDS_FIRMWARE_INCOMPATIBLE = 40230;
inline constexpr unsigned IDS_TEMPLATE_NOT_FOUND = 40196;
inline constexpr unsigned IDS_TEMPLATE_NOT_LOADED = 62300;
inline constexpr unsigned IDS_NO_SUCH_CONFIG_ON_FRAME = 62310;
inline constexpr unsigned IDS_OPERATING_CONFIG_KEPT = 62311;

// Opens the port, exchanges identify packets, notes whether the frame keeps
// only two configurations and accepts firmware 2.4 and 2.3.
int CheckFrameVersion();
// Version check, BeginSession, then reads the operating configuration.
int GoOnLine();
// Reads stored configuration n into the working image: its template file
// first (defaults when there is none), then the frame's blocks over it.
int ReadConfiguration(int config);
// What a send-all carries. A configuration file holds no linking data, so a
// file sent to the frame leaves the destination's linking blocks as they are.
enum class SendScope { WholeImage, FileContents };
// Identifies the frame (a two-configuration frame has no #3 and #4: refused
// with a message), then sends the whole working image to stored
// configuration n and selects the operating configuration again. No block
// goes out unless the frame answered the SelectConfig of n in the same
// transaction; a failed first run is tried once more from its SelectConfig.
int SendConfiguration(int config, SendScope scope = SendScope::WholeImage);
// Sends every block in which the working image differs from the snapshot, in
// one transaction behind a SelectConfig of the operating configuration. The
// snapshot is left to the caller.
int SendChanges();
// Sends the file name block to the operating configuration, as SendChanges.
int SendFileNameBlock();
// Identifies the frame, refuses a configuration it does not keep, sets the
// operating configuration and checks the one the frame then reports: a frame
// that kept another is a failure (with a message).
int SetOperatingConfiguration(int config);
