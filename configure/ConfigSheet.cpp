#include "configure/ConfigSheet.h"

#include "app/EditorPage.h"
#include "app/OrveditApp.h"
#include "app/PcSettings.h"
#include "platform/gui/PropertyPage.h"

namespace {

struct PageSlot {
    const char* caption;
    int dialogId;
};
constexpr PageSlot kPages[CConfigSheet::kPageCount] = {
    {"Applications", 186},      {"Groups", 190},           {"Attachments", 188},     {"Key Assignments", 288},
    {"DTMF Access", 185},       {"Local Preferences", 192}, {"Global Advanced", 189}, {"Local Advanced", 191},
};

}  // namespace

CConfigSheet::CConfigSheet(const QString& caption, QWidget* parent, int firstPage, const PageFactory& pages)
    : CEditorSheetBase(caption, parent, firstPage, kPageCount) {
    for (int i = 0; i < kPageCount; ++i) {
        CPropertyPage* page = pages ? pages(i) : nullptr;
        if (!page) page = new CEmptyEditorPage(CEditorPage::SheetKind::Configure, i, kPages[i].dialogId);
        if (page->DialogId() == 0) page->SetDialogId(kPages[i].dialogId);
        AddPage(page, QString::fromLatin1(kPages[i].caption));
    }
    Create();
}

CConfigSheet::~CConfigSheet() {
    if (!IsDestroyed()) OnDestroySheet();
    if (CORVEDITApp* app = GetApp()) app->SheetClosed(this);
}

// ---- marking tables ------------------------------------------------------------------------
// Every page that shows bytes the active page writes (ImageUse below) is
// marked: Groups and Local Advanced share the party-line relation bits, and
// Local Preferences rewrites the whole settings record that DTMF Access and
// the Setup sheet's Hardware and Labels page show parts of.

std::vector<int> CConfigSheet::PagesMarkedBy(int activePage) {
    switch (activePage) {
    case kApplications: return {kGlobalAdvanced, kLocalPreferences};
    case kGroups: return {kApplications, kLocalAdvanced, kDtmfAccess};
    case kLocalPreferences: return {kApplications, kKeyAssignments, kDtmfAccess};
    case kGlobalAdvanced: return {kKeyAssignments, kDtmfAccess, kApplications};
    case kLocalAdvanced: return {kKeyAssignments, kDtmfAccess, kApplications, kGroups};
    default: return {};
    }
}

std::vector<int> CConfigSheet::SetupPagesMarkedBy(int activePage) {
    constexpr int kHardwareLabels = 0;
    switch (activePage) {
    case kApplications:
    case kLocalPreferences: return {kHardwareLabels};
    default: return {};
    }
}

const PageImageUse& CConfigSheet::ImageUse(int page) {
    namespace ly = model::layout;
    using K = PortKind;
    static const std::vector<PageImageUse> kUse = [] {
        const std::vector<ImageArea> labels = LabelListAreas();
        const ImageArea hideModes = LabelOptionBits(0x03);
        std::vector<PageImageUse> use(kPageCount);
        // Options of interfaces: global label options, active tally and
        // prevent call-out; party-line enable of ports is bit 6 of ids 201-400.
        const std::vector<ImageArea> applications = {LabelOptionBits(0x9C, 1, model::kMaxPort),
                                                     LabelOptionBits(0x40, model::kMaxPort + 1),
                                                     PortSettingBytes(1, 2, K::Interface, 0x30)};
        use[kApplications] = {Join(labels, applications), applications};
        // Party-line membership is the talk and listen bits of an interface
        // towards the party line; fixed groups have planes of their own.
        const std::vector<ImageArea> members =
            Join({RelationBytes(201, 264, K::Interface, 0x03)}, FixedGroupPlaneBytes(1, 201));
        use[kGroups] = {Join(labels, members), members};
        use[kAttachments] = {Join(labels, {Whole(ly::AttachmentTable), Whole(ly::AttachmentNames),
                                           Whole(ly::AttachmentFlags)}),
                             {Whole(ly::AttachmentTable)}};
        // Keys, panel counts, row options and AP assignments of stations;
        // hidden labels (global and local hide modes) are left out of the lists.
        use[kKeyAssignments] = {
            Join(labels, {ImageArea{ly::StationKeys, 0, 0, 0xFF, K::Station}, PortSettingBytes(4, 5, K::Station),
                          PortSettingBytes(7, 8, K::Station), PortSettingBytes(12, 13, K::Station), hideModes,
                          RelationBytes(1, model::kMaxLabelId, K::Station, 0x03)}),
            {ImageArea{ly::StationKeys, 0, 0, 0xFF, K::Station}}};
        // Inward code tables live in an interface's key block; its DTMF
        // settings are bytes 5-9 (bit 0 of byte 6 is DTMF Decoding, shown only).
        const std::vector<ImageArea> dtmfWrites = {
            ImageArea{ly::StationKeys, 0, 0, 0xFF, K::Interface}, PortSettingBytes(5, 6, K::Interface, 0x0C),
            PortSettingBytes(6, 7, K::Interface, 0xFE), PortSettingBytes(7, 10, K::Interface)};
        use[kDtmfAccess] = {Join(labels, Join(dtmfWrites, {PortSettingBytes(6, 7, K::Interface, 0x01),
                                                           SystemBlockBytes(30, 70), hideModes,
                                                           RelationBytes(1, model::kMaxLabelId, K::Interface, 0x03)})),
                            dtmfWrites};
        // Restore Defaults clears a port's whole record.
        use[kLocalPreferences] = {
            Join(labels, {Whole(ly::HardwareBlock), PortSettingBytes(1, 20, K::Station),
                          PortSettingBytes(1, 5, K::Interface), PortSettingBytes(18, 20, K::Interface)}),
            {Whole(ly::PortSettings)}};
        // Auto-Signal (bit 6) exists for ports only: for ids 201-400 the bit
        // is a port's Party Line Enable.
        const std::vector<ImageArea> global =
            Join({LabelOptionBits(0xBF), LabelOptionBits(0x40, 1, model::kMaxPort)}, FixedGroupPlaneBytes(0, 1));
        use[kGlobalAdvanced] = {Join(labels, global), global};
        use[kLocalAdvanced] = {Join(labels, {Whole(ly::PortLabelRelation)}), {Whole(ly::PortLabelRelation)}};
        return use;
    }();
    static const PageImageUse kNone;
    return page >= 0 && page < kPageCount ? kUse[std::size_t(page)] : kNone;
}

// ---- window ---------------------------------------------------------------------------------

CEditorSheet* CConfigSheet::OtherSheet() const {
    CORVEDITApp* app = GetApp();
    return app ? app->SetupSheet() : nullptr;
}

std::array<int*, 5> CConfigSheet::PlacementFields(CPcSettings& s) const {
    return {&s.m_nConfigLeft, &s.m_nConfigTop, &s.m_nConfigWidth, &s.m_nConfigHeight, &s.m_nConfigShowCode};
}

