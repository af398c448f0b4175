/*
 * Lets the user pick a party line or fixed group and change which ports belong to it.
 * ShowSelectedGroup takes m_nGroup from the current row of the groups grid, and the member and
 * candidate lists are worked out from it by the functions in groups. A click in either port grid
 * changes the image, updates both grids and calls NotifyModified. The order matters: the groups
 * grid is filled first, because that fill may change m_nGroup.
 */
#include "configure/CfgGroupsPg.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "app/HelpContexts.h"
#include "app/WaitCursor.h"
#include "configure/CfgGroupsPgRows.h"
#include "controls/ColumnWidths.h"
#include "controls/ControlId.h"
#include "controls/DialogUnits.h"
#include "controls/GridKeys.h"
#include "controls/LayoutTables.h"
#include "model/ConfigImage.h"
#include "model/LabelIds.h"
#include "res/StringTable.h"

namespace {

// Columns of the groups grid; the port grids share the first four.
enum { kColNumber = 0, kColType = 1, kColLabel = 2, kColDescription = 3, kColId = 4, kColGroupTypeCode = 5 };
// The port grids need no hidden id column, since the port number they show is itself the label id.
// Their type code therefore sits in column 4, where the groups grid keeps its id.
constexpr int kPortTypeCodeColumn = 4;

// Radios of a group box, in one row of three columns.
QRadioButton* MakeRadio(QGroupBox* box, int id, const char* caption, int column) {
    // Column 2 starts at x = 7 + 144 = 151 and ends at 221, just inside the box width of 223.
    return PlaceControl(new QRadioButton(QString::fromLatin1(caption), box), id,
                        DialogUnits(box).Rect(7 + 72 * column, 11, 70, 12));
}

// Sets up grids of five or six columns; the caller names the ones to hide. The four widths apply
// to the columns that all three grids share.
void SetUpListGrid(CDatatbl& grid, int columns, std::initializer_list<int> hidden) {
    CDatatblColumns cols = grid.GetColumns();
    cols.SetCount(columns);
    for (int c = 0; c < columns; ++c) cols.GetColumn(c).SetEditMode(2);
    for (int c : hidden) cols.GetColumn(c).SetHidden(true);
    cols.GetColumn(kColNumber).SetWidth(34);
    cols.GetColumn(kColType).SetWidth(36);
    cols.GetColumn(kColLabel).SetWidth(60);
    cols.GetColumn(kColDescription).SetWidth(150);
}

// Colours just the four shared columns, so it does not depend on how many hidden ones follow them.
void ColourMemberGrid(CDatatbl& grid, platform::ColorRef colour) {
    grid.SetBackColor(colour);
    for (int c = kColNumber; c <= kColDescription; ++c) grid.GetColumns().GetColumn(c).SetBackColor(colour);
}

}  // namespace

