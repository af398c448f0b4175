// Station keys and inward code tables: the 400-byte block of each port.
#include <algorithm>

#include "model/CodeTables.h"
#include "model/ConfigImage.h"

namespace model {

namespace kb = key_block;

namespace {
// Counts beyond this only come from damaged data; they all land past the block.
constexpr int kMaxPanelArg = 255;
}  // namespace

// The first 6 - x panels take 40 bytes and later ones 20, so the panels together stay within 120
// bytes up to x = 6. With x = 3 all three are 40; with x = 4 the sizes are 40, 40, 20, 20.
int ExpansionPanelSize(int x, int n) { return n <= 6 - x ? 40 : 20; }

// Adds up the sizes of the panels ahead of n in closed form, so it must agree with
// ExpansionPanelSize. For x = 4, n = 4 there are three panels ahead, two large and one small,
// giving kPanels + 100.
int ExpansionPanelOffset(int x, int n) {
    x = std::clamp(x, 0, kMaxPanelArg);
    // n must be at least 1 here: it keeps before at 0 or more, and std::clamp below needs its
    // upper bound not to lie under its lower bound.
    n = std::clamp(n, 1, kMaxPanelArg);
    const int before = n - 1;                               // panels ahead of n
    const int large = std::clamp(6 - x, 0, before);         // of them 40 bytes
    return kb::kPanels + 40 * large + 20 * (before - large);
}

// Assignment panels start right behind the last expansion panel, so their place shifts with x. For
// x = 4 the first one starts at kPanels + 120.
int AssignmentPanelOffset(int x, int n) {
    x = std::clamp(x, 0, kMaxPanelArg);
    n = std::clamp(n, 1, kMaxPanelArg);
    // x == 0 needs its own case. ExpansionPanelOffset would raise n = 0 to 1 and the size of panel
    // 0 would come out as 40, leaving a 40-byte gap before the first assignment panel.
    const int start = x == 0 ? kb::kPanels : ExpansionPanelOffset(x, x) + ExpansionPanelSize(x, x);
    return start + kb::kAssignmentPanelSize * (n - 1);
}

// Only the low byte of the key number counts. The seven listed keys get slots 1 to 7, and every
// other number shares slot 0.
int SpecialKeySlot(KeyNumber key) {
    switch (key & 0xFF) {
        case 64: return 1;
        case 13: return 2;
        case 14: return 3;
        case 15: return 4;
        case 29: return 5;
        case 30: return 6;
        case 31: return 7;
        default: return 0;
    }
}

// Maps a key number to its kind and a 0-based index within that kind. The tests run upward through
// the number range and each relies on the earlier ones having returned, so their order matters.
KeyLocation LocateKey(int portFunction, int x, int a, KeyNumber key) {
    const int k = key & 0xFF;
    // Expansion keys begin at 33 with ten to a panel: x = 2 gives 33 to 52, and x = 0 gives 32,
    // which leaves the range empty.
    const int lastExpansion = 10 * x + 32;
    // 0, 16 and 32 are gaps in the numbering. They must go first, or 16 would fall into the swap
    // row with index -1.
    if (k == 0 || k == 16 || k == 32) return {};
    if (k <= 12) return {KeyKind::MainRow, k - 1};
    if (k <= 15) return {KeyKind::Special, SpecialKeySlot(k)};
    if (k <= 28) return {KeyKind::SwapRow, k - 17};
    if (k <= 31) return {KeyKind::Special, SpecialKeySlot(k)};
    // Comes before the special test below, so key 64 is an expansion key with index 31 once x is 4
    // or more.
    if (k <= lastExpansion) return {KeyKind::Expansion, k - 33};
    if (portFunction == portfn::Vks835 || portFunction == portfn::Panelis)
        return {KeyKind::Special, SpecialKeySlot(k)};
    // With x = 2 and a = 1 the assignment keys are 53 to 62, and key 53 has index 0. Port
    // functions caught by the test above do not get this far.
    if (k <= lastExpansion + 10 * a) return {KeyKind::Assignment, k - (lastExpansion + 1)};
    return {};
}

}  // namespace model

