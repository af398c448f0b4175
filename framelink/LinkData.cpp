/*
 * Fills the linked-frame directory in g_pLinkedFrames from one of two sources: requests to the
 * frame, or the configuration files named in the list file. The on-line path reads the directory
 * block first, because its counts decide how many label blocks to request for each frame. Both
 * paths gather a frame's entries between BeginCollection and StoreCollection and mark the frame
 * present afterwards. Answers arrive in the shared g_LinkBuffer, so whatever is needed after the
 * next request has to be copied out of it.
 */
#include "framelink/LinkData.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <memory>

#include "framelink/BlockQueuers.h"
#include "framelink/FailureTexts.h"
#include "framelink/FrameExchange.h"
#include "framelink/LinkHost.h"
#include "framelink/MessageTable.h"
#include "framelink/Sequences.h"
#include "model/ConfigImage.h"
#include "model/LabelIds.h"
#include "model/LinkedFrameDirectory.h"
#include "model/MessageBoxes.h"
#include "platform/FileRead.h"

namespace {

constexpr int kFrames = CLinkedFrameDirectory::kMaxFrames;
constexpr int kEntriesPerBlock = 31;
// Block indexes reserved for each frame in the request numbering: frame 1 uses 0-15, frame 4 uses
// 48-63.
constexpr int kBlocksPerFrame = 16;
constexpr std::size_t kEntrySize = sizeof(LinkedPortEntry);
// Four pairs of 8 bytes put the names at offset 32. Four names of 21 bytes then end at 116, the
// size the message table gives this answer.
constexpr std::size_t kHeaderNames = 8 * kFrames;  // names follow the four marker/count pairs
constexpr std::size_t kHeaderNameSize = 21;
constexpr int kHiddenBoth = 3;

// The casts come before the shifts because a byte promotes to signed int, where a high bit moved
// up by 24 would overflow. Bytes 00 00 01 90 give 400.
std::uint32_t Be32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

int Transaction() { return RunLinkTransaction(); }

// One request of link data. The buffer is cleared first: an answer without
// the record must not leave the previous answer's bytes to be read as this one.
int RequestLinkBlock(int code, int index) {
    g_LinkBuffer.fill(0);
    QueueBlockRequest(code, index);
    return Transaction();
}

// Reads frame f's n entries into its array; false when a request failed.
bool ReadFrameEntries(CLinkedFrameDirectory& directory, int frame, int count) {
    directory.BeginCollection();
    // Rounds up, so a partly filled last block is requested too: 400 entries give (400 + 30) / 31
    // = 13 blocks. A count of 0 gives no request, and an empty collection is stored.
    const int blocks = (count + kEntriesPerBlock - 1) / kEntriesPerBlock;
    // The second limit keeps the index from running into the range of the next frame.
    for (int b = 0; b < blocks && b < kBlocksPerFrame; ++b) {
        if (RequestLinkBlock(kMsgLinkedPorts, (frame - 1) * kBlocksPerFrame + b) != 1) {
            // StoreCollection is skipped on this way out, so a partly read frame is never stored.
            directory.BeginCollection();
            return false;
        }
        // The last block is usually short: for 400 entries, block 12 holds 400 - 372 = 28. Records
        // behind that are not looked at.
        const int inBlock = std::min(kEntriesPerBlock, count - kEntriesPerBlock * b);
        for (int k = 0; k < inBlock; ++k) {
            const std::uint8_t* record = g_LinkBuffer.data() + kEntrySize * static_cast<std::size_t>(k);
            const int localId = record[0] << 8 | record[1];
            // No label has another id; an unanswered record reads as id 0.
            if (!labelid::IsLocal(localId)) continue;
            LinkedPortEntry* entry = directory.AddEntry();
            if (!entry) break;
            // The record is taken over byte for byte, so LinkedPortEntry must keep the layout of
            // the message, with the id high byte first.
            std::memcpy(entry, record, kEntrySize);
            entry->spare = 0;
        }
    }
    directory.StoreCollection(frame);
    return true;
}

// The colon is cut before the slashes so that a drive without a folder works too: "C:a.cfg" and
// "C:\dir\a.cfg" both give "a.cfg".
std::string FileNameOf(const std::string& path) {
    std::string name = path.substr(path.find_last_of(':') == std::string::npos ? 0 : path.find_last_of(':') + 1);
    const std::size_t slash = name.find_last_of("\\/");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The size test must come first, since std::equal reads as many characters from b as a has. The
// casts keep characters above 127 from reaching tolower as negative values.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string JoinProgramDir(const std::string& dir, std::string line) {
    // The list may come from the Windows program: its folders are separated by backslashes.
    std::replace(line.begin(), line.end(), '\\', '/');
    if (dir.empty()) return line;
    return dir.back() == '/' ? dir + line : dir + "/" + line;
}

int DefaultLoader(CConfigImage& scratch, const std::string& path) { return scratch.LoadConfigFile(path, 0); }

}  // namespace

// A frame that went silent is gone: staying on-line would only bring the
// next poll's message.
int LinkDataFailed() {
    if (LinkFailureShown()) return 0;  // the port's own message said it
    JobFailure failure;
    failure.job = FrameJob::LinkData;
    failure.known = JobKnown::Failed;
    failure.reason = LastLinkReason();
    const bool gone = failure.reason.saw == LinkSaw::Silence;
    // Going off-line comes before TellFailure because its result is part of what the message
    // reports.
    if (gone) failure.offLineNow = GoOffLineIfOnLine();
    TellFailure(failure);
    // Noted as already shown, so that a caller asking for the last failure does not tell it a
    // second time.
    NoteLinkFailure(IDS_LINK_DATA_FAILED, true, gone);
    return 0;
}

