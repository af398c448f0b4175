#pragma once
// Where the answers to the EventLog command land: the records of the open
// Event Log. The dialog owns a store and registers it in g_pOpenEventStore
// while it is open; with none registered an event answer is stored nowhere.
#include <array>
#include <cstdint>

// One event as the Event Log keeps it (12 bytes).
struct EventRecord {
    std::uint8_t type = 0;      // 1-22 from the frame; 14 and 15 made by the program
    std::uint8_t data[4] = {};
    std::uint8_t unused[3] = {};
    std::uint32_t time = 0;     // packed date and time, from the big-endian word
};

struct EventRecordStore {
    static constexpr int kCapacity = 2000;
    std::array<EventRecord, kCapacity> records {};
    // Records kept; the next answer lands in records[count].
    int count = 0;
};

extern EventRecordStore* g_pOpenEventStore;

// Copies the event of a long reply ([count][9][p1..p4][0][type][4 data][time])
// into the open store's slot number count; a full store takes nothing.
void StoreEventReply(const std::uint8_t* longReply);
