/*
 * Decodes one event answer into the next free record of the registered store.
 */
#include "framelink/EventStore.h"

EventRecordStore* g_pOpenEventStore = nullptr;

void StoreEventReply(const std::uint8_t* longReply) {
    EventRecordStore* store = g_pOpenEventStore;
    if (!store || !longReply) return;
    if (store->count < 0 || store->count >= EventRecordStore::kCapacity) return;
    // The count is not raised here; until it is raised elsewhere, a further answer overwrites this
    // record.
    EventRecord& slot = store->records[static_cast<std::size_t>(store->count)];
    slot.type = longReply[7];
    for (int i = 0; i < 4; ++i) slot.data[i] = longReply[8 + i];
    slot.time = static_cast<std::uint32_t>(longReply[12]) << 24 |
                static_cast<std::uint32_t>(longReply[13]) << 16 |
                static_cast<std::uint32_t>(longReply[14]) << 8 | longReply[15];
}
