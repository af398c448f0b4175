/*
 * Lets the user pick a label and edit its attachment list in the global configuration image.
 * m_nLabel ties the parts together: ShowSelectedLabel takes it from the current row of the label
 * grid, and the fills of the available and assigned grids ask cfgattach for the ids that go with
 * it. Clicks read an id back from a hidden column, change the image, bring both attachment grids
 * into step and call NotifyModified. The label grid is therefore filled before the attachment
 * grids, and SetGridHeadings attaches the sorters before the first fill reapplies them.
 */
#include "configure/CfgControlsPg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "app/HelpContexts.h"
#include "app/WaitCursor.h"
#include "controls/ColumnWidths.h"
#include "controls/ControlId.h"
#include "controls/DialogUnits.h"
#include "controls/GridKeys.h"
#include "controls/LayoutTables.h"
#include "model/ConfigImage.h"
#include "model/LabelIds.h"
#include "model/MessageBoxes.h"
#include "res/StringTable.h"

namespace {

// The three grids share these columns. Id and kind are hidden: the id tells which label or
// attachment a row stands for once sorting has moved it, and the kind is the sort key behind the
// picture column.
enum { kColNumber = 0, kColType = 1, kColName = 2, kColInfo = 3, kColId = 4, kColKind = 5, kColumnCount = 6 };

// Radios of a group box: three columns, two rows.
QRadioButton* MakeRadio(QGroupBox* box, int id, const char* caption, int column, int row) {
    // Positions are in dialog units: column 2, row 1 starts at x = 7 + 166 = 173 and y = 24, and
    // ends at x = 253, inside the box width of 260.
    return PlaceControl(new QRadioButton(QString::fromLatin1(caption), box), id,
                        DialogUnits(box).Rect(7 + 83 * column, 11 + 13 * row, 80, 12));
}

// The column count comes first because the lines after it address columns by index.
void SetUpListGrid(CDatatbl& grid) {
    CDatatblColumns cols = grid.GetColumns();
    cols.SetCount(kColumnCount);
    for (int c = 0; c < kColumnCount; ++c) cols.GetColumn(c).SetEditMode(2);
    cols.GetColumn(kColId).SetHidden(true);
    cols.GetColumn(kColKind).SetHidden(true);
    cols.GetColumn(kColNumber).SetWidth(34);
    cols.GetColumn(kColType).SetWidth(36);
    cols.GetColumn(kColName).SetWidth(110);
    cols.GetColumn(kColInfo).SetWidth(130);
}

// Columns carry a back colour of their own, so the grid and its columns are set together.
void ColourGrid(CDatatbl& grid, platform::ColorRef colour) {
    grid.SetBackColor(colour);
    for (int c = 0; c < kColumnCount; ++c) grid.GetColumns().GetColumn(c).SetBackColor(colour);
}

// Builds the row for both attachment grids, which keeps their columns alike. The id goes into a
// signed 16-bit cell, so 40000 is held as -25536 and a reader has to widen it as unsigned to get
// it back.
GridValues AttachmentRow(int id) {
    GridValues values(kColumnCount);
    values[kColNumber] = GridValue::I2(std::int16_t(CConfigImage::GetAttachmentNumber(id)));
    values[kColType] = GridValue::Picture(AttachmentBitmapIndex(id));
    values[kColName] = GridValue::Text(g_pConfig->GetAttachmentName(id));
    values[kColInfo] = GridValue::Text(g_pConfig->GetAttachmentFunctionText(id));
    values[kColId] = GridValue::I2(std::int16_t(id));
    values[kColKind] = GridValue::I2(std::int16_t(CConfigImage::GetAttachmentKind(id)));
    return values;
}

}  // namespace

