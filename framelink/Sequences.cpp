#include "framelink/Sequences.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "framelink/BlockQueuers.h"
#include "framelink/CommandQueue.h"
#include "framelink/FrameExchange.h"
#include "framelink/LinkHost.h"
#include "framelink/SerialLink.h"
#include "model/ConfigImage.h"
#include "model/ImageLayout.h"
#include "model/MessageBoxes.h"
#include "model/VersionCode.h"
#include "res/StringTable.h"

CFrameExchange* g_pFrameExchange = nullptr;

namespace {
CFrameExchange& LinkExchange() {
    static CFrameExchange fallback;
    return g_pFrameExchange ? *g_pFrameExchange : fallback;
}
}  // namespace

int RunLinkTransaction() { return LinkExchange().RunTransaction(); }

int LinkTransactionExchanged() { return LinkExchange().Exchanged(); }

bool LinkFrameWentSilent() { return LinkExchange().FrameWentSilent(); }

unsigned LinkFailureMessage() { return LinkExchange().LastFailureMessage(); }

bool LinkFailureShown() { return LinkExchange().FailureShown(); }

bool LinkFrameUnreachable() {
    return LinkExchange().FrameWentSilent() || LinkExchange().LastFailureMessage() == IDS_PORT_NOT_INITIALIZED;
}

void NoteLinkFailure(unsigned message, bool shown, bool silent) { LinkExchange().NoteFailure(message, shown, silent); }

QuietExchanges::QuietExchanges() : m_reported(LinkExchange().ReportsErrors()) { LinkExchange().DisableErrorMessage(); }

QuietExchanges::~QuietExchanges() {
    if (m_reported) LinkExchange().EnableErrorMessage();
}

namespace {

namespace L = model::layout;

constexpr int kTwoConfigurations = 2;

int Transaction() { return RunLinkTransaction(); }

bool IsConfig(int config) { return config >= 0 && config <= 3; }

std::uint8_t U8(int value) { return static_cast<std::uint8_t>(value); }

// The template named by the frame, or the defaults. The program's path
// follows the file only when it was really loaded, so a later save never
// writes the defaults over a file it could not read.
void LoadTemplate(const std::string& path) {
    ILinkHost& host = LinkHost();
    if (path.empty()) {
        g_pConfig->ResetConfiguration();
        host.SetFilePath("");
        return;
    }
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        ShowError(IDS_TEMPLATE_NOT_FOUND, path);
        g_pConfig->ResetConfiguration();
        host.SetFilePath("");
        return;
    }
    std::string reason;
    if (g_pConfig->LoadConfigFile(path, 0, &reason) != 1) {
        // A file of a newer version or a declined conversion: its names and
        // descriptions are not known, so they come from the defaults, not from
        // whatever configuration was in memory before.
        ShowError(IDS_TEMPLATE_NOT_LOADED, path + (reason.empty() ? "" : "\n\n" + reason));
        g_pConfig->ResetConfiguration();
        host.SetFilePath("");
        return;
    }
    host.SetFilePath(path);
    host.AddToRecentFileList(path);
}

bool Differs(const model::Region& region) {
    return !g_pConfig->SameBytes(*g_pConfigSnapshot, region.first, region.size);
}

// Configurations #3 and #4 do not exist on a two-configuration frame, which
// would echo their selection and go on working on another one.
bool FrameKeeps(int config) {
    if (config < kTwoConfigurations || !LinkHost().IsTwoConfigFrame()) return true;
    ShowError(IDS_NO_SUCH_CONFIG_ON_FRAME, std::to_string(config + 1) + ".");
    return false;
}

bool SliceDiffers(const model::Region& region, int n) {
    return !g_pConfig->SameBytes(*g_pConfigSnapshot, region.at(static_cast<std::size_t>(n)), region.elementSize);
}

}  // namespace

