/*
 * Lets the user choose an interface and give its inward access codes talk and listen destinations,
 * next to its options, passwords and quick codes. Mode 0 shows the interface grid; mode 1 puts the
 * destination picker in its place. SelectInterface sets m_nPort, which the bindings, the code grid
 * and the picker read; SelectDestination sets m_nDestination, which a click in the code grid
 * writes to the clicked cell. Edits go straight into g_pConfig, and the grids are filled from it.
 * Refilling the interface or picker grid selects its current row again, so both ids follow what is
 * shown.
 */
#include "configure/CfgInwardPg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include "app/HelpContexts.h"
#include "app/OrveditApp.h"
#include "app/WaitCursor.h"
#include "configure/CfgInwardPgRows.h"
#include "controls/ColumnWidths.h"
#include "controls/ControlId.h"
#include "controls/DialogUnits.h"
#include "controls/GridKeys.h"
#include "controls/GridNumbers.h"
#include "controls/GridPlace.h"
#include "model/ConfigImage.h"
#include "model/LabelIds.h"

namespace {

// Matched by position with the class radios made in the constructor: RunSelectedClassRadio uses
// the index of the checked radio to look up its mask, so both orders must change together.
constexpr int kClassMasks[6] = {LabelClassStation, LabelClassInterface, LabelClassPartyLine,
                                LabelClassFixedGroup, LabelClassControl, LabelClassAll};
}  // namespace

