#pragma once
// The modeless "Configure" sheet: eight pages over the working image, its own
// OK, Cancel and Apply, and the modified/stale protocol it shares with the
// Setup sheet (one modified flag, one snapshot, each marking the other's
// pages). Reached through GetApp()->ConfigSheet().
#include <functional>
#include <vector>

#include "app/EditorSheetBase.h"
#include "app/PageImageUse.h"

class CConfigSheet : public CEditorSheetBase {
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

    // ---- buttons --------------------------------------------------------------------
    void OkAndClose() { ApplyAndClose(); }
    void DiscardConfigure() { DiscardChanges(); }
    void ApplyConfigure() { ApplyChanges(); }


    // Configure pages a change on the given active page marks stale.
    static std::vector<int> PagesMarkedBy(int activePage);
    // Setup pages it marks stale (when that sheet is open).
    static std::vector<int> SetupPagesMarkedBy(int activePage);
    // The image bytes each page shows and writes; the marking tables follow it.
    static const PageImageUse& ImageUse(int page);

protected:
    void OnCancel() override { DiscardConfigure(); }
    void OnApply() override { ApplyConfigure(); }
    CEditorSheet* OtherSheet() const override;
    std::vector<int> OwnPagesMarkedBy(int activePage) const override { return PagesMarkedBy(activePage); }
    std::vector<int> OtherPagesMarkedBy(int activePage) const override { return SetupPagesMarkedBy(activePage); }
    std::array<int*, 5> PlacementFields(CPcSettings& settings) const override;

};
