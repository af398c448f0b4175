/*
 * Shows and edits the frame's ports, party lines, fixed groups and controls in two grids, one
 * visible at a time. Both grids mirror the global configuration image: a fill copies it into rows,
 * an edit passes through a cell handler or toggle binding into the image, and the row is rewritten
 * from what the image then holds. Rows can be sorted, so handlers take the port or label id from a
 * cell, not from the row's position. The override flag decides which port columns accept input and
 * which ports are listed. OnInitDialog has to build the grids before they are filled.
 */
#include "setup/SetPortsPg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>

#include <cstdio>

#include "app/HelpContexts.h"
#include "app/OrveditApp.h"
#include "app/PcSettings.h"
#include "app/WaitCursor.h"
#include "controls/ColumnWidths.h"
#include "controls/ControlId.h"
#include "controls/DialogUnits.h"
#include "controls/GridColumnSetUp.h"
#include "controls/GridNumbers.h"
#include "controls/GridPlace.h"
#include "controls/LayoutTables.h"
#include "model/CodeTables.h"
#include "model/ConfigImage.h"
#include "model/LabelIds.h"
#include "model/MessageBoxes.h"
#include "platform/MessageBox.h"
#include "res/StringTable.h"
#include "setup/Katakana.h"
#include "setup/SetPortsRules.h"

using namespace setports;
namespace fn = model::portfn;

namespace {

constexpr unsigned kDuplicateLabelMsg = 40183;
constexpr unsigned kSplitLabelMsg = 40203;
constexpr unsigned kFunctionResetWarning = 40207;
constexpr unsigned kDefaultsQuestion = 40209;
constexpr unsigned kInterfaceResetQuestion = 40215;

constexpr int kMaxModules = 10;
// The two interface codes for which ChangeInterface picks a function other than FourWire and
// applies its defaults.
constexpr int kCmi35 = 1;
constexpr int kPhx16 = 4;

GridValue Text(const std::string& s) { return GridValue::Text(s); }
// Narrows to 16 bits. PortOfRow and LabelIdOfRow read such cells back with ToInt16, so a number
// stored here has to fit that range to come back unchanged.
GridValue Number(int v) { return GridValue::I2(static_cast<std::int16_t>(v)); }

// Function codes for which ChangePortFunction applies defaults, usually after asking. It consults
// this only when the port had no function before or its label was reset.
bool NeedsDefaultsQuestion(int function) {
    switch (function) {
    case 20: case 22: case 30: case 31: case 40: return true;
    default: return false;
    }
}

// Any nonzero code that is not an interface counts as a station. Code 0, no function, is neither,
// which is why ChangePortFunction tests it separately.
bool IsStationCode(int function) { return function != 0 && !IsInterface(function); }

}  // namespace

// Creates the widgets and event handlers only. Columns and rows wait for OnInitDialog, when the
// image is read.
CSetPortsPg::CSetPortsPg(QWidget* parent)
    : CEditorPage(SheetKind::Setup, kPageIndex, kDialogId, parent),
      m_pApp(GetApp()),
      m_portsSorter(gridno::kHardwarePorts),
      m_labelsSorter(gridno::kHardwareLabels) {
    m_layout = PageLayoutTable(LayoutPage::HardwareLabels);
    setProperty(help::kHelpIdProperty, help::kResourceBase + kDialogId);
    resize(DialogUnits(this).Size(400, 222));
    CreateControls();
}

CSetPortsPg::~CSetPortsPg() = default;

