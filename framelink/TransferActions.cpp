#include "framelink/TransferActions.h"

#include <filesystem>
#include <system_error>

#include "framelink/CommandQueue.h"
#include "framelink/FailureTexts.h"
#include "framelink/LinkHost.h"
#include "framelink/SerialLink.h"
#include "framelink/Sequences.h"
#include "model/ConfigImage.h"
#include "model/MessageBoxes.h"
#include "platform/MessageBox.h"
#include "res/StringTable.h"

using platform::AppMessageBox;
using platform::BoxButtons;
using platform::BoxIcon;

namespace {

std::uint8_t U8(int value) { return static_cast<std::uint8_t>(value); }

int ConfigCount(bool twoConfigFrame) { return twoConfigFrame ? 2 : 4; }

// A stored configuration the frame offers now.
bool OfferedConfig(int item) {
    return IsStoredConfigItem(item) && item < ConfigCount(LinkHost().IsTwoConfigFrame());
}

// Unapplied changes are about to be replaced: only with the user's consent.
bool MayDiscardChanges(const ITransferShell& shell) {
    if (!shell.IsModified()) return true;
    return AppMessageBox(res::LoadString(IDS_DISCARD_UNAPPLIED), BoxButtons::YesNo, BoxIcon::Warning) ==
           platform::IDYES;
}

TransferOutcome FromExchange(int result) {
    if (result < 0) return TransferOutcome::Refused;
    return result == 1 ? TransferOutcome::Done : TransferOutcome::Failed;
}

// One frame command that takes the frame longer than a block: the read
// time-out is stretched for its one transaction only.
int RunLongCommand(int extraMs, std::uint8_t command, std::uint8_t p1, std::uint8_t p2 = 0) {
    return RunTransferExchange([=] {
        if (g_pSerialLink) g_pSerialLink->SetLongReadTimeout(extraMs);
        QueueCommand(command, p1, p2);
        const int result = RunLinkTransaction();
        if (g_pSerialLink) g_pSerialLink->SetDefaultReadTimeout();
        return result;
    });
}

// A command that may replace the frame's operating configuration behind the
// working image: on-line the image is read again afterwards, or the program
// goes off-line (the changes, if any, were given up with the user's consent).
TransferOutcome RunOperatingTransfer(const JobFailure& what, const std::function<int()>& command,
                                     ITransferShell& shell) {
    return FromExchange(RunOperatingCommand(what, command, [&shell] {
        shell.ClearModified();
        shell.OnLineCommand();
    }));
}

class WaitScope {
public:
    explicit WaitScope(ITransferShell& shell) : m_shell(shell) { m_shell.ShowWaitCursor(true); }
    ~WaitScope() { m_shell.ShowWaitCursor(false); }
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

private:
    ITransferShell& m_shell;
};

bool IsOperatingWhileOnLine(int config) {
    ILinkHost& host = LinkHost();
    return host.IsOnLine() && config == host.OperatingConfig();
}

// A command of the dialog, for what its failure says.
JobFailure Job(FrameJob job, int config, int other = 0) {
    JobFailure what;
    what.job = job;
    what.config = config;
    what.other = other;
    return what;
}

}  // namespace

