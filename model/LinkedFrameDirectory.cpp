/*
 * Keeps a presence flag, a name and a list of labels for up to four linked frames, and answers
 * questions about remote label ids from them. A frame is filled by BeginCollection, one AddEntry
 * per label and then StoreCollection. The collection buffer is shared by the frames, so one frame
 * has to be stored before the next is gathered. Lookups split the remote id into frame and local
 * id and search that frame's list. Storing entries does not mark a frame present, and lookups do
 * not test that flag.
 */
#include "model/LinkedFrameDirectory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "model/LabelIds.h"

CLinkedFrameDirectory* g_pLinkedFrames = nullptr;

namespace {

std::string FieldText(const char (&field)[6]) {
    return std::string(field, strnlen(field, sizeof field));
}

// Clearing the field first pads short texts with zeros and leaves the sixth byte as the NUL:
// "ABCDEFG" is kept as "ABCDE".
void SetField(char (&field)[6], std::string_view text) {
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.data(), std::min(text.size(), sizeof field - 1));
}

bool IsPortId(int localId) { return labelid::IsPort(localId); }

}  // namespace

std::string LinkedPortEntry::TalkText() const { return FieldText(talk); }
std::string LinkedPortEntry::ListenText() const { return FieldText(listen); }
void LinkedPortEntry::SetTalkText(std::string_view text) { SetField(talk, text); }
void LinkedPortEntry::SetListenText(std::string_view text) { SetField(listen, text); }

CLinkedFrameDirectory::CLinkedFrameDirectory() = default;

const CLinkedFrameDirectory::Frame* CLinkedFrameDirectory::FrameAt(int frame) const {
    if (frame < 1 || frame > kMaxFrames) return nullptr;
    return &m_frames[static_cast<std::size_t>(frame - 1)];
}

CLinkedFrameDirectory::Frame* CLinkedFrameDirectory::FrameAt(int frame) {
    if (frame < 1 || frame > kMaxFrames) return nullptr;
    return &m_frames[static_cast<std::size_t>(frame - 1)];
}

void CLinkedFrameDirectory::SetFramePresent(int frame) {
    if (Frame* f = FrameAt(frame)) f->present = true;
}

int CLinkedFrameDirectory::IsFramePresent(int frame) const {
    const Frame* f = FrameAt(frame);
    return f && f->present ? 1 : 0;
}

// Pointers obtained earlier from GetEntry or FindEntry for this frame must not be used after this;
// the same goes for StoreCollection.
void CLinkedFrameDirectory::ClearFrame(int frame) {
    if (Frame* f = FrameAt(frame)) *f = Frame{};
}

void CLinkedFrameDirectory::ClearAll() {
    for (int frame = 1; frame <= kMaxFrames; ++frame) ClearFrame(frame);
}

void CLinkedFrameDirectory::SetFrameName(int frame, std::string_view text) {
    Frame* f = FrameAt(frame);
    if (!f) return;
    text = text.substr(0, std::min(text.size(), kNameLength));
    // The name is a NUL-terminated text: whatever follows an embedded NUL is not part of it.
    f->name.assign(text.substr(0, std::min(text.size(), text.find('\0'))));
}

std::string CLinkedFrameDirectory::GetFrameName(int frame) const {
    const Frame* f = FrameAt(frame);
    return f ? f->name : std::string();
}

void CLinkedFrameDirectory::BeginCollection() { m_collected = 0; }

LinkedPortEntry* CLinkedFrameDirectory::AddEntry() {
    if (m_collected >= kMaxEntries) return nullptr;
    LinkedPortEntry* entry = &m_collection[static_cast<std::size_t>(m_collected++)];
    // The slot may still hold a label of the frame gathered before, since emptying the buffer only
    // resets the count.
    std::memset(entry, 0, sizeof *entry);
    return entry;
}

// The buffer is emptied even when the frame number is invalid, and the gathered entries are then
// dropped.
void CLinkedFrameDirectory::StoreCollection(int frame) {
    if (Frame* f = FrameAt(frame))
        f->entries.assign(m_collection.begin(), m_collection.begin() + m_collected);
    m_collected = 0;
}

int CLinkedFrameDirectory::GetEntryCount(int frame) const {
    const Frame* f = FrameAt(frame);
    return f ? static_cast<int>(f->entries.size()) : 0;
}