void CSetPortsPg::CreateControls() {
    const DialogUnits du(this);
    m_pSelectGroup = new QGroupBox(QStringLiteral("Select One of:"), this);
    m_pSelectGroup->setGeometry(du.Rect(4, 1, 267, 27));
    const struct { QRadioButton** button; int id; const char* caption; int x, width; } radios[] = {
        {&m_pPorts, kIdPorts, "Ports", 7, 40},
        {&m_pFixedGroups, kIdFixedGroups, "Fixed Groups", 50, 62},
        {&m_pPartyLines, kIdPartyLines, "Party Lines", 115, 56},
        {&m_pControls, kIdControls, "Controls", 174, 50},
    };
    // The group box is the parent, so Qt makes the four buttons exclusive among themselves and
    // their coordinates count from the group's corner, not the page's.
    for (const auto& r : radios)
        *r.button = PlaceControl(new QRadioButton(QString::fromLatin1(r.caption), m_pSelectGroup), r.id,
                                 du.Rect(r.x, 11, r.width, 12));
    // Qt emits clicked for the user's choice but not for setChecked, so code that checks a radio
    // has to switch the view itself, as OnInitDialog does.
    connect(m_pPorts, &QRadioButton::clicked, this, [this] { OnPorts(); });
    connect(m_pFixedGroups, &QRadioButton::clicked, this, [this] { OnFixedGroups(); });
    connect(m_pPartyLines, &QRadioButton::clicked, this, [this] { OnPartyLines(); });
    connect(m_pControls, &QRadioButton::clicked, this, [this] { OnControls(); });

    m_portsGrid.Create(this, kIdPortsGrid, du.Rect(4, 37, 392, 158));
    m_labelsGrid.Create(this, kIdLabelsGrid, du.Rect(4, 37, 392, 158));

    m_pRelayStatic =
        PlaceControl(new QLabel(QStringLiteral("RMX-6 Relay Modules:"), this), kIdRelayStatic, du.Rect(4, 201, 87, 14));
    m_pRelayList = PlaceControl(new QComboBox(this), kIdRelayList, du.Rect(93, 201, 37, 14));
    m_pInputStatic = PlaceControl(new QLabel(QStringLiteral("GIX-6 Input Modules:"), this), kIdInputStatic,
                                  du.Rect(143, 201, 87, 14));
    m_pInputList = PlaceControl(new QComboBox(this), kIdInputList, du.Rect(232, 201, 37, 14));
    // Qt emits activated only when the user picks an entry, so selecting a count from the image in
    // FillModuleLists does not write it back.
    connect(m_pRelayList, &QComboBox::activated, this, [this] { OnRelayModulesChanged(); });
    connect(m_pInputList, &QComboBox::activated, this, [this] { OnInputModulesChanged(); });

    m_pHideUnused =
        PlaceControl(new QCheckBox(QStringLiteral("Hide Unused Ports"), this), kIdHideUnused, du.Rect(293, 6, 100, 10));
    m_pHardwareOverride = PlaceControl(new QCheckBox(QStringLiteral("Hardware Override"), this), kIdHardwareOverride,
                                       du.Rect(293, 19, 100, 10));
    m_pEnterKatakana = PlaceControl(new QCheckBox(QStringLiteral("Enter Katakana"), this), kIdEnterKatakana,
                                    du.Rect(293, 24, 100, 10));
    // At its place, units 24 to 34, it would overlap Hardware Override at 19 to 29. It stays
    // hidden until PlaceCheckBoxes has moved the other two boxes up.
    m_pEnterKatakana->hide();
    connect(m_pHideUnused, &QCheckBox::clicked, this, [this] { OnHideUnusedPorts(); });
    connect(m_pHardwareOverride, &QCheckBox::clicked, this, [this] { OnHardwareOverride(); });
    connect(m_pEnterKatakana, &QCheckBox::clicked, this, [this] { FollowKatakanaBox(m_katakana, m_pEnterKatakana); });

    using Image = CConfigImage;
    // Flag columns are tied to a getter and setter pair of the image and bypass the switch in
    // OnCellChanged. The closing callback relists because the grid may be sorted on the flag that
    // was just toggled.
    BindToggles(m_portsGrid, [this](int row) { return PortOfRow(row); },
                {FlagColumn(kColDtmf, &Image::GetDtmfDecoding, &Image::SetDtmfDecoding),
                 FlagColumn(kColPartyLine, &Image::GetPartyLineEnable, &Image::SetPartyLineEnable)},
                [this](int row, int) {
                    m_nPort = PortOfRow(row);
                    RelistPortsIfNeeded();
                });
    // Same scheme for the labels grid, where the row stands for a label id. The row is also
    // rewritten, so its texts match the image after the flag changes.
    BindToggles(m_labelsGrid, [this](int row) { return LabelIdOfRow(row); },
                {FlagColumn(kLblAvailable, &Image::IsLabelDefined, &Image::SetLabelDefined)},
                [this](int row, int) {
                    m_nLabel = LabelIdOfRow(row);
                    WriteLabelRow(row, m_nLabel);
                    RelistLabelsIfNeeded();
                });
    auto& pe = m_portsGrid.Events();
    pe.RowChanged = [this](int) { OnRowChanged(); };
    pe.CellChanged = [this](int row, int column) { OnCellChanged(row, column); };
    pe.Click = [this](int, int row, int column, int area, bool& cancel) { OnPortsGridClick(row, column, area, cancel); };
    pe.DropDown = [this](int row, int column) { OnDropDown(row, column); };
    pe.CloseUp = [this](int, int) { OnCloseUp(); };
    pe.PreTranslateKey = [this](int key, Qt::KeyboardModifiers m) { return EditGridKeys(m_portsGrid, m_portsKeys, key, m); };
    auto& le = m_labelsGrid.Events();
    le.RowChanged = [this](int) { OnLabelsRowChanged(); };
    le.CellChanged = [this](int row, int column) { OnLabelsCellChanged(row, column); };
    le.Click = [this](int, int row, int column, int area, bool&) { OnLabelsGridClick(row, column, area); };
    le.PreTranslateKey = [this](int key, Qt::KeyboardModifiers m) {
        return EditGridKeys(m_labelsGrid, m_labelsKeys, key, m);
    };

    // The column after this one is the hidden function code, which the keys must not reach.
    m_portsKeys.lastEditableColumn = kColPartyLine;
    m_portsKeys.skipColouredCells = true;
    m_portsKeys.verticalStop = [this](int row, int column) {
        // Looked up from the row at each call, because sorting and refilling move ports between
        // rows.
        const int port = PortOfRow(row);
        return PortStopRule(g_pConfig->GetPortFunction(port), g_pConfig->GetCardType(port), column,
                            m_bHardwareOverride);
    };
    m_labelsKeys.lastEditableColumn = kLblInput;
    m_labelsKeys.skipColouredCells = true;
}

// ---- page pattern -------------------------------------------------------------------------

bool CSetPortsPg::OnInitDialog() {
    // Runs at the first showing and again when the user returns to the page. The first run builds
    // the grids; later runs keep columns, sorting and position and only bring the contents up to
    // date.
    WaitCursor wait;
    CPropertyPage::OnInitDialog();
    const bool onLine = m_pApp && m_pApp->IsOnLine();
    // Read before the build below sets m_bBuilt, since the choice between a plain fill and a
    // place-keeping refill further down still needs the old value.
    const bool reload = m_bBuilt;
    if (reload) {
        m_pHardwareOverride->setEnabled(!onLine);
        // The override cannot stay on while on line. Flag and box are both cleared here because
        // setChecked does not emit clicked, so OnHardwareOverride will not run. This has to
        // precede ApplyOverrideToColumns, which reads the flag.
        if (onLine && m_bHardwareOverride) {
            m_bHardwareOverride = false;
            m_pHardwareOverride->setChecked(false);
        }
        ApplyOverrideToColumns();
    } else {
        // Records the rectangles as created. PlaceCheckBoxes later adjusts the recorded entries,
        // so it must come after this.
        RecordLayout();
        BuildPortsGrid();
        m_pHardwareOverride->setEnabled(!onLine);
        BuildLabelsGrid();
        m_bBuilt = true;
        m_pPorts->setChecked(true);
        // Checking the radio by code triggers no handler, hence the explicit call.
        ShowPortsView(true);
    }
    // Refilled at each showing, since the counts in the image may have changed while another page
    // was up.
    FillModuleLists();
    const auto showView = [this] {
        if (m_pControls->isChecked())
            OnControls();
        else if (m_pFixedGroups->isChecked())
            OnFixedGroups();
        else if (m_pPartyLines->isChecked())
            OnPartyLines();
        else
            OnPorts();
    };
    if (reload) {
        // Back from another page, the user finds the grids where they left them.
        RefillKeepingPlace(m_portsGrid, kColPort, [this] { FillPortsGrid(); });
        // For the three label views showView refills the labels grid with the chosen range; for
        // Ports it only switches visibility.
        RefillKeepingPlace(m_labelsGrid, kLblIndex, showView);
    } else {
        FillPortsGrid();
        showView();
    }
    MarkCurrent();
    // Repeated at each showing because whether Katakana entry is offered may have changed since
    // the last one.
    PlaceCheckBoxes();
    m_dropDown.Reset();
    return true;
}


