#pragma once
// One whole intercom configuration: a flat record in the frame's own memory
// layout (see ImageLayout.h). 16-bit values are big-endian.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/ImageLayout.h"
#include "model/PortSettings.h"
#include "model/StationKeys.h"

class CConfigImage {
public:
    // With reset the image holds the defaults of an empty configuration;
    // without, the bytes are zero until the caller copies a whole image in.
    explicit CConfigImage(int reset = 1);
    ~CConfigImage() = default;
    CConfigImage(const CConfigImage&) = default;
    CConfigImage& operator=(const CConfigImage&) = default;

    // ---- whole record ---------------------------------------------------
    std::uint8_t* Data() { return m_bytes.data(); }
    const std::uint8_t* Data() const { return m_bytes.data(); }
    static constexpr std::size_t Size() { return model::kImageSize; }
    void CopyFrom(const CConfigImage& other) { m_bytes = other.m_bytes; }
    bool SameBytes(const CConfigImage& other, std::size_t first, std::size_t size) const;
    bool operator==(const CConfigImage& other) const { return m_bytes == other.m_bytes; }

    // ---- raw fields (for the accessor families and the frame link) --------
    // Offsets outside the record read as 0 and are never written.
    std::uint8_t Byte(std::size_t offset) const {
        return offset < model::kImageSize ? m_bytes[offset] : 0;
    }
    void SetByte(std::size_t offset, std::uint8_t value) {
        if (offset < model::kImageSize) m_bytes[offset] = value;
    }
    bool Bit(std::size_t offset, int bit) const { return (Byte(offset) >> bit) & 1; }
    void SetBit(std::size_t offset, int bit, bool on);
    std::uint16_t Word(std::size_t offset) const {
        return static_cast<std::uint16_t>(Byte(offset) << 8 | Byte(offset + 1));
    }
    void SetWord(std::size_t offset, std::uint16_t value) {
        SetByte(offset, static_cast<std::uint8_t>(value >> 8));
        SetByte(offset + 1, static_cast<std::uint8_t>(value & 0xFF));
    }
    // Text in a slot of slotSize bytes: at most slotSize-1 characters, read up
    // to the first NUL or the slot's end, whichever comes first.
    std::string SlotText(std::size_t offset, std::size_t slotSize) const;
    // Clears the whole slot, then copies at most slotSize-1 characters.
    void SetSlotText(std::size_t offset, std::size_t slotSize, std::string_view text);
    // Fixed-width field (labels): exactly width bytes, no terminator.
    std::string FixedText(std::size_t offset, std::size_t width) const;
    void SetFixedText(std::size_t offset, std::size_t width, std::string_view text, char pad = ' ');

    // ---- template file name ------------------------------------------------
    // Holds at most 99 characters and a NUL; a longer path keeps its first 99.
    std::string GetTemplateFileName() const;
    void SetTemplateFileName(std::string_view path);

    // ---- configuration file ------------------------------------------------
    // 1 when the file was loaded, 0 otherwise (image unchanged); the reason of
    // a refusal goes to *reason when given.
    int LoadConfigFile(const std::string& path, int headerFlag = 0, std::string* reason = nullptr);
    // 1 when the file was written completely, 0 otherwise (old file kept).
    int SaveConfigFile(const std::string& path, std::string* reason = nullptr);

    // ---- defaults ------------------------------------------------------------
    void ResetConfiguration();

    // ==== accessor families ===================================================
    // ---- numbering, label texts and options, relations, party lines, fixed
    //      groups, attachments, routes, DTMF sequences, system block
    // Ids, ports and attachment ids are plain ints. An index outside its table
    // reads as 0 (or an empty text) and is never written, so ids taken from a
    // file or the frame cannot reach a neighbouring table.
    // Each ORVEDIT_*_FLAGS(Name) line declares GetName (0/1), SetName,
    // ClearName and SetName(..., on), which stores a state an editor shows; the bit of each lives in model/LabelFields.h.
#define ORVEDIT_ID_FLAGS(Name) \
    int Get##Name(int id) const; void Set##Name(int id); void Clear##Name(int id); \
    void Set##Name(int id, bool on);
#define ORVEDIT_RELATION_FLAGS(Name) \
    int Get##Name(int port, int id) const; void Set##Name(int port, int id); \
    void Clear##Name(int port, int id); void Set##Name(int port, int id, bool on);
#define ORVEDIT_SYSTEM_FLAGS(Name) \
    int Get##Name() const; void Set##Name(); void Clear##Name(); void Set##Name(bool on);