std::vector<std::string> TransferItemNames() {
    std::vector<std::string> names;
    const std::string all = res::LoadString(IDS_TRANSFER_ITEM_NAMES);
    std::size_t start = 0;
    while (names.size() < kTransferItemCount) {
        std::size_t tab = all.find('\t', start);
        names.push_back(all.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    names.resize(kTransferItemCount);
    return names;
}

std::vector<int> TransferSources(bool frameAnswered, bool twoConfigFrame) {
    std::vector<int> items;
    if (frameAnswered)
        for (int n = 0; n < ConfigCount(twoConfigFrame); ++n) items.push_back(n);
    items.push_back(kTransferMemory);
    items.push_back(kTransferFile);
    return items;
}

std::vector<int> TransferDestinations(int source, bool frameAnswered, bool twoConfigFrame) {
    std::vector<int> items;
    for (int item : TransferSources(frameAnswered, twoConfigFrame))
        if (item != source) items.push_back(item);
    items.push_back(kTransferTrash);
    return items;
}

int RunTransferExchange(const std::function<int()>& exchange) {
    ILinkHost& host = LinkHost();
    // Only possible from inside the poll's own message box: the poll cannot
    // end before the box does, so waiting for it would hang.
    if (host.IsPolling()) {
        AppMessageBox(res::LoadString(IDS_TRANSFER_REFUSED_POLL), BoxButtons::Ok, BoxIcon::Warning);
        return -1;
    }
    const bool previous = host.IsExchangeBusy();
    host.SetExchangeBusy(true);
    const int result = exchange();
    host.SetExchangeBusy(previous);
    return result;
}

bool OpenTransferSession() {
    return RunTransferExchange([] {
               if (CheckFrameVersion() != 1) return 0;
               QueueCommand(kCmdBeginSession);
               return RunLinkTransaction();
           }) == 1;
}

TransferOutcome ChangeOperatingConfiguration(int selection, int atOpening, ITransferShell& shell) {
    if (!OfferedConfig(selection)) {
        AppMessageBox(res::LoadString(IDS_INVALID_CONFIGURATION), BoxButtons::Ok, BoxIcon::Error);
        return TransferOutcome::Invalid;
    }
    if (selection == atOpening) return TransferOutcome::Nothing;
    if (AskWarning(IDS_CHANGE_OPERATING_CONFIG) != platform::IDYES) return TransferOutcome::Declined;
    // On-line the new configuration is read over the working image.
    if (LinkHost().IsOnLine() && !MayDiscardChanges(shell)) return TransferOutcome::Declined;
    return RunOperatingTransfer(
        Job(FrameJob::Switch, selection),
        [selection] { return RunTransferExchange([selection] { return SetOperatingConfiguration(selection); }); },
        shell);
}

TransferOutcome TransferToFrame(int source, int destination, ITransferShell& shell) {
    if (!OfferedConfig(destination) || source == destination ||
        !(OfferedConfig(source) || source == kTransferMemory || source == kTransferFile))
        return TransferOutcome::Invalid;
    if (AskWarning(IDS_OVERWRITE_STORED_CONFIG) != platform::IDYES) return TransferOutcome::Declined;

    if (!IsStoredConfigItem(source)) {
        if (source == kTransferFile) {
            if (!MayDiscardChanges(shell)) return TransferOutcome::Declined;
            if (shell.OpenFile() != 1) return TransferOutcome::Declined;
        }
        const SendScope scope = source == kTransferFile ? SendScope::FileContents : SendScope::WholeImage;
        const TransferOutcome outcome = FromExchange(
            RunTransferExchange([destination, scope] { return SendConfiguration(destination, scope); }));
        // A failed send that may have reached the operating configuration has
        // taken the program off-line, and said so.
        if (outcome != TransferOutcome::Done) return outcome;
        // Going or staying on-line with a frame that is gone would only leave
        // the next exchange to tell it, with another reason.
        if (TellFrameGoneAfterSend(destination, source == kTransferFile ? FrameJob::SendFile : FrameJob::SendMemory))
            return TransferOutcome::Failed;
        // The frame now operates what was sent, edits not yet applied
        // included: on-line too, it becomes what the program takes the frame
        // to hold, or a discard would bring back what the frame no longer has.
        if (destination == LinkHost().OperatingConfig()) {
            LinkHost().SetOnLine(true);
            shell.RefreshAfterLoad();
        }
        return outcome;
    }

    const auto copy = [source, destination] {
        return RunLongCommand(kCopyConfigTimeoutMs, kCmdCopyConfig, U8(source), U8(destination));
    };
    const JobFailure what = Job(FrameJob::Copy, source, destination);
    if (!IsOperatingWhileOnLine(destination)) return FromExchange(RunFrameCommand(what, copy));
    if (!MayDiscardChanges(shell)) return TransferOutcome::Declined;
    return RunOperatingTransfer(what, copy, shell);
}

TransferOutcome TransferToPc(int source, int destination, ITransferShell& shell) {
    if ((destination != kTransferMemory && destination != kTransferFile) || source == destination ||
        !(OfferedConfig(source) || source == kTransferMemory || source == kTransferFile))
        return TransferOutcome::Invalid;

    if (source == kTransferFile) {
        if (!MayDiscardChanges(shell)) return TransferOutcome::Declined;
        if (shell.OpenFile() != 1) return TransferOutcome::Declined;
    } else if (IsStoredConfigItem(source)) {
        if (!MayDiscardChanges(shell) || !g_pConfig) return TransferOutcome::Declined;
        // A read that stops half-way must not leave a mixture of two
        // configurations in memory.
        CConfigImage before(0);
        before.CopyFrom(*g_pConfig);
        const std::string pathBefore = LinkHost().FilePath();
        TransferOutcome outcome;
        {
            WaitScope wait(shell);
            outcome = FromExchange(RunTransferExchange([source] { return ReadConfiguration(source); }));
        }
        if (outcome != TransferOutcome::Done) {
            g_pConfig->CopyFrom(before);
            LinkHost().SetFilePath(pathBefore);
            return outcome;
        }
        if (source == LinkHost().OperatingConfig()) {
            LinkHost().SetOnLine(true);
            shell.RefreshAfterLoad();
        } else if (LinkHost().IsOnLine()) {
            // The image is no longer the operating configuration's: edits of
            // it must not be sent there.
            GoOffLine();
        }
    }

    if (destination == kTransferFile && shell.SaveFileAs() != 1) return TransferOutcome::Declined;
    return TransferOutcome::Done;
}

TransferOutcome TransferToTrash(int source, ITransferShell& shell) {
    if (OfferedConfig(source)) {
        if (AskWarning(IDS_RESET_CONFIG_TO_DEFAULTS) != platform::IDYES) return TransferOutcome::Declined;
        // The operating configuration in use on-line is read again afterwards,
        // so the working image never stands for a configuration the frame no
        // longer holds.
        const bool reload = IsOperatingWhileOnLine(source);
        if (reload && !MayDiscardChanges(shell)) return TransferOutcome::Declined;
        const auto defaults = [source, &shell] {
            WaitScope wait(shell);
            return RunLongCommand(kFactoryDefaultsTimeoutMs, kCmdFactoryDefaults, U8(source));
        };
        const JobFailure what = Job(FrameJob::FactoryDefaults, source);
        if (!reload) return FromExchange(RunFrameCommand(what, defaults));
        return RunOperatingTransfer(what, defaults, shell);
    }
    if (source == kTransferFile) {
        const std::string path = shell.AskFileToDelete();
        if (path.empty()) return TransferOutcome::Declined;
        std::error_code ec;
        const auto status = std::filesystem::symlink_status(path, ec);
        bool removed = false;
        if (!ec && !std::filesystem::is_directory(status)) removed = std::filesystem::remove(path, ec);
        if (!removed) {
            std::string reason = ec ? ec.message() : std::string("not a file");
            AppMessageBox(res::LoadString(IDS_FILE_NOT_DELETED) + path + "\n\n" + reason, BoxButtons::Ok,
                          BoxIcon::Error);
            return TransferOutcome::Failed;
        }
        return TransferOutcome::Done;
    }
    if (source == kTransferMemory) {
        shell.FileNew();
        return TransferOutcome::Done;
    }
    return TransferOutcome::Invalid;
}

TransferOutcome RunTransfer(int source, int destination, ITransferShell& shell) {
    if (source == kTransferNone || destination == kTransferNone) return TransferOutcome::Nothing;
    if (IsStoredConfigItem(destination)) return TransferToFrame(source, destination, shell);
    if (destination == kTransferMemory || destination == kTransferFile)
        return TransferToPc(source, destination, shell);
    if (destination == kTransferTrash) return TransferToTrash(source, shell);
    return TransferOutcome::Invalid;
}

TransferOutcome ResetSystem() {
    if (AppMessageBox(res::LoadString(IDS_RESET_SYSTEM_STOP), BoxButtons::YesNo, BoxIcon::Error) !=
        platform::IDYES)
        return TransferOutcome::Declined;
    if (AppMessageBox(res::LoadString(IDS_RESET_SYSTEM_CONFIRM), BoxButtons::OkCancel, BoxIcon::Error) !=
        platform::IDOK)
        return TransferOutcome::Declined;
    JobFailure failure;
    failure.job = FrameJob::ResetSystem;
    failure.known = JobKnown::Failed;
    const TransferOutcome outcome = FromExchange(RunTransferExchange([&failure] {
        // Told below, in the one message of the failed reset.
        QuietExchanges quiet;
        QueueCommand(kCmdResetSystem);
        const int result = RunLinkTransaction();
        if (result != 1 && !LinkFailureShown()) failure.reason = LastLinkReason();
        return result;
    }));
    if (outcome == TransferOutcome::Refused) return outcome;
    // Reset or not, the frame may no longer hold what the image stands for:
    // off-line first, so that the box can say it.
    const bool wentOffLine = GoOffLineIfOnLine();
    if (outcome != TransferOutcome::Done) {
        failure.offLineNow = wentOffLine;
        AppMessageBox(FailureText(failure), BoxButtons::Ok, BoxIcon::Error);
    }
    return outcome;
}
