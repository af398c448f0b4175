/*
 * Describes each message by a table row that ties its code to the place of its payload, either a
 * region of the configuration image or one of the buffers here, and to its checks and follow-up
 * functions. InitMessageTable builds the rows and attaches them to g_CommandQueue, through which
 * the block getters look them up by code. A check sees an answer's payload before the afterParse
 * function acts on the stored copy. The link answers share g_LinkBuffer, and the count from one of
 * them limits what is checked in the link table.
 */
#include "framelink/MessageTable.h"

#include "framelink/CommandQueue.h"
#include "framelink/EventStore.h"
#include "framelink/LinkHost.h"
#include "model/ConfigImage.h"
#include "model/ImageLayout.h"

std::array<MessageDescriptor, kMessageTableRows> g_MessageTable {};

std::array<std::uint8_t, kLongReplySize> g_LongReply {};
std::array<std::uint8_t, kShortReplySize> g_ShortReply {};
std::array<std::uint8_t, kStationStatusSize> g_StationStatus {};
// Shared by the link count, link table, link directory, linked label and port path answers. Each
// overwrites the one before, so a reader must finish with it or copy it before the next request.
std::array<std::uint8_t, kLinkBufferSize> g_LinkBuffer {};
std::uint8_t g_FrameStatus = 0;
std::uint8_t g_LinkChanged = 0;

