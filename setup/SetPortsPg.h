#pragma once
// Setup page 0, "Hardware and Labels": the frame's cards, interfaces and
// modules, and what every port is (function, panels, labels, description,
// interface flags); a second view lists party lines, fixed groups or
// controls. Every change goes straight into the working image and is
// announced to the Setup sheet.
#include <QPointer>

#include <string>
#include <vector>

#include "controls/ControlLayout.h"
#include "controls/Datatbl.h"
#include "controls/DropDownPlacement.h"
#include "controls/GridKeys.h"
#include "controls/GridSorter.h"
#include "app/EditorPage.h"
#include "setup/Katakana.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class CORVEDITApp;

class CSetPortsPg : public CEditorPage {
    Q_OBJECT
public:
    static constexpr int kDialogId = 194;
    static constexpr int kPageIndex = 0;
    // Control ids of the dialog template.
    enum ControlIds : int {
        kIdPorts = 1067,
        kIdFixedGroups = 1068,
        kIdPartyLines = 1069,
        kIdControls = 1289,
        kIdPortsGrid = 1388,
        kIdLabelsGrid = 1387,
        kIdRelayStatic = 1291,
        kIdRelayList = 1390,
        kIdInputStatic = 1292,
        kIdInputList = 1391,
        kIdHideUnused = 1267,
        kIdHardwareOverride = 1389,
        kIdEnterKatakana = 1284,
    };

    explicit CSetPortsPg(QWidget* parent = nullptr);
    ~CSetPortsPg() override;

    bool OnInitDialog() override;
    void OnDestroy() override;
    bool PreTranslateMessage(QObject* target, QEvent* event) override;

    // ---- control handlers ----------------------------------------------------------
    void OnPorts();
    void OnFixedGroups();
    void OnPartyLines();
    void OnControls();
    void OnHideUnusedPorts();
    void OnHardwareOverride();
    void OnRelayModulesChanged();
    void OnInputModulesChanged();

    // ---- ports grid ------------------------------------------------------------------
    void FillPortsGrid();
    void OnRowChanged();
    void OnCellChanged(int row, int column);
    void OnPortsGridClick(int row, int column, int area, bool& cancel);
    void OnDropDown(int row, int column);
    void OnCloseUp();
    void ApplyOverrideToColumns();
    void ColourPortRows();
    bool IsColumnEditable(int column) const;
    // True (after the message) when another label id already uses the text.
    bool IsDuplicateLabel(int id, const std::string& text);

    // ---- labels grid -----------------------------------------------------------------
    void FillLabelsGrid(int first, int last);
    void OnLabelsRowChanged();
    void OnLabelsCellChanged(int row, int column);
    void OnLabelsGridClick(int row, int column, int area);

    CDatatbl& PortsGrid() { return m_portsGrid; }
    CDatatbl& LabelsGrid() { return m_labelsGrid; }
    const RomajiEntryState& Katakana() const { return m_katakana; }

    int m_nPort = 0;
    int m_nLabel = 0;
    bool m_bHideUnused = false;
    bool m_bHardwareOverride = false;

private:
    void CreateControls();
    void BuildPortsGrid();
    void BuildLabelsGrid();
    void ShowPortsView(bool ports);
    void ShowLabelsView(int first, int last, bool controls);
    void PlaceCheckBoxes();
    void FillModuleLists();
    int PortOfRow(int row) const;
    // The fill's rule for the rows: a port with a function, or one without
    // while unused ports are shown and its slot has a card or the hardware
    // is being edited.
    bool IsPortListed(int port) const;
    // After an edit: when the grid no longer lists the ports a fill would
    // list, in the fill's order, the rows are filled again in the user's place.
    void RelistPortsIfNeeded();
    void RelistLabelsIfNeeded();
    void WritePortRow(int row);
    void ColourPortRow(int row);
    void RefreshCardColumn();
    // false when the choice changed nothing worth announcing
    bool ChangePortFunction(int row, int port, const std::string& name);
    void ChangeInterface(int port, const std::string& name);
    void ChangeTalkLabel(int port, const std::string& typed);
    void ChangeListenLabel(int port, const std::string& typed);
    int LabelIdOfRow(int row) const;
    void WriteLabelRow(int row, int id);

    CORVEDITApp* m_pApp;
    CGridSorter m_portsSorter;
    CGridSorter m_labelsSorter;
    CDatatbl m_portsGrid;
    CDatatbl m_labelsGrid;
    EditGridRules m_portsKeys;
    EditGridRules m_labelsKeys;
    DropDownGuard m_dropDown;
    RomajiEntryState m_katakana;
    bool m_bBuilt = false;
    int m_nLabelFirst = 0;  // first and last id of the class the labels grid shows
    int m_nLabelLast = 0;

    QGroupBox* m_pSelectGroup = nullptr;
    QRadioButton* m_pPorts = nullptr;
    QRadioButton* m_pFixedGroups = nullptr;
    QRadioButton* m_pPartyLines = nullptr;
    QRadioButton* m_pControls = nullptr;
    QLabel* m_pRelayStatic = nullptr;
    QComboBox* m_pRelayList = nullptr;
    QLabel* m_pInputStatic = nullptr;
    QComboBox* m_pInputList = nullptr;
    QCheckBox* m_pHideUnused = nullptr;
    QCheckBox* m_pHardwareOverride = nullptr;
    QCheckBox* m_pEnterKatakana = nullptr;
};
