#pragma once
// Configure > Attachments: hangs relays, DTMF sequences and routes on labels.
// Choose mode lists the labels; a double-click (or Enter) on one switches to
// assign mode, where a click on an available attachment attaches it and a
// click on an assigned one detaches it.
#include "configure/CfgControlsPgRows.h"
#include "controls/Datatbl.h"
#include "controls/GridSorter.h"
#include "app/EditorPage.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class CCfgControlsPg : public CEditorPage {
    Q_OBJECT
public:
    static constexpr int IDD = 188;
    static constexpr int kPageIndex = 2;
    static constexpr int kLabelGridId = 1007, kAvailableGridId = 1006, kAssignedGridId = 1004;
    static constexpr int kLabelBoxId = 1214, kStationId = 1014, kInterfaceId = 1011, kPartyLinesId = 1013,
                         kFixedGroupsId = 1010, kControlsId = 1009, kAllLabelsId = 1012;
    static constexpr int kKindBoxId = 1215, kRelaysId = 1068, kSequencesId = 1067, kRoutesId = 1069,
                         kAllKindsId = 1070;
    static constexpr int kSelectNewId = 1216, kAssignedCaptionId = 1005, kHideId = 1284, kDividerId = 1477;
    static constexpr int kPictureId = 1217, kLabelId = 1218, kDescriptionId = 1219;

    enum Mode { kChooseMode = 0, kAssignMode = 1 };
    using enum cfgattach::Kind;

    explicit CCfgControlsPg(QWidget* parent = nullptr);
    ~CCfgControlsPg() override;

    bool OnInitDialog() override;
    void OnDestroy() override;

    // mask or kind 0 keeps the last one.
    void FillLabelGrid(int classMask);
    void FillAttachmentGrid(int kind);
    void FillAssignedGrid();
    void ShowSelectedLabel();
    void EnterChooseMode();
    // "Select New": back to choose mode with the label list refilled.
    void OnSelectNew();
    void EnterAssignMode(int area, int row);
    void OnLabelGridClick(int column, int area);
    void OnAttachmentClick(int row, int column, int area);
    void OnAssignedClick(int row, int column, int area);
    void OnHideUnattached();

    CDatatbl& LabelGrid() { return m_labels; }
    CDatatbl& AvailableGrid() { return m_available; }
    CDatatbl& AssignedGrid() { return m_assigned; }
    int GetMode() const { return m_nMode; }
    int ChosenLabel() const { return m_nLabel; }
    QWidget* Control(int id) const;

private:
    void SetGridHeadings();
    bool HandleKey(CDatatbl& grid, int key);

    CGridSorter m_labelSorter, m_availableSorter, m_assignedSorter;
    CDatatbl m_labels, m_available, m_assigned;
    QGroupBox* m_pLabelBox = nullptr;
    QGroupBox* m_pKindBox = nullptr;
    QRadioButton* m_pStation = nullptr;
    QRadioButton* m_pInterface = nullptr;
    QRadioButton* m_pPartyLines = nullptr;
    QRadioButton* m_pFixedGroups = nullptr;
    QRadioButton* m_pControls = nullptr;
    QRadioButton* m_pAllLabels = nullptr;
    QRadioButton* m_pRelays = nullptr;
    QRadioButton* m_pSequences = nullptr;
    QRadioButton* m_pRoutes = nullptr;
    QRadioButton* m_pAllKinds = nullptr;
    QPushButton* m_pSelectNew = nullptr;
    QCheckBox* m_pHide = nullptr;
    QLabel* m_pPicture = nullptr;
    QLabel* m_pLabel = nullptr;
    QLabel* m_pDescription = nullptr;
    int m_nLabel = 0;
    int m_nMode = kChooseMode;
    int m_nLabelMask = 79;  // every label class
    int m_nKind = kAllKinds;
    bool m_bHideUnattached = false;
};