int ReadLinkData() {
    CLinkedFrameDirectory* directory = g_pLinkedFrames;
    if (!directory || !g_pConfig) {
        ShowError(IDS_LINK_DATA_FAILED);
        return 0;
    }
    QuietExchanges quiet;
    if (RequestLinkBlock(kMsgLinkDirectory, 0) != 1) return LinkDataFailed();

    // Copied out first: the label requests below reuse the buffer.
    std::array<std::uint8_t, kLinkBufferSize> header = g_LinkBuffer;
    // Cleared only once the directory answer is in. A failure further down leaves the new names
    // and the frames read so far.
    directory->ClearAll();
    for (int f = 1; f <= kFrames; ++f) {
        const char* name = reinterpret_cast<const char*>(header.data() + kHeaderNames + kHeaderNameSize * (f - 1));
        // A name may fill all 21 bytes without a terminating zero, so its length is bounded here.
        directory->SetFrameName(f, std::string(name, strnlen(name, kHeaderNameSize)));
    }
    const int ownFrame = g_pConfig->GetFrameId();
    for (int f = 1; f <= kFrames; ++f) {
        const std::uint8_t* pair = header.data() + 8 * (f - 1);
        // A zero marker means the frame is absent; its count is then ignored.
        if (Be32(pair) == 0) continue;
        // The own frame is marked present without requesting its labels.
        if (f != ownFrame) {
            // The message table refused a count above 400 with the answer.
            const int count = static_cast<int>(std::min<std::uint32_t>(Be32(pair + 4), CLinkedFrameDirectory::kMaxEntries));
            if (!ReadFrameEntries(*directory, f, count)) return LinkDataFailed();
        }
        // Reached only after the entries were read, so a frame whose request failed is not marked
        // present.
        directory->SetFramePresent(f);
    }
    return 1;
}

std::vector<std::string> ParseLinkList(const std::string& text) {
    std::vector<std::string> files;
    const std::string data = text.substr(0, std::min(text.size(), kLinkListBytes));
    std::size_t pos = 0;
    while (pos < data.size()) {
        std::size_t end = data.find('\n', pos);
        std::string line = data.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A line holding only CR is empty by now and ends the list as well: "a.cfg", CR LF, CR LF,
        // "b.cfg" yields just a.cfg.
        if (line.empty()) break;
        files.push_back(line);
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    return files;
}

void LoadLinkDirectoryFromFiles(const std::string& programDir, const std::string& currentPath) {
    LoadLinkDirectoryFromFiles(programDir, currentPath, DefaultLoader);
}

void LoadLinkDirectoryFromFiles(const std::string& programDir, const std::string& currentPath,
                                const LinkFileLoader& loader) {
    CLinkedFrameDirectory* directory = g_pLinkedFrames;
    if (!directory) return;
    std::string text;
    // Leaving before ClearAll is what preserves the directory when the list cannot be read.
    if (!platform::ReadRegularFile(JoinProgramDir(programDir, kLinkListFile), kLinkListBytes, &text).Ok()) return;

    directory->ClearAll();
    const std::string currentName = FileNameOf(currentPath);
    // Without a working image this is 0, which excludes no further frame because ID 0 is refused
    // anyway.
    const int ownFrame = g_pConfig ? g_pConfig->GetFrameId() : 0;
    // One image serves all listed files in turn, so its contents count only after the loader has
    // returned 1.
    auto scratch = std::make_unique<CConfigImage>(1);
    for (const std::string& line : ParseLinkList(text)) {
        if (SameIgnoringCase(line, currentName)) continue;
        if (loader(*scratch, JoinProgramDir(programDir, line)) != 1) continue;
        const int frame = scratch->GetFrameId();
        // The directory has room for frames 1-4 only.
        if (frame == 0 || frame == ownFrame || frame > kFrames) continue;
        AddLinkedFrameFromImage(*directory, frame, *scratch);
    }
}

void AddLinkedFrameFromImage(CLinkedFrameDirectory& directory, int frame, const CConfigImage& image) {
    if (frame < 1 || frame > kFrames) return;
    directory.BeginCollection();
    for (int id = 1; id <= model::kMaxLabelId; ++id) {
        if (!image.IsLabelDefined(id) || !image.GetLinkAvailable(id)) continue;
        if (image.GetGlobalLabelHideMode(id) == kHiddenBoth) continue;
        LinkedPortEntry* entry = directory.AddEntry();
        // When no further entry is to be had, the labels collected up to here are still stored.
        if (!entry) break;
        entry->SetLocalId(id);
        // Only ports have a function to pass on; every other label gets kind 1.
        entry->kind = labelid::IsPort(id) ? static_cast<std::uint8_t>(image.GetPortFunction(id)) : 1;
        const std::string aliasTalk = image.GetAliasText(id, 1);
        const std::string aliasListen = image.GetAliasText(id, 2);
        // Talk and listen text choose separately, so a label with only a talk alias still shows
        // its own listen text.
        entry->SetTalkText(aliasTalk.empty() ? image.GetLabelText(id, 1) : aliasTalk);
        entry->SetListenText(aliasListen.empty() ? image.GetLabelText(id, 2) : aliasListen);
    }
    directory.StoreCollection(frame);
    directory.SetFramePresent(frame);
    directory.SetFrameName(frame, image.GetFrameName());
}