// Builds the controls of both modes, then wires the bindings, menu, columns and grid events. It
// fills no grid; that starts in OnInitDialog.
CCfgInwardPg::CCfgInwardPg(QWidget* parent)
    : CEditorPage(SheetKind::Configure, kPageIndex, kDialogId, parent),
      m_interfaceSorter(gridno::kDtmfInterfaces),
      m_pickerSorter(gridno::kDtmfDestinations),
      m_codeSorter(gridno::kDtmfCodes) {
    m_layout = PageLayoutTable(LayoutPage::DtmfAccess);
    setProperty(help::kHelpIdProperty, help::kResourceBase + kDialogId);
    const DialogUnits du(this);
    resize(du.Size(384, 163));

    // Left half, choose mode.
    m_pTitle =
        PlaceControl(new QLabel("Interface for Inward Access", this), IDC_INTERFACE_TITLE, du.Rect(7, 3, 120, 9));
    m_pOneDigit = PlaceControl(new QCheckBox("One Digit Codes", this), IDC_ONE_DIGIT, du.Rect(7, 13, 72, 11));
    m_pMultiple = PlaceControl(new QCheckBox("Multiple Codes", this), IDC_MULTIPLE, du.Rect(82, 13, 70, 11));
    m_pFirstOnly = PlaceControl(new QCheckBox("First Code Only", this), IDC_FIRST_ONLY, du.Rect(7, 24, 72, 11));
    m_pPrompts =
        PlaceControl(new QCheckBox("Access Prompts / Auto Clear", this), IDC_PROMPTS, du.Rect(82, 24, 112, 11));
    // Overlaps the area of the picker grid, so only one of the two may be visible;
    // ShowChooseControls and ShowEditControls make the switch.
    m_interfaceGrid.Create(this, IDC_INTERFACE_GRID, du.Rect(7, 37, 183, 123));
    // Left half, edit mode.
    m_pClassGroup = PlaceControl(new QGroupBox("Select One of:", this), IDC_CLASS_GROUP, du.Rect(7, 2, 133, 44));
    const struct { int id; const char* text; QRect r; } radios[6] = {
        {IDC_CLASS_STATION, "Station", du.Rect(11, 11, 40, 11)},
        {IDC_CLASS_INTERFACE, "Interface", du.Rect(66, 11, 48, 11)},
        {IDC_CLASS_PARTY_LINE, "Party Lines", du.Rect(11, 22, 54, 11)},
        {IDC_CLASS_FIXED_GROUP, "Fixed Groups", du.Rect(66, 22, 61, 11)},
        {IDC_CLASS_CONTROL, "Controls", du.Rect(11, 33, 45, 11)},
        {IDC_CLASS_ALL, "All", du.Rect(66, 33, 26, 11)},
    };
    for (int i = 0; i < 6; ++i) {
        auto* radio = PlaceControl(new QRadioButton(radios[i].text, this), radios[i].id, radios[i].r);
        m_classRadios.push_back(radio);
        const int mask = kClassMasks[i];
        // The clicked signal comes from the user and not from setChecked, so code that checks a
        // radio must fill the picker itself. The mask is captured by value because it lives for
        // one turn of the loop.
        connect(radio, &QRadioButton::clicked, this, [this, mask] { FillDestinationGrid(mask); });
    }
    m_pickerGrid.Create(this, IDC_PICKER_GRID, du.Rect(7, 48, 183, 112));
    m_pSelectNew = PlaceControl(new QPushButton("Select New", this), IDC_SELECT_NEW, du.Rect(143, 12, 47, 14));
    // Right half, both modes.
    m_pPicture = PlaceControl(new QLabel(this), IDC_PICTURE, du.Rect(197, 3, 11, 10));
    m_pLabel = PlaceControl(new QLabel(this), IDC_LABEL, du.Rect(212, 3, 40, 9));
    m_pDescription = PlaceControl(new QLabel(this), IDC_DESCRIPTION, du.Rect(255, 3, 120, 9));
    m_codeGrid.Create(this, IDC_CODE_GRID, du.Rect(197, 16, 115, 144));
    PlaceControl(new QGroupBox("Quick Codes", this), IDC_QUICK_GROUP, du.Rect(315, 14, 65, 36));
    PlaceControl(new QLabel("*", this), IDC_STAR_TEXT, du.Rect(320, 24, 6, 9));
    PlaceControl(new QLabel("#", this), IDC_HASH_TEXT, du.Rect(320, 37, 6, 9));
    m_pStarCode = PlaceControl(new QComboBox(this), IDC_STAR_CODE, du.Rect(330, 22, 45, 12));
    m_pHashCode = PlaceControl(new QComboBox(this), IDC_HASH_CODE, du.Rect(330, 35, 45, 12));
    // Editable so that ShowQuickCode can show a number that is not in the list. NoInsert keeps
    // typed text from becoming an item, which StoreQuickCode would then accept.
    for (QComboBox* combo : {m_pStarCode, m_pHashCode}) {
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
    }
    PlaceControl(new QGroupBox("Enable Passwds", this), IDC_PASSWORD_GROUP, du.Rect(315, 52, 65, 50));
    for (int n = 0; n < 8; ++n) {
        const QByteArray caption = QByteArray::number(n + 1);
        // Two columns of four: n = 5 is captioned 6 and lands at x = 320 + 28 = 348, y = 62 + 10 =
        // 72. The ids must stay consecutive from IDC_PASSWORD_FIRST.
        m_pPasswords[n] = PlaceControl(new QCheckBox(caption.constData(), this), IDC_PASSWORD_FIRST + n,
                                       du.Rect(320 + 28 * (n / 4), 62 + 10 * (n % 4), 24, 10));
        // The lambdas read m_nPort when they run, not when they are bound, so one binding serves
        // whichever interface is selected at that moment.
        BindCheck(m_pPasswords[n], [this, n](const CConfigImage& im) { return im.GetPasswordEnabled(m_nPort, n) != 0; },
                  [this, n](CConfigImage& im, bool on) { im.SetPasswordEnabled(m_nPort, n, on); });
    }
    m_pCodesGroup = PlaceControl(new QGroupBox("Enable Codes", this), IDC_CODES_GROUP, du.Rect(315, 104, 65, 56));
    const char* groupCaptions[5] = {"10-19", "20-29", "30-39", "40-49", "50-59"};
    for (int g = 0; g < 5; ++g) {
        m_pCodeGroups[g] =
            PlaceControl(new QCheckBox(groupCaptions[g], this), kCodeGroupIds[g], du.Rect(320, 114 + 9 * g, 50, 9));
        BindCheck(m_pCodeGroups[g],
                  [this, g](const CConfigImage& im) { return im.GetCodeGroupEnabled(m_nPort, g) != 0; },
                  [this, g](CConfigImage& im, bool on) { im.SetCodeGroupEnabled(m_nPort, g, on); });
    }
    PlaceControl(new QLabel(this), IDC_REFERENCE, du.Rect(190, 16, 7, 4))->hide();

    // The boxes show and store the selected interface's options; they are
    // disabled while no interface is selected.
    BindCheck(m_pMultiple, [this](const CConfigImage& im) { return im.GetMultipleCodes(m_nPort) != 0; },
              [this](CConfigImage& im, bool on) { im.SetMultipleCodes(m_nPort, on); });
    BindCheck(m_pFirstOnly, [this](const CConfigImage& im) { return im.GetFirstCodeOnly(m_nPort) != 0; },
              [this](CConfigImage& im, bool on) { im.SetFirstCodeOnly(m_nPort, on); });
    BindCheck(m_pPrompts, [this](const CConfigImage& im) { return im.GetAccessPromptsAutoClear(m_nPort) != 0; },
              [this](CConfigImage& im, bool on) { im.SetAccessPromptsAutoClear(m_nPort, on); });
    BindCheck(m_pOneDigit, [this](const CConfigImage& im) { return im.GetOneDigitCodes(m_nPort) != 0; },
              [this](CConfigImage& im, bool on) {
                  // The codes offered change with it: the quick codes and the code grid follow.
                  im.SetOneDigitCodes(m_nPort, on);
                  // Read back from the image and not taken from the box, so the page follows what
                  // was stored. It must be set before the two calls below, which choose the codes
                  // to offer by it.
                  m_bOneDigit = im.GetOneDigitCodes(m_nPort) != 0;
                  ShowInterfaceOptions();
                  FillCodeGrid();
              });
    // The second argument picks the quick code: 1 for star, 0 for hash. SelectInterface's refresh
    // in ShowInterfaceOptions reads them with the same numbers.
    connect(m_pStarCode, &QComboBox::activated, this, [this](int index) { StoreQuickCode(m_pStarCode, 1, index); });
    connect(m_pHashCode, &QComboBox::activated, this, [this](int index) { StoreQuickCode(m_pHashCode, 0, index); });
    connect(m_pSelectNew, &QPushButton::clicked, this, [this] { OnSelectNew(); });

    m_pMenu = new QMenu(this);
    QAction* selectNew = m_pMenu->addAction(QStringLiteral("&Select New"));
    selectNew->setData(int(IDC_SELECT_NEW));
    connect(selectNew, &QAction::triggered, this, [this] { OnSelectNew(); });
    m_pMenu->addSeparator();
    QAction* clearAll = m_pMenu->addAction(QStringLiteral("&Clear All"));
    clearAll->setData(kClearAllCommand);
    connect(clearAll, &QAction::triggered, this, [this] { OnClearAll(); });

    // Columns.
    m_interfaceGrid.GetColumns().SetCount(portlist::kColumns);
    m_pickerGrid.GetColumns().SetCount(inward::kPickerColumns);
    m_codeGrid.GetColumns().SetCount(inward::kCodeColumns);
    for (CDatatbl* g : {&m_interfaceGrid, &m_pickerGrid, &m_codeGrid}) {
        CDatatblColumns cols = g->GetColumns();
        for (int c = 0; c < cols.GetCount(); ++c) cols.GetColumn(c).SetEditMode(2);
    }
    // Hidden columns still carry values. They serve as sort keys for the visible columns, and
    // kPickId and kCode are also read back to learn which destination or code a row stands for
    // after sorting.
    m_interfaceGrid.GetColumns().GetColumn(portlist::kTypeCode).SetHidden(true);
    m_pickerGrid.GetColumns().GetColumn(inward::kPickId).SetHidden(true);
    m_pickerGrid.GetColumns().GetColumn(inward::kPickTypeCode).SetHidden(true);
    m_codeGrid.GetColumns().GetColumn(inward::kCode).SetHidden(true);

    // Grid events.
    platform::GridEvents& ie = m_interfaceGrid.Events();
    ie.RowChanged = [this](int) { SelectInterface(); };
    ie.Click = [this](int, int, int column, int area, bool&) {
        // A sort can put another interface under the current position, so the selection is read
        // again.
        if (area == platform::kGridAreaHeading && m_interfaceSorter.SortByColumn(column)) SelectInterface();
    };
    ie.DblClick = [this](int, int, int, int area, bool&) {
        if (area == platform::kGridAreaCell) EditCodes();
    };
    ie.PreTranslateKey = [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            EditCodes();
            return true;
        }
        return ListGridKeys(m_interfaceGrid, key);
    };

    platform::GridEvents& pe = m_pickerGrid.Events();
    pe.RowChanged = [this](int) { SelectDestination(); };
    pe.Click = [this](int, int, int column, int area, bool&) {
        if (area == platform::kGridAreaHeading && m_pickerSorter.SortByColumn(column)) SelectDestination();
    };
    pe.PreTranslateKey = [this](int key, Qt::KeyboardModifiers) {
        // Enter is reported as handled with nothing done: moving to a row has already chosen the
        // destination.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
        return ListGridKeys(m_pickerGrid, key);
    };

    platform::GridEvents& ce = m_codeGrid.Events();
    // Heading clicks are passed on too; AssignCodeCell sorts on them in either mode.
    ce.Click = [this](int, int row, int column, int area, bool&) { AssignCodeCell(row, column, area); };
    ce.DblClick = [this](int, int row, int column, int area, bool&) {
        if (area == platform::kGridAreaCell) ClearCodeCell(row, column);
    };
    ce.KeyDown = [this](int& key, Qt::KeyboardModifiers) { OnCodeGridKeyDown(key); };
    ce.RightClick = [this](int, int row, int, int area, bool&) { OnCodeGridContextMenu(row, area); };
    ce.PreTranslateKey = [this](int key, Qt::KeyboardModifiers m) {
        if (m_nMode != 1) return false;
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter does what a click on the current cell would do, so the keyboard can assign
            // destinations as well.
            AssignCodeCell(m_codeGrid.GetPosition().GetRow(), m_codeGrid.GetPosition().GetColumn(),
                           platform::kGridAreaCell);
            return true;
        }
        EditGridRules rules;
        // Column 4 is Listen, the last column that can take a destination.
        rules.lastEditableColumn = 4;
        return EditGridKeys(m_codeGrid, rules, key, m);
    };
    ShowsLabel(m_pPicture, m_pLabel, m_pDescription);
}

