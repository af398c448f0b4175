#pragma once
// The one outgoing queue of messages to the frame and the codec that turns a
// queued entry into message bytes and a reply into stored records. An entry
// names a code and an index; its bytes are fetched when the message is built,
// so a block queued now goes out with what the image holds when its turn comes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framelink/MessageTable.h"

// The command byte of short and long commands.
enum FrameCommand : std::uint8_t {
    kCmdSetOperatingConfig = 0,
    kCmdBeginSession = 1,
    kCmdSelectConfig = 2,
    kCmdCopyConfig = 3,
    kCmdFactoryDefaults = 4,
    kCmdHardwareStatus = 5,
    kCmdRequestBlock = 6,
    kCmdSetClock = 7,
    kCmdFirmwareVersions = 8,
    kCmdEventLog = 9,
    kCmdResetSystem = 10,
};

enum EventLogOp : std::uint8_t {
    kEventFirst = 0,
    kEventNext = 1,
    kEventClear = 2,
    kEventToggleFlag = 3,
    kEventCount = 4,
};

class CCommandQueue {
public:
    static constexpr int kCapacity = 700;
    static constexpr int kMaxMessageLength = 525;

    CCommandQueue() = default;

    int AttachTable(const MessageDescriptor* table, int rows, int maxLength);
    void Open() { m_count = 0; }
    bool IsOpen() const { return m_count >= 0; }
    bool HasPending() const { return m_count > 0; }
    int GetCount() const { return m_count < 0 ? 0 : m_count; }
    int Head() const { return m_head; }

    // What is queued: a code and index, the payload of a command, and for an
    // image block the image it was queued from (its bytes are taken from that
    // image, not from whichever is the working image when it goes out).
    struct Entry {
        std::uint8_t code = 0;
        std::uint8_t index = 0;
        std::uint8_t* payload = nullptr;
        CConfigImage* image = nullptr;
    };

    // 0 when queued, and also (queuing nothing) when the queue is closed; 1
    // when 700 entries are queued already. An image block without payload is
    // bound to image, or to g_pConfig when none is given.
    int Enqueue(std::uint8_t code, std::uint8_t index, std::uint8_t* payload, CConfigImage* image = nullptr);
    // The queued entries, oldest first.
    std::vector<Entry> Entries() const;
    // The row of a code, or the closing row for a code without one.
    const MessageDescriptor& FindDescriptor(std::uint8_t code) const;

    // Builds the oldest entry into out and removes it. Returns the message's
    // length; 0 when nothing is queued or the message would not fit (the
    // entry stays queued); -1 when the entry names no place to take its
    // payload from (an index outside its table, or no working image): the
    // entry is dropped.
    int BuildNextMessage(std::uint8_t* out, std::size_t capacity);
    // Stores every record of a reply. A reply that would reach outside a
    // record, a buffer or its table is refused whole: nothing is stored, the
    // result is 0, the reason is in *reason and the code of the record refused
    // in *refusedCode (0 after a reply that was stored). Else 1.
    int ParseReply(const std::uint8_t* reply, std::size_t length, std::string* reason = nullptr,
                   std::uint8_t* refusedCode = nullptr);
    // Bytes of the record at reply[0] by its code's row, or 0 when the record
    // does not fit in length.
    std::size_t RecordLength(const std::uint8_t* reply, std::size_t length) const;

    // Drops every entry and frees their command slots: after a failed
    // transaction nothing may go out later on its behalf.
    void DiscardAll();
    // Drops the entry queued last and frees its command slot.
    void DiscardNewest();
    // Drops the entries bound to an image that is about to go away.
    void DiscardImage(const CConfigImage* image);

private:
    void DropHead();

    const MessageDescriptor* m_table = nullptr;
    int m_rows = 0;
    int m_maxLength = kMaxMessageLength;
    std::array<std::uint8_t, 256> m_rowOfCode {};  // row + 1, 0 = none
    std::array<Entry, kCapacity> m_ring {};
    int m_count = -1;
    int m_head = 0;
};

extern CCommandQueue g_CommandQueue;

// A short command: slot [5][command][p1..p4] queued as code 2. 0 when queued
// or when the queue is closed (nothing done), 1 when queue or slots are full.
int QueueCommand(std::uint8_t command, std::uint8_t p1 = 0, std::uint8_t p2 = 0,
                 std::uint8_t p3 = 0, std::uint8_t p4 = 0);
// The one long command: [n + 6][command][p1..p4][0][n data bytes] queued as
// code 1; a second one queued before the first is sent overwrites it. n is
// at most 249; a longer one is refused with 1.
int QueueLongCommand(std::uint8_t command, const std::uint8_t* data, int n, std::uint8_t p1 = 0,
                     std::uint8_t p2 = 0, std::uint8_t p3 = 0, std::uint8_t p4 = 0);
inline constexpr int kMaxLongCommandData = 249;
// Slots in use (tests).
int ShortCommandSlotsInUse();