    // numbering (label ids, attachment ids)
    // set 1 talk, 2 listen (ports only; other ids give their talk label).
    // Trailing blanks are cut; id 0 gives five blanks; a linked frame's id
    // asks the linked-frame directory; other ids outside 1-400 give "".
    std::string GetLabelText(int id, int set = 1) const;
    static std::string GetDefaultLabelText(int id);  // 4 or 5 characters
    int GetLabelClassMask(int id) const;             // LabelClass, bits 12-15 ignored
    static int GetLabelNumber(int id);               // number within the class
    int GetLabelTypeCode(int id) const;
    static int GetAttachmentNumber(int id);
    static int GetAttachmentKind(int id);            // first id of the kind, 0 for none
    static std::string DefaultAttachmentName(int id);
    void SetDefaultAttachmentName(int id);
    std::string GetAttachmentFunctionText(int id) const;

    // label texts (set 1 talk, 2 listen)
    std::string GetLabelSlot(int id, int set = 1) const;  // the 5 stored characters
    // Stores up to 5 characters (up to a NUL), padded with blanks.
    void SetLabelText(int id, std::string_view text, int set = 1);
    int FindLabel(std::string_view text) const;      // first id 1-400, or -1
    int HasSplitLabel(int id) const;
    std::string GetLabelDescription(int id) const;
    void SetLabelDescription(int id, std::string_view text);  // at most 20 characters
    std::string GetAliasSlot(int id, int set = 1) const;
    void SetAliasText(int id, std::string_view text, int set = 1);
    std::string GetAliasText(int id, int set = 1) const;
    ORVEDIT_ID_FLAGS(LinkAvailable)
    int GetFrameId() const;
    void SetFrameId(int value);
    std::string GetFrameName() const;
    void SetFrameName(std::string_view text);         // keeps 20 characters
    ORVEDIT_SYSTEM_FLAGS(HubFrame)

    // label kinds
    int GetPortFunction(int port) const;              // 0 outside ports 1-200
    void SetPortFunction(int port, int code);         // ignored outside ports
    ORVEDIT_ID_FLAGS(LabelDefined)                    // ids 201-400 only
    int IsLabelDefined(int id) const;
    // The labels a list offers: ids first-last that are defined and whose
    // class is in classMask, in id order. Interframe trunk ports are left
    // out: they are the way to another frame, not a label of their own.
    std::vector<int> ListedLabels(int classMask, int first = 1, int last = 400) const;

    // hardware found in the frame
    int GetCardType(int port) const;
    void SetCardType(int port, int code);
    void ClearCardTypes();
    int GetInterfaceType(int port) const;
    void SetInterfaceType(int port, int code);
    void ClearInterfaceTypes();
    int GetRelayModuleCount() const;
    void SetRelayModuleCount(int count);
    int GetInputModuleCount() const;
    void SetInputModuleCount(int count);

    // global label options (by label id; Party Line Enable by port)
    int GetGlobalLabelHideMode(int id) const;
    void SetGlobalLabelHideMode(int id, int mode);    // mode 0-3, other bits kept
    ORVEDIT_ID_FLAGS(AutoListen)
    ORVEDIT_ID_FLAGS(GlobalLatchDisable)
    ORVEDIT_ID_FLAGS(GlobalIfb)
    ORVEDIT_ID_FLAGS(GlobalIso)
    ORVEDIT_ID_FLAGS(AutoSignal)                      // ports only
    ORVEDIT_ID_FLAGS(InUseTally)
    ORVEDIT_ID_FLAGS(PartyLineEnable)                 // takes the port
    int GetPriority(int port) const;
    void SetPriority(int port, int value);
    int GetPageOverride(int group) const;             // fixed groups 265-296
    void SetPageOverride(int group, bool on);

    // port-label relations (port first, then label id)
    int GetLocalLabelHideMode(int port, int id) const;
    void SetLocalLabelHideMode(int port, int id, int mode);  // bits 2-7 kept
    ORVEDIT_RELATION_FLAGS(PresetTalk)
    ORVEDIT_RELATION_FLAGS(PresetListen)
    ORVEDIT_RELATION_FLAGS(ForceListen)
    ORVEDIT_RELATION_FLAGS(LatchDisable)
    ORVEDIT_RELATION_FLAGS(LocalIfb)
    ORVEDIT_RELATION_FLAGS(LocalIso)
    ORVEDIT_RELATION_FLAGS(NearbyStation)
    ORVEDIT_RELATION_FLAGS(PresetCall)
    ORVEDIT_RELATION_FLAGS(MuteRelay)
    ORVEDIT_RELATION_FLAGS(BlockListen)               // towards port m 1-200
    void ClearPortRelations(int port);                // the port's whole row
    void ClearLabelRelations(int id);                 // column id of every row