void CSetPortsPg::OnDestroy() {
    // Without this test, closing a sheet on which the page was never shown would store the widths
    // of grids whose columns were never set up.
    if (!m_bBuilt) return;
    StoreColumnWidths(gridno::kHardwarePorts, m_portsGrid);
    StoreColumnWidths(gridno::kHardwareLabels, m_labelsGrid);
}

// Makes room for the Katakana box when it is offered. In dialog units the column then reads Hide
// Unused 2 to 12, Override 13 to 23, Katakana 24 to 34; otherwise the first two sit at 6 to 16 and
// 19 to 29.
void CSetPortsPg::PlaceCheckBoxes() {
    const bool katakana = KatakanaEntryOffered();
    const int hideTop = katakana ? 2 : 6, overrideTop = katakana ? 13 : 19;
    const DialogUnits du(this);
    const auto place = [this, &du](QWidget* box, int firstRow, int lastRow) {
        QRect r = box->geometry();
        // QRect::setTop leaves the bottom edge where it was and so changes the height; setHeight
        // has to follow it to give the box its ten units again.
        r.setTop(du.Y(firstRow));
        r.setHeight(du.Y(lastRow) - du.Y(firstRow));
        box->setGeometry(r);
        // The re-layout works from the recorded rectangles: keep the new rows there.
        for (LayoutEntry& e : m_layout) {
            // Empty entries are passed over, since they hold no rectangle to correct.
            if (e.controlId != ControlIdOf(box) || e.rect == LayoutRect{}) continue;
            const int h = e.rect.bottom - e.rect.top;
            e.rect.top = du.Y(firstRow);
            // An entry recorded without height keeps none; others take the height just given to
            // the box.
            e.rect.bottom = e.rect.top + (h > 0 ? du.Y(lastRow) - du.Y(firstRow) : 0);
        }
    };
    place(m_pHideUnused, hideTop, hideTop + 10);
    place(m_pHardwareOverride, overrideTop, overrideTop + 10);
    if (katakana) {
        m_pEnterKatakana->show();
    } else {
        m_pEnterKatakana->hide();
        // With the box hidden the user could no longer switch the mode off, and
        // PreTranslateMessage would go on handing keys to the romaji conversion.
        TurnKatakanaOff(m_katakana, m_pEnterKatakana);
    }
}

void CSetPortsPg::FillModuleLists() {
    for (QComboBox* list : {m_pRelayList, m_pInputList}) {
        // Clearing and adding entries moves the current index, which must not reach listeners as a
        // change.
        const QSignalBlocker block(list);
        list->clear();
        // Entries run from 0 to 10, so an entry's index equals its count. The selection below
        // relies on that.
        for (int n = 0; n <= kMaxModules; ++n) list->addItem(QString::number(n));
    }
    // A count beyond the list (from a file or the frame) shows no choice.
    const auto select = [](QComboBox* list, int count) {
        const QSignalBlocker block(list);
        // A count of 7 selects entry 7; a count of 12 selects nothing, and the image keeps its 12
        // until the user picks another number.
        list->setCurrentIndex(count >= 0 && count <= kMaxModules ? count : -1);
    };
    select(m_pRelayList, g_pConfig->GetRelayModuleCount());
    select(m_pInputList, g_pConfig->GetInputModuleCount());
}

// ---- grids set-up -------------------------------------------------------------------------

void CSetPortsPg::BuildPortsGrid() {
    CDatatblColumns columns = m_portsGrid.GetColumns();
    columns.SetCount(kPortColumns);
    // A choice list is one string with tabs between the items. Name 0 is put in front of the names
    // from the string table.
    columns.GetColumn(kColCard).SetListItems(GetNameLists().CardNames[0] + '\t' +
                                             res::LoadString(model::strid::CardList));
    columns.GetColumn(kColInterface).SetListItems(GetNameLists().InterfaceNames[0] + '\t' +
                                                  res::LoadString(model::strid::InterfaceList));
    // No items are set here: the choices depend on the current port, and OnRowChanged supplies
    // them.
    columns.GetColumn(kColFunction).SetKind(platform::GridColumnKind::List);
    columns.GetColumn(kColXpAp).SetKind(platform::GridColumnKind::List);
    columns.GetColumn(kColDtmf).SetKind(platform::GridColumnKind::Toggle);
    columns.GetColumn(kColPartyLine).SetKind(platform::GridColumnKind::Toggle);
    const char* headings[kPortColumns] = {"Type", "Port", "Port Function", "XP/AP\nKeys", "Talk\nLabel",
                                          "Listen\nLabel", "Description", "DTMF\nDecoding", "Card\nSlot",
                                          "Matrix\nCard", "Interface", "Party\nLine", ""};
    for (int c = 0; c < kPortColumns; ++c) columns.GetColumn(c).SetHeading(headings[c]);
    m_portsGrid.SetBackColor(platform::kColorGrey);
    // The page fills these three itself: the picture follows from the function and the slot from
    // the port number.
    for (int c : {kColType, kColPort, kColSlot}) {
        columns.GetColumn(c).SetBackColor(platform::kColorGrey);
        columns.GetColumn(c).SetEditMode(2);
    }
    // Carries the numeric function beside its picture and name, as a sort key for the type column.
    columns.GetColumn(kColFunctionCode).SetHidden(true);
    columns.GetColumn(kColFunctionCode).SetEditMode(2);
    RestoreColumnWidths(gridno::kHardwarePorts, m_portsGrid);
    ApplyOverrideToColumns();
    columns.GetColumn(kColDtmf).SetHidden(false);
    m_portsSorter.Attach(&m_portsGrid, kColPort, -1);
    // The type column holds pictures, which have no useful order of their own, so sorting on it
    // goes by the function code.
    m_portsSorter.SetKeyColumn(kColType, kColFunctionCode);
    m_portsSorter.SetReverseFirst(kColDtmf);
}

