#include "setup/SetSystemSheet.h"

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
constexpr PageSlot kPages[CSetSystemSheet::kPageCount] = {
    {"Hardware and Labels", 194},
    {"Attachments", 193},
    {"System Preferences", 195},
    {"Linking", 272},
};

constexpr unsigned kSaveFailed = 40294;
constexpr unsigned kSendFailed = 58424;
constexpr unsigned kDiscardQuestion = 40225;

// Shown in a slot whose page the factory did not supply, so the tab indexes
// stay those of the table.
class CEmptySetupPage : public CPropertyPage {
public:
    CEmptySetupPage(int dialogId, int index) : CPropertyPage(dialogId), m_nIndex(index) {}
    bool OnInitDialog() override {
        if (CORVEDITApp* app = GetApp(); app && app->m_pSetupSheet) app->m_pSetupSheet->MarkPageCurrent(m_nIndex);
        return true;
    }

private:
    int m_nIndex;
};

}  // namespace

CSetSystemSheet::CSetSystemSheet(const QString& caption, QWidget* parent, int firstPage, const PageFactory& pages)
    : CPropertySheet(caption, parent, firstPage) {
    CORVEDITApp* app = GetApp();
    int count = app && app->m_bLinking ? kPageCount : kLinking;
    for (int i = 0; i < count; ++i) {
        CPropertyPage* page = pages ? pages(i) : nullptr;
        if (!page) page = new CEmptySetupPage(kPages[i].dialogId, i);
        if (page->DialogId() == 0) page->SetDialogId(kPages[i].dialogId);
        AddPage(page, QString::fromLatin1(kPages[i].caption));
    }
    m_pageState.fill(0);
    Create();
}

CSetSystemSheet::~CSetSystemSheet() {
    if (!IsDestroyed()) OnDestroySheet();
    if (CORVEDITApp* app = GetApp()) {
        if (app->m_pSetupSheet == this) app->m_pSetupSheet = nullptr;
        if (app->m_pLastActiveSheet == this) app->m_pLastActiveSheet = nullptr;
    }
}

// ---- page states ---------------------------------------------------------------------------

int CSetSystemSheet::PageState(int page) const {
    return page >= 0 && page < kPageCount ? m_pageState[static_cast<std::size_t>(page)] : 0;
}

void CSetSystemSheet::MarkPageCurrent(int page) {
    // Without the linking features there is no page 3: its entry stays 0.
    if (page >= 0 && page < GetPageCount()) m_pageState[static_cast<std::size_t>(page)] = 2;
}

void CSetSystemSheet::MarkPageStale(int page) {
    if (page < 0 || page >= kPageCount) return;
    int& state = m_pageState[static_cast<std::size_t>(page)];
    if (state == 2) state = 1;
}

void CSetSystemSheet::MarkAllPagesStale() {
    for (int i = 0; i < kPageCount; ++i) MarkPageStale(i);
}

bool CSetSystemSheet::IsActivePageStale() const { return PageState(GetActiveIndex()) == 1; }

void CSetSystemSheet::RefreshActivePageIfStale() {
    if (!IsActivePageStale()) return;
    if (CPropertyPage* page = GetActivePage()) page->OnInitDialog();
}

void CSetSystemSheet::ActivePageSetActive() {
    if (CPropertyPage* page = GetActivePage()) page->OnSetActive();
}

void CSetSystemSheet::SetActivePage(int page) { CPropertySheet::SetActivePage(page); }

std::vector<int> CSetSystemSheet::SetupPagesMarkedBy(int activePage) {
    if (activePage == kHardwareLabels) return {kAttachments, kLinking};
    return {};
}

std::vector<int> CSetSystemSheet::ConfigurePagesMarkedBy(int activePage) {
    switch (activePage) {
    case kHardwareLabels:
    case kLinking: return {6, 1, 0, 2, 7, 3, 4, 5};
    case kAttachments: return {2};
    case kSystemPreferences: return {4};
    default: return {};
    }
}

// ---- the modified flag -----------------------------------------------------------------------

