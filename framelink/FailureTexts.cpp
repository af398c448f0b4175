#include "framelink/FailureTexts.h"

#include <array>
#include <string_view>

#include "framelink/FrameExchange.h"
#include "framelink/LinkData.h"
#include "framelink/Sequences.h"
#include "framelink/TransferActions.h"
#include "model/MessageBoxes.h"
#include "res/StringTable.h"

namespace {

// The link's own reason stands first, in place of a sentence of the command.
constexpr unsigned kLinkReasonFirst = 0;

struct FailureRow {
    FrameJob job;
    JobKnown known;
    unsigned first;        // the sentence that opens the box, or kLinkReasonFirst
    unsigned detail;       // what follows it; 0 for nothing
    unsigned offLineTail;  // when the program went off-line just now
    unsigned scriptTail = 0;  // in its place in a script, where it holds advice a script cannot follow
};

constexpr unsigned kNowOffLine = IDS_NOW_OFF_LINE;
constexpr unsigned kAnswerDamaged = 62322;
constexpr unsigned kSwitchNotConfirmed = 62313;
constexpr unsigned kCopyNotConfirmed = 62323;
constexpr unsigned kDefaultsNotConfirmed = 62324;
constexpr unsigned kReadAgain = 62325;
constexpr unsigned kReadFailedToo = 62326;
constexpr unsigned kCopiedNotRead = 62327;
constexpr unsigned kDefaultsNotRead = 62328;
constexpr unsigned kFileReachedNotRead = 62329;
constexpr unsigned kKeptNotRead = 62330;
constexpr unsigned kChangesKeptScriptStopped = 62335;

using F = FrameJob;
using K = JobKnown;

// Every failure a command can end in, and what it says. Each sentence is
// told only where the facts hold it: "now Off-Line" only when the program
// went off-line just now, "could not be confirmed" only when no answer told.
constexpr std::array kRows {
    // A whole configuration, from memory or from a file.
    FailureRow {F::SendMemory, K::NotReached, IDS_SEND_FAILED, 0, kNowOffLine},
    FailureRow {F::SendMemory, K::PartReached, IDS_SEND_FAILED, IDS_SEND_LEFT_PART, kNowOffLine},
    FailureRow {F::SendMemory, K::LastUnconfirmed, IDS_SEND_FAILED, IDS_SEND_LAST_UNCONFIRMED, kNowOffLine},
    FailureRow {F::SendMemory, K::ReachedThenSilent, kLinkReasonFirst, IDS_SENT_THEN_SILENT, kNowOffLine},
    FailureRow {F::SendFile, K::NotReached, IDS_SEND_FAILED, 0, kNowOffLine},
    FailureRow {F::SendFile, K::PartReached, IDS_SEND_FAILED, IDS_SEND_LEFT_PART, kNowOffLine},
    FailureRow {F::SendFile, K::LastUnconfirmed, IDS_SEND_FAILED, IDS_SEND_LAST_UNCONFIRMED, kNowOffLine},
    FailureRow {F::SendFile, K::ReachedThenSilent, kLinkReasonFirst, IDS_SENT_THEN_SILENT, kNowOffLine},
    FailureRow {F::SendFile, K::ReachedReadFailed, kFileReachedNotRead, 0, kNowOffLine},
    // The changed blocks: once part of them may have landed, the program
    // goes off-line keeping them. A script stops there: its next line would
    // go on-line again and read over them.
    FailureRow {F::SendChanges, K::NotReached, IDS_SEND_FAILED, 0, kNowOffLine},
    FailureRow {F::SendChanges, K::PartReached, IDS_SEND_FAILED, IDS_CHANGES_LEFT_PART, IDS_CHANGES_KEPT_OFF_LINE,
                kChangesKeptScriptStopped},
    FailureRow {F::SendChanges, K::LastUnconfirmed, IDS_SEND_FAILED, IDS_CHANGES_LAST_UNCONFIRMED,
                IDS_CHANGES_KEPT_OFF_LINE, kChangesKeptScriptStopped},
    // The commands that may replace a stored configuration.
    FailureRow {F::Switch, K::NotReached, kLinkReasonFirst, 0, kNowOffLine},
    FailureRow {F::Switch, K::NotConfirmed, kSwitchNotConfirmed, 0, kNowOffLine},
    FailureRow {F::Switch, K::NotConfirmedReadAgain, kSwitchNotConfirmed, kReadAgain, kNowOffLine},
    FailureRow {F::Switch, K::NotConfirmedReadFailed, kSwitchNotConfirmed, kReadFailedToo, kNowOffLine},
    FailureRow {F::Switch, K::ConfirmedReadFailed, IDS_OPERATING_CHANGED_NOT_READ, 0, kNowOffLine},
    FailureRow {F::Switch, K::Kept, IDS_OPERATING_CONFIG_KEPT, 0, kNowOffLine},
    FailureRow {F::Switch, K::KeptReadFailed, IDS_OPERATING_CONFIG_KEPT, kKeptNotRead, kNowOffLine},
    FailureRow {F::Copy, K::NotReached, kLinkReasonFirst, 0, kNowOffLine},
    FailureRow {F::Copy, K::NotConfirmed, kCopyNotConfirmed, 0, kNowOffLine},
    FailureRow {F::Copy, K::NotConfirmedReadAgain, kCopyNotConfirmed, kReadAgain, kNowOffLine},
    FailureRow {F::Copy, K::NotConfirmedReadFailed, kCopyNotConfirmed, kReadFailedToo, kNowOffLine},
    FailureRow {F::Copy, K::ConfirmedReadFailed, kCopiedNotRead, 0, kNowOffLine},
    FailureRow {F::FactoryDefaults, K::NotReached, kLinkReasonFirst, 0, kNowOffLine},
    FailureRow {F::FactoryDefaults, K::NotConfirmed, kDefaultsNotConfirmed, 0, kNowOffLine},
    FailureRow {F::FactoryDefaults, K::NotConfirmedReadAgain, kDefaultsNotConfirmed, kReadAgain, kNowOffLine},
    FailureRow {F::FactoryDefaults, K::NotConfirmedReadFailed, kDefaultsNotConfirmed, kReadFailedToo, kNowOffLine},
    FailureRow {F::FactoryDefaults, K::ConfirmedReadFailed, kDefaultsNotRead, 0, kNowOffLine},
    // Reads and the reset.
    FailureRow {F::LinkData, K::Failed, IDS_LINK_DATA_FAILED, 0, kNowOffLine},
    FailureRow {F::ResetSystem, K::Failed, IDS_RESET_SYSTEM_FAILED, 0, kNowOffLine},
};

constexpr FailureRow kLinkReasonAlone {F::SendMemory, K::NotReached, kLinkReasonFirst, 0, kNowOffLine};

const FailureRow& RowOf(FrameJob job, JobKnown known) {
    for (const FailureRow& row : kRows)
        if (row.job == job && row.known == known) return row;
    return kLinkReasonAlone;
}

// %1, %2, %3: the configuration named, the other one, the operating one.
std::string Filled(unsigned id, const JobFailure& f) {
    std::string text = res::LoadString(id);
    for (std::size_t at = 0; (at = text.find('%', at)) != std::string::npos;) {
        const char which = at + 1 < text.size() ? text[at + 1] : '\0';
        const int config = which == '1' ? f.config : which == '2' ? f.other : which == '3' ? f.operating : -1;
        if (config < 0) {
            ++at;
            continue;
        }
        const std::string number = std::to_string(config + 1);
        text.replace(at, 2, number);
        at += number.size();
    }
    return text;
}

unsigned ReasonMessage(const LinkReason& reason) {
    switch (reason.saw) {
        case LinkSaw::Silence: return IDS_FRAME_NOT_RESPONDING;
        case LinkSaw::Damage: return kAnswerDamaged;
        case LinkSaw::Other: return reason.message;
        case LinkSaw::Nothing: break;
    }
    return 0;
}

}  // namespace

