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

CEditorSheet* CConfigSheet::OtherSheet() const {
    CORVEDITApp* app = GetApp();
    return app ? app->m_pSetupSheet : nullptr;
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
    Unregister(app->m_pConfigSheet);
}
