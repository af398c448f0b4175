#pragma once
// Configure > Global Advanced: the global label options of one class of
// labels at a time (stations, interfaces, party lines, fixed groups or
// controls) in one editable grid, an option per column.
#include <array>
#include <vector>

#include "controls/ControlLayout.h"
#include "controls/Datatbl.h"
#include "controls/GridKeys.h"
#include "controls/GridSorter.h"
#include "app/EditorPage.h"

class QLabel;
class QRadioButton;
class CORVEDITApp;

// Whether the option in the grid column applies to the label: columns 0-4
// hold no option; otherwise by the label's class.
bool IsGlobalOptionApplicable(int labelId, int column);

class CGlobalAdvPg : public CEditorPage {
    Q_OBJECT
public:
    static constexpr int IDD = 189;
    static constexpr int kPageIndex = 6;
    static constexpr int kGridId = 1018;
    static constexpr int kPictureId = 1193, kLabelId = 1194, kDescriptionId = 1195;
    static constexpr int kStationRadioId = 1022, kInterfaceRadioId = 1019, kPartyLineRadioId = 1021,
                         kFixedGroupRadioId = 1017, kControlRadioId = 1020;

    // Grid columns.
    enum Column {
        kColNumber = 0, kColType, kColTalk, kColListen, kColDescription,
        kColAutoListen, kColLatchDisable, kColAutoSignal, kColPageOverride, kColGlobalIfb, kColGlobalIso,
        kColInUseTally, kColHideLabel, kColPriority, kColLabelId, kColTypeCode, kColumnCount
    };
    enum class LabelKind { Station, Interface, PartyLine, FixedGroup, Control };

    explicit CGlobalAdvPg(QWidget* parent = nullptr);
    ~CGlobalAdvPg() override;

    bool OnInitDialog() override;
    void OnDestroy() override;

    // A radio button was clicked: show that class's columns and labels.
    void SelectKind(LabelKind kind);
    void ShowColumnsForClass();
    void FillLabelGrid(int firstId, int lastId, bool interfaceMode, bool portFilter);
    void ShowSelectedLabel();
    void OnCellChanged(int row, int column);
    void OnGridClick(int row, int column, int area);

    CDatatbl& Grid() { return m_grid; }
    QRadioButton* Radio(LabelKind kind) const;
    LabelKind SelectedKind() const;
    int SelectedLabel() const { return m_nLabelId; }

private:
    void SetGridHeadings();
    void FillSelectedKind();

    CORVEDITApp* m_pApp;
    CGridSorter m_sorter;
    CDatatbl m_grid;
    std::array<QRadioButton*, 5> m_radios{};
    QLabel* m_pPicture = nullptr;
    QLabel* m_pLabel = nullptr;
    QLabel* m_pDescription = nullptr;
    EditGridRules m_keyRules;
    bool m_bInitDone = false;
    int m_nLabelId = -1;
};