// Sets up one grid that serves party lines, fixed groups and controls in turn. ShowLabelsView
// changes the rows and the logic input column per view, while everything set here holds for all
// three.
void CSetPortsPg::BuildLabelsGrid() {
    CDatatblColumns columns = m_labelsGrid.GetColumns();
    columns.SetCount(kLabelColumns);
    const char* headings[kLabelColumns] = {"Type", "Index", "Talk\nLabel", "Listen\nLabel", "Description",
                                           "Available", "Logic Input"};
    for (int c = 0; c < kLabelColumns; ++c) columns.GetColumn(c).SetHeading(headings[c]);
    m_labelsGrid.SetBackColor(platform::kColorGrey);
    // Listen is shown but not typed here: OnLabelsCellChanged accepts talk and description, and
    // Available goes through its toggle binding.
    for (int c : {kLblType, kLblIndex, kLblListen, kLblInput}) {
        columns.GetColumn(c).SetBackColor(platform::kColorGrey);
        columns.GetColumn(c).SetEditMode(2);
    }
    for (int c : {kLblTalk, kLblDescription, kLblAvailable}) {
        columns.GetColumn(c).SetBackColor(platform::kColorWhite);
        columns.GetColumn(c).SetEditMode(0);
    }
    columns.GetColumn(kLblAvailable).SetKind(platform::GridColumnKind::Toggle);
    RestoreColumnWidths(gridno::kHardwareLabels, m_labelsGrid);
    m_labelsSorter.Attach(&m_labelsGrid, kLblIndex, -1);
    m_labelsSorter.SetKeyColumn(kLblType, kLblIndex);
    m_labelsSorter.SetReverseFirst(kLblAvailable);
}

// Divides the columns into two sets that are never open together: normally function, keys, labels
// and flags, under the override the card and the interface along with the module lists. Call it
// after each change of m_bHardwareOverride, or the grid accepts input for the wrong mode.
void CSetPortsPg::ApplyOverrideToColumns() {
    for (int c : {kColFunction, kColXpAp, kColTalk, kColListen, kColDescription, kColDtmf, kColPartyLine})
        SetColumnEditable(m_portsGrid, c, !m_bHardwareOverride);
    for (int c : {kColCard, kColInterface}) SetColumnEditable(m_portsGrid, c, m_bHardwareOverride);
    if (m_pRelayList) m_pRelayList->setEnabled(m_bHardwareOverride);
    if (m_pInputList) m_pInputList->setEnabled(m_bHardwareOverride);
}

bool CSetPortsPg::IsColumnEditable(int column) const { return setports::IsColumnEditable(column, m_bHardwareOverride); }

// ---- views --------------------------------------------------------------------------------

void CSetPortsPg::ShowPortsView(bool ports) {
    // Exactly one grid is visible afterwards. PreTranslateMessage relies on this to choose the
    // grid that gets the keys.
    m_portsGrid.Widget()->setVisible(ports);
    m_labelsGrid.Widget()->setVisible(!ports);
    for (QWidget* w : std::initializer_list<QWidget*>{m_pRelayStatic, m_pRelayList, m_pInputStatic, m_pInputList,
                                                      m_pHideUnused, m_pHardwareOverride})
        w->setVisible(ports);
}

void CSetPortsPg::ShowLabelsView(int first, int last, bool controls) {
    ShowPortsView(false);
    // Logic inputs exist for controls alone, so the column is hidden in the other two views.
    m_labelsGrid.GetColumns().GetColumn(kLblInput).SetHidden(!controls);
    FillLabelsGrid(first, last);
}

// Needs no fill: OnInitDialog fills the ports grid whatever the view, and edits keep it up to
// date. The three label views share a grid and therefore refill it at each switch.
void CSetPortsPg::OnPorts() { ShowPortsView(true); }
void CSetPortsPg::OnPartyLines() { ShowLabelsView(labelid::kFirstPartyLine, labelid::kLastPartyLine, false); }
void CSetPortsPg::OnFixedGroups() { ShowLabelsView(labelid::kFirstFixedGroup, labelid::kLastFixedGroup, false); }
void CSetPortsPg::OnControls() { ShowLabelsView(labelid::kFirstControl, labelid::kLastControl, true); }

void CSetPortsPg::OnHideUnusedPorts() {
    m_bHideUnused = m_pHideUnused->isChecked();
    // Changes the listing only. The image is untouched, so nothing is announced as modified.
    RefillKeepingPlace(m_portsGrid, kColPort, [this] { FillPortsGrid(); });
}

void CSetPortsPg::OnHardwareOverride() {
    m_bHardwareOverride = m_pHardwareOverride->isChecked();
    ApplyOverrideToColumns();
    // A refill is needed besides the new column states, because the override also lists ports
    // without a card.
    RefillKeepingPlace(m_portsGrid, kColPort, [this] { FillPortsGrid(); });
}

void CSetPortsPg::OnRelayModulesChanged() {
    const int count = m_pRelayList->currentText().toInt();
    g_pConfig->SetRelayModuleCount(count);
    NotifyModified();
}

// The logic input texts of the controls depend on this count. They need no refresh here, as the
// list is visible with the ports grid only and choosing Controls fills the labels grid anew.
void CSetPortsPg::OnInputModulesChanged() {
    const int count = m_pInputList->currentText().toInt();
    g_pConfig->SetInputModuleCount(count);
    NotifyModified();
}


// ---- ports grid ---------------------------------------------------------------------------

int CSetPortsPg::PortOfRow(int row) const {
    // Ports count from 1, so 0 tells the caller that the row stands for none. The number comes
    // from the port cell and therefore holds under any sort order.
    if (row < 0 || row >= m_portsGrid.GetRows().GetCount()) return 0;
    return m_portsGrid.GetCells().GetCell(row, kColPort).GetValue().ToInt16();
}

// A port with a function is listed in all modes, so hiding never conceals one in use. A port
// without a function is listed if it has a card, or under the override even without one, but Hide
// Unused Ports removes it in both cases.
bool CSetPortsPg::IsPortListed(int port) const {
    if (g_pConfig->GetPortFunction(port) != 0) return true;
    return !m_bHideUnused && (m_bHardwareOverride || g_pConfig->GetCardType(port) != 0);
}

