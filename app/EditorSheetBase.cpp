#include "app/EditorSheetBase.h"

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
constexpr unsigned kSaveFailed = 40294;
constexpr unsigned kDiscardQuestion = 40225;
}  // namespace

CEditorSheetBase::CEditorSheetBase(const QString& caption, QWidget* parent, int firstPage, int pageCount)
    : CPropertySheet(caption, parent, firstPage),
      m_pageState(static_cast<std::size_t>(pageCount), PageState::NeverShown) {}

// ---- page states ---------------------------------------------------------------------------

PageState CEditorSheetBase::StateOfPage(int page) const {
    return page >= 0 && page < static_cast<int>(m_pageState.size()) ? m_pageState[static_cast<std::size_t>(page)]
                                                                     : PageState::NeverShown;
}

void CEditorSheetBase::MarkPageCurrent(int page) {
    if (page >= 0 && page < GetPageCount() && page < static_cast<int>(m_pageState.size()))
        m_pageState[static_cast<std::size_t>(page)] = PageState::Current;
}

void CEditorSheetBase::MarkPageStale(int page) {
    if (page < 0 || page >= static_cast<int>(m_pageState.size())) return;
    PageState& state = m_pageState[static_cast<std::size_t>(page)];
    if (state == PageState::Current) state = PageState::Stale;
}

void CEditorSheetBase::MarkAllPagesStale() {
    for (int i = 0; i < static_cast<int>(m_pageState.size()); ++i) MarkPageStale(i);
}

bool CEditorSheetBase::IsActivePageStale() const { return StateOfPage(GetActiveIndex()) == PageState::Stale; }

void CEditorSheetBase::RefreshActivePageIfStale() {
    if (!IsActivePageStale()) return;
    if (CPropertyPage* page = GetActivePage()) page->OnInitDialog();
}

void CEditorSheetBase::ActivePageSetActive() {
    if (CPropertyPage* page = GetActivePage()) page->OnSetActive();
    // A page left stale here would go on taking clicks on what the image no
    // longer holds.
    RefreshActivePageIfStale();
}

void CEditorSheetBase::NotifyModified() {
    CORVEDITApp* app = GetApp();
    const int active = GetActiveIndex();
    if (app) app->SetModified(true);
    EnableApply(true);
    for (int page : OwnPagesMarkedBy(active)) MarkPageStale(page);
    if (CEditorSheet* other = OtherSheet()) {
        other->EnableApply(true);
        for (int page : OtherPagesMarkedBy(active)) other->MarkPageStale(page);
        other->RefreshActivePageIfStale();
    }
    MarkPageCurrent(active);
}

void CEditorSheetBase::ClearModified() {
    if (CORVEDITApp* app = GetApp()) app->SetModified(false);
    EnableApply(false);
    if (CEditorSheet* other = OtherSheet()) other->EnableApply(false);
}

void CEditorSheetBase::RefreshAfterLoad() {
    ClearModified();
    MarkAllPagesStale();
    RefreshActivePageIfStale();
}

// ---- buttons --------------------------------------------------------------------------------

void CEditorSheetBase::ApplyChanges() {
    CORVEDITApp* app = GetApp();
    CORVEDITView* view = app ? app->ActiveView() : nullptr;
    if (!view) return;
    WaitCursor wait;
    // The save may find the frame gone and go off-line: the changes then
    // reached the file only, and stay pending for the frame.
    const bool wasOnLine = app->IsOnLine();
    // A file chosen for an untitled image is asked over the sheet.
    while (view->OnFileSave(Window()) != 1) {
        int answer = platform::AppMessageBox(res::LoadString(kSaveFailed), platform::BoxButtons::RetryCancel,
                                             platform::BoxIcon::Error);
        if (answer != platform::IDRETRY) return;
    }
    // A send that fails (or is refused while the status poll's own exchange
    // runs, Apply from inside its message box) has said so; the changes then
    // stay pending.
    if (wasOnLine && (!app->IsOnLine() || app->SendChangesToFrame() != 1)) return;
    ClearModified();
    if (g_pConfig && g_pConfigSnapshot) g_pConfigSnapshot->CopyFrom(*g_pConfig);
}