CCfgInwardPg::~CCfgInwardPg() = default;

// ---- initialisation ---------------------------------------------------------------------------

bool CCfgInwardPg::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    WaitCursor wait;
    // Kept because FillInterfaceGrid selects whatever row is then current and overwrites m_nPort.
    const int previous = m_nPort;
    // Asked before RecordLayout runs, so that it tells whether the layout had been recorded by an
    // earlier call.
    const bool first = !LayoutRecorded();
    RecordLayout();
    // Skipped in edit mode, since SetGridHeadings paints the code columns grey and would wipe out
    // the white that marks them as editable. It comes before the fill because it attaches the
    // sorters that the fill reapplies.
    if (m_nMode == 0) SetGridHeadings();
    FillInterfaceGrid();
    if (first) {
        m_classRadios[0]->setChecked(true);
        ShowChooseControls();
        UseKatakanaFont();
    }
    // Has to follow the interface fill, as the picker's rows depend on m_nPort. It also does the
    // first fill, which checking the radio above does not trigger.
    RunSelectedClassRadio();
    // In edit mode the interface grid is hidden, so a changed selection would go unnoticed and
    // edits would land on another interface. If port 12 was being edited and the refill selected
    // port 3, the row with id 12 is looked up and selected again.
    if (m_nMode == 1 && m_nPort != previous) {
        int found = -1;
        for (int r = 0; r < m_interfaceGrid.GetRows().GetCount(); ++r)
            if (m_interfaceGrid.GetCells().GetCell(r, portlist::kId).GetValue().ToInt16() == previous) found = r;
        if (found >= 0) {
            m_interfaceGrid.GetPosition().SetRow(found);
            SelectInterface();
            // The picker was filled for the wrong interface a moment ago, so it is filled once
            // more for the restored one.
            RunSelectedClassRadio();
        } else {
            // The interface being edited is no longer listed, so the page goes back to choosing
            // one.
            OnSelectNew();
        }
    }
    MarkCurrent();
    return true;
}

