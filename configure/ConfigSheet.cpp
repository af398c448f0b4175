#include "configure/ConfigSheet.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include "app/OrveditApp.h"
#include "app/OrveditView.h"
#include "app/PcSettings.h"
#include "app/WaitCursor.h"
#include "controls/ControlId.h"
#include "model/ConfigImage.h"
#include "platform/MessageBox.h"
#include "platform/gui/PropertyPage.h"
#include "res/StringTable.h"

namespace {

struct PageSlot {
    const char* caption;
    int dialogId;
};
constexpr PageSlot kPages[CConfigSheet::kPageCount] = {
    {"Applications", 186},      {"Groups", 190},           {"Attachments", 188},     {"Key Assignments", 288},
    {"DTMF Access", 185},       {"Local Preferences", 192}, {"Global Advanced", 189}, {"Local Advanced", 191},
};

constexpr unsigned kSaveFailed = 40294;
constexpr unsigned kSendFailed = 58424;
constexpr unsigned kDiscardQuestion = 40225;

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
    : CPropertySheet(caption, parent, firstPage) {
    for (int i = 0; i < kPageCount; ++i) {
        CPropertyPage* page = pages ? pages(i) : nullptr;
        if (!page) page = new CEmptyConfigPage(kPages[i].dialogId, i);
        if (page->DialogId() == 0) page->SetDialogId(kPages[i].dialogId);
        AddPage(page, QString::fromLatin1(kPages[i].caption));
    }
    m_pageState.fill(0);
    Create();
}

CConfigSheet::~CConfigSheet() {
    if (!IsDestroyed()) OnDestroySheet();
    if (CORVEDITApp* app = GetApp()) {
        if (app->m_pConfigSheet == this) app->m_pConfigSheet = nullptr;
        if (app->m_pLastActiveSheet == this) app->m_pLastActiveSheet = nullptr;
    }
}

// ---- page states ---------------------------------------------------------------------------

int CConfigSheet::PageState(int page) const {
    return page >= 0 && page < kPageCount ? m_pageState[static_cast<std::size_t>(page)] : 0;
}

void CConfigSheet::MarkPageCurrent(int page) {
    if (page >= 0 && page < GetPageCount()) m_pageState[static_cast<std::size_t>(page)] = 2;
}

void CConfigSheet::MarkPageStale(int page) {
    if (page < 0 || page >= kPageCount) return;
    int& state = m_pageState[static_cast<std::size_t>(page)];
    if (state == 2) state = 1;
}

void CConfigSheet::MarkAllPagesStale() {
    for (int i = 0; i < kPageCount; ++i) MarkPageStale(i);
}

bool CConfigSheet::IsActivePageStale() const { return PageState(GetActiveIndex()) == 1; }

void CConfigSheet::RefreshActivePageIfStale() {
    if (!IsActivePageStale()) return;
    if (CPropertyPage* page = GetActivePage()) page->OnInitDialog();
}

void CConfigSheet::ActivePageSetActive() {
    if (CPropertyPage* page = GetActivePage()) page->OnSetActive();
}

void CConfigSheet::SetActivePage(int page) { CPropertySheet::SetActivePage(page); }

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

void CConfigSheet::EnableApply(bool enable) { EnableApplyButton(enable); }

void CConfigSheet::ClearModified() {
    CORVEDITApp* app = GetApp();
    if (app) app->m_bModified = 0;
    EnableApply(false);
    if (app && app->m_pSetupSheet) app->m_pSetupSheet->EnableApply(false);
}

void CConfigSheet::RefreshAfterLoad() {
    ClearModified();
    MarkAllPagesStale();
    RefreshActivePageIfStale();
}

// ---- buttons --------------------------------------------------------------------------------

void CConfigSheet::ApplyConfigure() {
    CORVEDITApp* app = GetApp();
    CORVEDITView* view = app ? app->ActiveView() : nullptr;
    if (!view) return;
    WaitCursor wait;
    while (view->OnFileSave() != 1) {
        int answer = platform::AppMessageBox(res::LoadString(kSaveFailed), platform::BoxButtons::RetryCancel,
                                             platform::BoxIcon::Error);
        if (answer != platform::IDRETRY) return;
    }
    if (app->m_bOnLine) {
        // RunExchange refuses while the status poll's own exchange runs (Apply
        // from inside its message box): the changes then stay pending.
        CFrameSequences* sequences = app->FrameSequences();
        int sent = sequences ? app->RunExchange([sequences] { return sequences->SendChanges(); }) : 0;
        if (sent != 1) {
            platform::AppMessageBox(res::LoadString(kSendFailed), platform::BoxButtons::Ok, platform::BoxIcon::Error);
            return;
        }
    }
    ClearModified();
    if (g_pConfig && g_pConfigSnapshot) g_pConfigSnapshot->CopyFrom(*g_pConfig);
}

void CConfigSheet::DiscardConfigure() {
    CORVEDITApp* app = GetApp();
    if (app && app->m_bModified) {
        int answer = platform::AppMessageBox(res::LoadString(kDiscardQuestion), platform::BoxButtons::YesNo,
                                             platform::BoxIcon::Warning);
        if (answer != platform::IDYES) return;
        if (g_pConfig && g_pConfigSnapshot) g_pConfig->CopyFrom(*g_pConfigSnapshot);
        ClearModified();
    }
    DestroySheet();
    if (app && app->m_pSetupSheet) {
        app->m_pSetupSheet->MarkAllPagesStale();
        app->m_pSetupSheet->ActivePageSetActive();
    }
}

void CConfigSheet::OkAndClose() {
    CORVEDITApp* app = GetApp();
    if (app && app->m_bModified) ApplyConfigure();
    DestroySheet();
    if (app && app->m_pSetupSheet) app->m_pSetupSheet->ActivePageSetActive();
}

// ---- window ---------------------------------------------------------------------------------

void CConfigSheet::LayoutSheetButtons() {
    CORVEDITApp* app = GetApp();
    int dx = 0, dy = 0;
    if (app && app->m_pSetupSheet) {
        dy = 20;
        const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        int desktopRight = screen ? screen->geometry().right() : 0;
        dx = desktopRight >= frameGeometry().right() + 20 ? 20 : 0;
    }
    Placement placement;
    if (app && app->Settings()) {
        const CPcSettings& s = *app->Settings();
        placement = {s.m_nConfigLeft, s.m_nConfigTop, s.m_nConfigWidth, s.m_nConfigHeight, s.m_nConfigShowCode};
    }
    CreateSheetButtons(dx, dy, placement);
    SetControlId(OkButton(), kIdOk);
    SetControlId(CancelButton(), kIdCancel);
    SetControlId(ApplyButton(), kIdApply);
}

void CConfigSheet::OnPageActivated(int) { RefreshActivePageIfStale(); }

void CConfigSheet::OnActivateSheet() {
    if (CORVEDITApp* app = GetApp()) app->m_pLastActiveSheet = this;
    RefreshActivePageIfStale();
}

QRect CConfigSheet::MaximizeArea() const {
    CORVEDITApp* app = GetApp();
    if (QWidget* view = app ? app->ActiveView() : nullptr)
        return QRect(view->mapToGlobal(QPoint(0, 0)), view->size());
    return CPropertySheet::MaximizeArea();
}

QWidget* CConfigSheet::OtherSheetWindow() const {
    CORVEDITApp* app = GetApp();
    return app && app->m_pSetupSheet ? app->m_pSetupSheet->Window() : nullptr;
}

void CConfigSheet::OnDestroySheet() {
    CORVEDITApp* app = GetApp();
    if (!app) return;
    if (CPcSettings* s = app->Settings(); s && LayoutRecorded()) {
        Placement p = CurrentPlacement();
        s->m_nConfigShowCode = p.showCode;
        s->m_nConfigLeft = p.left;
        s->m_nConfigTop = p.top;
        s->m_nConfigWidth = p.width;
        s->m_nConfigHeight = p.height;
    }
    if (app->m_pConfigSheet == this) app->m_pConfigSheet = nullptr;
    if (app->m_pLastActiveSheet == this) app->m_pLastActiveSheet = nullptr;
}