// The group box and the member box share one rectangle, as do the groups grid and the candidate
// grid. EnterChooseMode and EnterMemberMode decide which pair is visible.
CCfgGroupsPg::CCfgGroupsPg(QWidget* parent)
    : CEditorPage(SheetKind::Configure, kPageIndex, IDD, parent),
      m_groupSorter(gridno::kGroups),
      m_memberSorter(gridno::kGroupMembers),
      m_candidateSorter(gridno::kGroupCandidates) {
    setProperty(help::kHelpIdProperty, help::kResourceBase + IDD);
    const DialogUnits du(this);
    resize(du.Size(467, 246));

    m_pGroupBox = PlaceControl(new QGroupBox(QStringLiteral("Groups to Modify"), this), kGroupBoxId,
                               du.Rect(5, 2, 223, 27));
    m_pPartyLines = MakeRadio(m_pGroupBox, kPartyLinesId, "Party Lines", 0);
    m_pFixedGroups = MakeRadio(m_pGroupBox, kFixedGroupsId, "Fixed Groups", 1);
    m_pAllGroups = MakeRadio(m_pGroupBox, kAllGroupsId, "All", 2);
    connect(m_pPartyLines, &QRadioButton::clicked, this, [this] { FillGroupGrid(LabelClassPartyLine); });
    connect(m_pFixedGroups, &QRadioButton::clicked, this, [this] { FillGroupGrid(LabelClassFixedGroup); });
    connect(m_pAllGroups, &QRadioButton::clicked, this,
            [this] { FillGroupGrid(LabelClassPartyLine | LabelClassFixedGroup); });

    m_pMemberBox = PlaceControl(new QGroupBox(QStringLiteral("Select Group Members to Assign"), this), kMemberBoxId,
                                du.Rect(5, 2, 223, 27));
    m_pInterface = MakeRadio(m_pMemberBox, kInterfaceId, "Interface", 0);
    m_pStations = MakeRadio(m_pMemberBox, kStationsId, "Stations", 1);
    m_pAllPorts = MakeRadio(m_pMemberBox, kAllPortsId, "All", 2);
    connect(m_pInterface, &QRadioButton::clicked, this, [this] { FillCandidateGrid(LabelClassInterface); });
    connect(m_pStations, &QRadioButton::clicked, this, [this] { FillCandidateGrid(LabelClassStation); });
    connect(m_pAllPorts, &QRadioButton::clicked, this,
            [this] { FillCandidateGrid(LabelClassStation | LabelClassInterface); });

    m_groups.Create(this, kGroupGridId, du.Rect(5, 33, 223, 208));
    m_candidates.Create(this, kCandidateGridId, du.Rect(5, 33, 223, 208));
    PlaceControl(new QLabel(this), kDividerId, du.Rect(229, 33, 3, 2))->hide();

    m_pSelectNew = PlaceControl(new QPushButton(QStringLiteral("Select New"), this), kSelectNewId,
                                du.Rect(233, 5, 64, 16));
    // Goes straight to EnterChooseMode without a refill: the groups grid was only hidden, so it
    // comes back with its rows and current row as they were.
    connect(m_pSelectNew, &QPushButton::clicked, this, [this] { EnterChooseMode(); });
    m_pPicture = PlaceControl(new QLabel(this), kPictureId, du.Rect(304, 7, 11, 10));
    m_pLabel = PlaceControl(new QLabel(this), kLabelId, du.Rect(319, 2, 53, 12));
    m_pDescription = PlaceControl(new QLabel(this), kDescriptionId, du.Rect(319, 15, 143, 12));
    PlaceControl(new QLabel(QStringLiteral("Group Members:"), this), kMembersCaptionId, du.Rect(233, 21, 80, 11));
    m_members.Create(this, kMemberGridId, du.Rect(233, 33, 228, 208));

    SetUpListGrid(m_groups, 6, {kColId, kColGroupTypeCode});
    SetUpListGrid(m_candidates, 5, {kPortTypeCodeColumn});
    SetUpListGrid(m_members, 5, {kPortTypeCodeColumn});

    m_groups.Events().RowChanged = [this](int) { ShowSelectedGroup(); };
    // Passes on column and area only, because a change of row is already reported by RowChanged.
    m_groups.Events().Click = [this](int, int, int column, int area, bool&) { OnGroupGridClick(column, area); };
    m_groups.Events().DblClick = [this](int, int, int, int area, bool&) { OnGroupGridDoubleClick(area); };
    m_candidates.Events().Click = [this](int, int row, int column, int area, bool&) {
        OnCandidateClick(row, column, area);
    };
    m_members.Events().Click = [this](int, int row, int column, int area, bool&) {
        OnMemberClick(row, column, area);
    };
    // The grid pointer is captured by value and refers to a member of the page, so it outlives the
    // loop.
    for (CDatatbl* grid : {&m_groups, &m_candidates, &m_members})
        grid->Events().PreTranslateKey = [this, grid](int key, Qt::KeyboardModifiers) {
            return HandleKey(*grid, key);
        };
    m_layout = PageLayoutTable(LayoutPage::Groups);
    ShowsLabel(m_pPicture, m_pLabel, m_pDescription);
}

CCfgGroupsPg::~CCfgGroupsPg() = default;

QWidget* CCfgGroupsPg::Control(int id) const { return FindControl(this, id); }

