#pragma once
// Configure > Applications: the interfaces that are "applications" (2-wire
// party line, IFB out / program in, telephone, telephone IFB, two-way radio)
// and, for the one chosen, a column of check boxes whose meaning depends on
// its port function. Each box stores the state it shows.
#include <array>

#include "configure/CfgApplicationPgRows.h"
#include "controls/Datatbl.h"
#include "controls/GridSorter.h"
#include "app/EditorPage.h"

class QCheckBox;
class QLabel;

class CCfgApplicationPg : public CEditorPage {
    Q_OBJECT
public:
    static constexpr int IDD = 186;
    static constexpr int kPageIndex = 0;
    static constexpr int kGridId = 1044;
    static constexpr int kPictureId = 1196, kLabelId = 1197, kDescriptionId = 1198;
    static constexpr int kInfoId = 1351;
    static constexpr std::array<int, applications::kBoxCount> kBoxIds = {1284, 1344, 1345, 1346, 1347};
    using Option = applications::Option;

    explicit CCfgApplicationPg(QWidget* parent = nullptr);
    ~CCfgApplicationPg() override;

    bool OnInitDialog() override;
    void OnDestroy() override;

    void ShowSelectedInterface();
    void OnGridClick(int row, int column, int area);

    CDatatbl& Grid() { return m_grid; }
    QCheckBox* OptionBox(int box) const { return m_boxes[static_cast<std::size_t>(box)]; }
    int ShownPort() const { return m_nPort; }

private:
    void SetGridHeadings();
    void HideOptionControls();
    void FillInterfaceGrid();
    // The option of box 0-4 for the interface shown.
    Option BoxOption(std::size_t box) const;

    CGridSorter m_sorter;
    CDatatbl m_grid;
    QLabel* m_pPicture = nullptr;
    QLabel* m_pLabel = nullptr;
    QLabel* m_pDescription = nullptr;
    QLabel* m_pInfo = nullptr;
    std::array<QCheckBox*, applications::kBoxCount> m_boxes{};
    int m_nPort = 0;
    int m_nPortFunction = 0;
};
