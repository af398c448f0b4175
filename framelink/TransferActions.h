#pragma once
// What the Transfers dialog does to the frame, the working image and the
// files, without the window: which sources and destinations it offers, the
// operating configuration change, the copies, sends, reads, factory defaults,
// file deletion and the system reset, each with its questions. The window
// only collects the choices and calls these.
//
// Every exchange started here runs under the transfer flag (LinkHost()), and
// none waits for a status poll exchange that is still running: it is refused
// with a message instead. A failed exchange is never followed by what only a
// success may do (going on-line, re-reading); unapplied changes are never
// replaced without the discard question.
#include <functional>
#include <string>
#include <vector>

// Items of the two lists: 0-3 the stored configurations #1-#4.
enum TransferItem : int {
    kTransferConfig1 = 0,
    kTransferConfig4 = 3,
    kTransferMemory = 4,
    kTransferFile = 5,
    kTransferTrash = 6,
    kTransferItemCount = 7,
    kTransferNone = 8,
};

inline bool IsStoredConfigItem(int item) { return item >= kTransferConfig1 && item <= kTransferConfig4; }

// Strings of the Transfers dialog and its actions.
inline constexpr unsigned IDS_TRANSFER_ITEM_NAMES = 40057;
inline constexpr unsigned IDS_RESET_CONFIG_TO_DEFAULTS = 40202;
inline constexpr unsigned IDS_CHANGE_OPERATING_CONFIG = 40206;
inline constexpr unsigned IDS_OVERWRITE_STORED_CONFIG = 40208;
inline constexpr unsigned IDS_DISCARD_UNAPPLIED = 40225;
inline constexpr unsigned IDS_RESET_SYSTEM_STOP = 40272;
inline constexpr unsigned IDS_RESET_SYSTEM_CONFIRM = 40273;
inline constexpr unsigned IDS_RESET_SYSTEM_FAILED = 40274;
inline constexpr unsigned IDS_INVALID_CONFIGURATION = 40276;
inline constexpr unsigned IDS_DELETE_FILE_TITLE = 58166;
inline constexpr unsigned IDS_CONFIG_FILE_FILTER = 58416;
inline constexpr unsigned IDS_TRANSFER_REFUSED_POLL = 62700;
inline constexpr unsigned IDS_FILE_NOT_DELETED = 62701;

// Extra read time-outs of the longer frame operations, in milliseconds.
inline constexpr int kCopyConfigTimeoutMs = 1000;
inline constexpr int kFactoryDefaultsTimeoutMs = 4000;

// The seven item names, from the string table.
std::vector<std::string> TransferItemNames();

// The sources offered: #1-#4 only when the frame answered (#3 and #4 not on a
// two-configuration frame), then Computer Memory and Computer File.
std::vector<int> TransferSources(bool frameAnswered, bool twoConfigFrame);
// The destinations for a source: the same stored configurations, Computer
// Memory, Computer File and the Trash Can, without the source itself.
std::vector<int> TransferDestinations(int source, bool frameAnswered, bool twoConfigFrame);

// What the actions need of the application shell: the view's file and
// on-line commands and the modified state.
class ITransferShell {
public:
    virtual ~ITransferShell() = default;
    virtual bool IsModified() const = 0;
    virtual void ClearModified() = 0;
    // File > Open: choose, load, go off-line, refresh. 1 when a file was loaded.
    virtual int OpenFile() = 0;
    // Save As: 1 when the file was written under the chosen name.
    virtual int SaveFileAs() = 0;
    // File > New, with its own save question.
    virtual void FileNew() = 0;
    // File > On-Line to Matrix: reads the operating configuration.
    virtual void OnLineCommand() = 0;
    virtual void RefreshAfterLoad() = 0;
    // The "Delete File" dialog: the chosen path, empty when cancelled.
    virtual std::string AskFileToDelete() = 0;
    // The wait cursor around the longer frame operations.
    virtual void ShowWaitCursor(bool on) {}
};

enum class TransferOutcome {
    Done,      // carried out
    Nothing,   // nothing to do (no change, nothing chosen)
    Declined,  // the user answered No / Cancel
    Invalid,   // the choice cannot be carried out
    Failed,    // the frame, a file or the port failed (already reported)
    Refused,   // a status poll exchange was running (already reported)
};

// Runs exchange() under the transfer flag: 1 or 0 as it returns, or -1 (with
// a message) without running it while a poll exchange is in progress.
int RunTransferExchange(const std::function<int()>& exchange);

// Opening the dialog: version check and BeginSession under the transfer flag.
// True when the frame answered.
bool OpenTransferSession();

// OK, first step: the operating configuration chosen in the combo (selection
// -1 when none) against the one at opening.
TransferOutcome ChangeOperatingConfiguration(int selection, int atOpening, ITransferShell& shell);

// OK, second step, by destination.
TransferOutcome TransferToFrame(int source, int destination, ITransferShell& shell);
TransferOutcome TransferToPc(int source, int destination, ITransferShell& shell);
TransferOutcome TransferToTrash(int source, ITransferShell& shell);
// Dispatches by destination; Nothing when source or destination is none.
TransferOutcome RunTransfer(int source, int destination, ITransferShell& shell);

// Reset System: two questions, ResetSystem (10), a message on failure; goes
// off-line afterwards when it was on-line.
TransferOutcome ResetSystem();