int CheckFrameVersion() {
    ILinkHost& host = LinkHost();
    const LinkPortSettings settings = host.PortSettings();
    CSerialLink* link = g_pSerialLink;
    // Silenced with the exchange's messages: the caller reports the failure.
    const bool report = !g_pFrameExchange || g_pFrameExchange->ReportsErrors();
    if (!link || !link->OpenPort(settings.portName, settings.baudRate, settings.networkDelay)) {
        if (report) ShowError(IDS_PORT_NOT_INITIALIZED);
        NoteLinkFailure(IDS_PORT_NOT_INITIALIZED, report, false);
        return 0;
    }
    link->SendControlPacket(0);
    if (!link->ReceiveControlPacket()) {
        // No byte came back: the frame is gone.
        const bool silent = link->UnansweredAttempts() > 0;
        if (report) ShowError(IDS_FRAME_NOT_RESPONDING, GoOffLineWhenSilent(silent));
        NoteLinkFailure(IDS_FRAME_NOT_RESPONDING, report, silent);
        return 0;
    }
    int status = 0, info = 0, version = 0;
    const std::uint8_t* configurations = link->GetControlFields(&status, &info, &version);
    // Known before the version is judged: the Transfers dialog relies on it.
    host.SetTwoConfigFrame(*configurations == kTwoConfigurations);
    if (status != 0 || !IsConfigCardFirmwareSupported(static_cast<unsigned>(version))) {
        int major = 0, minor = 0, build = 0, kind = 0;
        UnpackVersionCode(static_cast<unsigned>(version), major, minor, build, kind);
        char text[32];
        std::snprintf(text, sizeof text, "%d.%d.%d.", major, minor, build);
        ShowError(IDS_FIRMWARE_INCOMPATIBLE, text);
        NoteLinkFailure(IDS_FIRMWARE_INCOMPATIBLE, true, false);
        return 0;
    }
    NoteLinkFailure(0, false, false);
    return 1;
}

int GoOnLine() {
    if (CheckFrameVersion() != 1) return 0;
    QueueCommand(kCmdBeginSession);
    if (Transaction() != 1) return 0;
    // Not run now: it goes first with the read's first transaction.
    QueueBlockRequest(kMsgFrameStatus);
    return ReadConfiguration(LinkHost().OperatingConfig());
}

namespace {

int ReadBlocks(int config) {
    QueueCommand(kCmdSelectConfig, U8(config));
    QueueBlockRequest(kMsgTemplateFileName);
    QueueBlockRequest(kMsgLabelKinds);
    if (Transaction() != 1) return 0;

    LoadTemplate(g_pConfig->GetTemplateFileName());

    // The load replaced both with the file's: ask the frame again. Without
    // the port functions the per-port blocks would be the file's.
    QueueBlockRequest(kMsgTemplateFileName);
    if (Transaction() != 1) return 0;
    QueueBlockRequest(kMsgLabelKinds);
    if (Transaction() != 1) return 0;

    for (int i = 1; i <= 4; ++i) QueueBlockRequest(kMsgTalkLabels, i);
    for (int i = 1; i <= 2; ++i) QueueBlockRequest(kMsgListenLabels, i);
    QueueBlockRequest(kMsgGlobalLabelOptions);
    for (int i = 1; i <= 2; ++i) QueueBlockRequest(kMsgFixedGroupMembers, i);
    QueueBlockRequest(kMsgSystemBlock);
    QueueBlockRequest(kMsgHardware);
    for (int i = 1; i <= 4; ++i) QueueBlockRequest(kMsgAttachmentLists, i);
    QueueBlockRequest(kMsgAttachmentFlags);
    QueueBlockRequest(kMsgRoutes);
    QueueBlockRequest(kMsgAutoDialSequences);
    QueueBlockRequest(kMsgTemplateFileName);
    QueueBlockRequest(kMsgPortPriorities);
    for (int port = 1; port <= model::kMaxPort; ++port) {
        if (g_pConfig->GetPortFunction(port) == 0) continue;
        QueueBlockRequest(kMsgPortRelations, port);
        QueueBlockRequest(kMsgPortKeys, port);
        QueueBlockRequest(kMsgPortSettings, port);
    }
    if (LinkHost().IsLinking()) {
        for (int i = 1; i <= 4; ++i) QueueBlockRequest(kMsgAliasTalkLabels, i);
        for (int i = 1; i <= 2; ++i) QueueBlockRequest(kMsgAliasListenLabels, i);
        QueueBlockRequest(kMsgLinkAvailability);
        QueueBlockRequest(kMsgLinkingSetup);
    }
    return Transaction();
}

}  // namespace