    // party lines (201-264) and fixed groups (265-296)
    void AddPartyLineMember(int partyLine, int port);
    void RemovePartyLineMember(int partyLine, int port);
    int IsPartyLineEmpty(int partyLine) const;
    void AddFixedGroupMember(int group, int port);
    void RemoveFixedGroupMember(int group, int port);
    int IsFixedGroupMember(int group, int port) const;
    void RemoveFromAllFixedGroups(int port);

    // attachment lists per label (600 ids shared by all labels)
    int GetAttachmentCount(int id) const;             // usable entries of id's list
    int GetAttachment(int id, int index) const;       // 0 at or past the end
    int HasAttachment(int id, int attachment) const;
    int AddAttachment(int id, int attachment);        // 1 added at the front, 0 full
    int RemoveAttachment(int id, int attachment);     // 1 removed, 0 not in the list
    void ClearAttachments(int id);

    // attachment names and flags, routes, DTMF sequences
    std::string GetAttachmentName(int id) const;
    void SetAttachmentName(int id, std::string_view text);  // at most 20 characters
    ORVEDIT_ID_FLAGS(AttachmentAvailable)
    ORVEDIT_ID_FLAGS(ActivateWithTalk)
    ORVEDIT_ID_FLAGS(ActivateWithListen)
    ORVEDIT_ID_FLAGS(ReverseListen)
    int GetRouteDestination(int route) const;         // routes 281-330
    int GetRouteSource(int route) const;
    void SetRouteDestination(int route, int id);
    void SetRouteSource(int route, int port);
    std::string GetAutoDialSequence(int sequence) const;  // sequences 261-280
    void SetAutoDialSequence(int sequence, std::string_view text);

    // system block
    ORVEDIT_SYSTEM_FLAGS(IfbInterruptsTalks)
    ORVEDIT_SYSTEM_FLAGS(IsoInterruptsListens)
    ORVEDIT_SYSTEM_FLAGS(RestoreTalkPaths)
    ORVEDIT_SYSTEM_FLAGS(RestoreListenPaths)
    ORVEDIT_SYSTEM_FLAGS(MultipleIfbSources)
    ORVEDIT_SYSTEM_FLAGS(PsychoacousticsDisabled)
    int GetFrameModel() const;
    void SetFrameModel(int value);
    std::string GetDtmfAccessCode(int index) const;   // index 0-7: "" or 4 digits
    void SetDtmfAccessCode(int index, std::string_view text);
    std::string GetMenuAccessCode(int index) const;   // index 0-3
    void SetMenuAccessCode(int index, std::string_view text);
#undef ORVEDIT_ID_FLAGS
#undef ORVEDIT_RELATION_FLAGS
#undef ORVEDIT_SYSTEM_FLAGS
    // (end of labels section)

    // ---- port settings, station keys, inward code tables, panel layouts,
    //      port-function defaults
    // A port outside 1-200 reads as 0 and is never written; nothing here
    // reaches past the port's own 30-byte settings record or 400-byte key
    // block, whatever panel counts a file or the frame left in the record.

    // defaults (ConfigDefaults.cpp)
    void ResetLabel(int id);                   // ids outside 1-400 are ignored
    void ApplyPortFunctionDefaults(int port);  // sets option bits, never clears one

