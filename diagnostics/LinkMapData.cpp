/*
 * Turns a flat list of trunk entries into per-frame port tables, which the counting functions then
 * read. BuildFrameBlock clears a block, gives each accepted entry's two frames a record through
 * RecordFor and writes the trunk into both ends, so the counts and the display order make sense
 * only after it has run. FramePosition is plain geometry and needs no block. The demonstration
 * generators draw on the caller's random source and produce a table in the same entry format.
 */
#include "diagnostics/LinkMapData.h"

#include <cmath>

namespace linkmap {

int DataFlags(int state) {
    if (state == 1) return kDataTrunk;
    if (state >= 2 && state <= 4) return kDataTrunk | kDataActive;
    return 0;
}

// One entry gives its two ends opposite directions: with state 3, port A gets 0x0C (trunk and out)
// and port B gets 0x14 (trunk and in).
int AudioFlags(int state, bool sideA) {
    if (state == 1) return kAudioTrunk;
    if (state >= 2 && state <= 4) return kAudioTrunk | (sideA ? kAudioOut : kAudioIn);
    return 0;
}

}  // namespace linkmap

using namespace linkmap;

void LinkMapFrameBlock::Clear() {
    localRecord = -1;
    // The array has no initialiser of its own, and both FindFrame and RecordFor take a negative
    // value to mean that the frame has no record.
    recordOf.fill(-1);
    for (LinkMapFrameRecord& r : records) r = LinkMapFrameRecord();
    count = 0;
}

// The pointer leads into the block itself, so a later Clear or BuildFrameBlock changes what it
// shows.
const LinkMapFrameRecord* LinkMapFrameBlock::FindFrame(int frameNumber) const {
    if (frameNumber < 1 || frameNumber > kMaxFrames) return nullptr;
    const int index = recordOf[frameNumber - 1];
    return index >= 0 && index < count ? &records[index] : nullptr;
}

// Records are handed out in order of first appearance. frameId must already be within 0-7; as each
// id takes at most one record, count cannot pass the array's end.
static int RecordFor(LinkMapFrameBlock& block, int frameId, int localFrameId) {
    if (block.recordOf[frameId] < 0) {
        const int index = block.count++;
        block.records[index].frameNumber = frameId + 1;
        block.recordOf[frameId] = index;
        if (frameId == localFrameId) block.localRecord = index;
    }
    return block.recordOf[frameId];
}

void BuildFrameBlock(LinkMapFrameBlock& block, const LinkTableEntry* entries, int count, int localFrameId,
                     int ownFrameNumber) {
    block.Clear();
    if (count > kMaxEntries) count = kMaxEntries;
    for (int i = 0; entries && i < count; ++i) {
        const LinkTableEntry& e = entries[i];
        // Checked before RecordFor, so a skipped entry leaves no empty record behind.
        if (e.frameA >= kMaxFrames || e.frameB >= kMaxFrames || e.portA >= kPorts || e.portB >= kPorts)
            continue;
        const int a = RecordFor(block, e.frameA, localFrameId);
        const int b = RecordFor(block, e.frameB, localFrameId);
        LinkMapFrameRecord& ra = block.records[a];
        // Flags are merged, while the far end is overwritten by the last entry naming the port. A
        // trunk listed from both sides can therefore show audio out and in on one port. Example:
        // frame 0 port 5 to frame 2 port 7, data 3, audio 1, gives both ports 0x07, with far
        // frames 3 and 1.
        ra.flags[e.portA] |= DataFlags(e.dataState) | AudioFlags(e.audioState, true);
        ra.farFrame[e.portA] = e.frameB + 1;
        ra.farPort[e.portA] = e.portB;
        LinkMapFrameRecord& rb = block.records[b];
        rb.flags[e.portB] |= DataFlags(e.dataState) | AudioFlags(e.audioState, false);
        rb.farFrame[e.portB] = e.frameA + 1;
        rb.farPort[e.portB] = e.portA;
    }
    if (block.count == 0) {
        // No links: only this frame, numbered as the image says.
        block.count = 1;
        block.localRecord = 0;
        block.records[0].frameNumber = ownFrameNumber;
        if (ownFrameNumber >= 1 && ownFrameNumber <= kMaxFrames) block.recordOf[ownFrameNumber - 1] = 0;
    } else if (block.localRecord < 0 && block.count < kMaxFrames && localFrameId >= 0 &&
               localFrameId < kMaxFrames) {
        // The table does not mention this frame: it still stands at the bottom.
        RecordFor(block, localFrameId, localFrameId);
    }
    // Reached without a local record when localFrameId is outside 0-7; the first record then
    // stands in, so DisplayOrder has a valid index.
    if (block.localRecord < 0) block.localRecord = 0;
}

std::vector<int> DisplayOrder(const LinkMapFrameBlock& block) {
    std::vector<int> order;
    if (block.count <= 0) return order;
    order.push_back(block.localRecord);
    for (int i = 0; i < block.count; ++i)
        if (i != block.localRecord) order.push_back(i);
    return order;
}

MapPoint FramePosition(int i, int n) {
    if (n <= 0) return {500, 850};
    // The quarter turn taken off puts i = 0 at the bottom, (500, 850), since y grows downwards.
    // Later positions run clockwise: i = 1 of 4 gives t near 0 and so (115, 500).
    const double t = 6.283185307 * i / n - 1.57079632675;
    return {500 - static_cast<int>(std::trunc(385 * std::cos(t))),
            500 - static_cast<int>(std::trunc(350 * std::sin(t)))};
}