namespace {

namespace kb = model::key_block;
// Negative on purpose: BlockWord turns down any offset below 0, so a failed offset calculation
// needs no check of its own in the accessors.
constexpr int kNoWord = -1;

bool ValidPort(int port) { return port >= 1 && port <= model::kMaxPort; }

// Image offset of the word at `offset` within the port's block, or kImageSize
// (read as 0, never written) when the word would not lie wholly inside it.
std::size_t BlockWord(int port, int offset) {
    // A word takes two bytes, so in a 400-byte block the last start accepted is 398.
    if (!ValidPort(port) || offset < 0 || offset > kb::kSize - 2) return model::kImageSize;
    // Port 1 starts at image byte 110916 and port 200 at 190516. The last word of port 200 then
    // ends at 190915, the last byte stored in the file.
    return model::layout::StationKeys.at(static_cast<std::size_t>(port)) + static_cast<std::size_t>(offset);
}

// Each key has 8 bytes of talk words, one 2-byte word per level, with index counted from 0 and
// level from 1. Index 2 at level 3 lies 16 + 4 = 20 bytes into its row.
int RowTalkOffset(int row, int index, int level) {
    if (row < 0 || row > 1 || index < 0 || index >= kb::kRowKeys || level < 1 || level > kb::kTalkLevels)
        return kNoWord;
    return (row ? kb::kSwapRow : kb::kMainRow) + 8 * index + 2 * (level - 1);
}

// Listen words are not interleaved with the talk words: they form their own run, one word per key,
// starting kRowListen bytes into the row.
int RowListenOffset(int row, int index) {
    if (row < 0 || row > 1 || index < 0 || index >= kb::kRowKeys) return kNoWord;
    return (row ? kb::kSwapRow : kb::kMainRow) + kb::kRowListen + 2 * index;
}

// Talk and listen tables are both indexed by slot. A key without a slot of its own resolves to
// word 0 of the table instead of kNoWord.
int SpecialOffset(KeyNumber key, int listen) {
    return (listen ? kb::kSpecialListen : kb::kSpecialTalk) + 2 * model::SpecialKeySlot(key);
}

// which: 1 talk, 2 listen. The listen word of a 40-byte panel lies 20 bytes
// after its talk word; a 20-byte panel has one word for both.
int ExpansionKeyOffset(int x, int index, int which) {
    if (index < 0 || (which != 1 && which != 2)) return kNoWord;
    // The index is 0-based and the panel number 1-based. With ten keys per panel, index 13 is the
    // fourth key of panel 2.
    const int panel = index / kb::kKeysPerPanel + 1;
    // A very large index is harmless to the arithmetic: the panel number is capped at 255, which
    // already lies past the block, so BlockWord refuses the result.
    int offset = model::ExpansionPanelOffset(x, panel) + 2 * (index % kb::kKeysPerPanel);
    // On a 20-byte panel the listen request keeps the talk offset, so both requests reach the same
    // word.
    if (which == 2 && model::ExpansionPanelSize(x, panel) == 40) offset += 20;
    return offset;
}

// There is no talk or listen choice here because each assignment key has a single word; the listen
// flag inside that word tells the two apart.
int AssignmentKeyOffset(int x, int index) {
    if (index < 0) return kNoWord;
    return model::AssignmentPanelOffset(x, index / kb::kKeysPerPanel + 1) + 2 * (index % kb::kKeysPerPanel);
}

// Keeps the low 16 bits, so -1 is stored as 0xFFFF and 65536 as 0.
std::uint16_t Label16(int label) { return static_cast<std::uint16_t>(label & 0xFFFF); }

}  // namespace

// ---- rows ---------------------------------------------------------------------

int CConfigImage::GetRowKeyTalkLabel(int port, int row, int index, int level) const {
    // A bad port, row, index or level ends up at kImageSize and reads as 0, the same answer as an
    // empty key.
    return Word(BlockWord(port, RowTalkOffset(row, index, level)));
}

void CConfigImage::SetRowKeyTalkLabel(int port, int row, int index, int level, int label) {
    // With arguments out of range the write is dropped without any report.
    SetWord(BlockWord(port, RowTalkOffset(row, index, level)), Label16(label));
}

int CConfigImage::GetRowKeyListenLabel(int port, int row, int index) const {
    return Word(BlockWord(port, RowListenOffset(row, index)));
}

void CConfigImage::SetRowKeyListenLabel(int port, int row, int index, int label) {
    SetWord(BlockWord(port, RowListenOffset(row, index)), Label16(label));
}

// Counts filled levels from level 1 up to the first empty one. With levels 1 and 3 set and level 2
// empty the result is 1, so labels behind a gap are not counted.
int CConfigImage::CountRowKeyTalkLevels(int port, int row, int index) const {
    int n = 0;
    while (n < kb::kTalkLevels && GetRowKeyTalkLabel(port, row, index, n + 1) != 0) ++n;
    return n;
}

// ---- special keys ---------------------------------------------------------------

std::size_t CConfigImage::SpecialKeyWord(int port, KeyNumber key, int listen) const {
    return BlockWord(port, SpecialOffset(key, listen));
}

int CConfigImage::GetSpecialKeyLabel(int port, KeyNumber key, int listen) const {
    return Word(SpecialKeyWord(port, key, listen));
}