// Can run again on a page shown before. It then refills the lists from the image and tries to keep
// the group that was being edited.
bool CCfgGroupsPg::OnInitDialog() {
    WaitCursor wait;
    CPropertyPage::OnInitDialog();
    // Saved now because FillGroupGrid ends in ShowSelectedGroup, which replaces m_nGroup.
    const int remembered = m_nGroup;
    // Asked before RecordLayout, so that a first run can still be told from a later one.
    const bool first = !LayoutRecorded();
    RecordLayout();
    // Holds on the first run, as a new page starts in choose mode; the sorters are thus attached
    // before a fill calls Reapply.
    if (m_nMode == kChooseMode) {
        SetGridHeadings();
        EnterChooseMode();
        RestoreColumnWidths(gridno::kGroups, m_groups);
        RestoreColumnWidths(gridno::kGroupCandidates, m_candidates);
        RestoreColumnWidths(gridno::kGroupMembers, m_members);
    }
    // setChecked does not emit clicked, so the chain below does the filling.
    if (first) {
        m_pPartyLines->setChecked(true);
        UseKatakanaFont();
    }
    if (m_pFixedGroups->isChecked()) FillGroupGrid(LabelClassFixedGroup);
    else if (m_pPartyLines->isChecked()) FillGroupGrid(LabelClassPartyLine);
    else if (m_pAllGroups->isChecked()) FillGroupGrid(LabelClassPartyLine | LabelClassFixedGroup);
    if (m_nMode == kMemberMode) {
        // The edited group stays edited while it is still listed; the fill
        // may have chosen another row, or emptied the list.
        int found = -1;
        const int rows = m_groups.GetRows().GetCount();
        for (int r = 0; r < rows && found < 0; ++r)
            if (m_groups.GetCells().GetCell(r, kColId).GetValue().ToInt16() == remembered) found = r;
        if (found >= 0) {
            // ShowSelectedGroup is called directly, so m_nGroup and the member list match the
            // found row even if setting the row raised no event.
            m_groups.GetPosition().SetRow(found);
            ShowSelectedGroup();
        } else {
            // The fill may have left a different group in m_nGroup, or 0. Leaving member mode
            // keeps the next click from changing that one.
            EnterChooseMode();
        }
    }
    // Comes last because the candidates depend on the final m_nGroup. On a first run no member
    // radio is checked yet, so nothing is filled; OnGroupGridDoubleClick does that later.
    if (m_pInterface->isChecked()) FillCandidateGrid(LabelClassInterface);
    else if (m_pStations->isChecked()) FillCandidateGrid(LabelClassStation);
    else if (m_pAllPorts->isChecked()) FillCandidateGrid(LabelClassStation | LabelClassInterface);
    MarkCurrent();
    return true;
}

// Uses the same keys as the restore calls in OnInitDialog, so each grid gets its own widths back.
void CCfgGroupsPg::OnDestroy() {
    StoreColumnWidths(gridno::kGroups, m_groups);
    StoreColumnWidths(gridno::kGroupCandidates, m_candidates);
    StoreColumnWidths(gridno::kGroupMembers, m_members);
    CPropertyPage::OnDestroy();
}

// Also attaches the sorters, so it has to run before the first fill.
void CCfgGroupsPg::SetGridHeadings() {
    for (CDatatbl* grid : {&m_groups, &m_candidates, &m_members}) {
        CDatatblColumns columns = grid->GetColumns();
        columns.GetColumn(kColType).SetHeading(res::LoadString(58132));
        columns.GetColumn(kColLabel).SetHeading(res::LoadString(40150));
        columns.GetColumn(kColDescription).SetHeading(res::LoadString(58123));
    }
    m_groupSorter.Attach(&m_groups, kColLabel, kColDescription);
    // A type cell holds a picture, so sorting goes by the hidden type code: column 5 here, column
    // 4 in the two port grids below.
    m_groupSorter.SetKeyColumn(kColType, kColGroupTypeCode);
    m_memberSorter.Attach(&m_members, kColLabel, kColDescription);
    m_memberSorter.SetKeyColumn(kColType, kPortTypeCodeColumn);
    m_candidateSorter.Attach(&m_candidates, kColLabel, kColDescription);
    m_candidateSorter.SetKeyColumn(kColType, kPortTypeCodeColumn);
}