int ReadConfiguration(int config) {
    if (!IsConfig(config) || !g_pConfig) return 0;
    ILinkHost& host = LinkHost();
    CConfigImage before(0);
    before.CopyFrom(*g_pConfig);
    const std::string pathBefore = host.FilePath();
    const int result = ReadBlocks(config);
    if (result != 1) {
        g_pConfig->CopyFrom(before);
        host.SetFilePath(pathBefore);
    }
    return result;
}

namespace {

// One message for a failed send: what reached the frame, then why it failed.
void ReportSendFailure(std::string text, unsigned reason) {
    if (reason) text += "\n\n" + res::LoadString(reason);
    ShowError(IDS_SEND_FAILED, text);
}

}  // namespace

int SendConfiguration(int config, SendScope scope) {
    if (!IsConfig(config) || !g_pConfig) return 0;
    if (CheckFrameVersion() != 1 || !FrameKeeps(config)) return 0;
    ILinkHost& host = LinkHost();
    // Bringing the frame model in line may save and send the changes; that
    // nested send must not carry this one's SelectConfig or blocks with it.
    host.SyncFrameModel();
    QueueCommand(kCmdBeginSession);
    if (Transaction() != 1) return 0;

    QueueCommand(kCmdSelectConfig, U8(config));
    QueueTalkLabels();
    QueueListenLabels();
    QueuePortTypes();
    QueueGlobalOptions();
    QueueGroupMembers();
    g_CommandQueue.Enqueue(kMsgSystemBlock, 0, nullptr);
    QueueAttachmentLists();
    QueueAttachmentOptions();
    QueueBlock40();
    QueuePriorities();
    QueueRoutes();
    if (host.IsLinking() && scope == SendScope::WholeImage) {
        QueueAliasTalkLabels();
        QueueAliasListenLabels();
        QueueLinkAvailability();
        QueueLinkingSetup();
    }
    for (int port = 1; port <= model::kMaxPort; ++port) {
        if (g_pConfig->GetPortFunction(port) == 0) continue;
        QueuePortRelations(port);
        QueuePortKeys(port);
        QueuePortSettings(port);
    }
    // Last: a configuration that names a file must hold all of it, or a later
    // going on-line would take the mixture for the file.
    QueueFileNameBlock();
    // Behind the SelectConfig at the front.
    const std::vector<CCommandQueue::Entry> blocks = g_CommandQueue.Entries();

    // One message for the whole send, at its end: a retry that completes it
    // is a success, and a frame that is gone is reported once.
    QuietExchanges quiet;
    // A failure at the last message leaves the program not knowing whether
    // the frame took it: it acted on every message before it.
    bool lastUnconfirmed = false;
    const auto run = [&lastUnconfirmed] {
        const int queued = g_CommandQueue.GetCount();
        const bool ok = Transaction() == 1;
        if (!ok && LinkTransactionExchanged() == queued - 1) lastUnconfirmed = true;
        return ok;
    };
    bool sent = run();
    // Once the frame took the SelectConfig, any block behind it may have landed.
    bool touched = LinkTransactionExchanged() >= 1;
    const bool gone = !sent && LinkFrameWentSilent();
    unsigned reason = sent ? 0 : LinkFailureMessage();
    if (!sent && !gone) {
        // Again from the block that failed, behind a new SelectConfig: blocks
        // without it could land in whichever configuration the frame works on.
        const std::size_t done = static_cast<std::size_t>(std::max(LinkTransactionExchanged(), 1));
        QueueCommand(kCmdSelectConfig, U8(config));
        for (std::size_t i = done; i < blocks.size(); ++i)
            g_CommandQueue.Enqueue(blocks[i].code, blocks[i].index, nullptr, blocks[i].image);
        sent = run();
        touched = touched || LinkTransactionExchanged() >= 1;
        if (!sent) reason = LinkFailureMessage();
    }
    if (!LinkFrameWentSilent()) {
        // The frame must end up working on its operating configuration, or the
        // next send of changes would land in configuration n. The blocks are
        // stored either way: this does not decide the send's result.
        QueueCommand(kCmdSelectConfig, U8(host.OperatingConfig()));
        Transaction();
    }
    if (sent) return 1;
    std::string where;
    if (touched) {
        where = res::LoadString(lastUnconfirmed ? IDS_SEND_LAST_UNCONFIRMED : IDS_SEND_LEFT_PART) +
                std::to_string(config + 1) + ".";
    }
    const bool silent = gone || LinkFrameWentSilent();
    ReportSendFailure(where + GoOffLineWhenSilent(silent), reason);
    NoteLinkFailure(reason, true, silent);
    return 0;
}

