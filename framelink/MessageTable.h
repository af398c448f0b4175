#pragma once
// The codec's whole knowledge of the protocol: one row per message code,
// naming where its payload lives in PC memory. Image rows name regions of
// model/ImageLayout.h, so a block on the wire and a block in the file are the
// same slice; they are resolved in the image g_pConfig points to when a
// message is built or a record stored.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class CConfigImage;

enum MessageCode : std::uint8_t {
    kMsgClose = 0,
    kMsgLongCommand = 1,
    kMsgShortCommand = 2,
    kMsgLabelKinds = 10,
    kMsgTalkLabels = 11,
    kMsgListenLabels = 12,
    kMsgGlobalLabelOptions = 14,
    kMsgFixedGroupMembers = 15,
    kMsgSystemBlock = 16,
    kMsgHardware = 17,
    kMsgStationStatus = 18,
    kMsgPortRelations = 20,
    kMsgPortKeys = 21,
    kMsgPortSettings = 22,
    kMsgAttachmentLists = 34,
    kMsgAttachmentFlags = 35,
    kMsgPortPriorities = 36,
    kMsgRoutes = 38,
    kMsgAutoDialSequences = 40,
    kMsgTemplateFileName = 41,
    kMsgAliasTalkLabels = 42,
    kMsgAliasListenLabels = 43,
    kMsgLinkAvailability = 44,
    kMsgLinkingSetup = 45,
    kMsgLinkCount = 46,
    kMsgLinkTable = 47,
    kMsgLinkDirectory = 48,
    kMsgLinkedPorts = 49,
    kMsgFrameStatus = 50,
    kMsgPortPaths = 51,
    kMsgLinkChange = 52,
};

// Where a row's payload lives.
enum class PayloadPlace : std::uint8_t {
    None,
    Image,          // a region of the working image
    LongReply,      // code 1
    ShortReply,     // code 2
    StationStatus,  // code 18
    LinkBuffer,     // codes 46-49, 51
    FrameStatus,    // code 50
};

struct MessageDescriptor {
    std::uint8_t code = kMsgClose;
    PayloadPlace place = PayloadPlace::None;
    // Image rows: the first byte of the block (of firstIndex's slice for an
    // indexed row).
    std::size_t offset = 0;
    // Payload length of a fixed-size row; for a counted row the capacity of
    // its buffer (count byte included).
    std::size_t size = 0;
    // Non-zero: the payload is a count byte c and c elements of this size.
    std::size_t elementSize = 0;
    // Indexed rows: bytes per index and the valid index range. A row with no
    // stride is a fixed block and ignores its index.
    std::size_t stride = 0;
    int firstIndex = 0;
    int lastIndex = 0;
    // Checks an incoming payload before anything is stored; false (with a
    // reason) refuses the whole reply.
    bool (*check)(int index, const std::uint8_t* payload, std::size_t length, std::string* reason) = nullptr;
    void (*afterParse)(int index) = nullptr;
    void (*afterBuild)(std::uint8_t* payload) = nullptr;
    // The message a refused answer of this code shows in place of the
    // not-responding one (0: that one), when the frame did answer.
    unsigned refusedMessage = 0;

    bool IsCounted() const { return elementSize != 0; }
    bool IsIndexed() const { return stride != 0; }
    bool IndexInRange(int index) const {
        return !IsIndexed() || (index >= firstIndex && index <= lastIndex);
    }
    // The payload's place for this index, or null: no place, an index outside
    // the table, or no working image. Image rows are resolved in image, or in
    // g_pConfig when none is given.
    std::uint8_t* Address(int index, CConfigImage* image = nullptr) const;
};

inline constexpr int kMessageTableRows = 31;
extern std::array<MessageDescriptor, kMessageTableRows> g_MessageTable;

// Fills the table, attaches it to g_CommandQueue (maximum message length 525)
// and opens the queue. Called again it refills the table and empties the queue.
void InitMessageTable();

// Slices of the working image by index; null for an index outside the table.
std::uint8_t* GetTalkLabelsBlock(int index);         // 11, 1-4
std::uint8_t* GetListenLabelsBlock(int index);       // 12, 1-2
std::uint8_t* GetGroupMembersBlock(int index);       // 15, 1-2
std::uint8_t* GetPortRelationsBlock(int port);       // 20, 1-200
std::uint8_t* GetPortKeysBlock(int port);            // 21, 1-200
std::uint8_t* GetPortSettingsBlock(int port);        // 22, 1-200
std::uint8_t* GetAttachmentListsBlock(int index);    // 34, 1-4
std::uint8_t* GetAliasTalkLabelsBlock(int index);    // 42, 1-4
std::uint8_t* GetAliasListenLabelsBlock(int index);  // 43, 1-2

// ---- reply buffers ------------------------------------------------------------
inline constexpr std::size_t kLongReplySize = 512;
inline constexpr std::size_t kShortReplySize = 7;
inline constexpr std::size_t kStationStatusSize = 200;
inline constexpr std::size_t kLinkBufferSize = 504;
inline constexpr std::uint8_t kFrameAlive = 0x32;  // '2'
// Shown for a link-data answer the message table refuses.
inline constexpr unsigned IDS_LINK_DATA_INVALID = 62100;

// [count][echoed command][p1..p4][0][data]
extern std::array<std::uint8_t, kLongReplySize> g_LongReply;
// [count][echoed command][p1..p4]
extern std::array<std::uint8_t, kShortReplySize> g_ShortReply;
// One status byte per port: port p at [p - 1]; 0 = the station does not respond.
extern std::array<std::uint8_t, kStationStatusSize> g_StationStatus;
// The last link-data answer, whichever of codes 46-49 and 51 it was.
extern std::array<std::uint8_t, kLinkBufferSize> g_LinkBuffer;
extern std::uint8_t g_FrameStatus;
extern std::uint8_t g_LinkChanged;

// Limits a link-data answer must keep to be stored.
namespace linkdata {
inline constexpr std::uint32_t kMaxLinks = 1600;      // link table entries
inline constexpr int kLinkTableBlockEntries = 84;     // entries per code-47 block
inline constexpr int kMaxLinkTableBlock = 20;         // ceil(1600 / 84)
inline constexpr int kMaxFrameId = 7;                 // frame ids 0-7 (frame numbers 1-8)
inline constexpr int kMaxPortIndex = 199;             // ports 0-199
inline constexpr std::uint32_t kMaxLinkedEntries = 400;  // per frame of the directory
inline constexpr int kMaxLinkedPortsIndex = 63;       // (frame - 1) x 16 + block, frames 1-4
inline constexpr int kPortPathEntries = 31;           // per list of code 51
}  // namespace linkdata

// ---- after-parse and after-build actions ------------------------------------------
void OnLongReply(int index);
void OnShortReply(int index);
void FreeCommandSlot(std::uint8_t* payload);
