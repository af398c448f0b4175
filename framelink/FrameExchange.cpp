/*
 * Sends the messages waiting in g_CommandQueue to the frame and stores the answers. RunTransaction
 * opens the port and calls ExchangeMessage once per message; that builds the message, lets the
 * link exchange it, checks that the answer fits the request, has the queue parse it and may pass
 * it to DispatchReply to refresh the open pages. Both return 1 for success and 0 for failure, and
 * the first failure drops the rest of the queue. The members set on the way tell the caller how
 * many messages succeeded and what the failure was.
 */
#include "framelink/FrameExchange.h"

#include <algorithm>

#include "framelink/CommandQueue.h"
#include "framelink/LinkHost.h"
#include "framelink/MessageTable.h"
#include "framelink/Sequences.h"
#include "model/MessageBoxes.h"

namespace {
// Page indexes of the two sheets.
enum SetupPage { kSetupHardware = 0, kSetupAttachments = 1, kSetupLinking = 3 };
enum ConfigurePage {
    kCfgGroups = 1,
    kCfgAttachments = 2,
    kCfgKeys = 3,
    kCfgDtmf = 4,
    kCfgLocalPrefs = 5,
    kCfgGlobalAdvanced = 6,
    kCfgLocalAdvanced = 7,
};

// An answer to a block request must carry that block: a late answer to an
// earlier request would otherwise count as this one's, and the block asked
// for would silently keep what the image held before.
bool AnswersRequest(const std::uint8_t* request, std::size_t requestLength, const std::uint8_t* reply,
                    std::size_t replyLength) {
    // Only block requests are checked; any other message passes. The length test comes first
    // because the block's code and index are read from bytes 4 and 5.
    if (requestLength < 6 || request[0] != kMsgShortCommand || request[3] != kCmdRequestBlock) return true;
    const std::uint8_t code = request[4], index = request[5];
    if (code < kMsgLabelKinds || code > kMsgLinkingSetup) return true;
    // An answer may hold several records, and one that matches is enough. An empty answer has
    // none, so it does not satisfy a block request.
    for (std::size_t pos = 0; pos < replyLength;) {
        const std::size_t recordLength = g_CommandQueue.RecordLength(reply + pos, replyLength - pos);
        if (recordLength == 0) break;
        if (reply[pos] == code && reply[pos + 1] == index) return true;
        pos += recordLength;
    }
    return false;
}
}  // namespace

CFrameExchange::CFrameExchange(CSerialLink* link) : m_link(link) {}

// Returns 0 so that a caller can record the reason and fail in one statement.
int CFrameExchange::Fail(const std::string& reason) {
    m_lastError = reason;
    return 0;
}

int CFrameExchange::RunTransaction() {
    ILinkHost& host = LinkHost();
    const LinkPortSettings settings = host.PortSettings();
    CSerialLink* link = Link();
    m_exchanged = 0;
    m_silent = false;
    m_failureMessage = 0;
    m_failureShown = false;
    if (!link || !link->OpenPort(settings.portName, settings.baudRate, settings.networkDelay)) {
        // Dropped, or these messages would go out with a later transaction.
        g_CommandQueue.DiscardAll();
        // Shown whatever the report flag says: nothing can work without the port.
        ShowError(IDS_PORT_NOT_INITIALIZED);
        m_failureMessage = IDS_PORT_NOT_INITIALIZED;
        m_failureShown = true;
        return Fail(link ? link->LastError() : "no serial link");
    }
    // An empty queue is a success, but the port has been opened by then and no transaction is
    // counted.
    if (!g_CommandQueue.HasPending()) return 1;
    ++m_transactions;

    // Messages queued while this runs wait for the next transaction.
    const int n = g_CommandQueue.GetCount();
    ProgressScope progress(n < kProgressThreshold ? nullptr : host.Progress(), n);
    for (int i = 0; i < n; ++i) {
        progress.Step();
        if (!ExchangeMessage()) {
            // If the third of five messages fails, m_exchanged stays at 2 and the last two are not
            // sent.
            g_CommandQueue.DiscardAll();
            return 0;
        }
        ++m_exchanged;
    }
    return 1;
}