namespace {

namespace L = model::layout;

// An indexed block must tile its region exactly, or a slice would reach into
// its neighbour.
static_assert(L::TalkLabels.size == 4 * 500);
static_assert(L::ListenLabels.size == 2 * 500);
static_assert(L::FixedGroupMembers.size == 2 * 402);
static_assert(L::AttachmentTable.size == 4 * 400);
static_assert(L::PortLabelRelation.size == 200 * 400);
static_assert(L::StationKeys.size == 200 * 400);
static_assert(L::PortSettings.size == 200 * 30);
static_assert(L::AliasTalkLabels.size == 4 * 500);
static_assert(L::AliasListenLabels.size == 2 * 500);

// Link count of the last code-46 answer: code-47 entries past it are padding.
std::uint32_t g_announcedLinks = linkdata::kMaxLinks;

// Link counts travel high byte first, unlike the port path lists, which Le16 reads.
std::uint32_t Be32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// Low byte first: bytes 2C 01 give 300.
unsigned Le16(const std::uint8_t* p) { return p[0] | static_cast<unsigned>(p[1]) << 8; }

// Returns false so that a check can set its reason and refuse in one statement. The reason pointer
// may be null.
bool Refuse(std::string* reason, const std::string& text) {
    if (reason) *reason = text;
    return false;
}

// Only the answer echoing the operating configuration command is examined; other commands and
// answers under two bytes pass. The length is tested before payload[2] is read. OnShortReply
// relies on the 0-3 limit kept here.
bool CheckShortReply(int, const std::uint8_t* payload, std::size_t length, std::string* reason) {
    // payload: [count][echoed command][p1..]
    if (length >= 2 && payload[1] == kCmdSetOperatingConfig) {
        if (length < 3) return Refuse(reason, "operating configuration answer without a configuration");
        if (payload[2] > 3) {
            return Refuse(reason, "operating configuration " + std::to_string(payload[2]) + " out of range");
        }
    }
    return true;
}

// Four bytes of link count are followed by one byte of frame id, the 5 bytes of this row. Refusing
// a large count here also bounds g_announcedLinks, which AfterLinkCount takes from the stored
// answer.
bool CheckLinkCount(int, const std::uint8_t* payload, std::size_t, std::string* reason) {
    std::uint32_t links = Be32(payload);
    if (links > linkdata::kMaxLinks) return Refuse(reason, "link count " + std::to_string(links) + " out of range");
    if (payload[4] > linkdata::kMaxFrameId) {
        return Refuse(reason, "frame id " + std::to_string(payload[4]) + " out of range");
    }
    return true;
}

bool CheckLinkTable(int index, const std::uint8_t* payload, std::size_t, std::string* reason) {
    if (index < 1 || index > linkdata::kMaxLinkTableBlock) {
        return Refuse(reason, "link table block " + std::to_string(index) + " out of range");
    }
    // Blocks count from 1 but entries from 0, so block 1 starts at entry 0. The reason text adds 1
    // again to number entries from 1.
    const std::uint32_t first = static_cast<std::uint32_t>(index - 1) * linkdata::kLinkTableBlockEntries;
    for (int k = 0; k < linkdata::kLinkTableBlockEntries; ++k) {
        // Entries past the announced count may hold anything and must not cause a refusal. With
        // 100 links and 84 entries to a block (504 bytes / 6), block 2 is checked for k = 0 to 15
        // only.
        if (first + static_cast<std::uint32_t>(k) >= g_announcedLinks) break;
        const std::uint8_t* e = payload + 6 * k;
        // Bytes 0 and 2 are compared as frame ids, bytes 1 and 3 as port indexes. The last two
        // bytes of the six are not checked.
        if (e[0] > linkdata::kMaxFrameId || e[2] > linkdata::kMaxFrameId || e[1] > linkdata::kMaxPortIndex ||
            e[3] > linkdata::kMaxPortIndex) {
            return Refuse(reason, "link table entry " + std::to_string(first + k + 1) + " out of range");
        }
    }
    return true;
}

bool CheckLinkDirectory(int, const std::uint8_t* payload, std::size_t, std::string* reason) {
    for (int f = 0; f < 4; ++f) {
        // The count is the second half of each 8-byte pair. It is tested even where the marker
        // says the frame is absent, and one bad count refuses the whole answer.
        std::uint32_t count = Be32(payload + 8 * f + 4);
        if (count > linkdata::kMaxLinkedEntries) {
            return Refuse(reason, "frame " + std::to_string(f + 1) + " announces " + std::to_string(count) +
                                      " linked labels");
        }
    }
    return true;
}

// Looks at the requested index only; the records themselves are sorted out by their reader, which
// skips ids that are not local labels.
bool CheckLinkedPorts(int index, const std::uint8_t*, std::size_t, std::string* reason) {
    if (index > linkdata::kMaxLinkedPortsIndex) {
        return Refuse(reason, "linked label block " + std::to_string(index) + " out of range");
    }
    return true;
}

// Four 2-byte counts fill the first 8 bytes and four lists of equal size follow. In a 504-byte
// payload that leaves 496 bytes, room for 31 entries of 4 bytes in each list.
bool CheckPortPaths(int, const std::uint8_t* payload, std::size_t, std::string* reason) {
    for (int list = 0; list < 4; ++list) {
        unsigned count = Le16(payload + 2 * list);
        // Must precede the entry loop, which would otherwise run on into the next list or past the
        // payload.
        if (count > static_cast<unsigned>(linkdata::kPortPathEntries)) {
            return Refuse(reason, "port path list " + std::to_string(count) + " entries long");
        }
        const std::uint8_t* entries = payload + 8 + list * linkdata::kPortPathEntries * 4;
        for (unsigned k = 0; k < count; ++k) {
            if (Le16(entries + 4 * k) > static_cast<unsigned>(linkdata::kMaxFrameId) ||
                Le16(entries + 4 * k + 2) > static_cast<unsigned>(linkdata::kMaxPortIndex)) {
                return Refuse(reason, "port path entry out of range");
            }
        }
    }
    return true;
}

// Runs after the answer has been stored, so the count is read from the buffer. Later link table
// answers are checked against it.
void AfterLinkCount(int) { g_announcedLinks = Be32(g_LinkBuffer.data()); }

// A whole region sent as one message. Stride and index range keep their defaults.
MessageDescriptor ImageBlock(std::uint8_t code, const model::Region& region) {
    MessageDescriptor d;
    d.code = code;
    d.place = PayloadPlace::Image;
    d.offset = region.first;
    d.size = region.size;
    return d;
}

// Cuts a region into count slices numbered from 1. The stride equals the slice size, so the slices
// lie end to end: slice 3 of the talk labels starts 1000 bytes into the region. Size times count
// has to match the region, as the assertions above require.
MessageDescriptor ImageSlices(std::uint8_t code, const model::Region& region, std::size_t slice, int count) {
    MessageDescriptor d;
    d.code = code;
    d.place = PayloadPlace::Image;
    d.offset = region.first;
    d.size = slice;
    d.stride = slice;
    d.firstIndex = 1;
    d.lastIndex = count;
    return d;
}

MessageDescriptor Buffer(std::uint8_t code, PayloadPlace place, std::size_t size, std::size_t elementSize = 0) {
    MessageDescriptor d;
    d.code = code;
    d.place = place;
    d.size = size;
    d.elementSize = elementSize;
    return d;
}

}  // namespace

