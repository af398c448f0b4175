/*
 * Lists the ports of one kind and shows, for the port at the list's position, its settings and
 * on/off options in two more grids. A radio button sets m_nMode and refills the port list; the
 * current list row then sets m_nPort, and the two together decide which rows the other grids get.
 * Edits are written into *g_pConfig through the localpref functions, so a configuration must exist
 * before the page is initialised. A port number of 0 means that no port is chosen, and the
 * handlers then store nothing.
 */
#include "configure/CfgLocalPrefPg.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "app/HelpContexts.h"
#include "app/OrveditApp.h"
#include "app/WaitCursor.h"
#include "configure/CfgLocalPrefPgRows.h"
#include "controls/ColumnWidths.h"
#include "controls/ControlId.h"
#include "controls/DialogUnits.h"
#include "controls/GridKeys.h"
#include "controls/GridNumbers.h"
#include "model/ConfigImage.h"
#include "model/MessageBoxes.h"
#include "platform/MessageBox.h"
#include "res/StringTable.h"

CCfgLocalPrefPg::CCfgLocalPrefPg(QWidget* parent)
    : CEditorPage(SheetKind::Configure, kPageIndex, kDialogId, parent),
      m_portSorter(gridno::kLocalPrefPorts),
      m_optionSorter(gridno::kLocalPrefOptions),
      m_settingSorter(gridno::kLocalPrefSettings) {
    m_layout = PageLayoutTable(LayoutPage::LocalPreferences);
    setProperty(help::kHelpIdProperty, help::kResourceBase + kDialogId);
    const DialogUnits du(this);
    resize(du.Size(384, 163));

    m_pStations = PlaceControl(new QRadioButton("Stations", this), IDC_STATIONS, du.Rect(7, 4, 55, 10));
    m_pInterfaces = PlaceControl(new QRadioButton("Interfaces", this), IDC_INTERFACES, du.Rect(70, 4, 60, 10));
    m_pRestore = PlaceControl(new QPushButton("Restore Defaults", this), IDC_RESTORE_DEFAULTS, du.Rect(157, 2, 70, 13));

    m_portGrid.Create(this, IDC_PORT_GRID, du.Rect(7, 18, 183, 77));
    m_optionGrid.Create(this, IDC_OPTION_GRID, du.Rect(195, 18, 182, 77));
    m_settingGrid.Create(this, IDC_SETTING_GRID, du.Rect(7, 99, 370, 61));
    PlaceControl(new QLabel(this), IDC_REFERENCE, du.Rect(190, 95, 5, 4))->hide();

    m_portGrid.GetColumns().SetCount(portlist::kColumns);
    m_optionGrid.GetColumns().SetCount(localpref::kGridColumns);
    m_settingGrid.GetColumns().SetCount(localpref::kGridColumns);
    // This gives all columns the same edit mode, and the two value columns are set to 0 further
    // down, so the loop has to run before them.
    for (CDatatbl* g : {&m_portGrid, &m_optionGrid, &m_settingGrid}) {
        CDatatblColumns cols = g->GetColumns();
        for (int c = 0; c < cols.GetCount(); ++c) cols.GetColumn(c).SetEditMode(2);
    }
    // The hidden type code is what the port sorter compares when the Type column is sorted.
    m_portGrid.GetColumns().GetColumn(portlist::kTypeCode).SetHidden(true);
    m_optionGrid.GetColumns().GetColumn(localpref::kValue).SetKind(platform::GridColumnKind::Toggle);
    m_optionGrid.GetColumns().GetColumn(localpref::kValue).SetEditMode(0);
    // The hidden cell carries the row's number in the localpref tables. Rows left out for a port
    // and sorting both make the grid position differ from that number, so handlers must read this
    // cell instead of using the position.
    m_optionGrid.GetColumns().GetColumn(localpref::kRow).SetHidden(true);
    m_settingGrid.GetColumns().GetColumn(localpref::kValue).SetKind(platform::GridColumnKind::List);
    m_settingGrid.GetColumns().GetColumn(localpref::kValue).SetEditMode(0);
    m_settingGrid.GetColumns().GetColumn(localpref::kRow).SetHidden(true);

    connect(m_pStations, &QRadioButton::clicked, this, [this] { OnStations(); });
    connect(m_pInterfaces, &QRadioButton::clicked, this, [this] { OnInterfaces(); });
    connect(m_pRestore, &QPushButton::clicked, this, [this] { OnRestoreDefaults(); });

    platform::GridEvents& pe = m_portGrid.Events();
    pe.RowChanged = [this](int) { SelectCurrentPort(); };
    // A sort moves another port under the position, so the port has to be read again, or the lower
    // grids would show the previous one.
    pe.Click = [this](int, int, int column, int area, bool&) {
        if (area == platform::kGridAreaHeading && m_portSorter.SortByColumn(column)) SelectCurrentPort();
    };
    pe.PreTranslateKey = [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return false;
        return ListGridKeys(m_portGrid, key);
    };

    platform::GridEvents& oe = m_optionGrid.Events();
    oe.CellChanged = [this](int row, int column) { StoreToggle(m_optionGrid, row, column); };
    // A row stands for its option's number plus one, so that the first
    // option is a row like the others; no port, no option.
    BindToggles(m_optionGrid,
                [this](int row) {
                    return m_nPort ? m_optionGrid.GetCells().GetCell(row, localpref::kRow).GetValue().ToInt16() + 1 : 0;
                },
                {{localpref::kValue,
                  [this](const CConfigImage& im, int id) {
                      return localpref::ReadOption(im, m_nMode, id - 1, m_nPort) != 0;
                  },
                  [this](CConfigImage& im, int id, bool on) {
                      localpref::StoreOption(im, m_nMode, id - 1, m_nPort, on);
                      return true;
                  }}});
    // Nothing is reloaded after this sort: each option row brings its own number along, and no
    // other grid depends on the current option.
    oe.Click = [this](int, int, int column, int area, bool&) {
        if (area == platform::kGridAreaHeading) m_optionSorter.SortByColumn(column);
    };
    EditGridRules rules;
    // Column 1 is the value cell in the rows that localpref builds; the row number behind it must
    // stay out of reach of the editing keys. Both lower grids use a copy of these rules.
    rules.lastEditableColumn = 1;
    oe.PreTranslateKey = [this, rules](int key, Qt::KeyboardModifiers m) {
        return EditGridKeys(m_optionGrid, rules, key, m);
    };

    platform::GridEvents& se = m_settingGrid.Events();
    se.RowChanged = [this](int) { LoadSettingChoices(); };
    se.CellChanged = [this](int row, int) { OnSettingChanged(row); };
    se.Click = [this](int, int, int column, int area, bool&) {
        // The sort brings another setting under the position: offer its choices.
        if (area == platform::kGridAreaHeading && m_settingSorter.SortByColumn(column)) LoadSettingChoices();
    };
    se.DropDown = [this](int row, int column) { OnDropDownOpened(row, column); };
    se.CloseUp = [this](int, int) { OnDropDownClosed(); };
    se.PreTranslateKey = [this, rules](int key, Qt::KeyboardModifiers m) {
        return EditGridKeys(m_settingGrid, rules, key, m);
    };
}

