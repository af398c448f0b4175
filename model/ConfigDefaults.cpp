// Defaults of an empty configuration, of one label, and of a port's new
// interface function. They are part of the configuration format: an untouched
// port or label must look to the frame exactly as it expects.
#include <cstring>

#include "model/CodeTables.h"
#include "model/ConfigImage.h"

namespace {

namespace ly = model::layout;

void ZeroRegion(CConfigImage& image, std::size_t first, std::size_t size) {
    std::memset(image.Data() + first, 0, size);
}

constexpr int kFixedGroupPlanes = 4;
constexpr std::uint8_t kPartyLineEnableBit = 0x40;  // of the option byte of id p + 200
constexpr int kAttachmentSlots = 400;               // AttachmentNames has a slot per id 1-400
constexpr const char* kNoAlias = "     ";

}  // namespace

void CConfigImage::ResetConfiguration() {
    // 1. hardware: no cards, no interfaces, no modules
    ClearCardTypes();
    ClearInterfaceTypes();
    SetRelayModuleCount(0);
    SetInputModuleCount(0);
    // 2. no attachment lists; emptied first so every ResetLabel below finds
    //    nothing to move
    ZeroRegion(*this, ly::AttachmentTable.first, ly::AttachmentTable.size);
    // 3. every label
    for (int id = 1; id <= model::kMaxLabelId; ++id) ResetLabel(id);
    // 4. version and name
    SetByte(ly::VersionByte.first, model::kFileVersion);
    ZeroRegion(*this, ly::ConfigurationName.first, ly::ConfigurationName.size);
    // 5. every attachment: no flags, default name
    for (int a = 1; a <= kAttachmentSlots; ++a) {
        SetByte(ly::AttachmentFlags.at(static_cast<std::size_t>(a)), 0);
        SetDefaultAttachmentName(a);
    }
    // 6-10. routes, Page Override bits, system block, template name, sequences
    ZeroRegion(*this, ly::Routes.first, ly::Routes.size);
    for (int k = 0; k < kFixedGroupPlanes; ++k)
        SetByte(ly::FixedGroupMembers.first + ly::FixedGroupPlaneSize * static_cast<std::size_t>(k), 0);
    ZeroRegion(*this, ly::SystemBlock.first, ly::SystemBlock.size);
    ZeroRegion(*this, ly::TemplateFileName.first, ly::TemplateFileName.size);
    ZeroRegion(*this, ly::AutoDialSequences.first, ly::AutoDialSequences.size);
    // 11. linking: no aliases, nothing offered, no frame id or name, no hub
    ZeroRegion(*this, ly::AliasTalkLabels.first, ly::AliasTalkLabels.size);
    ZeroRegion(*this, ly::AliasListenLabels.first, ly::AliasListenLabels.size);
    ZeroRegion(*this, ly::LinkAvailability.first, ly::LinkAvailability.size);
    ZeroRegion(*this, ly::LinkingSetup.first, ly::LinkingSetup.size);
    // Byte 0, bytes 16843-17114 and byte 190916 are carried as they stand.
}

void CConfigImage::ResetLabel(int id) {
    if (id < 1 || id > model::kMaxLabelId) return;
    const auto n = static_cast<std::size_t>(id);

    SetLabelDescription(id, "");
    SetByte(ly::LabelKinds.at(n), 0);
    ClearAttachments(id);
    SetLabelText(id, GetDefaultLabelText(id), 1);

    if (id <= model::kMaxPort) {
        const int port = id;
        SetLabelText(port, GetDefaultLabelText(port), 2);
        ClearPartyLineEnable(port);
        SetPriority(port, 1);
        SetByte(ly::GlobalLabelOptions.at(n), 0);
        RemoveFromAllFixedGroups(port);
        SetByte(ly::AttachmentFlags.at(n), 0);
        SetDefaultAttachmentName(port);
        SetAliasText(port, kNoAlias, 1);
        SetAliasText(port, kNoAlias, 2);
        ClearLinkAvailable(port);
        ClearPortSettings(port);
        ClearPortRelations(port);
        ZeroRegion(*this, ly::StationKeys.at(n), ly::StationKeys.elementSize);
    } else {
        // Bit 6 of ids 201-400 is the Party Line Enable of port id - 200.
        SetByte(ly::GlobalLabelOptions.at(n), Byte(ly::GlobalLabelOptions.at(n)) & kPartyLineEnableBit);
    }
    ClearLabelRelations(id);
}

void CConfigImage::ApplyPortFunctionDefaults(int port) {
    if (port < 1 || port > model::kMaxPort) return;
    namespace fn = model::portfn;
    switch (GetPortFunction(port)) {
        case fn::TwoWirePartyLine:
            SetPartyLineEnable(port);
            SetAutoListen(port);
            break;
        case fn::IfbOutPgmIn:
            SetGlobalLatchDisable(port);
            SetInUseTally(port);
            SetGlobalIfb(port);
            break;
        case fn::Telephone:
            SetPartyLineEnable(port);
            SetInUseTally(port);
            SetAutoListen(port);
            SetActiveTally(port);
            SetTalkListenActivation(port, 0);
            break;
        case fn::TelephoneIfb:
            SetGlobalLatchDisable(port);
            SetInUseTally(port);
            SetGlobalIfb(port);
            SetPreventCallOut(port);
            SetActiveTally(port);
            SetDtmfDecoding(port);
            break;
        case fn::TwoWayRadio:
            SetPartyLineEnable(port);
            SetGlobalLatchDisable(port);
            SetActiveTally(port);
            SetInUseTally(port);
            SetTalkListenActivation(port, 0);
            break;
        default:
            break;
    }
}