std::string FailureText(const JobFailure& failure) {
    const FailureRow& row = RowOf(failure.job, failure.known);
    const unsigned reason = ReasonMessage(failure.reason);
    std::string text;
    if (row.first == kLinkReasonFirst) {
        if (reason) text = res::LoadString(reason);
    } else {
        text = Filled(row.first, failure);
    }
    if (row.detail) text += Filled(row.detail, failure);
    if (failure.offLineNow)
        text += Filled(failure.inScript && row.scriptTail ? row.scriptTail : row.offLineTail, failure);
    if (row.first != kLinkReasonFirst && reason) text += "\n\n" + res::LoadString(reason);
    return text;
}

namespace {
bool g_scriptSends = false;
}  // namespace

ScriptSendScope::ScriptSendScope() : m_outer(g_scriptSends) { g_scriptSends = true; }
ScriptSendScope::~ScriptSendScope() { g_scriptSends = m_outer; }

void TellFailure(const JobFailure& failure) {
    JobFailure told = failure;
    told.inScript = told.inScript || g_scriptSends;
    ShowErrorText(FailureText(told));
}

LinkReason LastLinkReason() {
    const unsigned message = LinkFailureMessage();
    if (message == 0) return {};
    if (message == IDS_FRAME_NOT_RESPONDING)
        return {LinkFrameWentSilent() ? LinkSaw::Silence : LinkSaw::Damage, message};
    return {LinkSaw::Other, message};
}
