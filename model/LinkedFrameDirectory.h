#pragma once
// The labels that linked frames offer to this one. Keys may point at a remote
// label (frame << 12 | local id); lists, maps and reports take its text, class
// and picture from here. Filled after every load, read or link change; read
// everywhere else.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One label of a linked frame: 16 bytes, the same layout as the element of
// the frame's link-data message, so replies can be copied in as they come.
struct LinkedPortEntry {
    std::uint8_t id[2];   // local label id, big-endian
    std::uint8_t kind;    // ids 1-200: the port's PortFunction; others: bit 0 = defined
    std::uint8_t spare;   // always 0
    char talk[6];         // up to 5 characters and a NUL
    char listen[6];       // up to 5 characters and a NUL

    int LocalId() const { return id[0] << 8 | id[1]; }
    void SetLocalId(int localId) {
        id[0] = static_cast<std::uint8_t>((localId >> 8) & 0xFF);
        id[1] = static_cast<std::uint8_t>(localId & 0xFF);
    }
    // Read up to the NUL or the field's end: data off the wire may lack the NUL.
    std::string TalkText() const;
    std::string ListenText() const;
    void SetTalkText(std::string_view text);    // keeps at most 5 characters
    void SetListenText(std::string_view text);
};
static_assert(sizeof(LinkedPortEntry) == 16, "LinkedPortEntry is a wire record");

class CLinkedFrameDirectory {
public:
    static constexpr int kMaxFrames = 4;
    static constexpr int kMaxEntries = 400;
    static constexpr std::size_t kNameLength = 20;

    CLinkedFrameDirectory();

    // Frames count 1-4; any other number is no frame: setters ignore it and
    // lookups answer as for an absent frame.
    void SetFramePresent(int frame);
    int IsFramePresent(int frame) const;
    // Absent, no name, no entries.
    void ClearFrame(int frame);
    void ClearAll();
    void SetFrameName(int frame, std::string_view text);  // keeps 20 characters
    std::string GetFrameName(int frame) const;

    // ---- filling: gather one frame's entries, then hand them over ----------
    void BeginCollection();                 // empties the collection buffer
    // The next free entry with zero bytes (texts empty), or nullptr when the
    // buffer already holds 400 entries.
    LinkedPortEntry* AddEntry();
    int CollectionCount() const { return m_collected; }
    // The gathered entries become the frame's array (replacing its old one);
    // the buffer is empty afterwards.
    void StoreCollection(int frame);

    int GetEntryCount(int frame) const;
    const LinkedPortEntry* GetEntry(int frame, int index) const;  // index 0-based

    // ---- lookups -------------------------------------------------------------
    const LinkedPortEntry* FindEntry(int frame, int localId) const;
    const LinkedPortEntry* FindRemote(int remoteId) const;
    int IsRemoteLabelDefined(int remoteId) const;
    // set 1: talk text; any other value: listen text. With no entry the text
    // is "<frame>:<local id, 3 digits>".
    std::string GetRemoteLabelText(int remoteId, int set) const;
    // The same into a caller's buffer of bufferSize bytes (always terminated,
    // cut to fit); returns the buffer.
    char* GetRemoteLabelText(int remoteId, char* buffer, std::size_t bufferSize, int set) const;
    int HasSplitRemoteLabels(int remoteId) const;
    int GetRemoteClassMask(int remoteId) const;
    int GetRemotePortFunction(int remoteId) const;
    int GetRemoteBitmapIndex(int remoteId) const;

    static int FrameOfRemote(int remoteId) { return (remoteId >> 12) & 0xF; }
    static int LocalOfRemote(int remoteId) { return remoteId & 0xFFF; }

private:
    struct Frame {
        bool present = false;
        std::string name;
        std::vector<LinkedPortEntry> entries;
    };
    const Frame* FrameAt(int frame) const;
    Frame* FrameAt(int frame);

    std::array<Frame, kMaxFrames> m_frames;
    std::array<LinkedPortEntry, kMaxEntries> m_collection{};
    int m_collected = 0;
};

// The application's one directory; null until the application creates it.
extern CLinkedFrameDirectory* g_pLinkedFrames;
