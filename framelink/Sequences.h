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

#include <functional>
#include <string>

#include "framelink/FailureTexts.h"

class CFrameExchange;

// The application's transaction object, made by its constructor; while it is
// null the sequences use one of their own on g_pSerialLink.
extern CFrameExchange* g_pFrameExchange;
// One transaction on that object: sends everything queued now.
int RunLinkTransaction();
// Messages the last RunLinkTransaction exchanged before it ended.
int LinkTransactionExchanged();
// The last failed transaction ended on a message that no attempt got a byte
// back for: the frame is gone.
bool LinkFrameWentSilent();
// The message the last failed exchange showed or, quietened, would have shown.
unsigned LinkFailureMessage();
// The user has seen that message already, quietened or not.
bool LinkFailureShown();
// The last failure means nothing can reach the frame now: it went silent, or
// the port could not be opened. Trying it again only repeats the message.
bool LinkFrameUnreachable();
// A failure outside a transaction, for the queries above.
void NoteLinkFailure(unsigned message, bool shown, bool silent);
// Whatever failure is noted from now on is the next command's.
void ForgetLinkFailure();

// While it lives, failed exchanges show nothing: the sequence that holds it
// tells the user once, at its end.
class QuietExchanges {
public:
    QuietExchanges();
    ~QuietExchanges();
    QuietExchanges(const QuietExchanges&) = delete;
    QuietExchanges& operator=(const QuietExchanges&) = delete;

private:
    bool m_reported;
};

// Message boxes of the sequences, and pieces of the failure texts (%1 the
// configuration a command names, %3 the operating one).
inline constexpr unsigned IDS_FIRMWARE_INCOMPATIBLE = 40230;
inline constexpr unsigned IDS_TEMPLATE_NOT_FOUND = 40196;
inline constexpr unsigned IDS_TEMPLATE_NOT_LOADED = 62300;
inline constexpr unsigned IDS_NO_SUCH_CONFIG_ON_FRAME = 62310;
inline constexpr unsigned IDS_OPERATING_CONFIG_KEPT = 62311;
inline constexpr unsigned IDS_SEND_FAILED = 58424;
inline constexpr unsigned IDS_SEND_LEFT_PART = 62312;
inline constexpr unsigned IDS_CHANGES_LEFT_PART = 62314;
inline constexpr unsigned IDS_CHANGES_KEPT_OFF_LINE = 62315;
inline constexpr unsigned IDS_SEND_LAST_UNCONFIRMED = 62316;
inline constexpr unsigned IDS_CHANGES_LAST_UNCONFIRMED = 62317;
inline constexpr unsigned IDS_OPERATING_CHANGED_NOT_READ = 62318;
inline constexpr unsigned IDS_NOW_OFF_LINE = 62319;
inline constexpr unsigned IDS_SENT_THEN_SILENT = 62320;

// Opens the port, exchanges identify packets, notes whether the frame keeps
// only two configurations and accepts firmware 2.4 and 2.3.
int CheckFrameVersion();
// Version check, BeginSession, then reads the operating configuration.
int GoOnLine();
// Reads stored configuration n into the working image: its template file
// first (defaults when there is none), then the frame's blocks over it. Any
// failed transaction fails the read and puts the working image and the file
// path back as they were: a part-read image is never taken for the frame's.
int ReadConfiguration(int config);
// What a send-all carries. A configuration file holds no linking data, so a
// file sent to the frame leaves the destination's linking blocks as they are.
enum class SendScope { WholeImage, FileContents };
// Identifies the frame (a two-configuration frame has no #3 and #4: refused
// with a message), then sends the whole working image to stored
// configuration n and selects the operating configuration again. No block
// goes out unless the frame answered the SelectConfig of n in the same
// transaction; a failed first run is tried once more from its SelectConfig,
// unless the frame has gone silent. The file name block goes last, so a
// configuration that names a file holds all of it. 1 when every block was
// acknowledged behind the SelectConfig of n; a failure shows one message,
// which says when n now holds part of what was sent.
int SendConfiguration(int config, SendScope scope = SendScope::WholeImage);
// The program goes off-line, and its title says so at once.
void GoOffLine();
// GoOffLine when the program is on-line: true when it went off-line just now.
bool GoOffLineIfOnLine();
// A frame that went silent while the program is on-line takes it off-line
// before the failure is told: left on-line, the status poll's next tick would
// only tell the same failure again. The poll's own exchange goes off-line by
// itself. True when the program went off-line here.
bool GoOffLineIfSilent(bool silent);
// The same, as what the one message appends: that the program is now
// off-line, and only when it went off-line here.
std::string GoOffLineWhenSilent(bool silent);
// Sends every block in which the working image differs from the snapshot, in
// one transaction behind a SelectConfig of the operating configuration. The
// snapshot is left to the caller. A failure shows one message. When the frame
// took the SelectConfig, part of the changes may have reached the operating
// configuration: the program then goes off-line with the working image as it
// is, and the message says so.
int SendChanges();
// Sends the file name block to the operating configuration, as SendChanges.
int SendFileNameBlock();
// Runs one command to the frame (what: its job and configurations) with the
// exchanges quiet, and tells its failure in one message: that it could not be
// confirmed once it went out, else the link's reason. A command that told its
// own failure is not told again. Returns the command's result.
int RunFrameCommand(JobFailure what, const std::function<int()>& command);
// Runs a command that may replace the frame's operating configuration behind
// the working image: a change of operating configuration, a copy or factory
// defaults into it. Off-line it is RunFrameCommand. On-line, once anything of
// it went out, the program afterwards holds the image of the configuration the
// frame reports as operating, read with readOperating (which sets the program
// on-line when it worked), or it is off-line. Either way the user gets one
// message at most, which tells whether the command was confirmed and what
// failed: the command, or the read after it. A frame gone silent is not read.
// Returns the command's result, or 0 when the program had to go off-line.
int RunOperatingCommand(JobFailure what, const std::function<int()>& command,
                        const std::function<void()>& readOperating);
// After a send whose every block the frame confirmed (config: where they
// went): when the frame then answered nothing, not even the switch back to its
// operating configuration, it is gone. That is told in one message, which says
// the blocks arrived, and the program goes off-line; true when so.
bool TellFrameGoneAfterSend(int config, FrameJob job = FrameJob::SendMemory);
// Identifies the frame, refuses a configuration it does not keep, sets the
// operating configuration and checks the one the frame then reports: a frame
// that kept another is a failure (with a message).
int SetOperatingConfiguration(int config);