// The label box and the kind box get the same rectangle, and so do the label grid and the
// available grid. The two mode functions show one pair and hide the other, so a control added to
// this area has to be switched in both of them.
CCfgControlsPg::CCfgControlsPg(QWidget* parent)
    : CEditorPage(SheetKind::Configure, kPageIndex, IDD, parent),
      m_labelSorter(gridno::kAttachLabels),
      m_availableSorter(gridno::kAttachments),
      m_assignedSorter(gridno::kAttachAssigned) {
    setProperty(help::kHelpIdProperty, help::kResourceBase + IDD);
    const DialogUnits du(this);
    resize(du.Size(480, 258));

    m_pLabelBox = PlaceControl(new QGroupBox(QStringLiteral("Select Label for Attachment"), this), kLabelBoxId,
                               du.Rect(5, 2, 260, 39));
    m_pStation = MakeRadio(m_pLabelBox, kStationId, "Station", 0, 0);
    m_pInterface = MakeRadio(m_pLabelBox, kInterfaceId, "Interface", 1, 0);
    m_pPartyLines = MakeRadio(m_pLabelBox, kPartyLinesId, "Party Lines", 2, 0);
    m_pFixedGroups = MakeRadio(m_pLabelBox, kFixedGroupsId, "Fixed Groups", 0, 1);
    m_pControls = MakeRadio(m_pLabelBox, kControlsId, "Controls", 1, 1);
    m_pAllLabels = MakeRadio(m_pLabelBox, kAllLabelsId, "All", 2, 1);
    const std::pair<QRadioButton*, int> labelRadios[] = {
        {m_pStation, LabelClassStation},       {m_pInterface, LabelClassInterface},
        {m_pPartyLines, LabelClassPartyLine}, {m_pFixedGroups, LabelClassFixedGroup},
        {m_pControls, LabelClassControl},     {m_pAllLabels, LabelClassAll}};
    // The mask is copied into the lambda because the array it comes from ends with the
    // constructor, while the connection lives on.
    for (const auto& [radio, mask] : labelRadios)
        connect(radio, &QRadioButton::clicked, this, [this, mask = mask] { FillLabelGrid(mask); });

    m_pKindBox = PlaceControl(new QGroupBox(QStringLiteral("Select Attachment to Assign"), this), kKindBoxId,
                              du.Rect(5, 2, 260, 39));
    m_pRelays = MakeRadio(m_pKindBox, kRelaysId, "Relays", 0, 0);
    m_pSequences = MakeRadio(m_pKindBox, kSequencesId, "DTMF Sequences", 1, 0);
    m_pRoutes = MakeRadio(m_pKindBox, kRoutesId, "Routes", 0, 1);
    m_pAllKinds = MakeRadio(m_pKindBox, kAllKindsId, "All", 1, 1);
    const std::pair<QRadioButton*, int> kindRadios[] = {
        {m_pRelays, kRelays}, {m_pSequences, kSequences}, {m_pRoutes, kRoutes}, {m_pAllKinds, kAllKinds}};
    for (const auto& [radio, kind] : kindRadios)
        connect(radio, &QRadioButton::clicked, this, [this, kind = kind] { FillAttachmentGrid(kind); });

    m_labels.Create(this, kLabelGridId, du.Rect(5, 46, 260, 191));
    m_available.Create(this, kAvailableGridId, du.Rect(5, 46, 260, 191));
    PlaceControl(new QLabel(this), kDividerId, du.Rect(267, 46, 3, 2))->hide();

    m_pSelectNew = PlaceControl(new QPushButton(QStringLiteral("Select New"), this), kSelectNewId,
                                du.Rect(271, 5, 64, 16));
    connect(m_pSelectNew, &QPushButton::clicked, this, [this] { OnSelectNew(); });
    m_pPicture = PlaceControl(new QLabel(this), kPictureId, du.Rect(340, 7, 11, 10));
    m_pLabel = PlaceControl(new QLabel(this), kLabelId, du.Rect(355, 2, 53, 12));
    m_pDescription = PlaceControl(new QLabel(this), kDescriptionId, du.Rect(355, 15, 120, 12));
    PlaceControl(new QLabel(QStringLiteral("Attachments Assigned:"), this), kAssignedCaptionId,
                 du.Rect(271, 32, 133, 11));
    m_assigned.Create(this, kAssignedGridId, du.Rect(271, 46, 204, 191));
    m_pHide = PlaceControl(new QCheckBox(QStringLiteral("Hide Labels with no Attachments"), this), kHideId,
                           du.Rect(5, 241, 200, 14));
    connect(m_pHide, &QCheckBox::clicked, this, [this] { OnHideUnattached(); });

    for (CDatatbl* grid : {&m_labels, &m_available, &m_assigned}) SetUpListGrid(*grid);
    m_labels.Events().RowChanged = [this](int) { ShowSelectedLabel(); };
    // Only column and area are passed on: a new current row already arrives through RowChanged,
    // which leaves just heading clicks to handle here.
    m_labels.Events().Click = [this](int, int, int column, int area, bool&) { OnLabelGridClick(column, area); };
    m_labels.Events().DblClick = [this](int, int row, int, int area, bool&) { EnterAssignMode(area, row); };
    m_available.Events().Click = [this](int, int row, int column, int area, bool&) {
        OnAttachmentClick(row, column, area);
    };
    m_assigned.Events().Click = [this](int, int row, int column, int area, bool&) {
        OnAssignedClick(row, column, area);
    };
    // One key handler serves the three grids. The captured pointer refers to a member of the page,
    // so it stays valid beyond the loop.
    for (CDatatbl* grid : {&m_labels, &m_available, &m_assigned})
        grid->Events().PreTranslateKey = [this, grid](int key, Qt::KeyboardModifiers) {
            return HandleKey(*grid, key);
        };
    m_layout = PageLayoutTable(LayoutPage::ConfigureAttachments);
    ShowsLabel(m_pPicture, m_pLabel, m_pDescription);
}

