#include "framelink/Sequences.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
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

void ForgetLinkFailure() { NoteLinkFailure(0, false, false); }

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
    ForgetLinkFailure();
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

// A transaction of queued messages failed at its last one: the frame acted on
// every message before it, and whether it took the last is not known.
bool FailedAtLastMessage(int queued) { return queued > 1 && LinkTransactionExchanged() == queued - 1; }

// How far a failed send of blocks got, for its one message.
JobKnown SendProgress(bool touched, bool lastUnconfirmed) {
    if (!touched) return JobKnown::NotReached;
    return lastUnconfirmed ? JobKnown::LastUnconfirmed : JobKnown::PartReached;
}

}  // namespace

int SendConfiguration(int config, SendScope scope) {
    if (!IsConfig(config) || !g_pConfig) return 0;
    if (CheckFrameVersion() != 1 || !FrameKeeps(config)) return 0;
    ILinkHost& host = LinkHost();
    // On-line into what the frame operates: once any of it may have landed,
    // the image is no longer what the frame holds.
    const bool intoOperating = host.IsOnLine() && config == host.OperatingConfig();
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
        if (!ok && FailedAtLastMessage(queued)) lastUnconfirmed = true;
        return ok;
    };
    bool sent = run();
    // Once the frame took the SelectConfig, any block behind it may have landed.
    bool touched = LinkTransactionExchanged() >= 1;
    const bool gone = !sent && LinkFrameWentSilent();
    LinkReason reason = sent ? LinkReason {} : LastLinkReason();
    if (!sent && !gone) {
        // Again from the block that failed, behind a new SelectConfig: blocks
        // without it could land in whichever configuration the frame works on.
        const std::size_t done = static_cast<std::size_t>(std::max(LinkTransactionExchanged(), 1));
        QueueCommand(kCmdSelectConfig, U8(config));
        for (std::size_t i = done; i < blocks.size(); ++i)
            g_CommandQueue.Enqueue(blocks[i].code, blocks[i].index, nullptr, blocks[i].image);
        sent = run();
        touched = touched || LinkTransactionExchanged() >= 1;
        if (!sent) reason = LastLinkReason();
    }
    if (!LinkFrameWentSilent()) {
        // The frame must end up working on its operating configuration, or the
        // next send of changes would land in configuration n. The blocks are
        // stored either way: this does not decide the send's result.
        QueueCommand(kCmdSelectConfig, U8(host.OperatingConfig()));
        Transaction();
    }
    if (sent) return 1;
    const bool silent = gone || LinkFrameWentSilent();
    JobFailure failure;
    failure.job = scope == SendScope::FileContents ? FrameJob::SendFile : FrameJob::SendMemory;
    failure.known = SendProgress(touched, lastUnconfirmed);
    failure.reason = reason;
    failure.config = config;
    failure.offLineNow = intoOperating && touched ? GoOffLineIfOnLine() : GoOffLineIfSilent(silent);
    TellFailure(failure);
    NoteLinkFailure(reason.message, true, silent);
    return 0;
}

bool TellFrameGoneAfterSend(int config, FrameJob job) {
    if (!LinkFrameWentSilent()) return false;
    JobFailure failure;
    failure.job = job;
    failure.known = JobKnown::ReachedThenSilent;
    failure.reason = {LinkSaw::Silence, IDS_FRAME_NOT_RESPONDING};
    failure.config = config;
    failure.offLineNow = GoOffLineIfOnLine();
    TellFailure(failure);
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

bool GoOffLineIfOnLine() {
    if (!LinkHost().IsOnLine()) return false;
    GoOffLine();
    return true;
}

bool GoOffLineIfSilent(bool silent) {
    return silent && !LinkHost().IsPolling() && GoOffLineIfOnLine();
}

std::string GoOffLineWhenSilent(bool silent) {
    return GoOffLineIfSilent(silent) ? res::LoadString(IDS_NOW_OFF_LINE) : std::string();
}

int SendChanges() {
    if (!g_pConfig || !g_pConfigSnapshot) return 0;
    JobFailure failure;
    failure.job = FrameJob::SendChanges;
    bool touched = false;
    bool shown = false;
    {
        // One message for the whole send, at its end.
        QuietExchanges quiet;
        int queued = 0;
        if (SendToOperating(QueueChangedBlocks, &queued) == 1) return 1;
        // Once the frame took the SelectConfig, any block behind it may have landed.
        touched = LinkTransactionExchanged() >= 1;
        failure.known = SendProgress(touched, FailedAtLastMessage(queued));
        failure.reason = LastLinkReason();
        shown = LinkFailureShown();
    }
    if (touched) {
        // The frame now operates neither the snapshot nor the image: staying
        // on-line would take one of them for what it holds. The image is kept,
        // with the changes, for the user to save or send again.
        failure.offLineNow = GoOffLineIfOnLine();
    } else if (shown) {
        // Nothing went out, and the link has said why.
        return 0;
    } else {
        failure.offLineNow = GoOffLineIfSilent(LinkFrameWentSilent());
    }
    failure.operating = LinkHost().OperatingConfig();
    TellFailure(failure);
    return 0;
}

int SendFileNameBlock() {
    if (!g_pConfig) return 0;
    return SendToOperating(QueueFileNameBlock);
}

namespace {
// Where a command run quietly keeps the refusal the frame answered, for the
// caller to tell with what followed it; null: told at once.
std::optional<JobFailure>* g_pAnsweredRefusal = nullptr;
}  // namespace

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
        JobFailure failure;
        failure.job = FrameJob::Switch;
        failure.known = JobKnown::Kept;
        failure.config = config;
        failure.operating = operating;
        if (g_pAnsweredRefusal)
            *g_pAnsweredRefusal = failure;
        else
            TellFailure(failure);
        return 0;
    }
    return 1;
}

