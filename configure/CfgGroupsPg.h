/*
 * Declares a page whose state is a mode, a chosen group and a candidate filter, shared by the
 * methods that fill and handle its three grids. The groups, candidate ports and member ports each
 * have a grid with a sorter of its own. The accessors hand out the grids by reference, so a caller
 * works on the page's own grids and not on copies.
 */
#pragma once
// Configure > Groups: which ports belong to each party line and fixed group.
// Choose mode lists the groups; a double-click (or Enter) on one switches to
// member mode, where a click on a candidate port adds it and a click on a
// member removes it.
#include <vector>

#include "controls/Datatbl.h"
#include "controls/GridSorter.h"
#include "app/EditorPage.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class CCfgGroupsPg : public CEditorPage {
    Q_OBJECT
public:
    static constexpr int IDD = 190;
    static constexpr int kPageIndex = 1;
    static constexpr int kGroupGridId = 1037, kCandidateGridId = 1039, kMemberGridId = 1033;
    static constexpr int kGroupBoxId = 1038, kPartyLinesId = 1034, kFixedGroupsId = 1035, kAllGroupsId = 1036;
    static constexpr int kMemberBoxId = 1220, kInterfaceId = 1067, kStationsId = 1068, kAllPortsId = 1069;
    static constexpr int kSelectNewId = 1162, kMembersCaptionId = 1041, kDividerId = 1477;
    static constexpr int kPictureId = 1193, kLabelId = 1194, kDescriptionId = 1195;

    enum Mode { kChooseMode = 0, kMemberMode = 1 };

    explicit CCfgGroupsPg(QWidget* parent = nullptr);
    ~CCfgGroupsPg() override;

    bool OnInitDialog() override;
    void OnDestroy() override;

    void FillGroupGrid(int classMask);
    void ShowSelectedGroup();
    void FillMemberGrid();
    // mask 0 keeps the last one.
    void FillCandidateGrid(int classMask);
    void EnterChooseMode();
    void EnterMemberMode();
    void OnGroupGridDoubleClick(int area);
    void OnGroupGridClick(int column, int area);
    void OnCandidateClick(int row, int column, int area);
    void OnMemberClick(int row, int column, int area);

    CDatatbl& GroupGrid() { return m_groups; }
    CDatatbl& CandidateGrid() { return m_candidates; }
    CDatatbl& MemberGrid() { return m_members; }
    int GetMode() const { return m_nMode; }
    int ChosenGroup() const { return m_nGroup; }
    QWidget* Control(int id) const;

private:
    void SetGridHeadings();
    // Static, so it sees no page state: the grid, its sorter and the ports all come from the
    // caller, and one routine can serve more than one port grid.
    static void FillPortGrid(CDatatbl& grid, CGridSorter& sorter, const std::vector<int>& ports);
    bool HandleKey(CDatatbl& grid, int key);

    // Declared before the grids: members are destroyed in reverse order, so the sorters outlive
    // the grids.
    CGridSorter m_groupSorter, m_memberSorter, m_candidateSorter;
    CDatatbl m_groups, m_candidates, m_members;
    QGroupBox* m_pGroupBox = nullptr;
    QGroupBox* m_pMemberBox = nullptr;
    QRadioButton* m_pPartyLines = nullptr;
    QRadioButton* m_pFixedGroups = nullptr;
    QRadioButton* m_pAllGroups = nullptr;
    QRadioButton* m_pInterface = nullptr;
    QRadioButton* m_pStations = nullptr;
    QRadioButton* m_pAllPorts = nullptr;
    QPushButton* m_pSelectNew = nullptr;
    QLabel* m_pPicture = nullptr;
    QLabel* m_pLabel = nullptr;
    QLabel* m_pDescription = nullptr;
    int m_nGroup = 0;
    // 0 until a filter is given, which is why FillCandidateGrid can take 0 to mean the mask kept
    // here.
    int m_nCandidateMask = 0;
    // Holds a Mode value as a plain int, the type GetMode returns.
    int m_nMode = kChooseMode;
};