void CEditorSheetBase::DiscardChanges() {
    CORVEDITApp* app = GetApp();
    // The question takes the focus: what the user typed and has not stored
    // yet is neither stored nor dropped until the answer.
    HoldPendingEdits(true);
    if (app && app->IsModified()) {
        int answer = platform::AppMessageBox(res::LoadString(kDiscardQuestion), platform::BoxButtons::YesNo,
                                             platform::BoxIcon::Warning);
        if (answer != platform::IDYES) {
            // The sheet stays open; the typed text is stored as it would be.
            HoldPendingEdits(false);
            return;
        }
    }
    AbandonPendingEdits();
    if (app && app->IsModified()) {
        if (g_pConfig && g_pConfigSnapshot) g_pConfig->CopyFrom(*g_pConfigSnapshot);
        ClearModified();
    }
    DestroySheet();
    if (CEditorSheet* other = OtherSheet()) {
        other->MarkAllPagesStale();
        other->ActivePageSetActive();
    }
}

void CEditorSheetBase::CloseWithMainWindow() {
    // The main window's question decided about the changes; text not yet
    // stored goes with the sheet, and nothing stores it while it goes.
    AbandonPendingEdits();
    DestroySheet();
}

void CEditorSheetBase::HoldPendingEdits(bool hold) {
    m_bDiscarding = hold;
    for (int i = 0; i < GetPageCount(); ++i)
        if (CPropertyPage* page = GetPage(i)) page->HoldPendingEdits(hold);
}

void CEditorSheetBase::AbandonPendingEdits() {
    // Stays set: the sheet is on its way out.
    m_bDiscarding = true;
    for (int i = 0; i < GetPageCount(); ++i)
        if (CPropertyPage* page = GetPage(i)) page->DiscardPendingEdits();
}

void CEditorSheetBase::ApplyAndClose() {
    CORVEDITApp* app = GetApp();
    if (app && app->IsModified()) OnApply();
    DestroySheet();
    if (CEditorSheet* other = OtherSheet()) other->ActivePageSetActive();
}

// ---- window ---------------------------------------------------------------------------------

void CEditorSheetBase::OnActivateSheet() {
    if (CORVEDITApp* app = GetApp()) app->SetLastActiveSheet(this);
    RefreshActivePageIfStale();
}

QRect CEditorSheetBase::OwnerArea() const {
    CORVEDITApp* app = GetApp();
    if (QWidget* view = app ? app->ActiveView() : nullptr) return QRect(view->mapToGlobal(QPoint(0, 0)), view->size());
    return CPropertySheet::OwnerArea();
}

void CEditorSheetBase::LayoutSheetButtons() {
    CORVEDITApp* app = GetApp();
    int dx = 0, dy = 0;
    if (OtherSheet()) {
        dy = 20;
        const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        int desktopRight = screen ? screen->geometry().right() : 0;
        // Measured where the sheet starts: at the view's top-left corner.
        dx = desktopRight >= OwnerArea().left() + FrameRect().width() - 1 + 20 ? 20 : 0;
    }
    Placement placement;
    if (app && app->Settings()) {
        const std::array<int*, 5> f = PlacementFields(*app->Settings());
        placement = {*f[0], *f[1], *f[2], *f[3], *f[4]};
    }
    CreateSheetButtons(dx, dy, placement);
    SetControlId(OkButton(), kIdOk);
    SetControlId(CancelButton(), kIdCancel);
    SetControlId(ApplyButton(), kIdApply);
}

void CEditorSheetBase::OnDestroySheet() {
    CORVEDITApp* app = GetApp();
    if (!app) return;
    if (CPcSettings* s = app->Settings(); s && LayoutRecorded()) {
        const Placement p = CurrentPlacement();
        const std::array<int*, 5> f = PlacementFields(*s);
        *f[0] = p.left;
        *f[1] = p.top;
        *f[2] = p.width;
        *f[3] = p.height;
        *f[4] = p.showCode;
    }
    app->SheetClosed(this);
}