namespace {

// A command run with the exchanges quiet, and what became of it.
struct QuietRun {
    int result = 0;
    bool reached = false;  // something of it went out
    LinkReason reason;     // why it failed
    bool shown = false;    // that reason was told already
    std::optional<JobFailure> refusal;  // what the frame answered instead, not told yet
};

QuietRun RunQuietly(const std::function<int()>& command) {
    const unsigned long before = LinkExchange().TransactionsRun();
    QuietExchanges quiet;
    // Whatever failure is noted afterwards is the command's.
    ForgetLinkFailure();
    QuietRun run;
    std::optional<JobFailure>* const outer = g_pAnsweredRefusal;
    g_pAnsweredRefusal = &run.refusal;
    run.result = command();
    g_pAnsweredRefusal = outer;
    run.reached = run.result == 1 || LinkExchange().TransactionsRun() != before;
    if (run.result != 1) {
        run.reason = LastLinkReason();
        run.shown = LinkFailureShown();
    }
    return run;
}

// A failure the command did not tell itself (a refusal the frame answered
// has been told, and notes no link failure).
bool Untold(const QuietRun& run) { return run.result != 1 && !run.shown && run.reason.saw != LinkSaw::Nothing; }

}  // namespace

int RunFrameCommand(JobFailure what, const std::function<int()>& command) {
    const QuietRun run = RunQuietly(command);
    if (run.refusal) TellFailure(*run.refusal);
    if (!Untold(run)) return run.result;
    what.known = run.reached ? JobKnown::NotConfirmed : JobKnown::NotReached;
    what.reason = run.reason;
    what.offLineNow = GoOffLineIfSilent(run.reason.saw == LinkSaw::Silence);
    TellFailure(what);
    return run.result;
}

int RunOperatingCommand(JobFailure what, const std::function<int()>& command,
                        const std::function<void()>& readOperating) {
    ILinkHost& host = LinkHost();
    if (!host.IsOnLine()) return RunFrameCommand(what, command);
    const int operatingBefore = host.OperatingConfig();
    const QuietRun run = RunQuietly(command);
    // The frame answered, and told, that it still operates the configuration
    // the program holds: nothing there changed, and a read would only add a
    // failure of its own to the one told.
    if (run.reached && run.result == 0 && run.reason.saw == LinkSaw::Nothing &&
        host.OperatingConfig() == operatingBefore) {
        if (run.refusal) TellFailure(*run.refusal);
        return run.result;
    }
    const bool gone = run.result != 1 && run.reason.saw == LinkSaw::Silence;
    what.reason = run.reason;
    if (!run.reached) {
        // Nothing went out: the frame still operates what the image holds.
        // A frame that is gone, though, is not kept as on-line: the next
        // poll would only tell the same failure again.
        if (gone) what.offLineNow = GoOffLineIfOnLine();
        what.known = JobKnown::NotReached;
        if (Untold(run)) TellFailure(what);
        return run.result;
    }
    host.SetOnLine(false);
    if (gone) {
        host.UpdateTitle();
        what.known = JobKnown::NotConfirmed;
        what.offLineNow = true;
        TellFailure(what);
        return 0;
    }
    // The read tells its failure in the one message below, with what the
    // command did before it.
    LinkReason readReason;
    bool readShown = false;
    {
        QuietExchanges quiet;
        ForgetLinkFailure();
        readOperating();
        if (!host.IsOnLine()) {
            readReason = LastLinkReason();
            readShown = LinkFailureShown();
        }
    }
    if (host.IsOnLine()) {
        if (run.refusal) TellFailure(*run.refusal);
        if (Untold(run)) {
            // The frame answered the read: what it operates now is known.
            what.known = JobKnown::NotConfirmedReadAgain;
            what.operating = host.OperatingConfig();
            TellFailure(what);
        }
        return run.result;
    }
    host.UpdateTitle();
    if (readShown) return 0;
    if (run.refusal) {
        // What the frame answered and that it could not be read after it, in one box.
        what = *run.refusal;
        what.known = JobKnown::KeptReadFailed;
    } else {
        what.known = run.result == 1 ? JobKnown::ConfirmedReadFailed : JobKnown::NotConfirmedReadFailed;
    }
    what.reason = readReason;
    what.offLineNow = true;
    TellFailure(what);
    return 0;
}