void CCfgInwardPg::OnRelayout() {
    CEditorPage::OnRelayout();
    // Repaints the full-height strip from the quick code group's left edge to the page's right
    // edge: with the group at x = 500 on a page 620 wide, the strip is 120 wide.
    if (QWidget* quick = FindControl(this, IDC_QUICK_GROUP)) repaint(QRect(quick->x(), 0, width() - quick->x(), height()));
}

void CCfgInwardPg::OnDestroy() {
    // Each grid is stored under the same key that SetGridHeadings restores it from; the pairs must
    // stay matched or one grid would take another's widths.
    StoreColumnWidths(gridno::kDtmfInterfaces, m_interfaceGrid);
    StoreColumnWidths(gridno::kDtmfDestinations, m_pickerGrid);
    StoreColumnWidths(gridno::kDtmfCodes, m_codeGrid);
    CPropertyPage::OnDestroy();
}

// Besides the headings, this sets the grey choose-mode colours, attaches the sorters with their
// key columns and restores the column widths.
void CCfgInwardPg::SetGridHeadings() {
    CDatatblColumns ic = m_interfaceGrid.GetColumns();
    ic.GetColumn(1).SetHeading("Type");
    ic.GetColumn(2).SetHeading("Label");
    ic.GetColumn(3).SetHeading("Description");
    CDatatblColumns pc = m_pickerGrid.GetColumns();
    pc.GetColumn(1).SetHeading("Type");
    pc.GetColumn(2).SetHeading("Label");
    pc.GetColumn(3).SetHeading("Description");
    CDatatblColumns cc = m_codeGrid.GetColumns();
    const char* codeHeadings[5] = {"DTMF Code", "Talk 1", "Talk 2", "Talk 3", "Listen"};
    for (int c = 0; c < 5; ++c) cc.GetColumn(c).SetHeading(codeHeadings[c]);

    m_pickerGrid.SetBackColor(platform::kColorGrey);
    m_codeGrid.SetBackColor(platform::kColorGrey);
    for (int c = 1; c <= 3; ++c) pc.GetColumn(c).SetBackColor(platform::kColorGrey);
    for (int c = 0; c <= 4; ++c) cc.GetColumn(c).SetBackColor(platform::kColorGrey);

    m_interfaceSorter.Attach(&m_interfaceGrid, portlist::kLabel, portlist::kDescription);
    // The second column named supplies the sort key for the first, so types are ordered by their
    // code and not by the text shown.
    m_interfaceSorter.SetKeyColumn(portlist::kType, portlist::kTypeCode);
    m_pickerSorter.Attach(&m_pickerGrid, inward::kPickLabel, inward::kPickDescription);
    m_pickerSorter.SetKeyColumn(inward::kPickNumber, inward::kPickId);
    m_pickerSorter.SetKeyColumn(inward::kPickType, inward::kPickTypeCode);
    // The code grid has no description column, hence -1 where the other two grids name theirs.
    m_codeSorter.Attach(&m_codeGrid, inward::kCodeName, -1);
    m_codeSorter.SetKeyColumn(inward::kCodeName, inward::kCode);
    EnableOptionControls(true);
    RestoreColumnWidths(gridno::kDtmfInterfaces, m_interfaceGrid);
    RestoreColumnWidths(gridno::kDtmfDestinations, m_pickerGrid);
    RestoreColumnWidths(gridno::kDtmfCodes, m_codeGrid);
}