// Unlike FillCandidateGrid, this does not remember its mask. Each caller passes the full filter,
// and 0 has no special meaning here.
void CCfgGroupsPg::FillGroupGrid(int classMask) {
    WaitCursor wait;
    m_groups.SetRedraw(false);
    CDatatblRows rows = m_groups.GetRows();
    rows.RemoveAll();
    // Reused for every row; the loop sets all six cells each time, so nothing carries over from
    // the row before.
    GridValues values(6);
    for (int id : groups::GroupIds(*g_pConfig, classMask)) {
        values[kColNumber] = GridValue::I2(std::int16_t(CConfigImage::GetLabelNumber(id)));
        values[kColType] = GridValue::Picture(GetLabelBitmapIndex(id));
        values[kColLabel] = GridValue::Text(g_pConfig->GetLabelText(id, 1));
        values[kColDescription] = GridValue::Text(g_pConfig->GetLabelDescription(id));
        values[kColId] = GridValue::I2(std::int16_t(id));
        values[kColGroupTypeCode] = GridValue::I2(std::int16_t(g_pConfig->GetLabelTypeCode(id)));
        rows.AddRow(kGridAppendRow, values);
    }
    // Sorted before redraw is turned on, and before ShowSelectedGroup reads the group under the
    // current row.
    m_groupSorter.Reapply();
    m_groups.SetRedraw(true);
    ShowSelectedGroup();
}

// Makes the current row the chosen group and shows its members. The candidate grid is not refilled
// here: it is hidden while groups are being chosen, and entering member mode fills it.
void CCfgGroupsPg::ShowSelectedGroup() {
    if (m_groups.GetRows().GetCount() == 0) {
        ClearLabel();
        // No group is listed, so none has members to show: the rows left
        // would belong to a group that may no longer exist.
        m_nGroup = 0;
        FillMemberGrid();
        return;
    }
    const int row = m_groups.GetPosition().GetRow();
    CDatatblCells cells = m_groups.GetCells();
    // Read from the hidden id column, because after sorting the row index says nothing about the
    // group.
    m_nGroup = cells.GetCell(row, kColId).GetValue().ToInt16();
    ShowLabel(GetLabelBitmapIndex(m_nGroup), cells.GetCell(row, kColLabel).GetValue().ToText(),
              cells.GetCell(row, kColDescription).GetValue().ToText());
    FillMemberGrid();
}

// Fills the member grid or the candidate grid. The sorter must be the one attached to the same
// grid, since it reapplies that grid's order. Each port number is passed directly as a label id to
// get picture, text and type code.
void CCfgGroupsPg::FillPortGrid(CDatatbl& grid, CGridSorter& sorter, const std::vector<int>& ports) {
    grid.SetRedraw(false);
    CDatatblRows rows = grid.GetRows();
    rows.RemoveAll();
    GridValues values(5);
    for (int port : ports) {
        values[kColNumber] = GridValue::I2(std::int16_t(port));
        values[kColType] = GridValue::Picture(GetLabelBitmapIndex(port));
        values[kColLabel] = GridValue::Text(g_pConfig->GetLabelText(port, 1));
        values[kColDescription] = GridValue::Text(g_pConfig->GetLabelDescription(port));
        values[kPortTypeCodeColumn] = GridValue::I2(std::int16_t(g_pConfig->GetLabelTypeCode(port)));
        rows.AddRow(kGridAppendRow, values);
    }
    sorter.Reapply();
    grid.SetRedraw(true);
}

void CCfgGroupsPg::FillMemberGrid() {
    FillPortGrid(m_members, m_memberSorter, groups::MemberPorts(*g_pConfig, m_nGroup));
}

// A nonzero mask becomes the filter for later calls. If Stations was clicked last,
// FillCandidateGrid(0) lists stations again after a member has been removed.
void CCfgGroupsPg::FillCandidateGrid(int classMask) {
    WaitCursor wait;
    if (classMask != 0) m_nCandidateMask = classMask;
    FillPortGrid(m_candidates, m_candidateSorter, groups::CandidatePorts(*g_pConfig, m_nGroup, m_nCandidateMask));
}

// Changes only colours, visibility and mode. The member grid stays on view in grey, and
// OnMemberClick ignores cell clicks until member mode is back.
void CCfgGroupsPg::EnterChooseMode() {
    ColourMemberGrid(m_members, platform::kColorGrey);
    m_candidates.Widget()->hide();
    m_pSelectNew->hide();
    m_pMemberBox->hide();
    m_pGroupBox->show();
    m_groups.Widget()->show();
    m_nMode = kChooseMode;
}