CCfgLocalPrefPg::~CCfgLocalPrefPg() = default;

bool CCfgLocalPrefPg::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    WaitCursor wait;
    // This has to be asked before RecordLayout records the layout. It tells the first showing,
    // which selects stations, from later ones, which keep the user's radio button.
    const bool first = !LayoutRecorded();
    RecordLayout();
    SetGridHeadings();
    if (first) m_pStations->setChecked(true);
    // Checking a radio button in code does not emit clicked, so the handler is called directly.
    // This also refills the grids from the image each time the page is initialised.
    if (m_pStations->isChecked())
        OnStations();
    else if (m_pInterfaces->isChecked())
        OnInterfaces();
    MarkCurrent();
    m_dropDown.Reset();
    return true;
}

// The widths go under the same grid numbers from which SetGridHeadings restores them, so the two
// lists must stay in step.
void CCfgLocalPrefPg::OnDestroy() {
    StoreColumnWidths(gridno::kLocalPrefPorts, m_portGrid);
    StoreColumnWidths(gridno::kLocalPrefOptions, m_optionGrid);
    StoreColumnWidths(gridno::kLocalPrefSettings, m_settingGrid);
    CPropertyPage::OnDestroy();
}

void CCfgLocalPrefPg::SetGridHeadings() {
    CDatatblColumns pc = m_portGrid.GetColumns();
    pc.GetColumn(portlist::kType).SetHeading("Type");
    pc.GetColumn(portlist::kLabel).SetHeading("Label");
    pc.GetColumn(portlist::kDescription).SetHeading("Description");
    for (CDatatbl* g : {&m_optionGrid, &m_settingGrid}) {
        CDatatblColumns oc = g->GetColumns();
        oc.GetColumn(localpref::kCaption).SetHeading("Option Description");
        oc.GetColumn(localpref::kValue).SetHeading("Setting");
        oc.GetColumn(localpref::kCaption).SetBackColor(platform::kColorGrey);
        oc.GetColumn(localpref::kValue).SetBackColor(platform::kColorWhite);
    }
    m_portSorter.Attach(&m_portGrid, portlist::kLabel, -1);
    m_portSorter.SetKeyColumn(portlist::kType, portlist::kTypeCode);
    m_optionSorter.Attach(&m_optionGrid, localpref::kCaption, -1);
    m_settingSorter.Attach(&m_settingGrid, localpref::kCaption, -1);
    RestoreColumnWidths(gridno::kLocalPrefPorts, m_portGrid);
    RestoreColumnWidths(gridno::kLocalPrefOptions, m_optionGrid);
    RestoreColumnWidths(gridno::kLocalPrefSettings, m_settingGrid);
}

