#pragma once
// Configure > Global Advanced: the global label options of one class of
// labels at a time (stations, interfaces, party lines, fixed groups or
// controls) in one editable grid, an option per column.
#include <array>

#include "configure/GlobalAdvPgRows.h"
#include "controls/Datatbl.h"
#include "controls/GridKeys.h"
#include "controls/GridSorter.h"
#include "app/EditorPage.h"

class QLabel;
class QRadioButton;

class CGlobalAdvPg : public CEditorPage {
    Q_OBJECT
public:
    static constexpr int IDD = 189;
    static constexpr int kPageIndex = 6;
    static constexpr int kGridId = 1018;
    static constexpr int kPictureId = 1193, kLabelId = 1194, kDescriptionId = 1195;
    static constexpr int kStationRadioId = 1022, kInterfaceRadioId = 1019, kPartyLineRadioId = 1021,
                         kFixedGroupRadioId = 1017, kControlRadioId = 1020;

    using Column = globaladv::Column;
    using enum globaladv::Column;
    using LabelKind = globaladv::LabelKind;

    explicit CGlobalAdvPg(QWidget* parent = nullptr);
    ~CGlobalAdvPg() override;

    bool OnInitDialog() override;
    void OnDestroy() override;

    // A radio button was clicked: show that class's columns and labels.
    void SelectKind(LabelKind kind);
    void ShowColumnsForClass();
    void FillLabelGrid();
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
    int RowLabel(int row) const;
    void ResortAfterChange();

    CGridSorter m_sorter;
    CDatatbl m_grid;
    std::array<QRadioButton*, 5> m_radios{};
    QLabel* m_pPicture = nullptr;
    QLabel* m_pLabel = nullptr;
    QLabel* m_pDescription = nullptr;
    EditGridRules m_keyRules;
    int m_nLabelId = -1;
};
