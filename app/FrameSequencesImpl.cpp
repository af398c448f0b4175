/*
 * Passes the shell's frame requests on to the frame link's free functions and globals, keeping no
 * state of its own between calls.
 */
#include "app/FrameSequencesImpl.h"

#include "framelink/BlockQueuers.h"
#include "framelink/LinkData.h"
#include "framelink/MessageTable.h"
#include "framelink/Sequences.h"
#include "framelink/SerialLink.h"

// The leading :: picks the frame link's function; without it the member would call itself without
// end.
int CFrameSequencesImpl::GoOnLine() { return ::GoOnLine(); }

int CFrameSequencesImpl::SendChanges() { return ::SendChanges(); }

int CFrameSequencesImpl::SendFileNameBlock() { return ::SendFileNameBlock(); }

CFrameSequences::PollAnswer CFrameSequencesImpl::PollFrameStatus() {
    PollAnswer answer;
    // Cleared first, so a missing status record reads as a dead frame.
    g_FrameStatus = 0;
    QueueBlockRequest(kMsgFrameStatus);
    answer.result = RunLinkTransaction();
    answer.status = g_FrameStatus;
    // Reading the flag does not reset it; the caller does that through ClearLinkChanged once it
    // has dealt with the change.
    answer.linkChanged = g_LinkChanged != 0;
    return answer;
}

void CFrameSequencesImpl::ClearLinkChanged() { g_LinkChanged = 0; }

int CFrameSequencesImpl::ReadLinkData() { return ::ReadLinkData(); }

void CFrameSequencesImpl::LoadLinkDirectoryFromFiles(const std::string& programDir, const std::string& currentPath) {
    ::LoadLinkDirectoryFromFiles(programDir, currentPath);
}

void CFrameSequencesImpl::ClosePort() {
    if (g_pSerialLink) g_pSerialLink->ClosePort();
}
