#pragma once
// The modeless "Configure" sheet: eight pages over the working image, its own
// OK, Cancel and Apply, and the modified/stale protocol it shares with the
// Setup sheet (one modified flag, one snapshot, each marking the other's
// pages). Reached through GetApp()->m_pConfigSheet.
#include <array>
#include <functional>
#include <vector>

#include "app/EditorSheet.h"
#include "platform/gui/PropertySheet.h"

class CConfigSheet : public CPropertySheet, public CEditorSheet {
    Q_OBJECT
public:
    enum Page {
        kApplications = 0,
        kGroups = 1,
        kAttachments = 2,
        kKeyAssignments = 3,
        kDtmfAccess = 4,
        kLocalPreferences = 5,
        kGlobalAdvanced = 6,
        kLocalAdvanced = 7,
        kPageCount = 8
    };
    // Creates the page for a tab index (null: the tab shows an empty page).
    using PageFactory = std::function<CPropertyPage*(int index)>;

    // Builds the sheet with its pages, the first page active; not shown until
    // LayoutSheetButtons.
    CConfigSheet(const QString& caption, QWidget* parent, int firstPage, const PageFactory& pages);
    ~CConfigSheet() override;

    // ---- CEditorSheet ---------------------------------------------------------------
    void MarkPageStale(int page) override;
    void MarkPageCurrent(int page) override;
    int GetActiveIndex() const override { return CPropertySheet::GetActiveIndex(); }
    void SetActivePage(int page) override;
    void ClearModified() override;
    void RefreshAfterLoad() override;
    // Buttons, cascade from the Setup sheet, the stored "Config" placement.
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
    void DiscardConfigure();
    void ApplyConfigure();

    int PageState(int page) const;

    // Configure pages a change on the given active page marks stale.
    static std::vector<int> PagesMarkedBy(int activePage);

protected:
    void OnOk() override { OkAndClose(); }
    void OnCancel() override { DiscardConfigure(); }
    void OnApply() override { ApplyConfigure(); }
    void OnActivateSheet() override;
    // A page left stale by its OnSetActive is reloaded all the same.
    void OnPageActivated(int index) override;
    QRect MaximizeArea() const override;
    QWidget* OtherSheetWindow() const override;
    void OnDestroySheet() override;

private:
    std::array<int, kPageCount> m_pageState{};
};