// Finds where the payload for an index lives, or null when the index is out of range, the message
// has no payload or there is no image. Callers must test for null. The image argument matters only
// for rows placed in the image; without it the working image is used. For the buffers, the index
// is checked but does not move the address.
std::uint8_t* MessageDescriptor::Address(int index, CConfigImage* image) const {
    if (!IndexInRange(index)) return nullptr;
    switch (place) {
    case PayloadPlace::None: return nullptr;
    case PayloadPlace::Image: {
        if (!image) image = g_pConfig;
        if (!image) return nullptr;
        // The first index maps to the start of the region: for the fourth talk label slice this
        // adds (4 - 1) * 500 = 1500.
        std::size_t at = offset + (IsIndexed() ? static_cast<std::size_t>(index - firstIndex) * stride : 0);
        // The end of the slice is tested as well as its start, so a row reaching past the image
        // gives null.
        if (at + size > model::kImageSize) return nullptr;
        return image->Data() + at;
    }
    case PayloadPlace::LongReply: return g_LongReply.data();
    case PayloadPlace::ShortReply: return g_ShortReply.data();
    case PayloadPlace::StationStatus: return g_StationStatus.data();
    case PayloadPlace::LinkBuffer: return g_LinkBuffer.data();
    case PayloadPlace::FrameStatus: return &g_FrameStatus;
    }
    return nullptr;
}

void InitMessageTable() {
    g_MessageTable = {};
    int row = 0;
    // Rows are filled in call order. A new message needs room in kMessageTableRows, with the
    // closing row counted.
    auto add = [&row](MessageDescriptor d) { g_MessageTable[static_cast<std::size_t>(row++)] = d; };

    // Rows with follow-up functions are completed before add, because add stores a copy and later
    // changes to the local descriptor would not reach the table.
    MessageDescriptor longReply = Buffer(kMsgLongCommand, PayloadPlace::LongReply, kLongReplySize, 1);
    longReply.afterParse = OnLongReply;
    add(longReply);
    MessageDescriptor shortReply = Buffer(kMsgShortCommand, PayloadPlace::ShortReply, kShortReplySize, 1);
    shortReply.check = CheckShortReply;
    shortReply.afterParse = OnShortReply;
    // Gives the command slot back once the message has been built; this is the only row that does
    // so.
    shortReply.afterBuild = FreeCommandSlot;
    add(shortReply);
    add(ImageBlock(kMsgLabelKinds, L::LabelKinds));
    add(ImageSlices(kMsgTalkLabels, L::TalkLabels, 500, 4));
    add(ImageSlices(kMsgListenLabels, L::ListenLabels, 500, 2));
    add(ImageBlock(kMsgGlobalLabelOptions, L::GlobalLabelOptions));
    add(ImageSlices(kMsgFixedGroupMembers, L::FixedGroupMembers, 402, 2));
    add(ImageBlock(kMsgSystemBlock, L::SystemBlock));
    add(ImageBlock(kMsgHardware, L::HardwareBlock));
    add(Buffer(kMsgStationStatus, PayloadPlace::StationStatus, kStationStatusSize));
    // One slice per port, so the index of the three port messages here is the port number,
    // starting at 1.
    add(ImageSlices(kMsgPortRelations, L::PortLabelRelation, 400, model::kMaxPort));
    add(ImageSlices(kMsgPortKeys, L::StationKeys, 400, model::kMaxPort));
    add(ImageSlices(kMsgPortSettings, L::PortSettings, 30, model::kMaxPort));
    add(ImageSlices(kMsgAttachmentLists, L::AttachmentTable, 400, 4));
    add(ImageBlock(kMsgAttachmentFlags, L::AttachmentFlags));
    add(ImageBlock(kMsgPortPriorities, L::PortPriorities));
    add(ImageBlock(kMsgRoutes, L::Routes));
    add(ImageBlock(kMsgAutoDialSequences, L::AutoDialSequences));
    add(ImageBlock(kMsgTemplateFileName, L::TemplateFileName));
    add(ImageSlices(kMsgAliasTalkLabels, L::AliasTalkLabels, 500, 4));
    add(ImageSlices(kMsgAliasListenLabels, L::AliasListenLabels, 500, 2));
    add(ImageBlock(kMsgLinkAvailability, L::LinkAvailability));
    add(ImageBlock(kMsgLinkingSetup, L::LinkingSetup));
    MessageDescriptor linkCount = Buffer(kMsgLinkCount, PayloadPlace::LinkBuffer, 5);
    // The rows answering into the link buffer carry this message for an answer their check
    // refuses.
    linkCount.refusedMessage = IDS_LINK_DATA_INVALID;
    linkCount.check = CheckLinkCount;
    linkCount.afterParse = AfterLinkCount;
    add(linkCount);
    MessageDescriptor linkTable = Buffer(kMsgLinkTable, PayloadPlace::LinkBuffer, 504);
    linkTable.refusedMessage = IDS_LINK_DATA_INVALID;
    linkTable.check = CheckLinkTable;
    add(linkTable);
    MessageDescriptor directory = Buffer(kMsgLinkDirectory, PayloadPlace::LinkBuffer, 116);
    directory.refusedMessage = IDS_LINK_DATA_INVALID;
    directory.check = CheckLinkDirectory;
    add(directory);
    MessageDescriptor linked = Buffer(kMsgLinkedPorts, PayloadPlace::LinkBuffer, 496);
    linked.refusedMessage = IDS_LINK_DATA_INVALID;
    linked.check = CheckLinkedPorts;
    add(linked);
    add(Buffer(kMsgFrameStatus, PayloadPlace::FrameStatus, 1));
    MessageDescriptor paths = Buffer(kMsgPortPaths, PayloadPlace::LinkBuffer, 504);
    paths.refusedMessage = IDS_LINK_DATA_INVALID;
    paths.check = CheckPortPaths;
    add(paths);
    // Has no payload to store, so Address gives null for it.
    add(Buffer(kMsgLinkChange, PayloadPlace::None, 0));
    add(MessageDescriptor {});  // closing row

    // Until a link count arrives the table check covers entries up to the maximum; a count from
    // before a refill must not shorten it.
    g_announcedLinks = linkdata::kMaxLinks;
    // The row count passed includes the closing row. The queue gets its table before it is opened,
    // and is emptied in between.
    g_CommandQueue.AttachTable(g_MessageTable.data(), row, CCommandQueue::kMaxMessageLength);
    // Filled again (tests): entries of before go, and their command slots with them.
    g_CommandQueue.DiscardAll();
    g_CommandQueue.Open();
}

