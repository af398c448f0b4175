/*
 * Puts block codes and indexes on g_CommandQueue, one entry per index. The block entries pass a
 * null payload, so Enqueue binds image blocks to the working image and BuildNextMessage fetches
 * the bytes later. Requests for a block differ: they go through QueueCommand and take up a short
 * command slot.
 */
#include "framelink/BlockQueuers.h"

#include "framelink/CommandQueue.h"
#include "framelink/LinkHost.h"
#include "model/ImageLayout.h"

namespace {

// Both ends are included: 1 and 4 queue four entries, 0 and 0 a single one with index 0.
void QueueIndexes(MessageCode code, int first, int last) {
    for (int i = first; i <= last; ++i) g_CommandQueue.Enqueue(code, static_cast<std::uint8_t>(i), nullptr);
}

void QueuePort(MessageCode code, int port) {
    // A port outside 1-200 names no block; the codec would drop it anyway.
    if (port < 1 || port > model::kMaxPort) return;
    // The range check keeps the cast to a byte exact; port 257 would otherwise become 1.
    g_CommandQueue.Enqueue(code, static_cast<std::uint8_t>(port), nullptr);
}

}  // namespace

void QueuePortTypes() { QueueIndexes(kMsgLabelKinds, 0, 0); }
void QueueTalkLabels() { QueueIndexes(kMsgTalkLabels, 1, 4); }
void QueueListenLabels() { QueueIndexes(kMsgListenLabels, 1, 2); }
void QueueGlobalOptions() { QueueIndexes(kMsgGlobalLabelOptions, 0, 0); }
void QueueGroupMembers() { QueueIndexes(kMsgFixedGroupMembers, 1, 2); }

void QueueSystemOptions() {
    LinkHost().SyncFrameModel();
    QueueIndexes(kMsgSystemBlock, 0, 0);
}

void QueuePortRelations(int port) { QueuePort(kMsgPortRelations, port); }
void QueuePortKeys(int port) { QueuePort(kMsgPortKeys, port); }
void QueuePortSettings(int port) { QueuePort(kMsgPortSettings, port); }
void QueueAttachmentLists() { QueueIndexes(kMsgAttachmentLists, 1, 4); }
void QueueAttachmentOptions() { QueueIndexes(kMsgAttachmentFlags, 0, 0); }
void QueuePriorities() { QueueIndexes(kMsgPortPriorities, 0, 0); }
void QueueRoutes() { QueueIndexes(kMsgRoutes, 0, 0); }
void QueueBlock40() { QueueIndexes(kMsgAutoDialSequences, 0, 0); }
void QueueFileNameBlock() { QueueIndexes(kMsgTemplateFileName, 0, 0); }
void QueueAliasTalkLabels() { QueueIndexes(kMsgAliasTalkLabels, 1, 4); }
void QueueAliasListenLabels() { QueueIndexes(kMsgAliasListenLabels, 1, 2); }
void QueueLinkAvailability() { QueueIndexes(kMsgLinkAvailability, 0, 0); }
void QueueLinkingSetup() { QueueIndexes(kMsgLinkingSetup, 0, 0); }

// The casts keep the low byte of code and index, so both must be 0 to 255.
void QueueBlockRequest(int code, int index) {
    QueueCommand(kCmdRequestBlock, static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(index));
}