int CFrameExchange::ExchangeMessage() {
    CSerialLink* link = Link();
    const int length = g_CommandQueue.BuildNextMessage(m_transmit.data(), m_transmit.size());
    if (length <= 0) return Fail("no message could be built");

    m_silent = false;
    m_failureMessage = 0;
    m_failureShown = false;
    int total = link ? link->Transact(m_receive.data(), m_transmit.data(), length, m_receive.size()) : -1;
    std::string reason;
    std::uint8_t refusedCode = 0;
    bool ok = total >= 0;
    if (!ok) {
        reason = link ? link->LastError() : "no serial link";
        // Silent only when every attempt went unanswered. With a retry count of 3, one damaged
        // answer leaves 2 unanswered attempts, and the link does not count as silent.
        m_silent = link && link->UnansweredAttempts() >= link->RetryCount();
    } else if (!AnswersRequest(m_transmit.data(), static_cast<std::size_t>(length), m_receive.data(),
                               static_cast<std::size_t>(std::max(total - static_cast<int>(wire::kCommandOverhead), 0)))) {
        // The answer is not parsed, so nothing of it reaches the image.
        ok = false;
        reason = "the answer does not carry the block asked for";
    } else if (total > static_cast<int>(wire::kCommandOverhead)) {
        // The total includes the overhead of the message. A total no larger than that carries no
        // records and, unless a block was asked for, is a plain success.
        const std::size_t replyLength = static_cast<std::size_t>(total) - wire::kCommandOverhead;
        ok = g_CommandQueue.ParseReply(m_receive.data(), replyLength, &reason, &refusedCode) != 0;
        // Dispatched only after ParseReply has stored the records, so that refreshed pages find
        // the new data.
        if (ok && (LinkHost().IsPolling() || LinkHost().DispatchAlways())) {
            DispatchReply(m_receive.data(), replyLength);
        }
    }
    if (!ok) {
        // A reply that could not be stored is as good as none; the user is
        // told so unless its code has a message of its own.
        const unsigned refusal = refusedCode ? g_CommandQueue.FindDescriptor(refusedCode).refusedMessage : 0;
        m_failureMessage = refusal ? refusal : IDS_FRAME_NOT_RESPONDING;
        // With reporting off, the message is still recorded but marked as not shown, which leaves
        // the telling to the caller. GoOffLineWhenSilent is not called here then.
        m_failureShown = m_reportErrors;
        if (m_reportErrors) ShowError(m_failureMessage, GoOffLineWhenSilent(m_silent));
        return Fail(reason);
    }
    return 1;
}

// Looks only at the code of each record and refreshes the pages that depend on it; codes not
// listed are skipped.
void DispatchReply(const std::uint8_t* reply, std::size_t length) {
    ILinkHost& host = LinkHost();
    for (std::size_t pos = 0; pos < length;) {
        const std::size_t recordLength = g_CommandQueue.RecordLength(reply + pos, length - pos);
        // A length of 0 must end the walk, since pos would no longer advance.
        if (recordLength == 0) break;
        switch (reply[pos]) {
        case kMsgLabelKinds:
            host.RefreshSetupPage(kSetupHardware);
            host.RefreshSetupPage(kSetupAttachments);
            if (host.IsLinking()) host.RefreshSetupPage(kSetupLinking);
            for (int page : {kCfgGroups, kCfgAttachments, kCfgKeys, kCfgDtmf, kCfgLocalPrefs,
                             kCfgGlobalAdvanced, kCfgLocalAdvanced}) {
                host.RefreshConfigurePage(page);
            }
            break;
        case kMsgGlobalLabelOptions:
            host.RefreshSetupPage(kSetupHardware);
            host.RefreshConfigurePage(kCfgGlobalAdvanced);
            break;
        case kMsgFixedGroupMembers:
            host.RefreshConfigurePage(kCfgGroups);
            break;
        case kMsgHardware:
            host.RefreshSetupPage(kSetupHardware);
            host.RefreshConfigurePage(kCfgLocalPrefs);
            break;
        case kMsgPortRelations:
            host.RefreshConfigurePage(kCfgGroups);
            host.RefreshConfigurePage(kCfgLocalAdvanced);
            break;
        case kMsgPortKeys:
            host.RefreshConfigurePage(kCfgKeys);
            break;
        case kMsgPortSettings:
            host.RefreshConfigurePage(kCfgLocalPrefs);
            break;
        case kMsgLinkChange:
            // A link change refreshes no page here; it only raises the flag.
            g_LinkChanged = 1;
            break;
        default:
            break;
        }
        pos += recordLength;
    }
}