CCfgControlsPg::~CCfgControlsPg() = default;

QWidget* CCfgControlsPg::Control(int id) const { return FindControl(this, id); }

// Can run again on a page that was shown before, and then keeps the mode, the filters and, where
// possible, the label being edited.
bool CCfgControlsPg::OnInitDialog() {
    WaitCursor wait;
    CPropertyPage::OnInitDialog();
    // Taken before the fills below, since FillLabelGrid ends in ShowSelectedLabel, which
    // overwrites m_nLabel.
    const int remembered = m_nLabel;
    // Asked before RecordLayout, so that the answer still tells a first run from a later one.
    const bool first = !LayoutRecorded();
    RecordLayout();
    // A new page starts in choose mode, so its first run attaches the sorters and hides the assign
    // controls. When the page comes back in assign mode, the sorters attached earlier stay in use.
    if (m_nMode == kChooseMode) {
        SetGridHeadings();
        EnterChooseMode();
    }
    // setChecked does not emit clicked, so these defaults fill nothing by themselves; the two
    // chains below do that.
    if (first) {
        m_pAllLabels->setChecked(true);
        m_pAllKinds->setChecked(true);
        UseKatakanaFont();
    }
    if (m_pAllLabels->isChecked()) FillLabelGrid(LabelClassAll);
    else if (m_pControls->isChecked()) FillLabelGrid(LabelClassControl);
    else if (m_pFixedGroups->isChecked()) FillLabelGrid(LabelClassFixedGroup);
    else if (m_pPartyLines->isChecked()) FillLabelGrid(LabelClassPartyLine);
    else if (m_pInterface->isChecked()) FillLabelGrid(LabelClassInterface);
    else if (m_pStation->isChecked()) FillLabelGrid(LabelClassStation);
    // Comes after the label fill because the available list leaves out what the label in m_nLabel
    // already has.
    if (m_pAllKinds->isChecked()) FillAttachmentGrid(kAllKinds);
    else if (m_pSequences->isChecked()) FillAttachmentGrid(kSequences);
    else if (m_pRelays->isChecked()) FillAttachmentGrid(kRelays);
    else if (m_pRoutes->isChecked()) FillAttachmentGrid(kRoutes);
    if (m_nMode == kAssignMode) {
        // The label being edited stays chosen while it is still listed.
        int found = -1;
        const int rows = m_labels.GetRows().GetCount();
        for (int r = 0; r < rows && found < 0; ++r)
            if (m_labels.GetCells().GetCell(r, kColId).GetValue().ToInt16() == remembered) found = r;
        // Called directly so that the label display and both attachment grids follow the found
        // row, whether or not setting the row raised RowChanged.
        if (found >= 0) {
            m_labels.GetPosition().SetRow(found);
            ShowSelectedLabel();
        } else {
            // By now the fill may have put another label into m_nLabel. Staying in assign mode
            // would let the next click change a label the user did not pick.
            EnterChooseMode();
        }
    }
    MarkCurrent();
    return true;
}

