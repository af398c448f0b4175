#include "configure/ConfigSheet.h"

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


// Shown in a slot whose page the factory did not supply, so the tab indexes
// stay those of the table.
class CEmptyConfigPage : public CPropertyPage {
public:
    CEmptyConfigPage(int dialogId, int index) : CPropertyPage(dialogId), m_nIndex(index) {}
    bool OnInitDialog() override {
        if (CORVEDITApp* app = GetApp(); app && app->m_pConfigSheet) app->m_pConfigSheet->MarkPageCurrent(m_nIndex);
        return true;
    }

private:
    int m_nIndex;
};

}  // namespace

CConfigSheet::CConfigSheet(const QString& caption, QWidget* parent, int firstPage, const PageFactory& pages)
    : CEditorSheetBase(caption, parent, firstPage, kPageCount) {
    for (int i = 0; i < kPageCount; ++i) {
        CPropertyPage* page = pages ? pages(i) : nullptr;
        if (!page) page = new CEmptyConfigPage(kPages[i].dialogId, i);
        if (page->DialogId() == 0) page->SetDialogId(kPages[i].dialogId);
        AddPage(page, QString::fromLatin1(kPages[i].caption));
    }
    Create();
}

CConfigSheet::~CConfigSheet() {
    if (!IsDestroyed()) OnDestroySheet();
    if (CORVEDITApp* app = GetApp()) Unregister(app->m_pConfigSheet);
}

// ---- marking tables ------------------------------------------------------------------------

std::vector<int> CConfigSheet::PagesMarkedBy(int activePage) {
    switch (activePage) {
    case kApplications: return {kGlobalAdvanced, kLocalPreferences};
    case kGroups: return {kApplications};
    case kLocalPreferences: return {kApplications, kKeyAssignments};
    case kGlobalAdvanced:
    case kLocalAdvanced: return {kKeyAssignments, kDtmfAccess, kApplications};
    default: return {};
    }
}

// ---- the modified flag -----------------------------------------------------------------------

void CConfigSheet::NotifyModified() {
    CORVEDITApp* app = GetApp();
    int active = GetActiveIndex();
    if (app) app->m_bModified = 1;
    EnableApply(true);
    for (int page : PagesMarkedBy(active)) MarkPageStale(page);
    if (app && app->m_pSetupSheet) {
        CEditorSheet* setup = app->m_pSetupSheet;
        setup->EnableApply(true);
        if (active == kApplications) setup->MarkPageStale(0);
        setup->RefreshActivePageIfStale();
    }
    MarkPageCurrent(active);
}

// ---- window ---------------------------------------------------------------------------------

CEditorSheet* CConfigSheet::OtherSheet() const {
    CORVEDITApp* app = GetApp();
    return app ? app->m_pSetupSheet : nullptr;
}

std::array<int*, 5> CConfigSheet::PlacementFields(CPcSettings& s) const {
    return {&s.m_nConfigLeft, &s.m_nConfigTop, &s.m_nConfigWidth, &s.m_nConfigHeight, &s.m_nConfigShowCode};
}

CEditorSheet*& CConfigSheet::AppSlot(CORVEDITApp& app) const { return app.m_pConfigSheet; }
