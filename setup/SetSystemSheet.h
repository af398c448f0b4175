#pragma once
// The modeless "Setup" sheet: hardware and labels, attachments, system
// preferences and (with the linking features) linking. The twin of the
// Configure sheet: the same buttons, window handling and modified/stale
// protocol, its own pages, marks and placement. Reached through
// GetApp()->SetupSheet().
#include <functional>
#include <vector>

#include "app/EditorSheetBase.h"
#include "app/PageImageUse.h"

class CSetSystemSheet : public CEditorSheetBase {
    Q_OBJECT
public:
    enum Page { kHardwareLabels = 0, kAttachments = 1, kSystemPreferences = 2, kLinking = 3, kPageCount = 4 };
    using PageFactory = std::function<CPropertyPage*(int index)>;

    // The Linking page is added only with the linking features on
    // (CORVEDITApp::IsLinking()).
    CSetSystemSheet(const QString& caption, QWidget* parent, int firstPage, const PageFactory& pages);
    ~CSetSystemSheet() override;

    // ---- buttons --------------------------------------------------------------------
    void OkAndClose() { ApplyAndClose(); }
    void DiscardSetup() { DiscardChanges(); }
    void ApplySetup() { ApplyChanges(); }


    // Pages a change on the given active Setup page marks stale.
    static std::vector<int> SetupPagesMarkedBy(int activePage);
    static std::vector<int> ConfigurePagesMarkedBy(int activePage);
    // The image bytes each page shows and writes; the marking tables follow it.
    static const PageImageUse& ImageUse(int page);

protected:
    void OnCancel() override { DiscardSetup(); }
    void OnApply() override { ApplySetup(); }
    CEditorSheet* OtherSheet() const override;
    std::vector<int> OwnPagesMarkedBy(int activePage) const override { return SetupPagesMarkedBy(activePage); }
    std::vector<int> OtherPagesMarkedBy(int activePage) const override { return ConfigurePagesMarkedBy(activePage); }
    std::array<int*, 5> PlacementFields(CPcSettings& settings) const override;

};