TrunkCounts CountFrameTrunks(const LinkMapFrameRecord& record) {
    TrunkCounts c;
    for (int f : record.flags) {
        if (!(f & kAudioTrunk)) continue;
        ++c.audio;
        if (f & kAudioInUse) ++c.active;
    }
    return c;
}

LinkCounts CountLink(const LinkMapFrameRecord& a, const LinkMapFrameRecord& b) {
    LinkCounts c;
    for (int p = 0; p < kPorts; ++p) {
        // An unused port has far frame 0, so without the second test it would match a record whose
        // frame number is 0.
        if (a.farFrame[p] != b.frameNumber || b.frameNumber == 0) continue;
        const int f = a.flags[p];
        // A trunk carrying only data sets linked but leaves the audio count at 0.
        if (f & (kAudioTrunk | kDataTrunk)) c.linked = true;
        if (f & kAudioTrunk) {
            ++c.audio;
            if (f & kAudioInUse) ++c.active;
        }
    }
    return c;
}

namespace {

class TableBuilder {
public:
    explicit TableBuilder(const RandomSource& rnd) : m_rnd(rnd) {}
    // The mask drops the sign bit, so the remainders taken from it are never negative and can
    // serve as indexes.
    int Rand() { return m_rnd() & 0x7FFFFFFF; }
    int Port() { return Rand() % kPorts; }
    int Audio() { return Rand() % 10 < 3 ? 3 : 1; }
    // The entry and its mirror, each with an audio state of its own.
    void AddPair(int fa, int pa, int fb, int pb, int data, int audioA) {
        Add({fa, pa, fb, pb, data, audioA});
        Add({fb, pb, fa, pa, data, Audio()});
    }
    std::vector<LinkTableEntry> table;

private:
    void Add(std::array<int, 6> v) {
        // Entries come in pairs and the limit is even, so a full table drops whole pairs and never
        // just a mirror.
        if (static_cast<int>(table.size()) >= kMaxEntries) return;
        table.push_back({static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]),
                         static_cast<std::uint8_t>(v[2]), static_cast<std::uint8_t>(v[3]),
                         static_cast<std::uint8_t>(v[4]), static_cast<std::uint8_t>(v[5])});
    }
    // Held by reference: the source must outlive the builder.
    const RandomSource& m_rnd;
};

}  // namespace

std::vector<LinkTableEntry> GenerateRandomLinkTable(const RandomSource& rnd) {
    TableBuilder b(rnd);
    const int n = b.Rand() % 7 + 2;
    std::array<int, kMaxFrames> slots {};
    slots[0] = 1;
    // The slot decides only the order in which frames are visited; the frame id is the stored
    // value less 1. With n at most 8 there is a free slot for each frame.
    for (int v = 2; v <= n; ++v) {
        int s;
        do s = b.Rand() % kMaxFrames;
        while (slots[s] != 0);
        slots[s] = v;
    }
    // Every frame hangs off the hub, frame id 0, with a data trunk and maybe a backup.
    for (int v : slots) {
        if (v == 0 || v == 1) continue;
        const int p0 = b.Port();
        const int pv = b.Port();
        b.AddPair(0, p0, v - 1, pv, 3, b.Audio());
        for (int attempt = 0; attempt < 5; ++attempt) {
            const int q0 = b.Port();
            const int qv = b.Port();
            if (q0 == pv || qv == p0) continue;
            b.AddPair(0, q0, v - 1, qv, 1, b.Audio());
            break;
        }
    }
    // Audio trunks between any two frames.
    for (int s = 0; s < kMaxFrames; ++s) {
        const int v = slots[s];
        if (v == 0) continue;
        // k in 300 is the chance per try, so 200 tries with k = 3 start two trunks on average.
        const int k = b.Rand() % 3 + 1;
        for (int i = 0; i < 200; ++i) {
            if (b.Rand() % 300 >= k) continue;
            int other;
            // Ends because n is at least 2, which leaves another occupied slot to find.
            do other = b.Rand() % kMaxFrames;
            while (slots[other] == 0 || other == s);
            const int w = slots[other];
            const int pa = b.Port();
            const int pb = b.Port();
            b.AddPair(v - 1, pa, w - 1, pb, 0, b.Audio());
        }
    }
    // A member is not moved implicitly on return; without the move the table would be copied.
    return std::move(b.table);
}

const std::array<const char*, 16>& SampleFrameNames() {
    static const std::array<const char*, 16> names = {
        "Los Angeles",   "Burbank",        "New York",           "Burbank 2",
        "Sound Stage 1", "Mobile Van",     "Mobile Van 2",       "Mobile Van 3",
        "Sound Stage 2", "Sound Stage 3",  "Recording Studio 1", "Our Special Frame",
        "Recording Studio 2", "Recording Studio 3", "New Orleans", "Performance Frame"};
    return names;
}

std::vector<std::string> DrawSampleNames(int n, const RandomSource& rnd) {
    std::vector<std::string> out;
    std::array<bool, 16> taken {};
    const auto& names = SampleFrameNames();
    // With more names asked for than exist, the search for an untaken one below would never end.
    if (n > 16) n = 16;
    for (int i = 0; i < n; ++i) {
        int k;
        do k = (rnd() & 0x7FFFFFFF) % 16;
        while (taken[k]);
        taken[k] = true;
        out.emplace_back(names[k]);
    }
    return out;
}

std::string LimitFrameName(std::string name) {
    // The limit counts bytes, not characters; shorter names pass unchanged.
    if (name.size() > kMaxNameBytes) name.resize(kMaxNameBytes);
    return name;
}
