// A frame reply of any bytes: stored and dispatched, or refused whole. A
// refused reply changes nothing: not the image, the reply buffers, the
// status bytes nor the open event log.
#include <cstring>
#include <memory>

#include "framelink/CommandQueue.h"
#include "framelink/EventStore.h"
#include "framelink/FrameExchange.h"
#include "framelink/MessageTable.h"
#include "fuzz/FuzzSupport.h"
#include "tests/framelink/LinkTestSupport.h"

namespace {

struct Globals {
    decltype(g_LongReply) longReply;
    decltype(g_ShortReply) shortReply;
    decltype(g_StationStatus) stationStatus;
    decltype(g_LinkBuffer) linkBuffer;
    std::uint8_t frameStatus;
    std::uint8_t linkChanged;
    int events;

    static Globals Take(const EventRecordStore& store) {
        return {g_LongReply, g_ShortReply, g_StationStatus, g_LinkBuffer, g_FrameStatus, g_LinkChanged, store.count};
    }
    bool operator==(const Globals&) const = default;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto state = std::make_unique<linktest::CodecState>();
    static auto host = std::make_unique<linktest::RecordingHost>();
    static auto store = std::make_unique<EventRecordStore>();
    static auto before = std::make_unique<CConfigImage>(1);
    static auto storedBefore = std::make_unique<EventRecordStore>();
    // The store fills up over a long run; start again when it is nearly full.
    if (store->count > EventRecordStore::kCapacity - 10) store->count = 0;
    g_pOpenEventStore = store.get();
    host->setupPages.clear();
    host->configurePages.clear();

    before->CopyFrom(state->Image());
    *storedBefore = *store;
    const Globals globals = Globals::Take(*store);
    std::string reason;
    const int parsed = g_CommandQueue.ParseReply(data, size, &reason);
    if (parsed == 0) {
        FUZZ_CHECK(!reason.empty());
        FUZZ_CHECK(state->Image() == *before);
        FUZZ_CHECK(Globals::Take(*store) == globals);
        FUZZ_CHECK(std::memcmp(store->records.data(), storedBefore->records.data(), sizeof store->records) == 0);
    } else {
        FUZZ_CHECK(parsed == 1);
        DispatchReply(data, size);
    }
    FUZZ_CHECK(store->count >= 0 && store->count <= EventRecordStore::kCapacity);
    g_pOpenEventStore = nullptr;
    return 0;
}