bool TellFrameGoneAfterSend(int config) {
    if (!LinkFrameWentSilent()) return false;
    GoOffLine();
    ShowError(IDS_FRAME_NOT_RESPONDING, res::LoadString(IDS_SENT_THEN_SILENT) + std::to_string(config + 1) +
                                            res::LoadString(IDS_THEN_STOPPED_ANSWERING) +
                                            res::LoadString(IDS_NOW_OFF_LINE));
    NoteLinkFailure(IDS_FRAME_NOT_RESPONDING, true, true);
    return true;
}

namespace {

// Blocks for the operating configuration go behind a SelectConfig of it: the
// frame may still work on another (a send-all whose last selection went
// unanswered), and an unanswered selection ends the transaction before them.
// queued: the messages of its transaction.
int SendToOperating(const std::function<void()>& queueBlocks, int* queued = nullptr) {
    const int before = g_CommandQueue.GetCount();
    QueueCommand(kCmdSelectConfig, U8(LinkHost().OperatingConfig()));
    const int selected = g_CommandQueue.GetCount();
    queueBlocks();
    if (selected > before && g_CommandQueue.GetCount() == selected) g_CommandQueue.DiscardNewest();
    if (queued) *queued = g_CommandQueue.GetCount();
    return Transaction();
}

void QueueChangedBlocks() {
    if (Differs(L::LabelKinds)) QueuePortTypes();
    // Not QueueSystemOptions: bringing the frame model in line may itself send
    // the changes, and this is that send.
    if (Differs(L::SystemBlock)) g_CommandQueue.Enqueue(kMsgSystemBlock, 0, nullptr);
    if (Differs(L::TalkLabels)) QueueTalkLabels();
    if (Differs(L::ListenLabels)) QueueListenLabels();
    if (Differs(L::AttachmentFlags)) QueueAttachmentOptions();
    if (Differs(L::AutoDialSequences)) QueueBlock40();
    if (Differs(L::Routes)) QueueRoutes();
    if (Differs(L::GlobalLabelOptions)) QueueGlobalOptions();
    if (Differs(L::PortPriorities)) QueuePriorities();
    if (Differs(L::FixedGroupMembers)) QueueGroupMembers();
    if (Differs(L::AttachmentTable)) QueueAttachmentLists();
    for (int port = 1; port <= model::kMaxPort; ++port) {
        // Going on-line reads no blocks of a port without a function, so what
        // the image holds for it came from the file, not from the frame: a
        // port taken into use sends all of them.
        const bool takenIntoUse = g_pConfigSnapshot->GetPortFunction(port) == 0 && g_pConfig->GetPortFunction(port) != 0;
        if (takenIntoUse || SliceDiffers(L::StationKeys, port)) QueuePortKeys(port);
        if (takenIntoUse || SliceDiffers(L::PortLabelRelation, port)) QueuePortRelations(port);
        if (takenIntoUse || SliceDiffers(L::PortSettings, port)) QueuePortSettings(port);
    }
    if (LinkHost().IsLinking()) {
        if (Differs(L::AliasTalkLabels)) QueueAliasTalkLabels();
        if (Differs(L::AliasListenLabels)) QueueAliasListenLabels();
        if (Differs(L::LinkAvailability)) QueueLinkAvailability();
        if (Differs(L::LinkingSetup)) QueueLinkingSetup();
    }
}

}  // namespace

void GoOffLine() {
    ILinkHost& host = LinkHost();
    host.SetOnLine(false);
    host.UpdateTitle();
}

std::string GoOffLineWhenSilent(bool silent) {
    ILinkHost& host = LinkHost();
    if (!silent || !host.IsOnLine() || host.IsPolling()) return {};
    GoOffLine();
    return res::LoadString(IDS_NOW_OFF_LINE);
}