// An edit rewrites its own rows; only a change of which ports are listed
// (a function set to or from "(None)", a card change) or of where a row
// sorts needs the rows filled again.
void CSetPortsPg::RelistPortsIfNeeded() {
    // Compares what should be listed with what is shown and refills only on a difference, which
    // spares the user a full redraw after most edits of a single cell.
    const int rows = m_portsGrid.GetRows().GetCount();
    int listed = 0;
    for (int p = 1, ports = PortCount(g_pConfig->GetFrameModel()); p <= ports; ++p) listed += IsPortListed(p);
    bool same = listed == rows && m_portsGrid.GetRows().InSortOrder(kColPort);
    // The count alone is not enough: if one port dropped out as another came in, it would stay
    // equal. Rows hold distinct ports, so an equal count with each row still listed means the same
    // set.
    for (int r = 0; same && r < rows; ++r) same = IsPortListed(PortOfRow(r));
    if (!same) RefillKeepingPlace(m_portsGrid, kColPort, [this] { FillPortsGrid(); });
}

// Showing the grid never writes the image; the interface of a trunk port or
// of a QMC-G6 slot is cleared by the edit that makes it one.
void CSetPortsPg::FillPortsGrid() {
    const CConfigImage& img = *g_pConfig;
    // Drawing stays off until sorting and colouring are done, so the intermediate states do not
    // show.
    m_portsGrid.SetRedraw(false);
    CDatatblRows rows = m_portsGrid.GetRows();
    rows.RemoveAll();
    const int ports = PortCount(img.GetFrameModel());
    // One value array serves all rows. Each pass has to set every column, or a cell would keep the
    // value of the port before.
    GridValues v(kPortColumns);
    for (int p = 1; p <= ports; ++p) {
        if (!IsPortListed(p)) continue;
        const int f = img.GetPortFunction(p);
        const int card = img.GetCardType(p);
        // A trunk row shows empty labels, no interface and cleared flags, even where the image
        // still holds values for the port.
        const bool trunk = f == fn::InterframeTrunk;
        v[kColType] = GridValue::Picture(PortFunctionBitmapIndex(f));
        v[kColPort] = Number(p);
        v[kColFunction] = Text(PortFunctionName(f));
        v[kColXpAp] = Text(XpApText(f, img.GetExpansionPanelCount(p), img.GetAssignmentPanelCount(p)));
        v[kColTalk] = Text(trunk ? std::string() : img.GetLabelText(p, 1));
        v[kColListen] = Text(trunk ? std::string() : img.GetLabelText(p, 2));
        v[kColDescription] = Text(trunk ? std::string() : img.GetLabelDescription(p));
        v[kColDtmf] = Number(trunk ? 0 : img.GetDtmfDecoding(p));
        // Eight ports to a slot: port 8 gives 7 / 8 + 1 = 1, port 9 gives 8 / 8 + 1 = 2.
        v[kColSlot] = Number((p - 1) / 8 + 1);
        v[kColCard] = Text(CardName(card));
        v[kColInterface] = Text(InterfaceName(trunk ? 0 : img.GetInterfaceType(p)));
        v[kColPartyLine] = Number(trunk ? 0 : img.GetPartyLineEnable(p));
        v[kColFunctionCode] = Number(f);
        rows.AddRow(kGridAppendRow, v);
    }
    // Sort first, colour second: the colours are set by row position, from the port found there.
    m_portsSorter.Reapply();
    ColourPortRows();
    m_portsGrid.SetRedraw(true);
    // The current row may now stand for another port, so the current port and its choice lists are
    // taken again.
    OnRowChanged();
}

// Which cells are grey depends on the function and the card, so this has to run after either
// changes. Cells that are not grey get their own colour removed, or they would stay grey from an
// earlier function.
void CSetPortsPg::ColourPortRow(int row) {
    const int port = PortOfRow(row);
    const int f = g_pConfig->GetPortFunction(port), card = g_pConfig->GetCardType(port);
    CDatatblCells cells = m_portsGrid.GetCells();
    for (int c : {kColXpAp, kColTalk, kColListen, kColDescription, kColDtmf, kColInterface, kColPartyLine})
        cells.GetCell(row, c).SetBackColor(IsGreyCell(f, card, c) ? std::int32_t(platform::kColorGrey)
                                                                    : platform::kNoColor);
}

void CSetPortsPg::ColourPortRows() {
    for (int r = 0; r < m_portsGrid.GetRows().GetCount(); ++r) ColourPortRow(r);
}

// Type, function, panels, labels, interface flags and colours of a row from the image.
void CSetPortsPg::WritePortRow(int row) {
    // Leaves out port and slot, which never change for a row, and the card, which
    // RefreshCardColumn writes. A new column that depends on the function has to be added both
    // here and in FillPortsGrid.
    const CConfigImage& img = *g_pConfig;
    const int p = PortOfRow(row);
    const int f = img.GetPortFunction(p);
    const bool trunk = f == fn::InterframeTrunk;
    CDatatblCells cells = m_portsGrid.GetCells();
    cells.GetCell(row, kColType).SetValue(GridValue::Picture(PortFunctionBitmapIndex(f)));
    cells.GetCell(row, kColFunction).SetValue(Text(PortFunctionName(f)));
    cells.GetCell(row, kColFunctionCode).SetValue(Number(f));
    cells.GetCell(row, kColXpAp).SetValue(
        Text(XpApText(f, img.GetExpansionPanelCount(p), img.GetAssignmentPanelCount(p))));
    // A row rewritten after a card or function change shows its labels as the
    // fill does: a port that stopped being a trunk shows its labels again.
    cells.GetCell(row, kColTalk).SetValue(Text(trunk ? std::string() : img.GetLabelText(p, 1)));
    cells.GetCell(row, kColListen).SetValue(Text(trunk ? std::string() : img.GetLabelText(p, 2)));
    cells.GetCell(row, kColDescription).SetValue(Text(trunk ? std::string() : img.GetLabelDescription(p)));
    cells.GetCell(row, kColDtmf).SetValue(Number(trunk ? 0 : img.GetDtmfDecoding(p)));
    cells.GetCell(row, kColPartyLine).SetValue(Number(trunk ? 0 : img.GetPartyLineEnable(p)));
    cells.GetCell(row, kColInterface).SetValue(Text(InterfaceName(trunk ? 0 : img.GetInterfaceType(p))));
    ColourPortRow(row);
}