// Switches all password boxes alike, defined or not. ShowInterfaceOptions narrows that down
// afterwards, so it has to run after this call and not before.
void CCfgInwardPg::EnableOptionControls(bool enable) {
    for (QWidget* w : std::initializer_list<QWidget*>{m_pOneDigit, m_pMultiple, m_pFirstOnly, m_pPrompts,
                                                      m_pStarCode, m_pHashCode})
        w->setEnabled(enable);
    for (QCheckBox* box : m_pPasswords) box->setEnabled(enable);
    for (QCheckBox* box : m_pCodeGroups) box->setEnabled(enable);
}

// Changes the left half only and leaves m_nMode alone; whoever switches modes sets it as well, as
// OnSelectNew does.
void CCfgInwardPg::ShowChooseControls() {
    for (QWidget* w : std::initializer_list<QWidget*>{m_pTitle, m_pOneDigit, m_pMultiple, m_pFirstOnly, m_pPrompts,
                                                      m_interfaceGrid.Widget()})
        w->show();
    m_pClassGroup->hide();
    for (QRadioButton* r : m_classRadios) r->hide();
    m_pickerGrid.Widget()->hide();
    m_pSelectNew->hide();
}

void CCfgInwardPg::ShowEditControls() {
    for (QWidget* w : std::initializer_list<QWidget*>{m_pTitle, m_pOneDigit, m_pMultiple, m_pFirstOnly, m_pPrompts,
                                                      m_interfaceGrid.Widget()})
        w->hide();
    m_pClassGroup->show();
    for (QRadioButton* r : m_classRadios) r->show();
    m_pickerGrid.Widget()->show();
    m_pSelectNew->show();
}

// ---- the interface list ---------------------------------------------------------------------------

void CCfgInwardPg::FillInterfaceGrid() {
    const CConfigImage& image = *g_pConfig;
    m_interfaceGrid.SetRedraw(false);
    m_interfaceGrid.GetRows().RemoveAll();
    for (const GridValues& row : portlist::Rows(image, inward::InterfacePorts(image), false))
        m_interfaceGrid.GetRows().AddRow(kGridAppendRow, row);
    // Rows were appended in the order portlist::Rows gave them, so the user's sort has to be
    // applied again before the grid is redrawn.
    m_interfaceSorter.Reapply();
    m_interfaceGrid.SetRedraw(true);
    // The current row may now hold another interface, or there may be no rows left, so m_nPort and
    // the right half are brought up to date.
    SelectInterface();
}

void CCfgInwardPg::ShowSelectedTexts(const std::string& label, const std::string& description, int picture) {
    ShowLabel(picture, label, description);
}

