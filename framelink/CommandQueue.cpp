/*
 * Holds outgoing messages in a ring and translates between descriptor rows and message bytes.
 * AttachTable has to supply the rows and Open has to make the count non-negative before anything
 * is queued. QueueCommand and QueueLongCommand place their bytes in static buffers and enqueue a
 * pointer to them, while image blocks are looked up when BuildNextMessage reaches them. ParseReply
 * uses the same rows to check a reply and store it. A short slot stays taken until its first byte
 * is cleared, which DiscardAll, DiscardNewest and FreeCommandSlot do.
 */
#include "framelink/CommandQueue.h"

#include <algorithm>
#include <cstring>

#include "model/ConfigImage.h"

CCommandQueue g_CommandQueue;

namespace {

const MessageDescriptor kClosingRow {};

constexpr std::size_t kSlotSize = 6;
// [5][command][p1..p4]; the first byte doubles as the in-use mark.
std::array<std::array<std::uint8_t, kSlotSize>, CCommandQueue::kCapacity> g_shortSlots {};
// [n + 6][command][p1..p4][0][n data bytes]
std::array<std::uint8_t, 7 + kMaxLongCommandData> g_longCommand {};

// Tells pool slots from other payloads, such as the long command buffer, whose first byte must not
// be cleared as a mark. A pointer into the middle of a slot fails too: offset 8 leaves 2 after
// division by 6.
bool IsShortSlot(const std::uint8_t* p) {
    const auto* first = g_shortSlots.front().data();
    const auto* last = g_shortSlots.back().data();
    return p >= first && p <= last && (p - first) % static_cast<std::ptrdiff_t>(kSlotSize) == 0;
}

bool Refuse(std::string* reason, const std::string& text) {
    if (reason) *reason = text;
    return false;
}

}  // namespace

int CCommandQueue::AttachTable(const MessageDescriptor* table, int rows, int maxLength) {
    // The table is kept by pointer and must outlive its use here.
    m_table = table;
    m_rows = rows;
    m_maxLength = maxLength;
    m_rowOfCode.fill(0);
    for (int r = 0; r < rows; ++r) {
        // The closing row (code 0) stands for every code without a row.
        if (table[r].code != kMsgClose && m_rowOfCode[table[r].code] == 0) {
            // Stored as row + 1 in a byte, so 0 can mean no row and a table may have at most 255
            // rows. With a code listed twice the first row wins.
            m_rowOfCode[table[r].code] = static_cast<std::uint8_t>(r + 1);
        }
    }
    return 1;
}

const MessageDescriptor& CCommandQueue::FindDescriptor(std::uint8_t code) const {
    int row = m_rowOfCode[code];
    return row ? m_table[row - 1] : kClosingRow;
}

int CCommandQueue::Enqueue(std::uint8_t code, std::uint8_t index, std::uint8_t* payload, CConfigImage* image) {
    if (m_count < 0) return 0;
    if (m_count >= kCapacity) return 1;
    // Entries that do not read from an image carry none, so DiscardImage leaves queued commands
    // alone.
    if (payload || FindDescriptor(code).place != PayloadPlace::Image) image = nullptr;
    else if (!image) image = g_pConfig;
    // The tail wraps: head 698 with 5 queued writes to position 3.
    m_ring[static_cast<std::size_t>((m_head + m_count) % kCapacity)] = Entry {code, index, payload, image};
    ++m_count;
    return 0;
}

std::vector<CCommandQueue::Entry> CCommandQueue::Entries() const {
    std::vector<Entry> entries;
    for (int i = 0; i < GetCount(); ++i) entries.push_back(m_ring[static_cast<std::size_t>((m_head + i) % kCapacity)]);
    return entries;
}

void CCommandQueue::DropHead() {
    m_head = (m_head + 1) % kCapacity;
    --m_count;
}

int CCommandQueue::BuildNextMessage(std::uint8_t* out, std::size_t capacity) {
    if (m_count <= 0) return 0;
    const Entry entry = m_ring[static_cast<std::size_t>(m_head)];
    const MessageDescriptor& row = FindDescriptor(entry.code);
    std::uint8_t* payload = entry.payload ? entry.payload : row.Address(entry.index, entry.image);

    const bool needsPayload = row.IsCounted() || row.size > 0;
    if (needsPayload && !payload) {
        DropHead();
        return -1;
    }
    // A counted payload starts with its count, so 3 covers code, index and count: 4 elements of 10
    // bytes make 43.
    std::size_t length = row.IsCounted() ? 3 + static_cast<std::size_t>(payload[0]) * row.elementSize
                                         : 2 + row.size;
    if (length > static_cast<std::size_t>(m_maxLength) || length > capacity) return 0;

    DropHead();
    out[0] = entry.code;
    out[1] = entry.index;
    if (length > 2) std::memcpy(out + 2, payload, length - 2);
    // Runs after the copy, so a hook may release the payload without harming the message.
    if (row.afterBuild) row.afterBuild(payload);
    return static_cast<int>(length);
}

std::size_t CCommandQueue::RecordLength(const std::uint8_t* reply, std::size_t length) const {
    if (length < 2) return 0;
    const MessageDescriptor& row = FindDescriptor(reply[0]);
    std::size_t payload = row.size;
    if (row.IsCounted()) {
        if (length < 3) return 0;
        // The extra 1 is the count byte: 3 elements of 4 bytes give a payload of 13 and a record
        // of 15.
        payload = static_cast<std::size_t>(reply[2]) * row.elementSize + 1;
    }
    return 2 + payload <= length ? 2 + payload : 0;
}