// Saves the widths under the same three keys from which SetGridHeadings restores them.
void CCfgControlsPg::OnDestroy() {
    StoreColumnWidths(gridno::kAttachLabels, m_labels);
    StoreColumnWidths(gridno::kAttachments, m_available);
    StoreColumnWidths(gridno::kAttachAssigned, m_assigned);
    CPropertyPage::OnDestroy();
}

// Sets more than headings: it also attaches the sorters and restores the column widths. It has to
// run before the first fill, which calls Reapply on a sorter.
void CCfgControlsPg::SetGridHeadings() {
    CDatatblColumns labels = m_labels.GetColumns();
    labels.GetColumn(kColType).SetHeading(res::LoadString(58132));
    labels.GetColumn(kColName).SetHeading(res::LoadString(40150));
    labels.GetColumn(kColInfo).SetHeading(res::LoadString(58123));
    for (CDatatbl* grid : {&m_available, &m_assigned}) {
        CDatatblColumns columns = grid->GetColumns();
        columns.GetColumn(kColType).SetHeading(res::LoadString(58132));
        columns.GetColumn(kColName).SetHeading(res::LoadString(58123));
        columns.GetColumn(kColInfo).SetHeading("Information");
    }
    const std::pair<CGridSorter*, CDatatbl*> sorters[] = {
        {&m_labelSorter, &m_labels}, {&m_availableSorter, &m_available}, {&m_assignedSorter, &m_assigned}};
    for (const auto& [sorter, grid] : sorters) {
        sorter->Attach(grid, kColName, kColInfo);
        // The number and type columns sort by the hidden id and kind. A type cell holds a picture,
        // so the kind code supplies its order.
        sorter->SetKeyColumn(kColNumber, kColId);
        sorter->SetKeyColumn(kColType, kColKind);
    }
    RestoreColumnWidths(gridno::kAttachLabels, m_labels);
    RestoreColumnWidths(gridno::kAttachments, m_available);
    RestoreColumnWidths(gridno::kAttachAssigned, m_assigned);
}

// Rebuilds the label list and then everything that hangs on it: ShowSelectedLabel sets m_nLabel
// and refills both attachment grids. Callers that want to keep the chosen label must save it first
// and select it again afterwards.
void CCfgControlsPg::FillLabelGrid(int classMask) {
    WaitCursor wait;
    if (classMask != 0) m_nLabelMask = classMask;
    m_labels.SetRedraw(false);
    CDatatblRows rows = m_labels.GetRows();
    rows.RemoveAll();
    // One set of values serves all rows. The loop writes each of the six cells on every pass, so a
    // new column needs its own line there or it would repeat the previous row.
    GridValues values(kColumnCount);
    for (int id : cfgattach::LabelIds(*g_pConfig, m_nLabelMask, m_bHideUnattached)) {
        values[kColNumber] = GridValue::I2(std::int16_t(CConfigImage::GetLabelNumber(id)));
        values[kColType] = GridValue::Picture(GetLabelBitmapIndex(id));
        values[kColName] = GridValue::Text(g_pConfig->GetLabelText(id, 1));
        values[kColInfo] = GridValue::Text(g_pConfig->GetLabelDescription(id));
        values[kColId] = GridValue::I2(std::int16_t(id));
        values[kColKind] = GridValue::I2(std::int16_t(g_pConfig->GetLabelTypeCode(id)));
        rows.AddRow(kGridAppendRow, values);
    }
    // The user's sort order is put back while redraw is still off, so the rows do not appear in
    // unsorted order first.
    m_labelSorter.Reapply();
    m_labels.SetRedraw(true);
    ShowSelectedLabel();
}

