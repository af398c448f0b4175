#pragma once
// The modeless "Setup" sheet: hardware and labels, attachments, system
// preferences and (with the linking features) linking. The twin of the
// Configure sheet: the same buttons, window handling and modified/stale
// protocol, its own pages, marks and placement. Reached through
// GetApp()->m_pSetupSheet.
#include <array>
#include <functional>
#include <vector>

#include "app/EditorSheet.h"
#include "platform/gui/PropertySheet.h"

class CSetSystemSheet : public CPropertySheet, public CEditorSheet {
    Q_OBJECT
public:
    enum Page { kHardwareLabels = 0, kAttachments = 1, kSystemPreferences = 2, kLinking = 3, kPageCount = 4 };
    using PageFactory = std::function<CPropertyPage*(int index)>;

    // The Linking page is added only with the linking features on
    // (CORVEDITApp::m_bLinking).
    CSetSystemSheet(const QString& caption, QWidget* parent, int firstPage, const PageFactory& pages);
    ~CSetSystemSheet() override;

    // ---- CEditorSheet ---------------------------------------------------------------
    void MarkPageStale(int page) override;
    void MarkPageCurrent(int page) override;
    int GetActiveIndex() const override { return CPropertySheet::GetActiveIndex(); }
    void SetActivePage(int page) override;
    void ClearModified() override;
    void RefreshAfterLoad() override;
    void LayoutSheetButtons() override;
    QWidget* Window() override { return this; }
    void NotifyModified() override;
    void EnableApply(bool enable) override;
    void MarkAllPagesStale() override;
    bool IsActivePageStale() const override;
    void RefreshActivePageIfStale() override;
    void ActivePageSetActive() override;
    QRect PageLayoutRect() const override { return PageLayoutRectangle(); }
    QRect PageRect() const override { return PageRectangle(); }

    // ---- buttons --------------------------------------------------------------------
    void OkAndClose();
    void DiscardSetup();
    void ApplySetup();

    int PageState(int page) const;

    // Pages a change on the given active Setup page marks stale.
    static std::vector<int> SetupPagesMarkedBy(int activePage);
    static std::vector<int> ConfigurePagesMarkedBy(int activePage);

protected:
    void OnOk() override { OkAndClose(); }
    void OnCancel() override { DiscardSetup(); }
    void OnApply() override { ApplySetup(); }
    void OnActivateSheet() override;
    // A page left stale by its OnSetActive is reloaded all the same.
    void OnPageActivated(int index) override;
    QRect MaximizeArea() const override;
    QWidget* OtherSheetWindow() const override;
    void OnDestroySheet() override;

private:
    std::array<int, kPageCount> m_pageState{};
};