void CConfigImage::SetSpecialKeyLabel(int port, KeyNumber key, int listen, int label) {
    SetWord(SpecialKeyWord(port, key, listen), Label16(label));
}

int CConfigImage::HasSpecialKeyTalk(int port, KeyNumber key) const {
    return GetSpecialKeyLabel(port, key, 0) != 0;
}

// ---- expansion and assignment panels ----------------------------------------------

int CConfigImage::ExpansionPanelOffset(int port, int n) const {
    return model::ExpansionPanelOffset(GetExpansionPanelCount(port), n);
}

int CConfigImage::AssignmentPanelOffset(int /*port*/, int x, int n) const {
    // The port plays no part: the caller supplies x, so the offset can be worked out for a count
    // other than the port's current one.
    return model::AssignmentPanelOffset(x, n);
}

int CConfigImage::GetExpansionKeyLabel(int port, int index, int which) const {
    // The port's panel count is read on each call because it decides the panel sizes. After the
    // count changes, the same index may address a different word.
    return Word(BlockWord(port, ExpansionKeyOffset(GetExpansionPanelCount(port), index, which)));
}

// On a 20-byte panel a talk write and a listen write replace each other, since they share one
// word.
void CConfigImage::SetExpansionKeyLabel(int port, int index, int which, int label) {
    SetWord(BlockWord(port, ExpansionKeyOffset(GetExpansionPanelCount(port), index, which)), Label16(label));
}

int CConfigImage::GetAssignmentKeyLabel(int port, int index, int which) const {
    const std::uint16_t word = Word(BlockWord(port, AssignmentKeyOffset(GetExpansionPanelCount(port), index)));
    // The word answers only the request that matches its flag. A flagged word for label 57 gives 0
    // for talk and 57 for listen. Any which other than 1 is treated as listen.
    if (which == 1) return HasListenFlag(word) ? 0 : word;
    return HasListenFlag(word) ? StripListenFlag(word) : 0;
}

void CConfigImage::SetAssignmentKeyLabel(int port, int index, int which, int label) {
    std::uint16_t word = Label16(label);
    // An emptied listen key is an empty word, not a flag on label 0.
    if (which != 1 && word != 0) word = AddListenFlag(word);
    // The single word is replaced whole, so setting a talk label removes a listen label and the
    // reverse. Writing 0 empties the key whichever kind it held.
    SetWord(BlockWord(port, AssignmentKeyOffset(GetExpansionPanelCount(port), index)), word);
}

CConfigImage::KeyBlockBytes CConfigImage::GetKeyBlockBytes(int port) const {
    KeyBlockBytes bytes{};
    // Must come before the copy: for a bad port BlockWord gives kImageSize, and the loop would
    // then run past the image's end. The caller gets a zeroed block instead.
    if (!ValidPort(port)) return bytes;
    const std::size_t first = BlockWord(port, 0);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = Byte(first + i);
    return bytes;
}

// Copies the block as raw bytes, with listen flags and panel layout as they are. The layout
// follows the panel count, so the bytes only mean the same on a port with the same count.
void CConfigImage::SetKeyBlockBytes(int port, const KeyBlockBytes& bytes) {
    if (!ValidPort(port)) return;
    const std::size_t first = BlockWord(port, 0);
    for (std::size_t i = 0; i < bytes.size(); ++i) SetByte(first + i, bytes[i]);
}

// ---- any key, by key number ---------------------------------------------------------

namespace {

// Function and panel counts are looked up anew for each key, so these settings should be in place
// before keys are addressed by number.
model::KeyLocation Locate(const CConfigImage& image, int port, KeyNumber key) {
    return model::LocateKey(image.GetPortFunction(port), image.GetExpansionPanelCount(port),
                            image.GetAssignmentPanelCount(port), key);
}

}  // namespace

// Level matters only for the two rows; the other kinds hold one talk label and ignore it. A number
// that is no key on this port gives 0.
int CConfigImage::GetKeyTalkLabel(int port, KeyNumber key, int level) const {
    const model::KeyLocation at = Locate(*this, port, key);
    switch (at.kind) {
        case model::KeyKind::MainRow: return GetRowKeyTalkLabel(port, 0, at.index, level);
        case model::KeyKind::SwapRow: return GetRowKeyTalkLabel(port, 1, at.index, level);
        // Passes the key rather than at.index, because the special accessors derive the slot from
        // the key themselves.
        case model::KeyKind::Special: return GetSpecialKeyLabel(port, key, 0);
        case model::KeyKind::Expansion: return GetExpansionKeyLabel(port, at.index, 1);
        case model::KeyKind::Assignment: return GetAssignmentKeyLabel(port, at.index, 1);
        case model::KeyKind::None: break;
    }
    return 0;
}

