#pragma once
// Configure page 4, "DTMF Access": the inward access codes of the interfaces
// whose DTMF decoding is on. In choose mode the technician picks an interface
// and sets its DTMF options; in edit mode (double-click on an interface) a
// picker of destination labels replaces the list and a click on a cell of the
// code grid stores the picked label for that code.
#include <string>
#include <vector>

#include "controls/Datatbl.h"
#include "controls/GridSorter.h"
#include "controls/LayoutTables.h"
#include "app/EditorPage.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;

class CCfgInwardPg : public CEditorPage {
    Q_OBJECT
public:
    static constexpr int kDialogId = 185;
    static constexpr int kPageIndex = 4;
    static constexpr int kClearAllCommand = 32850;
    enum ControlIds {
        IDC_INTERFACE_TITLE = 1146,
        IDC_ONE_DIGIT = 1332,
        IDC_MULTIPLE = 1330,
        IDC_FIRST_ONLY = 1331,
        IDC_PROMPTS = 1329,
        IDC_INTERFACE_GRID = 1145,
        IDC_CLASS_GROUP = 1367,
        IDC_CLASS_STATION = 1368,
        IDC_CLASS_INTERFACE = 1369,
        IDC_CLASS_PARTY_LINE = 1370,
        IDC_CLASS_FIXED_GROUP = 1371,
        IDC_CLASS_CONTROL = 1372,
        IDC_CLASS_ALL = 1067,
        IDC_PICKER_GRID = 1147,
        IDC_SELECT_NEW = 1148,
        IDC_PICTURE = 1336,
        IDC_LABEL = 1337,
        IDC_DESCRIPTION = 1338,
        IDC_CODE_GRID = 1313,
        IDC_QUICK_GROUP = 1339,
        IDC_STAR_TEXT = 1362,
        IDC_HASH_TEXT = 1363,
        IDC_STAR_CODE = 1360,
        IDC_HASH_CODE = 1361,
        IDC_PASSWORD_GROUP = 1334,
        IDC_PASSWORD_FIRST = 1318,  // to 1325
        IDC_CODES_GROUP = 1333,
        IDC_REFERENCE = 1477,
    };
    // "10-19" ... "50-59"
    static constexpr int kCodeGroupIds[5] = {1284, 1314, 1315, 1316, 1317};

    explicit CCfgInwardPg(QWidget* parent = nullptr);
    ~CCfgInwardPg() override;

    bool OnInitDialog() override;
    void OnRelayout() override;
    void OnDestroy() override;

    void EditCodes();
    void OnSelectNew();
    void OnClearAll();

    int SelectedInterface() const { return m_nPort; }
    int DestinationLabel() const { return m_nDestination; }
    bool InEditMode() const { return m_nMode == 1; }
    CDatatbl& InterfaceGrid() { return m_interfaceGrid; }
    CDatatbl& PickerGrid() { return m_pickerGrid; }
    CDatatbl& CodeGrid() { return m_codeGrid; }
    // The code grid's pop-up menu ("&Select New", "&Clear All"), shown by a
    // right-click in edit mode.
    QMenu* ContextMenu() const { return m_pMenu; }

private:
    void SetGridHeadings();
    void EnableOptionControls(bool enable);
    void ShowChooseControls();
    void ShowEditControls();
    void FillInterfaceGrid();
    void SelectInterface();
    void ShowInterfaceOptions();
    void FillQuickCodeLists();
    void ShowQuickCode(QComboBox* combo, int code);
    void StoreQuickCode(QComboBox* combo, int which, int index);
    void FillCodeGrid();
    void FillDestinationGrid(int classMask);
    void RunSelectedClassRadio();
    void SelectDestination();
    void SetCodeColumnsEditable(bool editable);
    void AssignCodeCell(int row, int column, int area);
    void ClearCodeCell(int row, int column);
    // After a code cell was stored or cleared: the row in its sort place with
    // the current cell on it, the change announced.
    void CodeCellsStored(int row, int column);
    void OnCodeGridKeyDown(int& key);
    void OnCodeGridContextMenu(int row, int area);
    void ShowSelectedTexts(const std::string& label, const std::string& description, int picture);

    QLabel* m_pTitle = nullptr;
    QCheckBox* m_pOneDigit = nullptr;
    QCheckBox* m_pMultiple = nullptr;
    QCheckBox* m_pFirstOnly = nullptr;
    QCheckBox* m_pPrompts = nullptr;
    QGroupBox* m_pClassGroup = nullptr;
    std::vector<QRadioButton*> m_classRadios;  // Station, Interface, Party Lines, Fixed Groups, Controls, All
    QPushButton* m_pSelectNew = nullptr;
    QLabel* m_pPicture = nullptr;
    QLabel* m_pLabel = nullptr;
    QLabel* m_pDescription = nullptr;
    QComboBox* m_pStarCode = nullptr;
    QComboBox* m_pHashCode = nullptr;
    QCheckBox* m_pPasswords[8] = {};
    QGroupBox* m_pCodesGroup = nullptr;
    QCheckBox* m_pCodeGroups[5] = {};
    QMenu* m_pMenu = nullptr;

    CDatatbl m_interfaceGrid, m_pickerGrid, m_codeGrid;
    CGridSorter m_interfaceSorter, m_pickerSorter, m_codeSorter;

    int m_nPort = 0;         // selected interface, 0 none
    int m_nDestination = 0;  // picked label id, 0 none
    int m_nMode = 0;         // 0 choose, 1 edit
    bool m_bOneDigit = false;
};