const LinkedPortEntry* CLinkedFrameDirectory::GetEntry(int frame, int index) const {
    const Frame* f = FrameAt(frame);
    if (!f || index < 0 || static_cast<std::size_t>(index) >= f->entries.size()) return nullptr;
    return &f->entries[static_cast<std::size_t>(index)];
}

const LinkedPortEntry* CLinkedFrameDirectory::FindEntry(int frame, int localId) const {
    const Frame* f = FrameAt(frame);
    if (!f) return nullptr;
    // A linear search in stored order: if a local id occurs twice, the first entry answers.
    for (const LinkedPortEntry& entry : f->entries)
        if (entry.LocalId() == localId) return &entry;
    return nullptr;
}

const LinkedPortEntry* CLinkedFrameDirectory::FindRemote(int remoteId) const {
    return FindEntry(FrameOfRemote(remoteId), LocalOfRemote(remoteId));
}

int CLinkedFrameDirectory::IsRemoteLabelDefined(int remoteId) const {
    const LinkedPortEntry* entry = FindRemote(remoteId);
    if (!entry) return 0;
    // The kind byte is read in two ways. For a port any nonzero function counts as defined, so
    // kind 2 gives 1; for other ids only bit 0 counts, so kind 2 gives 0.
    if (IsPortId(LocalOfRemote(remoteId))) return entry->kind != 0 ? 1 : 0;
    return entry->kind & 1;
}

std::string CLinkedFrameDirectory::GetRemoteLabelText(int remoteId, int set) const {
    if (const LinkedPortEntry* entry = FindRemote(remoteId))
        return set == 1 ? entry->TalkText() : entry->ListenText();
    // With no entry the id itself is shown: 4101 (0x1005) becomes "1:005". The longest result,
    // "15:4095", fits easily.
    char text[32];
    std::snprintf(text, sizeof text, "%d:%03d", FrameOfRemote(remoteId), LocalOfRemote(remoteId));
    return text;
}

char* CLinkedFrameDirectory::GetRemoteLabelText(int remoteId, char* buffer, std::size_t bufferSize,
                                                int set) const {
    // Without this test bufferSize - 1 would wrap to a huge count and the NUL would be written
    // outside the buffer.
    if (bufferSize == 0) return buffer;
    const std::string text = GetRemoteLabelText(remoteId, set);
    const std::size_t n = std::min(text.size(), bufferSize - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return buffer;
}

// Compares the texts up to their NUL, so stray bytes behind it do not make a label split.
int CLinkedFrameDirectory::HasSplitRemoteLabels(int remoteId) const {
    const LinkedPortEntry* entry = FindRemote(remoteId);
    return entry && entry->TalkText() != entry->ListenText() ? 1 : 0;
}

// The class of a non-port id follows from its number range, yet an entry must exist; without one
// the mask is 0 and matches no class.
int CLinkedFrameDirectory::GetRemoteClassMask(int remoteId) const {
    const LinkedPortEntry* entry = FindRemote(remoteId);
    if (!entry) return 0;
    const int local = LocalOfRemote(remoteId);
    if (IsPortId(local))
        return entry->kind >= 20 && entry->kind <= 59 ? LabelClassInterface : LabelClassStation;
    if (labelid::IsFixedGroup(local)) return LabelClassFixedGroup;
    if (labelid::IsPartyLine(local)) return LabelClassPartyLine;
    if (labelid::IsControl(local)) return LabelClassControl;
    return LabelClassNone;
}

int CLinkedFrameDirectory::GetRemotePortFunction(int remoteId) const {
    // For other ids the kind byte holds a defined flag, which must not be passed on as a port
    // function.
    if (!IsPortId(LocalOfRemote(remoteId))) return 0;
    const LinkedPortEntry* entry = FindRemote(remoteId);
    return entry ? entry->kind : 0;
}

// Unlike the class mask, this needs no entry for a non-port id: its picture follows from the
// number range. A port without an entry is looked up as function 0.
int CLinkedFrameDirectory::GetRemoteBitmapIndex(int remoteId) const {
    const int local = LocalOfRemote(remoteId);
    if (IsPortId(local)) return PortFunctionBitmapIndex(GetRemotePortFunction(remoteId), true);
    if (labelid::IsFixedGroup(local)) return 0;
    if (labelid::IsPartyLine(local)) return 1;
    if (labelid::IsControl(local)) return 26;
    return kNoBitmap;
}