    // port settings (ImagePortSettings.cpp; fields in model/PortSettings.h)
    int GetPortField(int port, const model::PortField& field) const;
    // false, and nothing stored, for a port or value out of range.
    bool SetPortField(int port, const model::PortField& field, int value);
    void ClearPortSettings(int port);          // all 30 bytes to 0
    // Each option gives Get<Name>, Set<Name>, Clear<Name> and
    // Set<Name>(port, on); each valued setting Get<Name> and Set<Name> (value
    // as the page shows it).
#define ORVEDIT_PORT_OPTION_FAMILY(Name, byte, bit, coding)                                  \
    int Get##Name(int port) const { return GetPortField(port, model::port_field::k##Name); } \
    void Set##Name(int port) { SetPortField(port, model::port_field::k##Name, 1); }          \
    void Clear##Name(int port) { SetPortField(port, model::port_field::k##Name, 0); }        \
    void Set##Name(int port, bool on) { SetPortField(port, model::port_field::k##Name, on ? 1 : 0); }
#define ORVEDIT_PORT_VALUE_FAMILY(Name, byte, shift, width, coding, lo, hi)                  \
    int Get##Name(int port) const { return GetPortField(port, model::port_field::k##Name); } \
    void Set##Name(int port, int value) { SetPortField(port, model::port_field::k##Name, value); }
    ORVEDIT_PORT_OPTIONS(ORVEDIT_PORT_OPTION_FAMILY)
    ORVEDIT_PORT_VALUES(ORVEDIT_PORT_VALUE_FAMILY)
#undef ORVEDIT_PORT_OPTION_FAMILY
#undef ORVEDIT_PORT_VALUE_FAMILY
    int Is24KeyOperation(int port) const { return Get24KeyOperation(port); }
    // Headset Push-To-Talk as one choice: 0 no function, 1 all talk keys,
    // 2 two-way radio talk keys.
    int GetHeadsetPtt(int port) const;
    void SetHeadsetPtt(int port, int choice);
    int GetCodeGroupEnabled(int port, int group) const;  // group 0-4: codes 10(g+1) to 10(g+1)+9
    void SetCodeGroupEnabled(int port, int group, bool on);
    int GetPasswordEnabled(int port, int n) const;       // n 0-7
    void SetPasswordEnabled(int port, int n, bool on);
    int GetApAssignment(int port, int bit) const;        // bit 0-3
    void SetApAssignment(int port, int bit, bool on);
    int GetQuickCode(int port, int i) const;             // i 0 "#", 1 "*"
    void SetQuickCode(int port, int i, int code);

    // station keys (ImageKeys.cpp; layout in model/StationKeys.h). Labels are
    // 16-bit ids; levels 1-4; a key number that is no key on this station
    // reads as 0 and stores nothing.
    int GetKeyTalkLabel(int port, KeyNumber key, int level) const;
    void SetKeyTalkLabel(int port, KeyNumber key, int level, int label);
    int GetKeyListenLabel(int port, KeyNumber key) const;
    void SetKeyListenLabel(int port, KeyNumber key, int label);
    // row 0 main, 1 swap; key index 0-11
    int GetRowKeyTalkLabel(int port, int row, int index, int level) const;
    void SetRowKeyTalkLabel(int port, int row, int index, int level, int label);
    int GetRowKeyListenLabel(int port, int row, int index) const;
    void SetRowKeyListenLabel(int port, int row, int index, int label);
    int CountRowKeyTalkLevels(int port, int row, int index) const;  // leading levels in use
    // Image offset of a special key's talk (listen 0) or listen (1) word;
    // model::kImageSize (read as 0, never written) for a port out of range.
    std::size_t SpecialKeyWord(int port, KeyNumber key, int listen) const;
    int GetSpecialKeyLabel(int port, KeyNumber key, int listen) const;
    void SetSpecialKeyLabel(int port, KeyNumber key, int listen, int label);
    int HasSpecialKeyTalk(int port, KeyNumber key) const;
    // Offsets within the port's block; panel n counts from 1.
    int ExpansionPanelOffset(int port, int n) const;
    int AssignmentPanelOffset(int port, int x, int n) const;
    // index from key 33 (expansion) or from the first assignment key;
    // which: 1 talk, 2 listen.
    int GetExpansionKeyLabel(int port, int index, int which) const;
    void SetExpansionKeyLabel(int port, int index, int which, int label);
    int GetAssignmentKeyLabel(int port, int index, int which) const;
    void SetAssignmentKeyLabel(int port, int index, int which, int label);
    int GetStationKeyCount(int port) const;    // keys of the main panel
    // A port's whole key block as stored, so that an edit can be taken back
    // byte for byte; a port out of range reads as zeros and takes nothing.
    using KeyBlockBytes = std::array<std::uint8_t, model::key_block::kSize>;
    KeyBlockBytes GetKeyBlockBytes(int port) const;
    void SetKeyBlockBytes(int port, const KeyBlockBytes& bytes);

    // inward code tables of interface ports: code 10-59, talk slot 1-3
    // (slot 0 reads the number of leading talk slots in use)
    int GetInwardCodeTalkLabel(int port, int code, int slot) const;
    void SetInwardCodeTalkLabel(int port, int code, int slot, int label);
    int GetInwardCodeListenLabel(int port, int code) const;
    void SetInwardCodeListenLabel(int port, int code, int label);
    // (end of ports section)

private:
    std::array<std::uint8_t, model::kImageSize> m_bytes{};
};

// The working image and its snapshot, owned by the application object.
extern CConfigImage* g_pConfig;
extern CConfigImage* g_pConfigSnapshot;