// Needs m_nGroup to be set, because the class of the group decides which radios are shown.
void CCfgGroupsPg::EnterMemberMode() {
    ColourMemberGrid(m_members, platform::kColorWhite);
    m_groups.Widget()->hide();
    m_pGroupBox->hide();
    m_pSelectNew->show();
    m_pMemberBox->show();
    m_pInterface->show();
    // Only a fixed group offers Stations and All; for a party line just the Interface radio is
    // visible.
    const bool fixedGroup = g_pConfig->GetLabelClassMask(m_nGroup) == LabelClassFixedGroup;
    m_pStations->setVisible(fixedGroup);
    m_pAllPorts->setVisible(fixedGroup);
    m_candidates.Widget()->show();
    m_nMode = kMemberMode;
}

// Double-clicks on headings are ignored. The group itself needs no lookup, since RowChanged has
// already put it into m_nGroup.
void CCfgGroupsPg::OnGroupGridDoubleClick(int area) {
    if (m_groups.GetRows().GetCount() == 0 || area != platform::kGridAreaCell) return;
    WaitCursor wait;
    EnterMemberMode();
    // Interface is the one radio shown for both group classes. Without this reset, Stations could
    // stay checked from a fixed group while hidden for a party line. The fill is called explicitly
    // because setChecked emits no clicked signal.
    m_pInterface->setChecked(true);
    FillCandidateGrid(LabelClassInterface);
}

void CCfgGroupsPg::OnGroupGridClick(int column, int area) {
    if (m_groups.GetRows().GetCount() == 0 || area != platform::kGridAreaHeading) return;
    // After sorting, another group may stand in the current row, so the choice is read again.
    if (m_groupSorter.SortByColumn(column)) ShowSelectedGroup();
}

// Adds the clicked port to the group. The row test also guards the Enter key, for which HandleKey
// passes the current row unchecked.
void CCfgGroupsPg::OnCandidateClick(int row, int column, int area) {
    if (m_candidates.GetRows().GetCount() == 0) return;
    if (area == platform::kGridAreaHeading) {
        m_candidateSorter.SortByColumn(column);
        return;
    }
    if (m_nMode != kMemberMode || row < 0 || row >= m_candidates.GetRows().GetCount()) return;
    WaitCursor wait;
    // The number column is enough to identify the port, and it has to be read before the row is
    // deleted.
    const int port = m_candidates.GetCells().GetCell(row, kColNumber).GetValue().ToInt16();
    groups::AddMember(*g_pConfig, m_nGroup, port);
    m_candidates.GetRows().DeleteRow(row);
    // Refilled rather than appended to, so the new member takes its place in the current sort
    // order.
    FillMemberGrid();
    NotifyModified();
}

// The reverse of OnCandidateClick: the member row is deleted and the candidates are refilled.
void CCfgGroupsPg::OnMemberClick(int row, int column, int area) {
    if (m_members.GetRows().GetCount() == 0) return;
    if (area == platform::kGridAreaHeading) {
        m_memberSorter.SortByColumn(column);
        return;
    }
    if (m_nMode != kMemberMode || row < 0 || row >= m_members.GetRows().GetCount()) return;
    const int port = m_members.GetCells().GetCell(row, kColNumber).GetValue().ToInt16();
    groups::RemoveMember(*g_pConfig, m_nGroup, port);
    // Whether the removed port shows up again depends on the filter: a removed station is not
    // listed while the filter is Interface.
    FillCandidateGrid(0);
    m_members.GetRows().DeleteRow(row);
    NotifyModified();
}

// Enter stands for a double-click in the groups grid and for a cell click in the other two. It
// counts as handled even when the handler finds nothing to do; other keys go to ListGridKeys.
bool CCfgGroupsPg::HandleKey(CDatatbl& grid, int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const int row = grid.GetPosition().GetRow();
        if (&grid == &m_groups) OnGroupGridDoubleClick(platform::kGridAreaCell);
        else if (&grid == &m_candidates) OnCandidateClick(row, 0, platform::kGridAreaCell);
        else OnMemberClick(row, 0, platform::kGridAreaCell);
        return true;
    }
    return ListGridKeys(grid, key);
}
