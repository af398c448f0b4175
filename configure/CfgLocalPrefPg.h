#pragma once
// Configure page 5, "Local Preferences": the per-port settings and on/off
// options of one station or interface at a time, kept in the port's settings
// record. Which rows are offered depends on the port's function and card.
#include "controls/Datatbl.h"
#include "controls/DropDownPlacement.h"
#include "controls/GridSorter.h"
#include "controls/LayoutTables.h"
#include "app/EditorPage.h"

class QPushButton;
class QRadioButton;

class CCfgLocalPrefPg : public CEditorPage {
    Q_OBJECT
public:
    static constexpr int kDialogId = 192;
    static constexpr int kPageIndex = 5;
    enum ControlIds {
        IDC_STATIONS = 1067,
        IDC_INTERFACES = 1068,
        IDC_RESTORE_DEFAULTS = 1191,
        IDC_PORT_GRID = 1192,
        IDC_OPTION_GRID = 1282,
        IDC_SETTING_GRID = 1283,
        IDC_REFERENCE = 1477,
    };

    explicit CCfgLocalPrefPg(QWidget* parent = nullptr);
    ~CCfgLocalPrefPg() override;

    bool OnInitDialog() override;
    void OnDestroy() override;

    void OnStations();
    void OnInterfaces();
    void OnRestoreDefaults();

    int SelectedPort() const { return m_nPort; }
    int Mode() const { return m_nMode; }
    CDatatbl& PortGrid() { return m_portGrid; }
    CDatatbl& OptionGrid() { return m_optionGrid; }
    CDatatbl& SettingGrid() { return m_settingGrid; }

private:
    void SetGridHeadings();
    void FillPortGrid();
    void SelectCurrentPort();
    void FillOptionGrids();
    void LoadSettingChoices();
    void OnSettingChanged(int row);
    void OnDropDownOpened(int row, int column);
    void OnDropDownClosed();

    QRadioButton* m_pStations = nullptr;
    QRadioButton* m_pInterfaces = nullptr;
    QPushButton* m_pRestore = nullptr;
    CDatatbl m_portGrid, m_optionGrid, m_settingGrid;
    CGridSorter m_portSorter, m_optionSorter, m_settingSorter;

    int m_nPort = 0;
    int m_nMode = 0;
    DropDownGuard m_dropDown;
};
