/*
 * Builds the Setup sheet from a fixed table of pages and tells which pages go stale when one of
 * them is edited. The constructor adds the pages, taken from a factory or replaced by
 * placeholders, and then creates the window; the destructor finishes the teardown and reports the
 * closing to the application. ImageUse lists the parts of the working image each page reads and
 * writes. The two marking tables are written out by hand rather than computed from it, so a
 * changed area means checking both.
 */
#include "setup/SetSystemSheet.h"

#include "app/EditorPage.h"
#include "app/OrveditApp.h"
#include "app/PcSettings.h"
#include "platform/gui/PropertyPage.h"

namespace {

struct PageSlot {
    const char* caption;
    int dialogId;
};
// The position is the page index the constructor uses, so entries must stay in page order.
constexpr PageSlot kPages[CSetSystemSheet::kPageCount] = {
    {"Hardware and Labels", 194},
    {"Attachments", 193},
    {"System Preferences", 195},
    {"Linking", 272},
};

}  // namespace

CSetSystemSheet::CSetSystemSheet(const QString& caption, QWidget* parent, int firstPage, const PageFactory& pages)
    : CEditorSheetBase(caption, parent, firstPage, kPageCount) {
    CORVEDITApp* app = GetApp();
    // The index of the Linking page doubles as the count without it, which works only while
    // Linking is the last page.
    int count = app && app->IsLinking() ? kPageCount : kLinking;
    for (int i = 0; i < count; ++i) {
        CPropertyPage* page = pages ? pages(i) : nullptr;
        // A missing factory and a factory that returns null both end in a placeholder, so no index
        // is skipped and later pages keep their numbers.
        if (!page) page = new CEmptyEditorPage(CEditorPage::SheetKind::Setup, i, kPages[i].dialogId);
        if (page->DialogId() == 0) page->SetDialogId(kPages[i].dialogId);
        AddPage(page, QString::fromLatin1(kPages[i].caption));
    }
    Create();
}

CSetSystemSheet::~CSetSystemSheet() {
    // The teardown may already have run by now; the test keeps it from running twice.
    if (!IsDestroyed()) OnDestroySheet();
    if (CORVEDITApp* app = GetApp()) app->SheetClosed(this);
}

// ---- marking tables ------------------------------------------------------------------------

// Every page that shows bytes the active page writes (ImageUse below) is
// marked; the frame model chosen on System Preferences decides how many
// ports Hardware and Labels lists.
std::vector<int> CSetSystemSheet::SetupPagesMarkedBy(int activePage) {
    // Attachments reads the labels and hardware block that page 0 writes, and Linking reads the
    // alias labels and link availability. System Preferences writes system block bytes 6 to 7,
    // which page 0 reads.
    switch (activePage) {
    case kHardwareLabels: return {kAttachments, kLinking};
    case kSystemPreferences: return {kHardwareLabels};
    default: return {};
    }
}

// The numbers returned are page indexes of the Configure sheet, not of this one.
std::vector<int> CSetSystemSheet::ConfigurePagesMarkedBy(int activePage) {
    switch (activePage) {
    case kHardwareLabels:
    case kLinking: return {6, 1, 0, 2, 7, 3, 4, 5};
    case kAttachments: return {2};
    case kSystemPreferences: return {4};
    default: return {};
    }
}

// In each entry the first list is what the page reads and the second what it writes. The table is
// built on the first call and kept until the program ends, so the returned reference stays valid.
const PageImageUse& CSetSystemSheet::ImageUse(int page) {
    namespace ly = model::layout;
    using K = PortKind;
    static const std::vector<PageImageUse> kUse = [] {
        const std::vector<ImageArea> labels = LabelListAreas();
        std::vector<PageImageUse> use(kPageCount);
        // A port function change resets the port: everything kept per label
        // id or per port may be rewritten.
        use[kHardwareLabels] = {
            Join(labels, {Whole(ly::HardwareBlock), LabelOptionBits(0x40, model::kMaxPort + 1),
                          PortSettingBytes(4, 5, K::Station), PortSettingBytes(6, 7, K::Interface, 0x01),
                          SystemBlockBytes(6, 7)}),
            Join(labels, {Whole(ly::HardwareBlock), Whole(ly::GlobalLabelOptions), Whole(ly::PortPriorities),
                          Whole(ly::FixedGroupMembers), Whole(ly::AttachmentTable), Whole(ly::AttachmentFlags),
                          Whole(ly::AttachmentNames), Whole(ly::AliasTalkLabels), Whole(ly::AliasListenLabels),
                          Whole(ly::LinkAvailability), Whole(ly::PortSettings), Whole(ly::PortLabelRelation),
                          Whole(ly::StationKeys)})};
        const std::vector<ImageArea> attachments = {Whole(ly::AttachmentNames), Whole(ly::AttachmentFlags),
                                                    Whole(ly::Routes), Whole(ly::AutoDialSequences)};
        // The labels and the hardware block are only read here; the four attachment areas are both
        // read and written.
        use[kAttachments] = {Join(labels, Join(attachments, {Whole(ly::HardwareBlock)})), attachments};
        // Option bits, frame model, menu and DTMF access codes.
        const std::vector<ImageArea> system = {SystemBlockBytes(4, 5), SystemBlockBytes(6, 7),
                                               SystemBlockBytes(10, 70)};
        use[kSystemPreferences] = {system, system};
        const std::vector<ImageArea> linking = {Whole(ly::AliasTalkLabels), Whole(ly::AliasListenLabels),
                                                Whole(ly::LinkAvailability), Whole(ly::LinkingSetup)};
        use[kLinking] = {Join(labels, linking), linking};
        return use;
    }();
    static const PageImageUse kNone;
    // A page number out of range gets the empty entry instead of indexing past the table.
    return page >= 0 && page < kPageCount ? kUse[std::size_t(page)] : kNone;
}

// ---- window ---------------------------------------------------------------------------------

CEditorSheet* CSetSystemSheet::OtherSheet() const {
    CORVEDITApp* app = GetApp();
    // Null without an application object, so callers must allow for that.
    return app ? app->ConfigSheet() : nullptr;
}

// The pointers lead into s itself, so values can be loaded and stored through them, but only while
// s exists. The order is left, top, width, height, show code.
std::array<int*, 5> CSetSystemSheet::PlacementFields(CPcSettings& s) const {
    return {&s.m_nSetupLeft, &s.m_nSetupTop, &s.m_nSetupWidth, &s.m_nSetupHeight, &s.m_nSetupShowCode};
}