void CCfgInwardPg::SelectInterface() {
    if (m_interfaceGrid.GetRows().GetCount() == 0) {
        ShowSelectedTexts({}, {}, -1);
        EnableOptionControls(false);
        // 0 stands for no interface. It is set before ShowInterfaceOptions, which refreshes the
        // boxes and quick codes for m_nPort, and it makes the storing and editing methods return
        // early.
        m_nPort = 0;
        m_bOneDigit = false;
        ShowInterfaceOptions();  // no interface: nothing ticked
        m_codeGrid.GetRows().RemoveAll();
        return;
    }
    const int row = m_interfaceGrid.GetPosition().GetRow();
    CDatatblCells cells = m_interfaceGrid.GetCells();
    // The id comes from the row itself, because after a sort the row number says nothing about the
    // port.
    m_nPort = cells.GetCell(row, portlist::kId).GetValue().ToInt16();
    ShowSelectedTexts(cells.GetCell(row, portlist::kLabel).GetValue().ToText(),
                      cells.GetCell(row, portlist::kDescription).GetValue().ToText(),
                      GetLabelBitmapIndex(*g_pConfig, m_nPort));
    m_bOneDigit = g_pConfig->GetOneDigitCodes(m_nPort) != 0;
    // The order matters: m_bOneDigit is already set for the two calls below, and enabling comes
    // first so that ShowInterfaceOptions can disable the undefined passwords again.
    EnableOptionControls(true);
    ShowInterfaceOptions();
    FillCodeGrid();
}

void CCfgInwardPg::ShowInterfaceOptions() {
    const CConfigImage& image = *g_pConfig;
    const int p = m_nPort;
    // These boxes cover codes 10 to 59, which are not offered while one-digit codes are on.
    m_pCodesGroup->setVisible(!m_bOneDigit);
    for (QCheckBox* box : m_pCodeGroups) box->setVisible(!m_bOneDigit);
    RefreshBindings();
    // A password the System Preferences do not define cannot be enabled;
    // without an interface there is nothing to enable it for.
    for (int n = 0; n < 8; ++n) m_pPasswords[n]->setEnabled(p != 0 && !image.GetDtmfAccessCode(n).empty());
    // The lists are rebuilt before the codes are shown, as clearing a combo box would drop the
    // code on display.
    FillQuickCodeLists();
    ShowQuickCode(m_pStarCode, image.GetQuickCode(p, 1));
    ShowQuickCode(m_pHashCode, image.GetQuickCode(p, 0));
}

void CCfgInwardPg::FillQuickCodeLists() {
    QStringList items;
    // One-digit mode offers 0 to 9, otherwise 10 to 59; the four numbers added below are offered
    // in both.
    for (int c = m_bOneDigit ? 0 : 10; c <= (m_bOneDigit ? 9 : 59); ++c) items << QString::number(c);
    items << QStringLiteral("91") << QStringLiteral("92") << QStringLiteral("93") << QStringLiteral("99");
    // Sorted as text, so one-digit mode gives 0 to 9, then 91, 92, 93, 99. An item's index is
    // therefore not its number, and StoreQuickCode reads the text instead.
    items.sort();  // the lists are sorted combo boxes
    for (QComboBox* combo : {m_pStarCode, m_pHashCode}) {
        // Refilling stores nothing: the activated signal is sent for a user's choice, not for
        // changes made by code.
        combo->clear();
        combo->addItems(items);
    }
}

void CCfgInwardPg::ShowQuickCode(QComboBox* combo, int code) {
    // 0 means no quick code is set, so the box is left blank and not shown as 0.
    if (code == 0) {
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
        return;
    }
    // One-digit codes are stored as 10 to 19: a stored 14 is shown as 4, while 91 stays 91.
    const int shown = m_bOneDigit && code < 20 ? code - 10 : code;
    // A prefix search returns the first hit. For 9 that is the item 9 and not 91, because the text
    // sort puts the shorter one first.
    const int index = combo->findText(QString::number(shown), Qt::MatchStartsWith);
    combo->setCurrentIndex(index);
    // A stored code outside the current list is still shown: 25 in one-digit mode matches no item
    // and is written as plain text.
    if (index < 0) combo->setEditText(QString::number(shown));
}

void CCfgInwardPg::StoreQuickCode(QComboBox* combo, int which, int index) {
    // Only a chosen item is stored, never text typed into the box.
    if (!m_nPort || index < 0 || index >= combo->count()) return;
    bool ok = false;
    int number = combo->itemText(index).toInt(&ok);
    if (!ok || number < 0 || number > 255) return;
    // Reverses the shift made in ShowQuickCode: 4 is stored as 14 and 0 as 10, which leaves a
    // stored 0 free to mean none. The longer codes such as 91 are 10 or more and pass unchanged.
    if (m_bOneDigit && number < 10) number += 10;
    g_pConfig->SetQuickCode(m_nPort, which, number);
    NotifyModified();
}

