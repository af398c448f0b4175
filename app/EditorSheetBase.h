#pragma once
// What the "Setup" and "Configure" sheets share: page states, the one
// modified flag and snapshot, Apply, discard and OK, and following the other
// sheet. Each sheet adds its pages, its marking tables and its placement.
#include <array>
#include <vector>

#include "app/EditorSheet.h"
#include "platform/gui/PropertySheet.h"

class CPcSettings;

class CEditorSheetBase : public CPropertySheet, public CEditorSheet {
public:
    CEditorSheetBase(const QString& caption, QWidget* parent, int firstPage, int pageCount);

    // ---- CEditorSheet ---------------------------------------------------------------
    void MarkPageStale(int page) override;
    void MarkPageCurrent(int page) override;
    int GetActiveIndex() const override { return CPropertySheet::GetActiveIndex(); }
    void SetActivePage(int page) override { CPropertySheet::SetActivePage(page); }
    void ClearModified() override;
    void RefreshAfterLoad() override;
    QWidget* Window() override { return this; }
    void CloseWithMainWindow() override;
    // The flag set, Apply enabled on both sheets, the pages the marking tables
    // name for the active page marked stale on both (the other's active page
    // reloaded when that made it stale), the active page current.
    void NotifyModified() override;
    void EnableApply(bool enable) override { EnableApplyButton(enable); }
    void MarkAllPagesStale() override;
    bool IsActivePageStale() const override;
    void RefreshActivePageIfStale() override;
    void ActivePageSetActive() override;
    bool IsDiscarding() const override { return m_bDiscarding; }
    QRect PageLayoutRect() const override { return PageLayoutRectangle(); }
    QRect PageRect() const override { return PageRectangle(); }
    // Buttons, cascade from the other sheet, the stored placement.
    void LayoutSheetButtons() override;

    // NeverShown for a page out of range.
    PageState StateOfPage(int page) const;

protected:
    // The other sheet of the pair, when it is open.
    virtual CEditorSheet* OtherSheet() const = 0;
    // The marking tables: pages of this sheet and of the other one that a
    // change on the given active page makes stale.
    virtual std::vector<int> OwnPagesMarkedBy(int activePage) const = 0;
    virtual std::vector<int> OtherPagesMarkedBy(int activePage) const = 0;
    // This sheet's placement in the settings: left, top, width, height, show code.
    virtual std::array<int*, 5> PlacementFields(CPcSettings& settings) const = 0;

    // Saves the file (Retry/Cancel while it fails), sends the changes when
    // on-line, and only when both worked clears the flag and copies the
    // snapshot.
    void ApplyChanges();
    // After the question, the snapshot comes back into the working image for
    // both sheets; the other sheet reloads.
    void DiscardChanges();
    void ApplyAndClose();

    void OnOk() override { ApplyAndClose(); }
    void OnActivateSheet() override;
    // A page left stale by its OnSetActive is reloaded all the same.
    void OnPageActivated(int) override { RefreshActivePageIfStale(); }
    QRect OwnerArea() const override;
    // Stores the placement and leaves the application's pointers.
    void OnDestroySheet() override;

private:
    // Focus-out commits of every page wait (hold) or never come (abandon).
    void HoldPendingEdits(bool hold);
    void AbandonPendingEdits();

    std::vector<PageState> m_pageState;
    bool m_bDiscarding = false;
};