// Uses the same mapping as GetKeyTalkLabel, so a label written here is read back there. A key that
// does not exist on the port is ignored.
void CConfigImage::SetKeyTalkLabel(int port, KeyNumber key, int level, int label) {
    const model::KeyLocation at = Locate(*this, port, key);
    switch (at.kind) {
        case model::KeyKind::MainRow: SetRowKeyTalkLabel(port, 0, at.index, level, label); break;
        case model::KeyKind::SwapRow: SetRowKeyTalkLabel(port, 1, at.index, level, label); break;
        case model::KeyKind::Special: SetSpecialKeyLabel(port, key, 0, label); break;
        case model::KeyKind::Expansion: SetExpansionKeyLabel(port, at.index, 1, label); break;
        case model::KeyKind::Assignment: SetAssignmentKeyLabel(port, at.index, 1, label); break;
        case model::KeyKind::None: break;
    }
}

int CConfigImage::GetKeyListenLabel(int port, KeyNumber key) const {
    const model::KeyLocation at = Locate(*this, port, key);
    switch (at.kind) {
        case model::KeyKind::MainRow: return GetRowKeyListenLabel(port, 0, at.index);
        case model::KeyKind::SwapRow: return GetRowKeyListenLabel(port, 1, at.index);
        case model::KeyKind::Special: return GetSpecialKeyLabel(port, key, 1);
        // On a 20-byte expansion panel this returns the same word as the talk getter.
        case model::KeyKind::Expansion: return GetExpansionKeyLabel(port, at.index, 2);
        case model::KeyKind::Assignment: return GetAssignmentKeyLabel(port, at.index, 2);
        case model::KeyKind::None: break;
    }
    return 0;
}

void CConfigImage::SetKeyListenLabel(int port, KeyNumber key, int label) {
    const model::KeyLocation at = Locate(*this, port, key);
    switch (at.kind) {
        case model::KeyKind::MainRow: SetRowKeyListenLabel(port, 0, at.index, label); break;
        case model::KeyKind::SwapRow: SetRowKeyListenLabel(port, 1, at.index, label); break;
        case model::KeyKind::Special: SetSpecialKeyLabel(port, key, 1, label); break;
        case model::KeyKind::Expansion: SetExpansionKeyLabel(port, at.index, 2, label); break;
        case model::KeyKind::Assignment: SetAssignmentKeyLabel(port, at.index, 2, label); break;
        case model::KeyKind::None: break;
    }
}

int CConfigImage::GetStationKeyCount(int port) const {
    namespace fn = model::portfn;
    switch (GetPortFunction(port)) {
        case fn::Panelis: case fn::Vks835: return 30;
        case fn::VksE50: case fn::Vks834: return 14;
        case fn::Vks740: return 18;
        case fn::Vks730: case fn::Vks720: case fn::Vks550: return 24;
        case fn::Vks880: return 12;
        // The one function whose count depends on a further port setting as well as on the code.
        case fn::Vks760: return Is24KeyOperation(port) ? 24 : 12;
        case fn::Vks140: return 9;
        case fn::Vks120: return 5;
        case fn::Vks160: return 10;
        case fn::Vks130: return 6;
        case fn::Vks41: return 1;
        case fn::Vks43: return 2;
        case fn::Vks45: return 4;
        // Covers function 0 and any code without a case above.
        default: return 24;
    }
}

// ---- inward code tables -------------------------------------------------------------

int CConfigImage::GetInwardCodeTalkLabel(int port, int code, int slot) const {
    // Slot 0 asks for the number of talk labels in a row from slot 1, not for a label. The inner
    // calls use slots from 1 up, so the recursion goes one level deep.
    if (slot == 0) {
        int n = 0;
        while (n < model::inward_codes::kTalkSlots && GetInwardCodeTalkLabel(port, code, n + 1) != 0) ++n;
        return n;
    }
    // Negative slots give 0 before any offset is worked out.
    if (slot < 1) return 0;
    return Word(BlockWord(port, model::inward_codes::WordOffset(code, slot)));
}

void CConfigImage::SetInwardCodeTalkLabel(int port, int code, int slot, int label) {
    // Slot 0 has to be refused here because WordOffset(code, 0) is the listen word, which a talk
    // write would overwrite.
    if (slot < 1) return;
    SetWord(BlockWord(port, model::inward_codes::WordOffset(code, slot)), Label16(label));
}

int CConfigImage::GetInwardCodeListenLabel(int port, int code) const {
    return Word(BlockWord(port, model::inward_codes::WordOffset(code, 0)));
}

void CConfigImage::SetInwardCodeListenLabel(int port, int code, int label) {
    SetWord(BlockWord(port, model::inward_codes::WordOffset(code, 0)), Label16(label));
}
