#include "diagnostics/LinkTableReader.h"

#include <algorithm>
#include <cstring>

#include "app/OrveditApp.h"
#include "framelink/BlockQueuers.h"
#include "framelink/CommandQueue.h"
#include "framelink/LinkData.h"
#include "framelink/MessageTable.h"
#include "framelink/Sequences.h"
#include "model/MessageBoxes.h"

namespace {
// The one message of a failed read, with what the link saw: the exchanges
// below are quiet.
int Fail() { return LinkDataFailed(); }

// Runs one transaction with the replies dispatched as in the main poll.
int RunDispatched() {
    CORVEDITApp* app = GetApp();
    if (app) app->SetDispatchAlways(true);
    const int ok = RunLinkTransaction();
    if (app) app->SetDispatchAlways(false);
    return ok;
}
}  // namespace

int ReadLinkTable(LinkTableSnapshot& out) {
    CORVEDITApp* app = GetApp();
    QuietExchanges quiet;
    if (app && app->IsOnLine()) {
        g_FrameStatus = 0;
        QueueBlockRequest(kMsgFrameStatus);
        app->SetDispatchAlways(true);
        const int ok = RunLinkTransaction();
        if (ok != 1 || g_FrameStatus != kFrameAlive) {
            app->SetDispatchAlways(false);
            return Fail();
        }
        if (g_LinkChanged) {
            const int read = app->ReadLinkData();
            app->RefreshConfigurePage(3);
            // Its failure is told: the frame is not asked again.
            if (read != 1) {
                app->SetDispatchAlways(false);
                return 0;
            }
        }
        app->SetDispatchAlways(false);
    }
    // Cleared first: a block the frame leaves unanswered must not pass for data.
    g_LinkBuffer.fill(0);
    QueueBlockRequest(kMsgLinkCount);
    if (RunLinkTransaction() != 1) return Fail();
    const std::uint8_t* b = g_LinkBuffer.data();
    std::uint32_t count = std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
    // The codec refuses larger counts; the table could hold no more anyway.
    count = std::min<std::uint32_t>(count, linkmap::kMaxEntries);
    out.localFrame = b[4];
    out.count = static_cast<int>(count);
    out.entries.assign(count, LinkTableEntry());
    const int per = linkdata::kLinkTableBlockEntries;
    const int blocks = (out.count + per - 1) / per;
    for (int i = 1; i <= blocks; ++i) {
        g_LinkBuffer.fill(0);
        QueueBlockRequest(kMsgLinkTable, i);
        if (RunLinkTransaction() != 1) return Fail();
        const int first = (i - 1) * per;
        const int n = std::min(per, out.count - first);
        std::memcpy(&out.entries[first], g_LinkBuffer.data(), static_cast<std::size_t>(n) * sizeof(LinkTableEntry));
    }
    return 1;
}

int ReadPortPaths(int frameNumber, int portNumber, PortPathLists& out) {
    QuietExchanges quiet;
    for (auto& list : out) list.clear();
    g_LinkBuffer.fill(0);
    QueueCommand(kCmdRequestBlock, kMsgPortPaths, static_cast<std::uint8_t>(frameNumber),
                 static_cast<std::uint8_t>(portNumber));
    if (RunDispatched() != 1) return Fail();
    const std::uint8_t* b = g_LinkBuffer.data();
    for (int list = 0; list < 4; ++list) {
        int count = b[2 * list] | b[2 * list + 1] << 8;
        count = std::min(count, linkdata::kPortPathEntries);
        const std::uint8_t* e = b + 8 + list * linkdata::kPortPathEntries * 4;
        for (int k = 0; k < count; ++k, e += 4)
            out[list].push_back({e[0] | e[1] << 8, e[2] | e[3] << 8});
    }
    return 1;
}