int CCommandQueue::ParseReply(const std::uint8_t* reply, std::size_t length, std::string* reason,
                              std::uint8_t* refusedCode) {
    // First make sure every record stays within the reply, its buffer and its
    // table; only then store, so a bad reply changes nothing.
    for (std::size_t pos = 0; pos < length;) {
        const std::uint8_t code = reply[pos];
        // Set before the checks, so each refusal below leaves the code of the record at fault.
        if (refusedCode) *refusedCode = code;
        const int index = pos + 1 < length ? reply[pos + 1] : 0;
        const std::size_t recordLength = RecordLength(reply + pos, length - pos);
        if (recordLength == 0) {
            return Refuse(reason, "record of code " + std::to_string(code) + " runs past the end of the reply");
        }
        const MessageDescriptor& row = FindDescriptor(code);
        const std::size_t payloadLength = recordLength - 2;
        // For a counted row, size is the room of the whole buffer, count byte included, not the
        // length of this record.
        if (row.IsCounted() && payloadLength > row.size) {
            return Refuse(reason, "record of code " + std::to_string(code) + " counts more than its buffer holds");
        }
        if (row.place != PayloadPlace::None) {
            if (!row.IndexInRange(index)) {
                return Refuse(reason, "record of code " + std::to_string(code) + " has index " +
                                          std::to_string(index) + " outside its table");
            }
            if (!row.Address(index)) {
                return Refuse(reason, "no configuration image for code " + std::to_string(code));
            }
            if (row.check && !row.check(index, reply + pos + 2, payloadLength, reason)) return 0;
        }
        pos += recordLength;
    }
    if (refusedCode) *refusedCode = 0;
    for (std::size_t pos = 0; pos < length;) {
        const std::uint8_t code = reply[pos];
        const int index = reply[pos + 1];
        const std::size_t recordLength = RecordLength(reply + pos, length - pos);
        if (recordLength < 2) break;  // cannot happen after the first pass
        const MessageDescriptor& row = FindDescriptor(code);
        // No address means there is nowhere to store the record; it is skipped, but afterParse
        // still runs.
        if (std::uint8_t* place = row.Address(index)) {
            std::memcpy(place, reply + pos + 2, recordLength - 2);
            // A shorter count leaves no bytes of an older answer behind.
            if (row.IsCounted()) std::memset(place + (recordLength - 2), 0, row.size - (recordLength - 2));
        }
        if (row.afterParse) row.afterParse(index);
        pos += recordLength;
    }
    return 1;
}

void CCommandQueue::DiscardAll() {
    while (m_count > 0) {
        const Entry& e = m_ring[static_cast<std::size_t>(m_head)];
        if (e.payload && IsShortSlot(e.payload)) e.payload[0] = 0;
        DropHead();
    }
}

void CCommandQueue::DiscardNewest() {
    // Also leaves a closed queue's -1 as it is.
    if (m_count <= 0) return;
    --m_count;
    std::uint8_t* payload = m_ring[static_cast<std::size_t>((m_head + m_count) % kCapacity)].payload;
    if (payload && IsShortSlot(payload)) payload[0] = 0;
}

void CCommandQueue::DiscardImage(const CConfigImage* image) {
    std::vector<Entry> kept;
    for (const Entry& e : Entries())
        if (!(image && e.image == image)) kept.push_back(e);
    const int head = m_head;
    // Rebuilds the ring from the same head with the kept entries, closing gaps and preserving
    // order.
    m_count = 0;
    m_head = head;
    for (const Entry& e : kept) m_ring[static_cast<std::size_t>((m_head + m_count++) % kCapacity)] = e;
}

void FreeCommandSlot(std::uint8_t* payload) {
    if (payload && IsShortSlot(payload)) payload[0] = 0;
}

int ShortCommandSlotsInUse() {
    return static_cast<int>(std::count_if(g_shortSlots.begin(), g_shortSlots.end(),
                                          [](const auto& s) { return s[0] != 0; }));
}

int QueueCommand(std::uint8_t command, std::uint8_t p1, std::uint8_t p2, std::uint8_t p3, std::uint8_t p4) {
    if (!g_CommandQueue.IsOpen()) return 0;
    auto slot = std::find_if(g_shortSlots.begin(), g_shortSlots.end(), [](const auto& s) { return s[0] == 0; });
    if (slot == g_shortSlots.end()) return 1;
    *slot = {5, command, p1, p2, p3, p4};
    // If the queue refuses, the mark is taken back; otherwise the slot would stay in use with no
    // entry to free it.
    if (g_CommandQueue.Enqueue(kMsgShortCommand, 0, slot->data()) != 0) {
        (*slot)[0] = 0;
        return 1;
    }
    return 0;
}

int QueueLongCommand(std::uint8_t command, const std::uint8_t* data, int n, std::uint8_t p1, std::uint8_t p2,
                     std::uint8_t p3, std::uint8_t p4) {
    if (!g_CommandQueue.IsOpen()) return 0;
    // Checked before the buffer is touched, so a refused call leaves a long command already queued
    // intact. The limit also keeps n + 6 within a byte: 249 + 6 = 255.
    if (n < 0 || n > kMaxLongCommandData || (n > 0 && !data)) return 1;
    g_longCommand[0] = static_cast<std::uint8_t>(n + 6);
    g_longCommand[1] = command;
    g_longCommand[2] = p1;
    g_longCommand[3] = p2;
    g_longCommand[4] = p3;
    g_longCommand[5] = p4;
    g_longCommand[6] = 0;
    if (n > 0) std::memcpy(g_longCommand.data() + 7, data, static_cast<std::size_t>(n));
    return g_CommandQueue.Enqueue(kMsgLongCommand, 0, g_longCommand.data());
}