// Makes the current row of the label grid the chosen label. With no rows it clears the display and
// the assigned grid but leaves m_nLabel as it was, which is why EnterAssignMode also tests the row
// count.
void CCfgControlsPg::ShowSelectedLabel() {
    if (m_labels.GetRows().GetCount() == 0) {
        ClearLabel();
        m_assigned.GetRows().RemoveAll();
        return;
    }
    const int row = m_labels.GetPosition().GetRow();
    CDatatblCells cells = m_labels.GetCells();
    // Set before the two fills below, because both read it.
    m_nLabel = cells.GetCell(row, kColId).GetValue().ToInt16();
    ShowLabel(GetLabelBitmapIndex(m_nLabel), cells.GetCell(row, kColName).GetValue().ToText(),
              cells.GetCell(row, kColInfo).GetValue().ToText());
    FillAssignedGrid();
    FillAttachmentGrid(0);
}

// A nonzero kind becomes the filter for later calls. After a click on Routes stores 3,
// FillAttachmentGrid(0) lists routes again, for whichever label is chosen by then.
void CCfgControlsPg::FillAttachmentGrid(int kind) {
    WaitCursor wait;
    if (kind != 0) m_nKind = kind;
    m_available.SetRedraw(false);
    CDatatblRows rows = m_available.GetRows();
    rows.RemoveAll();
    for (int id : cfgattach::AvailableIds(*g_pConfig, m_nLabel, m_nKind))
        rows.AddRow(kGridAppendRow, AttachmentRow(id));
    m_availableSorter.Reapply();
    m_available.SetRedraw(true);
}

// Reapply may order the rows differently from the label's stored list, so a row index is no
// position in that list. OnAssignedClick therefore detaches by id.
void CCfgControlsPg::FillAssignedGrid() {
    WaitCursor wait;
    m_assigned.SetRedraw(false);
    CDatatblRows rows = m_assigned.GetRows();
    rows.RemoveAll();
    for (int id : cfgattach::AssignedIds(*g_pConfig, m_nLabel)) rows.AddRow(kGridAppendRow, AttachmentRow(id));
    m_assignedSorter.Reapply();
    m_assigned.SetRedraw(true);
}

// Switches colours, visibility and mode only; it refills nothing. It may be called when choose
// mode is already on, as OnInitDialog does to give a new page its first look.
void CCfgControlsPg::EnterChooseMode() {
    ColourGrid(m_labels, platform::kColorGrey);
    ColourGrid(m_assigned, platform::kColorGrey);
    m_pSelectNew->hide();
    m_pKindBox->hide();
    m_available.Widget()->hide();
    m_pLabelBox->show();
    m_labels.Widget()->show();
    m_nMode = kChooseMode;
}

void CCfgControlsPg::OnSelectNew() {
    EnterChooseMode();
    // While assigning, the hide box may have been clicked or the label may
    // have lost its last attachment: the list comes back as the box says,
    // on the label just edited when it is still listed.
    const int label = m_nLabel;
    // The fill replaces m_nLabel, hence the copy above. If no row matches that copy, the row left
    // current by the fill stays chosen.
    FillLabelGrid(0);
    for (int r = 0; r < m_labels.GetRows().GetCount(); ++r)
        if (m_labels.GetCells().GetCell(r, kColId).GetValue().ToInt16() == label) m_labels.GetPosition().SetRow(r);
}