int SendChanges() {
    if (!g_pConfig || !g_pConfigSnapshot) return 0;
    ILinkHost& host = LinkHost();
    bool touched = false;
    bool lastUnconfirmed = false;
    unsigned reason = 0;
    {
        // One message for the whole send, at its end.
        QuietExchanges quiet;
        int queued = 0;
        if (SendToOperating(QueueChangedBlocks, &queued) == 1) return 1;
        // Once the frame took the SelectConfig, any block behind it may have landed.
        touched = LinkTransactionExchanged() >= 1;
        // Whether the frame took the last message is not known.
        lastUnconfirmed = touched && LinkTransactionExchanged() == queued - 1;
        reason = LinkFailureMessage();
    }
    std::string text;
    if (touched) {
        // The frame now operates neither the snapshot nor the image: staying
        // on-line would take one of them for what it holds. The image is kept,
        // with the changes, for the user to save or send again.
        GoOffLine();
        text = res::LoadString(lastUnconfirmed ? IDS_CHANGES_LAST_UNCONFIRMED : IDS_CHANGES_LEFT_PART) +
               std::to_string(host.OperatingConfig() + 1) + res::LoadString(IDS_CHANGES_KEPT_OFF_LINE);
    } else if (LinkFailureShown()) {
        // Nothing went out, and the link has said why.
        return 0;
    } else {
        text = GoOffLineWhenSilent(LinkFrameWentSilent());
    }
    ReportSendFailure(text, reason);
    return 0;
}

int SendFileNameBlock() {
    if (!g_pConfig) return 0;
    return SendToOperating(QueueFileNameBlock);
}

int SetOperatingConfiguration(int config) {
    if (!IsConfig(config)) return 0;
    if (CheckFrameVersion() != 1 || !FrameKeeps(config)) return 0;
    QueueCommand(kCmdSetOperatingConfig, U8(config));
    // The echo only repeats the request; BeginSession's answer tells the
    // configuration the frame really operates.
    QueueCommand(kCmdBeginSession);
    if (Transaction() != 1) return 0;
    const int operating = LinkHost().OperatingConfig();
    if (operating != config) {
        ShowError(IDS_OPERATING_CONFIG_KEPT, std::to_string(operating + 1) + ".");
        return 0;
    }
    return 1;
}

int RunOperatingCommand(const std::function<int()>& command, const std::function<void()>& readOperating) {
    ILinkHost& host = LinkHost();
    if (!host.IsOnLine()) return command();
    const unsigned long before = LinkExchange().TransactionsRun();
    int result = 0;
    bool gone = false;
    unsigned reason = 0;
    {
        QuietExchanges quiet;
        // Whatever failure is noted afterwards is the command's.
        NoteLinkFailure(0, false, false);
        result = command();
        const bool reached = result == 1 || LinkExchange().TransactionsRun() != before;
        if (result != 1) {
            gone = LinkFrameWentSilent();
            reason = LinkFailureShown() ? 0 : LinkFailureMessage();
        }
        if (!reached) {
            // Nothing went out: the frame still operates what the image holds.
            // A frame that is gone, though, is not kept as on-line: the next
            // poll would only tell the same failure again.
            std::string text;
            if (gone) {
                GoOffLine();
                text = res::LoadString(IDS_NOW_OFF_LINE);
            }
            if (reason) ShowError(reason, text);
            return result;
        }
    }
    host.SetOnLine(false);
    if (gone) {
        host.UpdateTitle();
        ShowError(IDS_OPERATING_NOT_CONFIRMED, reason ? "\n\n" + res::LoadString(reason) : std::string());
        return 0;
    }
    // The read tells its failure in the one message below, with what the
    // command did before it.
    unsigned readReason = 0;
    bool readShown = false;
    {
        QuietExchanges quiet;
        NoteLinkFailure(0, false, false);
        readOperating();
        if (!host.IsOnLine()) {
            readReason = LinkFailureMessage();
            readShown = LinkFailureShown();
        }
    }
    if (host.IsOnLine()) {
        if (reason) ShowError(reason);
        return result;
    }
    host.UpdateTitle();
    if (readShown) return 0;
    std::string text = readReason ? "\n\n" + res::LoadString(readReason) : std::string();
    // Confirmed by the frame: only the read after it failed.
    ShowError(result == 1 ? IDS_OPERATING_CHANGED_NOT_READ : IDS_OPERATING_NOT_CONFIRMED, text);
    return 0;
}
