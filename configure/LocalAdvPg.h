#pragma once
// Configure page 7, "Local Advanced": the relation options one source port
// (a station or an interface) has towards every label of a chosen class.
// Which option columns apply depends on the source kind and the target class.
#include <vector>

#include "configure/LocalAdvPgRows.h"
#include "controls/Datatbl.h"
#include "controls/GridSorter.h"
#include "controls/LayoutTables.h"
#include "app/EditorPage.h"

class QLabel;
class QRadioButton;


class CLocalAdvPg : public CEditorPage {
    Q_OBJECT
public:
    static constexpr int kDialogId = 191;
    static constexpr int kPageIndex = 7;
    enum ControlIds {
        IDC_SOURCE_GROUP = 1130,
        IDC_SOURCE_STATION = 1131,
        IDC_SOURCE_INTERFACE = 1138,
        IDC_TARGET_GROUP = 1129,
        IDC_TARGET_STATION = 1132,
        IDC_TARGET_INTERFACE = 1137,
        IDC_TARGET_PARTY_LINE = 1133,
        IDC_TARGET_FIXED_GROUP = 1135,
        IDC_TARGET_CONTROL = 1136,
        IDC_SOURCE_GRID = 1127,
        IDC_TARGET_GRID = 1128,
        IDC_PICTURE = 1193,
        IDC_LABEL = 1194,
        IDC_DESCRIPTION = 1195,
        IDC_REFERENCE = 1477,
    };

    explicit CLocalAdvPg(QWidget* parent = nullptr);
    ~CLocalAdvPg() override;

    bool OnInitDialog() override;
    void OnRelayout() override;
    void OnDestroy() override;

    void OnSourceStation();
    void OnSourceInterface();

    int SourcePort() const { return m_nSource; }
    int TargetLabel() const { return m_nTarget; }
    int TargetMask() const { return m_nTargetMask; }
    CDatatbl& SourceGrid() { return m_sourceGrid; }
    CDatatbl& TargetGrid() { return m_targetGrid; }
    bool IsColumnApplicable(int column) const;

private:
    void SetSourceHeadings();
    void SetTargetHeadings();
    void FillSourceGrid(int classMask);
    void SelectSource();
    void FillTargetGrid(int classMask);
    void SelectTarget();
    // The id of the target label a row stands for; 0 without a source.
    int TargetOfRow(int row) const;
    void BindOptionCells();
    void OnTargetCellChanged(int row, int column);
    void ResortTargets();
    void ShowApplicableColumns();
    bool StationSource() const;
    void RunTargetRadio();

    QRadioButton* m_pSourceStation = nullptr;
    QRadioButton* m_pSourceInterface = nullptr;
    std::vector<std::pair<QRadioButton*, int>> m_targetRadios;  // with their class masks
    QLabel* m_pPicture = nullptr;
    QLabel* m_pLabel = nullptr;
    QLabel* m_pDescription = nullptr;

    CDatatbl m_sourceGrid, m_targetGrid;
    CGridSorter m_sourceSorter, m_targetSorter;
    bool m_bFillingSource = false;  // the fill selects the source once, at its end

    int m_nSource = 0;
    int m_nTarget = 0;
    int m_nTargetMask = 1;
};