void CSetSystemSheet::NotifyModified() {
    CORVEDITApp* app = GetApp();
    int active = GetActiveIndex();
    if (app) app->m_bModified = 1;
    EnableApply(true);
    for (int page : SetupPagesMarkedBy(active)) MarkPageStale(page);
    if (app && app->m_pConfigSheet) {
        CEditorSheet* configure = app->m_pConfigSheet;
        configure->EnableApply(true);
        for (int page : ConfigurePagesMarkedBy(active)) configure->MarkPageStale(page);
        configure->RefreshActivePageIfStale();
    }
    MarkPageCurrent(active);
}

void CSetSystemSheet::EnableApply(bool enable) { EnableApplyButton(enable); }

void CSetSystemSheet::ClearModified() {
    CORVEDITApp* app = GetApp();
    if (app) app->m_bModified = 0;
    EnableApply(false);
    if (app && app->m_pConfigSheet) app->m_pConfigSheet->EnableApply(false);
}

void CSetSystemSheet::RefreshAfterLoad() {
    ClearModified();
    MarkAllPagesStale();
    RefreshActivePageIfStale();
}

// ---- buttons --------------------------------------------------------------------------------

void CSetSystemSheet::ApplySetup() {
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

void CSetSystemSheet::DiscardSetup() {
    CORVEDITApp* app = GetApp();
    if (app && app->m_bModified) {
        int answer = platform::AppMessageBox(res::LoadString(kDiscardQuestion), platform::BoxButtons::YesNo,
                                             platform::BoxIcon::Warning);
        if (answer != platform::IDYES) return;
        if (g_pConfig && g_pConfigSnapshot) g_pConfig->CopyFrom(*g_pConfigSnapshot);
        ClearModified();
    }
    DestroySheet();
    if (app && app->m_pConfigSheet) {
        app->m_pConfigSheet->MarkAllPagesStale();
        app->m_pConfigSheet->ActivePageSetActive();
    }
}

void CSetSystemSheet::OkAndClose() {
    CORVEDITApp* app = GetApp();
    if (app && app->m_bModified) ApplySetup();
    DestroySheet();
    if (app && app->m_pConfigSheet) app->m_pConfigSheet->ActivePageSetActive();
}

// ---- window ---------------------------------------------------------------------------------

void CSetSystemSheet::LayoutSheetButtons() {
    CORVEDITApp* app = GetApp();
    int dx = 0, dy = 0;
    if (app && app->m_pConfigSheet) {
        dy = 20;
        const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        int desktopRight = screen ? screen->geometry().right() : 0;
        dx = desktopRight >= frameGeometry().right() + 20 ? 20 : 0;
    }
    Placement placement;
    if (app && app->Settings()) {
        const CPcSettings& s = *app->Settings();
        placement = {s.m_nSetupLeft, s.m_nSetupTop, s.m_nSetupWidth, s.m_nSetupHeight, s.m_nSetupShowCode};
    }
    CreateSheetButtons(dx, dy, placement);
    SetControlId(OkButton(), kIdOk);
    SetControlId(CancelButton(), kIdCancel);
    SetControlId(ApplyButton(), kIdApply);
}

void CSetSystemSheet::OnPageActivated(int) { RefreshActivePageIfStale(); }

void CSetSystemSheet::OnActivateSheet() {
    if (CORVEDITApp* app = GetApp()) app->m_pLastActiveSheet = this;
    RefreshActivePageIfStale();
}

QRect CSetSystemSheet::MaximizeArea() const {
    CORVEDITApp* app = GetApp();
    if (QWidget* view = app ? app->ActiveView() : nullptr) return QRect(view->mapToGlobal(QPoint(0, 0)), view->size());
    return CPropertySheet::MaximizeArea();
}

QWidget* CSetSystemSheet::OtherSheetWindow() const {
    CORVEDITApp* app = GetApp();
    return app && app->m_pConfigSheet ? app->m_pConfigSheet->Window() : nullptr;
}

void CSetSystemSheet::OnDestroySheet() {
    CORVEDITApp* app = GetApp();
    if (!app) return;
    if (CPcSettings* s = app->Settings(); s && LayoutRecorded()) {
        Placement p = CurrentPlacement();
        s->m_nSetupShowCode = p.showCode;
        s->m_nSetupLeft = p.left;
        s->m_nSetupTop = p.top;
        s->m_nSetupWidth = p.width;
        s->m_nSetupHeight = p.height;
    }
    if (app->m_pSetupSheet == this) app->m_pSetupSheet = nullptr;
    if (app->m_pLastActiveSheet == this) app->m_pLastActiveSheet = nullptr;
}