// The function and key lists belong to the whole column, while the valid choices belong to one
// port. They are therefore replaced on each move to another row and after edits that change the
// card, interface or function.
void CSetPortsPg::OnRowChanged() {
    const int row = m_portsGrid.GetPosition().GetRow();
    m_nPort = PortOfRow(row);
    const CConfigImage& img = *g_pConfig;
    const bool oldStations = m_pApp && m_pApp->Settings() && m_pApp->Settings()->m_bAssignOldStations;
    CDatatblColumns columns = m_portsGrid.GetColumns();
    columns.GetColumn(kColFunction)
        .SetListItems(PortFunctionChoices(img.GetCardType(m_nPort), img.GetInterfaceType(m_nPort), oldStations));
    columns.GetColumn(kColXpAp).SetListItems(XpApChoices(img.GetPortFunction(m_nPort)));
}

void CSetPortsPg::OnPortsGridClick(int row, int column, int area, bool& cancel) {
    if (area == platform::kGridAreaHeading) {
        // Sorting can put another port under the current position, so the choice lists are
        // renewed. A heading click is never refused.
        m_portsSorter.SortByColumn(column);
        OnRowChanged();
        return;
    }
    const int port = PortOfRow(row);
    // The click is judged by the clicked row's port, which need not be the current one yet.
    cancel = RefusesClick(g_pConfig->GetPortFunction(port), g_pConfig->GetCardType(port), column,
                          m_bHardwareOverride);
}

void CSetPortsPg::OnDropDown(int row, int column) { PlaceDropDownList(m_portsGrid, m_dropDown, row, column); }

void CSetPortsPg::OnCloseUp() { m_dropDown.RecordCloseUp(); }

// Stores a typed or chosen value in the image. Cases that end in break go on to the relisting and
// the change notice; those that return have changed nothing and stay silent.
void CSetPortsPg::OnCellChanged(int row, int column) {
    // A toggle column has been dealt with by its binding, including the relisting.
    if (StoreToggle(m_portsGrid, row, column)) return;
    CConfigImage& img = *g_pConfig;
    // The row's own port: the event comes for the current row, but the port
    // is read where the value was typed.
    const int p = PortOfRow(row);
    if (p < 1) return;
    m_nPort = p;
    CDatatblCell cell = m_portsGrid.GetCells().GetCell(row, column);
    const std::string text = cell.GetValue().ToText();
    switch (column) {
    case kColCard:
        // The card type is read back before the test, so the decision follows what the image
        // accepted. For a slot that became QMC-G6 the loop clears all eight ports: from port 19 it
        // runs from 18 / 8 * 8 + 1 = 17 to 24.
        img.SetCardType(p, CardCodeFromName(text));
        // A QMC-G6 slot carries no interfaces.
        if (img.GetCardType(p) == kQmcG6Card)
            for (int q = (p - 1) / 8 * 8 + 1; q <= (p - 1) / 8 * 8 + 8; ++q) img.SetInterfaceType(q, 0);
        // Rewrites all rows, since a card change reaches beyond the edited port and can take away
        // trunk functions.
        RefreshCardColumn();
        OnRowChanged();
        break;
    case kColInterface:
        ChangeInterface(p, text);
        WritePortRow(row);
        OnRowChanged();
        break;
    case kColFunction:
        // On false the function was not changed and ChangePortFunction has already put the old
        // name back in the cell.
        if (!ChangePortFunction(row, p, text)) return;
        break;
    case kColXpAp: {
        const int f = img.GetPortFunction(p);
        int expansion = 0, assignment = 0;
        // One chosen text stands for two counts, and its meaning depends on the function. The cell
        // is then written from the stored counts, so it shows what the image kept rather than what
        // was picked.
        XpApFromChoice(f, text, expansion, assignment);
        img.SetExpansionPanelCount(p, expansion);
        img.SetAssignmentPanelCount(p, assignment);
        cell.SetValue(Text(XpApText(f, img.GetExpansionPanelCount(p), img.GetAssignmentPanelCount(p))));
        break;
    }
    case kColTalk:
    case kColListen: {
        // A refused label (a duplicate, or No to the split-label warning)
        // changes nothing and is not announced.
        const std::string talk = img.GetLabelSlot(p, 1), listen = img.GetLabelSlot(p, 2);
        if (column == kColTalk)
            ChangeTalkLabel(p, text);
        else
            ChangeListenLabel(p, text);
        // Both cells are rewritten whichever was edited: a talk label is also stored as the listen
        // label, and after a refusal the old text has to replace the typed one.
        m_portsGrid.GetCells().GetCell(row, kColTalk).SetValue(Text(img.GetLabelText(p, 1)));
        m_portsGrid.GetCells().GetCell(row, kColListen).SetValue(Text(img.GetLabelText(p, 2)));
        // The label methods return no result, so a refusal is recognised by both slots being the
        // same as before the call. Typing the text already stored ends here too.
        if (img.GetLabelSlot(p, 1) == talk && img.GetLabelSlot(p, 2) == listen) return;
        break;
    }
    case kColDescription:
        // Cut to the length limit first, then read back so the cell shows the stored form.
        img.SetLabelDescription(p, text.substr(0, kDescriptionChars));
        cell.SetValue(Text(img.GetLabelDescription(p)));
        break;
    default:
        return;
    }
    // Comes after the cell writes, because the check for sort order looks at the rows as they now
    // stand.
    RelistPortsIfNeeded();
    NotifyModified();
}

void CSetPortsPg::RefreshCardColumn() {
    CConfigImage& img = *g_pConfig;
    CDatatblCells cells = m_portsGrid.GetCells();
    for (int r = 0; r < m_portsGrid.GetRows().GetCount(); ++r) {
        const int p = PortOfRow(r);
        cells.GetCell(r, kColCard).SetValue(Text(CardName(img.GetCardType(p))));
        // The function is taken from the text still in the cell, so this has to precede
        // WritePortRow, which replaces it.
        const bool namesTrunk =
            PortFunctionFromName(cells.GetCell(r, kColFunction).GetValue().ToText()) == fn::InterframeTrunk;
        // A trunk needs a trunk card. A port that lost it goes back to no function, and with Hide
        // Unused Ports on it then drops out of the list; the caller's relisting removes the row,
        // not this loop.
        if (img.GetCardType(p) != kTrunkCard && namesTrunk) img.SetPortFunction(p, 0);
        WritePortRow(r);
    }
}