// The mode must be set before the fill, because the port list and everything below it are chosen
// by it.
void CCfgLocalPrefPg::OnStations() {
    m_nMode = localpref::kStations;
    FillPortGrid();
}

void CCfgLocalPrefPg::OnInterfaces() {
    m_nMode = localpref::kInterfaces;
    FillPortGrid();
}

void CCfgLocalPrefPg::FillPortGrid() {
    WaitCursor wait;
    m_portGrid.SetRedraw(false);
    m_portGrid.GetRows().RemoveAll();
    for (const GridValues& row : localpref::PortRows(*g_pConfig, m_nMode))
        m_portGrid.GetRows().AddRow(kGridAppendRow, row);
    // Rows stay in port order until a heading is clicked.
    m_portGrid.SetRedraw(true);
    // The explicit call covers an empty list too: it resets m_nPort and clears the lower grids,
    // which would otherwise keep rows of the former mode.
    SelectCurrentPort();
}

void CCfgLocalPrefPg::SelectCurrentPort() {
    if (m_portGrid.GetRows().GetCount() > 0) {
        const int row = m_portGrid.GetPosition().GetRow();
        m_nPort = m_portGrid.GetCells().GetCell(row, portlist::kId).GetValue().ToInt16();
        FillOptionGrids();
    } else {
        m_nPort = 0;
        m_optionGrid.GetRows().RemoveAll();
        m_settingGrid.GetRows().RemoveAll();
    }
}

// Both grids are rebuilt instead of updated, since another port may have a different function or
// card and therefore other rows.
void CCfgLocalPrefPg::FillOptionGrids() {
    m_optionGrid.SetRedraw(false);
    m_settingGrid.SetRedraw(false);
    m_optionGrid.GetRows().RemoveAll();
    m_settingGrid.GetRows().RemoveAll();
    const CConfigImage& image = *g_pConfig;
    for (const GridValues& row : localpref::SettingGridRows(image, m_nMode, m_nPort))
        m_settingGrid.GetRows().AddRow(kGridAppendRow, row);
    for (const GridValues& row : localpref::OptionGridRows(image, m_nMode, m_nPort))
        m_optionGrid.GetRows().AddRow(kGridAppendRow, row);
    m_optionGrid.SetRedraw(true);
    m_settingGrid.SetRedraw(true);
    LoadSettingChoices();
}

// The choice list belongs to the whole value column, not to a cell, so it must be replaced
// whenever another setting becomes current: after a move, a sort or a refill. A row without a list
// (id 0) leaves the column as it is.
void CCfgLocalPrefPg::LoadSettingChoices() {
    if (m_settingGrid.GetRows().GetCount() == 0) return;
    const int gridRow = m_settingGrid.GetPosition().GetRow();
    const int r = m_settingGrid.GetCells().GetCell(gridRow, localpref::kRow).GetValue().ToInt16();
    const unsigned id = localpref::SettingChoicesId(m_nMode, r);
    if (id) m_settingGrid.GetColumns().GetColumn(localpref::kValue).SetListItems(res::LoadString(id));
}

// The cell gives only text, so the choice's index is looked up by that text before storing. Text
// that matches no choice is neither stored nor reported as a modification.
void CCfgLocalPrefPg::OnSettingChanged(int gridRow) {
    if (m_nPort == 0) return;
    const int r = m_settingGrid.GetCells().GetCell(gridRow, localpref::kRow).GetValue().ToInt16();
    const std::string text = m_settingGrid.GetCells().GetCell(gridRow, localpref::kValue).GetValue().ToText();
    const int i = localpref::FindChoice(m_nMode, r, text);
    if (i < 0) return;
    if (!localpref::StoreSettingChoice(*g_pConfig, m_nMode, r, m_nPort, i, text)) return;
    NotifyModified();
}

void CCfgLocalPrefPg::OnRestoreDefaults() {
    if (m_nPort == 0) return;
    if (AskWarning(40262) != platform::IDYES) return;
    g_pConfig->ClearPortSettings(m_nPort);
    // The port stays the same, but its rows must be read again to show the values left after
    // clearing.
    SelectCurrentPort();
    NotifyModified();
}

void CCfgLocalPrefPg::OnDropDownOpened(int row, int column) { PlaceDropDownList(m_settingGrid, m_dropDown, row, column); }

void CCfgLocalPrefPg::OnDropDownClosed() { m_dropDown.RecordCloseUp(); }