namespace {
// Passes no image, so the result points straight into the working image: writing through it
// changes the configuration. Null when the index is out of range or no working image exists.
std::uint8_t* SliceOf(std::uint8_t code, int index) {
    return g_CommandQueue.FindDescriptor(code).Address(index);
}
}  // namespace

std::uint8_t* GetTalkLabelsBlock(int index) { return SliceOf(kMsgTalkLabels, index); }
std::uint8_t* GetListenLabelsBlock(int index) { return SliceOf(kMsgListenLabels, index); }
std::uint8_t* GetGroupMembersBlock(int index) { return SliceOf(kMsgFixedGroupMembers, index); }
// This and the next two getters take a port number from 1; the others take a block number from 1.
std::uint8_t* GetPortRelationsBlock(int port) { return SliceOf(kMsgPortRelations, port); }
std::uint8_t* GetPortKeysBlock(int port) { return SliceOf(kMsgPortKeys, port); }
std::uint8_t* GetPortSettingsBlock(int port) { return SliceOf(kMsgPortSettings, port); }
std::uint8_t* GetAttachmentListsBlock(int index) { return SliceOf(kMsgAttachmentLists, index); }
std::uint8_t* GetAliasTalkLabelsBlock(int index) { return SliceOf(kMsgAliasTalkLabels, index); }
std::uint8_t* GetAliasListenLabelsBlock(int index) { return SliceOf(kMsgAliasListenLabels, index); }

// Only event log answers are handed on. Any other long answer stays in g_LongReply until the next
// one replaces it.
void OnLongReply(int) {
    if (g_LongReply[1] == kCmdEventLog) StoreEventReply(g_LongReply.data());
}

void OnShortReply(int) {
    // The reply's check has kept the configuration within 0-3.
    if (g_ShortReply[0] >= 2 && g_ShortReply[1] == kCmdSetOperatingConfig) {
        // The count byte covers the echoed command and its parameters, so it must be at least 2
        // for a configuration to be there. A bare echo with count 1 leaves the host's value alone.
        LinkHost().SetOperatingConfig(g_ShortReply[2]);
    }
}
