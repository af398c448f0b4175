#pragma once
// Field descriptors of the per-label, per-relation and per-attachment option
// bits. The accessor families of CConfigImage are generated from these, so a
// bit's place is stated once. An index outside a table's range resolves to
// kNowhere, which the image reads as 0 and never writes.
#include <cstddef>
#include <cstdint>

#include "model/ImageLayout.h"

namespace model {

inline constexpr std::size_t kNowhere = kImageSize;

// One bit field inside one image byte.
struct BitRef {
    std::size_t offset;
    std::uint8_t mask;   // the field's bits in place
    int shift;           // position of the field's lowest bit
};

// A field of a per-id byte table: byte of index i at base + i.
struct IdField {
    std::size_t base;
    int first, last;     // valid indexes
    int shift, width;

    constexpr BitRef ref(int i) const {
        const auto mask = static_cast<std::uint8_t>(((1u << width) - 1) << shift);
        if (i < first || i > last) return {kNowhere, mask, shift};
        return {base + static_cast<std::size_t>(i), mask, shift};
    }
};

// A field of the port-label relation byte (p, n): p 1-200, n 1-400.
struct RelationField {
    int shift, width;

    constexpr BitRef ref(int port, int id) const {
        const auto mask = static_cast<std::uint8_t>(((1u << width) - 1) << shift);
        if (port < 1 || port > kMaxPort || id < 1 || id > kMaxLabelId) return {kNowhere, mask, shift};
        return {layout::RelationBase + 400u * static_cast<std::size_t>(port) + static_cast<std::size_t>(id),
                mask, shift};
    }
};

// Block Listen of port p towards port m (1-200) is bit 2 of relation (p, m + 200).
struct PortToPortField {
    int shift;

    constexpr BitRef ref(int port, int towardsPort) const {
        if (towardsPort < 1 || towardsPort > kMaxPort)
            return {kNowhere, static_cast<std::uint8_t>(1u << shift), shift};
        return RelationField{shift, 1}.ref(port, towardsPort + kMaxPort);
    }
};

// A field of a single byte.
struct ByteField {
    std::size_t offset;
    int shift, width;

    constexpr BitRef ref() const {
        return {offset, static_cast<std::uint8_t>(((1u << width) - 1) << shift), shift};
    }
};

namespace field {
using namespace layout;

// Global label options, one byte per label id.
inline constexpr std::size_t kLabelOptions = GlobalLabelOptions.base();
inline constexpr IdField GlobalHideMode    {kLabelOptions, 1, kMaxLabelId, 0, 2};
inline constexpr IdField AutoListen        {kLabelOptions, 1, kMaxLabelId, 2, 1};
inline constexpr IdField GlobalLatchDisable{kLabelOptions, 1, kMaxLabelId, 3, 1};
inline constexpr IdField GlobalIfb         {kLabelOptions, 1, kMaxLabelId, 4, 1};
inline constexpr IdField GlobalIso         {kLabelOptions, 1, kMaxLabelId, 5, 1};
// Bit 6 is Auto-Signal for ports and, for ids 201-400, the Party Line Enable
// of port id - 200; so Auto-Signal is confined to ports.
inline constexpr IdField AutoSignal        {kLabelOptions, 1, kMaxPort, 6, 1};
inline constexpr IdField InUseTally        {kLabelOptions, 1, kMaxLabelId, 7, 1};
inline constexpr IdField PartyLineEnable   {kLabelOptions + kMaxPort, 1, kMaxPort, 6, 1};  // by port

// Label kinds: defined flag of non-port ids.
inline constexpr IdField LabelDefined      {LabelKinds.base(), kMaxPort + 1, kMaxLabelId, 0, 1};
inline constexpr IdField LinkAvailable     {LinkAvailability.base(), 1, kMaxLabelId, 0, 1};
inline constexpr ByteField HubFrame        {LinkHubFlag, 0, 1};

// Port-label relation byte.
inline constexpr RelationField LocalHideMode {0, 2};
inline constexpr RelationField PresetTalk    {0, 1};
inline constexpr RelationField PresetListen  {1, 1};
inline constexpr RelationField ForceListen   {2, 1};
inline constexpr RelationField LatchDisable  {3, 1};
inline constexpr RelationField LocalIfb      {4, 1};
inline constexpr RelationField LocalIso      {5, 1};
inline constexpr RelationField NearbyStation {6, 1};
inline constexpr RelationField PresetCall    {6, 1};
inline constexpr RelationField MuteRelay     {7, 1};
inline constexpr PortToPortField BlockListen {2};

// Attachment flags, one byte per attachment id.
inline constexpr std::size_t kAttachmentFlags = AttachmentFlags.base();
inline constexpr IdField AttachmentAvailable {kAttachmentFlags, 1, kMaxLabelId, 0, 1};
inline constexpr IdField ActivateWithTalk    {kAttachmentFlags, 1, kMaxLabelId, 1, 1};
inline constexpr IdField ActivateWithListen  {kAttachmentFlags, 1, kMaxLabelId, 2, 1};
inline constexpr IdField ReverseListen       {kAttachmentFlags, 1, kMaxLabelId, 3, 1};

// System options.
inline constexpr ByteField IfbInterruptsTalks     {SystemOptionBits, 0, 1};
inline constexpr ByteField IsoInterruptsListens   {SystemOptionBits, 1, 1};
inline constexpr ByteField RestoreTalkPaths       {SystemOptionBits, 2, 1};
inline constexpr ByteField RestoreListenPaths     {SystemOptionBits, 3, 1};
inline constexpr ByteField MultipleIfbSources     {SystemOptionBits, 4, 1};
inline constexpr ByteField PsychoacousticsDisabled{SystemOptionBits, 5, 1};
}  // namespace field

}  // namespace model