// Stores the interface and gives a port that has no function yet one to match. A function already
// chosen is left alone.
void CSetPortsPg::ChangeInterface(int port, const std::string& name) {
    CConfigImage& img = *g_pConfig;
    const int code = InterfaceCodeFromName(name);
    img.SetInterfaceType(port, code);
    if (img.GetPortFunction(port) != 0) return;
    if (code == kCmi35 || code == kPhx16) {
        img.SetPortFunction(port, code == kCmi35 ? fn::TwoWirePartyLine : fn::Telephone);
        // The call takes just the port, so the function has to be in the image before it.
        img.ApplyPortFunctionDefaults(port);
    } else {
        img.SetPortFunction(port, fn::FourWire);
    }
}

// Changes a port's function, asking first where settings would be lost. Returns true when the new
// function is stored and the row rewritten, false when the port keeps its old function; in that
// case the cell shows the old name again and the caller announces nothing.
bool CSetPortsPg::ChangePortFunction(int row, int p, const std::string& name) {
    CConfigImage& img = *g_pConfig;
    CDatatblCells cells = m_portsGrid.GetCells();
    const int oldF = img.GetPortFunction(p);
    // The older station models have no code the frame knows: picking one
    // changes nothing rather than clearing the port.
    if (IsOldStationName(name)) {
        cells.GetCell(row, kColFunction).SetValue(Text(PortFunctionName(oldF)));
        return false;
    }
    int newF = PortFunctionFromName(name);
    // Picking the same function again must not lead to questions or a reset.
    if (newF == oldF) {
        cells.GetCell(row, kColFunction).SetValue(Text(PortFunctionName(oldF)));
        return false;
    }
    // Stored before the questions are asked; the refusal branch below puts oldF back.
    img.SetPortFunction(p, newF);
    bool reset = false;
    const bool trunk = oldF == fn::InterframeTrunk || newF == fn::InterframeTrunk;
    // Three cases. From no function, or station to station, nothing is reset. Interface to
    // interface asks about a reset, and No still changes the function but keeps the labels. Any
    // other change, such as station to interface, needs a reset, so No there cancels the whole
    // change. To or from a trunk the reset happens without a question.
    if (oldF == 0 || (IsStationCode(oldF) && IsStationCode(newF))) {
        // a first function, or one station model for another: nothing to ask
    } else if (IsInterface(oldF) && IsInterface(newF)) {
        reset = trunk || AskQuestion(kInterfaceResetQuestion) == platform::IDYES;
    } else if (trunk || AskWarning(kFunctionResetWarning) == platform::IDYES) {
        reset = true;
    } else {
        // Refused: the port stays as it was and nothing is announced.
        img.SetPortFunction(p, oldF);
        WritePortRow(row);
        return false;
    }
    if (reset) {
        img.ResetLabel(p);
        // Stored again so that the port ends with the new function whatever the reset does to that
        // field.
        img.SetPortFunction(p, newF);
        cells.GetCell(row, kColTalk).SetValue(Text(img.GetLabelText(p, 1)));
        cells.GetCell(row, kColListen).SetValue(Text(img.GetLabelText(p, 1)));
        cells.GetCell(row, kColDescription).SetValue(Text(std::string()));
    }
    // Defaults are offered only to a port that is new or was reset, so settings the user chose to
    // keep are not overwritten. A former trunk port gets them without being asked.
    if ((reset || oldF == 0) && NeedsDefaultsQuestion(newF) &&
        (oldF == fn::InterframeTrunk || AskQuestion(kDefaultsQuestion) == platform::IDYES)) {
        img.ApplyPortFunctionDefaults(p);
        if (newF == fn::TelephoneIfb) img.SetAccessPromptsAutoClear(p);
    }
    if (newF == fn::InterframeTrunk) {
        // A trunk port carries no interface.
        img.SetInterfaceType(p, 0);
        // Only the cells are emptied here; WritePortRow below shows a trunk the same way.
        for (int c : {kColTalk, kColListen, kColDescription}) cells.GetCell(row, c).SetValue(Text(std::string()));
    }
    WritePortRow(row);
    // The key choices depend on the function, which has just changed for the current row.
    OnRowChanged();
    return true;
}

// Stores the text as both talk and listen label, so a new talk label also ends an earlier split
// between the two. Empty input stands for the port's default label, which has to pass the
// duplicate check like a typed one.
void CSetPortsPg::ChangeTalkLabel(int p, const std::string& typed) {
    CConfigImage& img = *g_pConfig;
    std::string text = TypedLabel(typed);
    if (text.empty()) text = TypedLabel(CConfigImage::GetDefaultLabelText(p));
    if (IsDuplicateLabel(p, text)) return;
    img.SetLabelText(p, text, 1);
    img.SetLabelText(p, text, 2);
}

// Changes the listen side alone. If that makes it differ from the talk label the user has to
// confirm, except on IfbOutPgmIn ports, where it is stored without a question.
void CSetPortsPg::ChangeListenLabel(int p, const std::string& typed) {
    CConfigImage& img = *g_pConfig;
    std::string text = TypedLabel(typed);
    if (text.empty()) text = TypedLabel(CConfigImage::GetDefaultLabelText(p));
    if (IsDuplicateLabel(p, text)) return;
    // Asked before storing: No keeps the listen label the port had, which
    // may already differ from its talk label. The typed text is cut as the
    // image reads a label back, so this is the split the store would make.
    if (text != img.GetLabelText(p, 1) && img.GetPortFunction(p) != fn::IfbOutPgmIn &&
        AskWarning(kSplitLabelMsg) != platform::IDYES)
        return;
    img.SetLabelText(p, text, 2);
}

// Looks for the text among the talk labels of all other ids, then among the listen labels of the
// other ports. The id itself is left out, so a port may have the same text on both sides. On a
// match it shows the holder's kind and number and returns true; the caller just has to give up the
// change.
bool CSetPortsPg::IsDuplicateLabel(int id, const std::string& text) {
    const CConfigImage& img = *g_pConfig;
    const auto report = [&](int n) {
        char buf[64];
        // The output is limited to the buffer, so an overlong kind name is cut rather than written
        // past its end.
        std::snprintf(buf, sizeof buf, " %s %i", EntityKindName(img.GetLabelClassMask(n)).c_str(),
                      CConfigImage::GetLabelNumber(n));
        ShowError(kDuplicateLabelMsg, buf);
        return true;
    };
    for (int n = 1; n <= labelid::kLast; ++n)
        if (n != id && img.GetLabelText(n, 1) == text) return report(n);
    for (int n = labelid::kFirstPort; n <= labelid::kLastPort; ++n)
        if (n != id && img.GetLabelText(n, 2) == text) return report(n);
    return false;
}

