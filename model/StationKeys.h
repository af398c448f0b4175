#pragma once
// The 400 bytes each port owns after the port settings: a station's key words
// (StationKeyBlock) or an interface's DTMF inward code table (InwardCodeTable).
// Words are big-endian label ids, 0 = no label; remote labels are kept as they
// are. Everything here is offsets within one port's block and the pure key
// numbering rules; CConfigImage applies them to the image.
#include <cstdint>

// A key of a station, 1-255. What a number stands for depends on the station's
// expansion (x) and assignment (a) panel counts and on its port function.
using KeyNumber = int;

// On an assignment panel a word with this bit is a listen key.
inline constexpr std::uint16_t KeyListenFlag = 0x200;
constexpr std::uint16_t StripListenFlag(std::uint16_t word) { return word & 0xFDFF; }
constexpr int HasListenFlag(std::uint16_t word) { return (word >> 9) & 1; }
constexpr std::uint16_t AddListenFlag(std::uint16_t word) { return word | KeyListenFlag; }

namespace model {

// StationKeyBlock, offsets from the first byte of the port's block.
namespace key_block {
inline constexpr int kSize = 400;
inline constexpr int kMainRow = 0;          // talk of key k, level L at 8k + 2(L-1)
inline constexpr int kSwapRow = 120;
inline constexpr int kRowListen = 96;       // listen of key k at row + 96 + 2k
inline constexpr int kRowKeys = 12;
inline constexpr int kTalkLevels = 4;
inline constexpr int kPanels = 240;         // expansion panels, then assignment panels
inline constexpr int kSpecialTalk = 360;    // talk of special slot s at 360 + 2s
inline constexpr int kSpecialListen = 380;  // listen of special slot s at 380 + 2s
inline constexpr int kSpecialSlots = 10;
inline constexpr int kKeysPerPanel = 10;
inline constexpr int kAssignmentPanelSize = 20;
}  // namespace key_block

// InwardCodeTable: codes 10-59 in 5 groups of 80 bytes.
namespace inward_codes {
inline constexpr int kFirstCode = 10;
inline constexpr int kLastCode = 59;
inline constexpr int kTalkSlots = 3;
inline constexpr int kGroupSize = 80;
inline constexpr int kListen = 60;          // listen of code c at group + 60 + 2j

// Offset of talk slot s (1-3) or, with s = 0, of the listen word of code c;
// -1 when c or s is out of range.
constexpr int WordOffset(int code, int slot) {
    if (code < kFirstCode || code > kLastCode || slot < 0 || slot > kTalkSlots) return -1;
    const int group = code / 10 - 1;
    const int j = code % 10;
    return slot == 0 ? group * kGroupSize + kListen + 2 * j
                     : group * kGroupSize + 6 * j + 2 * (slot - 1);
}
}  // namespace inward_codes

// Panel geometry: panel n of x expansion panels is 40 bytes (10 talk words,
// then 10 listen words) while n <= 6 - x, else 20 bytes (one word per key,
// both talk and listen). Offsets are from the block's first byte and may lie
// past its end when the counts come from a damaged file; callers check.
int ExpansionPanelSize(int x, int n);
int ExpansionPanelOffset(int x, int n);
int AssignmentPanelOffset(int x, int n);

// Special key slot of a key number: 64 -> 1, 13-15 -> 2-4, 29-31 -> 5-7,
// anything else that reaches the special keys -> 0.
int SpecialKeySlot(KeyNumber key);

// What a key number stands for on a given station.
enum class KeyKind { None, MainRow, SwapRow, Special, Expansion, Assignment };
struct KeyLocation {
    KeyKind kind = KeyKind::None;
    int index = 0;  // row key index 0-11, special slot, or index from the first
                    // expansion or assignment key
};
KeyLocation LocateKey(int portFunction, int x, int a, KeyNumber key);

}  // namespace model