// ---- the code grid --------------------------------------------------------------------------------

void CCfgInwardPg::FillCodeGrid() {
    m_codeGrid.SetRedraw(false);
    m_codeGrid.GetRows().RemoveAll();
    // The rows depend on both m_nPort and m_bOneDigit, so callers must bring these up to date
    // first.
    for (const GridValues& row : inward::CodeRows(*g_pConfig, m_nPort, m_bOneDigit))
        m_codeGrid.GetRows().AddRow(kGridAppendRow, row);
    m_codeSorter.Reapply();
    m_codeGrid.SetRedraw(true);
}

// Changes colour only. What really permits edits is the m_nMode check in AssignCodeCell and
// ClearCodeCell, so the colour and the mode must be switched together.
void CCfgInwardPg::SetCodeColumnsEditable(bool editable) {
    CDatatblColumns cc = m_codeGrid.GetColumns();
    for (int c = 1; c <= 4; ++c) cc.GetColumn(c).SetBackColor(editable ? platform::kColorWhite : platform::kColorGrey);
}

void CCfgInwardPg::EditCodes() {
    // Without an interface there is nothing to edit, so the page stays in choose mode.
    if (!m_nPort) return;
    SetCodeColumnsEditable(true);
    ShowEditControls();
    m_nMode = 1;
    // The picker never offers the interface being edited.
    RunSelectedClassRadio();
}

// Nothing is saved or undone here, since each edit reached the image when it was made. m_nPort
// stays as it is, and the code grid goes on showing that interface.
void CCfgInwardPg::OnSelectNew() {
    SetCodeColumnsEditable(false);
    ShowChooseControls();
    m_nMode = 0;
}

void CCfgInwardPg::AssignCodeCell(int row, int column, int area) {
    if (area == platform::kGridAreaHeading) {
        m_codeSorter.SortByColumn(column);
        return;
    }
    // Column 0 holds the code itself and takes no destination. A destination of 0 means the picker
    // is empty; clearing is left to ClearCodeCell.
    if (area != platform::kGridAreaCell || m_nMode != 1 || !m_nPort || !m_nDestination || column < 1 || column > 4)
        return;
    // Enter passes the grid's current position, not a clicked cell, so the row is checked against
    // the rows that exist.
    if (row < 0 || row >= m_codeGrid.GetRows().GetCount()) return;
    CConfigImage& image = *g_pConfig;
    CDatatblCells cells = m_codeGrid.GetCells();
    const int c = cells.GetCell(row, inward::kCode).GetValue().ToInt16();
    bool changed = false;
    // Talk 1 sets Listen as well: with destination 7, a click in column 1 stores 7 in both, a
    // click in column 4 stores it in Listen alone.
    if (column == 1 || column == 4) {
        image.SetInwardCodeListenLabel(m_nPort, c, m_nDestination);
        cells.GetCell(row, inward::kListen).SetValue(GridValue::Text(image.GetLabelText(m_nDestination, 2)));
        changed = true;
    }
    if (column >= 1 && column <= 3) {
        const int n = column;
        // Talk 2 and Talk 3 accept a destination only when the talk slot to their left is filled.
        // With Talk 1 set and Talk 2 empty, a click in column 3 stores nothing and changed stays
        // false.
        if (n == 1 || image.GetInwardCodeTalkLabel(m_nPort, c, n - 1) != 0) {
            image.SetInwardCodeTalkLabel(m_nPort, c, n, m_nDestination);
            cells.GetCell(row, n).SetValue(GridValue::Text(image.GetLabelText(m_nDestination, 1)));
            changed = true;
        }
    }
    if (changed) CodeCellsStored(row, column);
}