// ---- labels grid --------------------------------------------------------------------------

int CSetPortsPg::LabelIdOfRow(int row) const {
    // The first id is 0 until a label view has been filled, and a row has no meaning before that.
    if (row < 0 || row >= m_labelsGrid.GetRows().GetCount() || m_nLabelFirst == 0) return 0;
    const int index = m_labelsGrid.GetCells().GetCell(row, kLblIndex).GetValue().ToInt16();
    // The index counts from 1 within the view: index 1 is the first id of the range, index 3 the
    // first id plus 2. An index below 1 gives 0, for none.
    return index >= 1 ? m_nLabelFirst + index - 1 : 0;
}

// Refreshes the cells an edit can affect, from the image. After a refused label this is also what
// replaces the typed text with the stored one.
void CSetPortsPg::WriteLabelRow(int row, int id) {
    const CConfigImage& img = *g_pConfig;
    CDatatblCells cells = m_labelsGrid.GetCells();
    cells.GetCell(row, kLblTalk).SetValue(Text(img.GetLabelText(id, 1)));
    cells.GetCell(row, kLblListen).SetValue(Text(img.GetLabelText(id, 2)));
    cells.GetCell(row, kLblDescription).SetValue(Text(img.GetLabelDescription(id)));
    cells.GetCell(row, kLblAvailable).SetValue(Number(img.IsLabelDefined(id)));
}

void CSetPortsPg::FillLabelsGrid(int first, int last) {
    const CConfigImage& img = *g_pConfig;
    // LabelIdOfRow computes ids from this start, and RelistLabelsIfNeeded repeats the fill with
    // both ends. They have to be set before OnLabelsRowChanged runs at the end.
    m_nLabelFirst = first;
    m_nLabelLast = last;
    m_labelsGrid.SetRedraw(false);
    CDatatblRows rows = m_labelsGrid.GetRows();
    rows.RemoveAll();
    GridValues v(kLabelColumns);
    for (int id = first; id <= last; ++id) {
        v[kLblType] = GridValue::Picture(GetLabelBitmapIndex(img, id));
        v[kLblIndex] = Number(CConfigImage::GetLabelNumber(id));
        v[kLblTalk] = Text(img.GetLabelText(id, 1));
        v[kLblListen] = Text(img.GetLabelText(id, 2));
        v[kLblDescription] = Text(img.GetLabelDescription(id));
        v[kLblAvailable] = Number(img.IsLabelDefined(id));
        // Depends on the number of input modules as it stands at the time of the fill.
        v[kLblInput] = Text(labelid::IsControl(id) ? ControlInputText(id, img.GetInputModuleCount()) : std::string());
        rows.AddRow(kGridAppendRow, v);
    }
    // As with the ports, rows are added in id order and then put back into the order the user had
    // chosen.
    m_labelsSorter.Reapply();
    m_labelsGrid.SetRedraw(true);
    OnLabelsRowChanged();
}

void CSetPortsPg::OnLabelsRowChanged() { m_nLabel = LabelIdOfRow(m_labelsGrid.GetPosition().GetRow()); }

void CSetPortsPg::OnLabelsGridClick(int, int column, int area) {
    // Clicks on cells need nothing here; unlike the ports grid, this one refuses none.
    if (area != platform::kGridAreaHeading) return;
    m_labelsSorter.SortByColumn(column);
    // After sorting, the same position can hold another label.
    OnLabelsRowChanged();
}

void CSetPortsPg::OnLabelsCellChanged(int row, int column) {
    // The Available column is stored by its binding, which also rewrites and relists the row.
    if (StoreToggle(m_labelsGrid, row, column)) return;
    CConfigImage& img = *g_pConfig;
    const int id = LabelIdOfRow(row);
    if (id < 1) return;
    m_nLabel = id;
    CDatatblCell cell = m_labelsGrid.GetCells().GetCell(row, column);
    switch (column) {
    case kLblTalk: {
        std::string text = TypedLabel(cell.GetValue().ToText());
        // Remembered before the default text fills the variable, because an emptied label and a
        // typed one are stored differently below.
        const bool emptied = text.empty();
        if (emptied) text = TypedLabel(CConfigImage::GetDefaultLabelText(id));
        // Checked before an emptied label resets the id: a refused label
        // changes nothing and is not announced.
        if (IsDuplicateLabel(id, text)) {
            WriteLabelRow(row, id);
            return;
        }
        // The reset comes first so that it cannot wipe the text stored next. An emptied label ends
        // with its default text and is not marked as defined here; a typed one keeps its other
        // settings and becomes defined.
        if (emptied) img.ResetLabel(id);
        img.SetLabelText(id, text, 1);
        if (!emptied) img.SetLabelDefined(id);
        WriteLabelRow(row, id);
        break;
    }
    case kLblDescription:
        // Unlike a typed talk label, a description does not mark the id as defined.
        img.SetLabelDescription(id, cell.GetValue().ToText().substr(0, kDescriptionChars));
        WriteLabelRow(row, id);
        break;
    default:
        return;
    }
    RelistLabelsIfNeeded();
    NotifyModified();
}

// A label grid sorted on a column the edit changed shows the row where a fill
// puts it.
void CSetPortsPg::RelistLabelsIfNeeded() {
    // Uses the range of the last fill, so the view stays the same while rows move.
    ResortKeepingPlace(m_labelsGrid, kLblIndex, [this] { FillLabelsGrid(m_nLabelFirst, m_nLabelLast); });
}

// ---- keys ---------------------------------------------------------------------------------

bool CSetPortsPg::PreTranslateMessage(QObject* target, QEvent* event) {
    // Outside Katakana mode keys take their normal way. In that mode the visible grid and its text
    // columns are passed on, and the romaji handler decides whether the event is used up.
    if (!m_katakana.mode) return false;
    static constexpr int kPortColumnsServed[] = {kColTalk, kColListen, kColDescription};
    static constexpr int kLabelColumnsServed[] = {kLblTalk, kLblListen, kLblDescription};
    if (m_portsGrid.Widget()->isVisible())
        return HandleRomajiKey(m_katakana, m_portsGrid, kPortColumnsServed, target, event);
    return HandleRomajiKey(m_katakana, m_labelsGrid, kLabelColumnsServed, target, event);
}