// Needs no fill of its own: choosing the label already ran ShowSelectedLabel, which filled the
// available grid while it was hidden. The row only serves to reject a click outside the rows; the
// label edited is m_nLabel.
void CCfgControlsPg::EnterAssignMode(int area, int row) {
    // An empty list has no label to choose, whatever was chosen before.
    if (area == platform::kGridAreaHeading || row < 0 || m_labels.GetRows().GetCount() == 0 || m_nLabel == 0)
        return;
    WaitCursor wait;
    m_pSelectNew->show();
    m_pKindBox->show();
    m_available.Widget()->show();
    m_pLabelBox->hide();
    m_labels.Widget()->hide();
    ColourGrid(m_available, platform::kColorWhite);
    ColourGrid(m_assigned, platform::kColorWhite);
    m_nMode = kAssignMode;
}

// Sorting can bring another label under the current row, so the chosen label is read again.
void CCfgControlsPg::OnLabelGridClick(int column, int area) {
    if (area == platform::kGridAreaHeading && m_labelSorter.SortByColumn(column)) ShowSelectedLabel();
}

// Attaches the clicked attachment to m_nLabel. The row test also covers Enter, where HandleKey
// passes the current row without checking it.
void CCfgControlsPg::OnAttachmentClick(int row, int column, int area) {
    if (area == platform::kGridAreaHeading) {
        m_availableSorter.SortByColumn(column);
        return;
    }
    if (m_nMode != kAssignMode || row < 0 || row >= m_available.GetRows().GetCount()) return;
    const int attachment = m_available.GetCells().GetCell(row, kColId).GetValue().ToInt16();
    if (!g_pConfig->AddAttachment(m_nLabel, attachment)) {
        // The list is full: nothing was stored, so nothing is announced.
        ShowError(57349);
        return;
    }
    // Only the clicked row goes, so the rest of the list stays as it is. The assigned grid is
    // refilled instead, because the new entry has to be placed by its sort order.
    m_available.GetRows().DeleteRow(row);
    FillAssignedGrid();
    NotifyModified();
}

// The reverse of OnAttachmentClick: the assigned row is deleted and the available grid refilled.
// The refill decides whether the detached id shows up there: with the filter on Routes, a detached
// relay does not appear.
void CCfgControlsPg::OnAssignedClick(int row, int column, int area) {
    if (area == platform::kGridAreaHeading) {
        m_assignedSorter.SortByColumn(column);
        return;
    }
    if (m_nMode != kAssignMode || row < 0 || row >= m_assigned.GetRows().GetCount()) return;
    // The list holds whatever 16-bit words the file had: read the id back unsigned.
    const int attachment = static_cast<std::uint16_t>(m_assigned.GetCells().GetCell(row, kColId).GetValue().ToInt16());
    g_pConfig->RemoveAttachment(m_nLabel, attachment);
    m_assigned.GetRows().DeleteRow(row);
    FillAttachmentGrid(0);
    NotifyModified();
}

// While assigning, the choice is only noted. Refilling the hidden label grid could move m_nLabel
// to another label in the middle of an edit; OnSelectNew applies the choice later.
void CCfgControlsPg::OnHideUnattached() {
    m_bHideUnattached = m_pHide->isChecked();
    if (m_nMode == kChooseMode) FillLabelGrid(0);
}

// Enter acts as a click on a cell of the current row. The handlers check the row themselves, so an
// empty grid needs no test here, and the key counts as handled even when nothing changes.
bool CCfgControlsPg::HandleKey(CDatatbl& grid, int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const int row = grid.GetPosition().GetRow();
        if (&grid == &m_labels) EnterAssignMode(platform::kGridAreaCell, row);
        else if (&grid == &m_available) OnAttachmentClick(row, 0, platform::kGridAreaCell);
        else OnAssignedClick(row, 0, platform::kGridAreaCell);
        return true;
    }
    return ListGridKeys(grid, key);
}