void CCfgInwardPg::ClearCodeCell(int row, int column) {
    if (m_nMode != 1 || !m_nPort || column < 1 || column > 4) return;
    if (row < 0 || row >= m_codeGrid.GetRows().GetCount()) return;
    CConfigImage& image = *g_pConfig;
    CDatatblCells cells = m_codeGrid.GetCells();
    const int c = cells.GetCell(row, inward::kCode).GetValue().ToInt16();
    bool changed = false;
    // Mirrors the assignment: clearing Talk 1 takes Listen with it, while clearing Listen leaves
    // Talk 1 alone.
    if ((column == 1 || column == 4) && image.GetInwardCodeListenLabel(m_nPort, c) != 0) {
        image.SetInwardCodeListenLabel(m_nPort, c, 0);
        cells.GetCell(row, inward::kListen).SetValue(GridValue::Text(std::string()));
        changed = true;
    }
    // Column 4 is finished above; the talk columns use their own number as the slot number, 1 to
    // 3.
    if (column <= 3 && image.GetInwardCodeTalkLabel(m_nPort, c, column) != 0) {
        image.SetInwardCodeTalkLabel(m_nPort, c, column, 0);
        cells.GetCell(row, column).SetValue(GridValue::Text(std::string()));
        changed = true;
    }
    // A blank cell cleared changes nothing, so nothing is announced.
    if (changed) CodeCellsStored(row, column);
}

void CCfgInwardPg::CodeCellsStored(int row, int column) {
    // A click stores before it moves there: the place to keep is the cell
    // edited. Sorted on a column the edit changed, the row stands where a
    // fill puts it.
    m_codeGrid.GetPosition().SetRow(row);
    m_codeGrid.GetPosition().SetColumn(column);
    // The hidden code column is passed because a code identifies its row whatever order the refill
    // and sort produce.
    ResortKeepingPlace(m_codeGrid, inward::kCode, [this] { FillCodeGrid(); });
    // Announces the change for both assigning and clearing a cell, so those two methods do not do
    // it themselves.
    NotifyModified();
}

void CCfgInwardPg::OnCodeGridKeyDown(int& key) {
    // The key comes by reference, so setting it to 0 replaces what the grid goes on with. Insert
    // is dropped this way, and Delete once the cell has been cleared.
    if (key == Qt::Key_Insert) {
        key = 0;
    } else if (key == Qt::Key_Delete) {
        ClearCodeCell(m_codeGrid.GetPosition().GetRow(), m_codeGrid.GetPosition().GetColumn());
        key = 0;
    }
}

void CCfgInwardPg::OnCodeGridContextMenu(int row, int area) {
    if (area == platform::kGridAreaHeading || row < 0 || m_nMode != 1) return;
    // popup returns at once, without waiting for a choice; the commands run later through the
    // triggered connections made in the constructor.
    m_pMenu->popup(QCursor::pos());
}

void CCfgInwardPg::OnClearAll() {
    if (!m_nPort) return;
    CConfigImage& image = *g_pConfig;
    CDatatblCells cells = m_codeGrid.GetCells();
    // Goes through the rows in the grid, so the codes cleared are those listed for the current
    // one-digit setting. Image and cells are blanked together, which saves a refill.
    for (int r = 0; r < m_codeGrid.GetRows().GetCount(); ++r) {
        const int c = cells.GetCell(r, inward::kCode).GetValue().ToInt16();
        image.SetInwardCodeListenLabel(m_nPort, c, 0);
        for (int s = 1; s <= 3; ++s) image.SetInwardCodeTalkLabel(m_nPort, c, s, 0);
        for (int col = 1; col <= 4; ++col) cells.GetCell(r, col).SetValue(GridValue::Text(std::string()));
    }
    NotifyModified();
}

// ---- the destination picker ---------------------------------------------------------------------

void CCfgInwardPg::RunSelectedClassRadio() {
    // With no radio checked the picker keeps its rows; OnInitDialog checks the first one on its
    // first run.
    for (std::size_t i = 0; i < m_classRadios.size(); ++i)
        if (m_classRadios[i]->isChecked()) {
            FillDestinationGrid(kClassMasks[i]);
            return;
        }
}

void CCfgInwardPg::FillDestinationGrid(int classMask) {
    m_pickerGrid.SetRedraw(false);
    m_pickerGrid.GetRows().RemoveAll();
    for (const GridValues& row : inward::DestinationRows(*g_pConfig, classMask, m_nPort))
        m_pickerGrid.GetRows().AddRow(kGridAppendRow, row);
    m_pickerSorter.Reapply();
    m_pickerGrid.SetRedraw(true);
    // Keeps m_nDestination in step with the new rows; otherwise a click in the code grid could
    // assign a destination that is no longer listed.
    SelectDestination();
}

void CCfgInwardPg::SelectDestination() {
    if (m_pickerGrid.GetRows().GetCount() == 0) {
        // 0 makes AssignCodeCell refuse cell clicks until the picker has a row again.
        m_nDestination = 0;
        return;
    }
    const int row = m_pickerGrid.GetPosition().GetRow();
    m_nDestination = m_pickerGrid.GetCells().GetCell(row, inward::kPickId).GetValue().ToInt16();
}

