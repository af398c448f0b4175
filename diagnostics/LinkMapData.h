#pragma once
// The link table the frame reports and the per-frame picture built from it:
// which frames are linked, through which ports, and what the trunks do. Plain
// data and functions, shared by the Link Map and the detailed maps.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One trunk as the frame lists it (frames and ports 0-based).
struct LinkTableEntry {
    std::uint8_t frameA = 0;
    std::uint8_t portA = 0;
    std::uint8_t frameB = 0;
    std::uint8_t portB = 0;
    std::uint8_t dataState = 0;
    std::uint8_t audioState = 0;
    bool operator==(const LinkTableEntry&) const = default;
};
static_assert(sizeof(LinkTableEntry) == 6, "LinkTableEntry is a wire record");

namespace linkmap {
inline constexpr int kMaxEntries = 1600;
inline constexpr int kMaxFrames = 8;
inline constexpr int kPorts = 200;
inline constexpr std::size_t kMaxNameBytes = 255;

// PortTrunkFlags
inline constexpr int kDataTrunk = 0x01;
inline constexpr int kDataActive = 0x02;
inline constexpr int kAudioTrunk = 0x04;
inline constexpr int kAudioOut = 0x08;  // in use from this port towards the far frame
inline constexpr int kAudioIn = 0x10;   // in use from the far frame towards this port
inline constexpr int kAudioInUse = kAudioOut | kAudioIn;

// The flags one entry adds to its port A (sideA) or port B.
int DataFlags(int state);
int AudioFlags(int state, bool sideA);
}  // namespace linkmap

struct LinkMapFrameRecord {
    int frameNumber = 0;  // frame id + 1
    std::string name;
    std::array<int, linkmap::kPorts> flags {};     // PortTrunkFlags
    std::array<int, linkmap::kPorts> farFrame {};  // frame number at the far end, 0 = no trunk
    std::array<int, linkmap::kPorts> farPort {};   // 0-based
};

struct LinkMapFrameBlock {
    int localRecord = -1;                      // record index of the local frame
    std::array<int, linkmap::kMaxFrames> recordOf;  // by frame id, -1 = none
    std::array<LinkMapFrameRecord, linkmap::kMaxFrames> records;
    int count = 0;

    LinkMapFrameBlock() { Clear(); }
    void Clear();
    // Record of a frame number 1-8, null when it has none.
    const LinkMapFrameRecord* FindFrame(int frameNumber) const;
};

// Fills the block from the entries. Entries naming a frame outside 0-7 or a
// port outside 0-199 lie beyond the block and are skipped. The local frame
// always has a record; with no entries it is the only one and its frame
// number is ownFrameNumber (the image's frame ID). Names are left empty.
void BuildFrameBlock(LinkMapFrameBlock& block, const LinkTableEntry* entries, int count, int localFrameId,
                     int ownFrameNumber);

// Record indexes in display order: the local frame first, then record order.
std::vector<int> DisplayOrder(const LinkMapFrameBlock& block);

struct MapPoint {
    int x = 0;
    int y = 0;
    bool operator==(const MapPoint&) const = default;
};
// Position i of n frames on the ellipse; position 0 is at the bottom.
MapPoint FramePosition(int i, int n);

struct TrunkCounts {
    int audio = 0;   // ports with an audio trunk
    int active = 0;  // of those, in use
};
TrunkCounts CountFrameTrunks(const LinkMapFrameRecord& record);
// Trunks of a's ports that lead to b; linked when any of them carries audio or data.
struct LinkCounts : TrunkCounts {
    bool linked = false;
};
LinkCounts CountLink(const LinkMapFrameRecord& a, const LinkMapFrameRecord& b);

// The C library's rand() in production; tests pass a sequence of their own.
using RandomSource = std::function<int()>;

// A demonstration link table of 2 to 8 frames around hub frame id 0.
std::vector<LinkTableEntry> GenerateRandomLinkTable(const RandomSource& rnd);

// The sample names of the demonstration map.
const std::array<const char*, 16>& SampleFrameNames();
// n distinct sample names (n at most 16), drawn at random.
std::vector<std::string> DrawSampleNames(int n, const RandomSource& rnd);

// Cuts a name to the record's limit.
std::string LimitFrameName(std::string name);
