/*
 * Runs a page on which a grid row picks an interface and a fixed set of reused check boxes edits
 * its options. The constructor builds the controls and binds each box by position; OnInitDialog
 * then sets up headings and sorter and fills the grid from g_pConfig. A row change or a heading
 * sort leads to ShowSelectedInterface, which keeps the port and its function in m_nPort and
 * m_nPortFunction. BoxOption turns those two into the option each box stands for at that moment,
 * and the bindings, captions and visibility follow from it.
 */
#include "configure/CfgApplicationPg.h"

#include <QCheckBox>
#include <QLabel>

#include "app/HelpContexts.h"
#include "app/WaitCursor.h"
#include "controls/ColumnWidths.h"
#include "controls/ControlId.h"
#include "controls/DialogUnits.h"
#include "controls/GridKeys.h"
#include "controls/LayoutTables.h"
#include "model/ConfigImage.h"
#include "model/LabelIds.h"
#include "res/StringTable.h"

namespace {

enum Column { kColPort = 0, kColType = 1, kColLabel = 2, kColDescription = 3, kColFunction = 4, kColumnCount = 5 };

}  // namespace

using namespace applications;

CCfgApplicationPg::CCfgApplicationPg(QWidget* parent)
    : CEditorPage(SheetKind::Configure, kPageIndex, IDD, parent), m_sorter(gridno::kApplications) {
    setProperty(help::kHelpIdProperty, help::kResourceBase + IDD);
    const DialogUnits du(this);
    resize(du.Size(413, 234));
    PlaceControl(new QLabel(QStringLiteral("Select Interface to Setup:"), this), 0, du.Rect(5, 4, 213, 11));
    m_grid.Create(this, kGridId, du.Rect(5, 16, 220, 213));
    m_pPicture = PlaceControl(new QLabel(this), kPictureId, du.Rect(233, 17, 11, 10));
    m_pLabel = PlaceControl(new QLabel(this), kLabelId, du.Rect(248, 16, 60, 12));
    m_pDescription = PlaceControl(new QLabel(this), kDescriptionId, du.Rect(248, 30, 160, 12));
    // Boxes are 16 units apart: box 0 starts at 50 and box 4 at 50 + 4 * 16 = 114, ending at 127,
    // just above the info text at 135.
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        auto* box = PlaceControl(new QCheckBox(this), kBoxIds[i], du.Rect(233, 50 + int(i) * 16, 173, 13));
        // Both functions call BoxOption when they run, not now, so one binding serves whatever
        // interface is shown later. The index is captured by value because the loop variable is
        // gone by then.
        BindCheck(
            box, [this, i](const CConfigImage& image) { return ReadOption(image, BoxOption(i), m_nPort) != 0; },
            [this, i](CConfigImage& image, bool on) { StoreOption(image, BoxOption(i), m_nPort, on); });
        m_boxes[i] = box;
    }
    m_pInfo = PlaceControl(new QLabel(this), kInfoId, du.Rect(233, 135, 173, 92));
    m_pInfo->setWordWrap(true);
    m_pInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_grid.GetColumns().SetCount(kColumnCount);
    for (int c = 0; c < kColumnCount; ++c) m_grid.GetColumns().GetColumn(c).SetEditMode(2);
    m_grid.GetColumns().GetColumn(kColPort).SetWidth(36);
    m_grid.GetColumns().GetColumn(kColType).SetWidth(40);
    m_grid.GetColumns().GetColumn(kColLabel).SetWidth(70);
    m_grid.GetColumns().GetColumn(kColDescription).SetWidth(160);
    m_grid.GetColumns().GetColumn(kColFunction).SetHidden(true);
    auto& events = m_grid.Events();
    events.Click = [this](int, int row, int column, int area, bool&) { OnGridClick(row, column, area); };
    events.RowChanged = [this](int) { ShowSelectedInterface(); };
    events.PreTranslateKey = [this](int key, Qt::KeyboardModifiers) {
        switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right: return ListGridKeys(m_grid, key);
        default: return false;
        }
    };
    m_layout = PageLayoutTable(LayoutPage::Applications);
    ShowsLabel(m_pPicture, m_pLabel, m_pDescription);
}

CCfgApplicationPg::~CCfgApplicationPg() = default;

// SetGridHeadings must come before FillInterfaceGrid, since it attaches the sorter that the fill
// reapplies.
bool CCfgApplicationPg::OnInitDialog() {
    WaitCursor wait;
    CPropertyPage::OnInitDialog();
    SetGridHeadings();
    HideOptionControls();
    FillInterfaceGrid();
    RecordLayout();
    MarkCurrent();
    UseKatakanaFont();
    return true;
}

// Widths are stored under the same grid number that SetGridHeadings restores them from.
void CCfgApplicationPg::OnDestroy() {
    StoreColumnWidths(gridno::kApplications, m_grid);
    CPropertyPage::OnDestroy();
}

void CCfgApplicationPg::SetGridHeadings() {
    CDatatblColumns columns = m_grid.GetColumns();
    columns.GetColumn(kColType).SetHeading(res::LoadString(58132));
    columns.GetColumn(kColLabel).SetHeading(res::LoadString(40150));
    columns.GetColumn(kColDescription).SetHeading(res::LoadString(58123));
    m_grid.SetBackColor(platform::kColorGrey);
    for (int c = 0; c < kColumnCount; ++c) columns.GetColumn(c).SetBackColor(platform::kColorGrey);
    m_sorter.Attach(&m_grid, kColLabel, kColDescription);
    // The type column holds only a picture, so it is sorted by the port function in the hidden
    // column.
    m_sorter.SetKeyColumn(kColType, kColFunction);
    RestoreColumnWidths(gridno::kApplications, m_grid);
}

void CCfgApplicationPg::HideOptionControls() {
    for (QCheckBox* box : m_boxes) box->hide();
    m_pInfo->hide();
}

void CCfgApplicationPg::FillInterfaceGrid() {
    m_grid.SetRedraw(false);
    CDatatblRows rows = m_grid.GetRows();
    rows.RemoveAll();
    GridValues values(kColumnCount);
    for (int port : ApplicationPorts(*g_pConfig)) {
        values[kColPort] = GridValue::I2(std::int16_t(port));
        values[kColType] = GridValue::Picture(GetLabelBitmapIndex(port));
        values[kColLabel] = GridValue::Text(g_pConfig->GetLabelText(port, 1));
        values[kColDescription] = GridValue::Text(g_pConfig->GetLabelDescription(port));
        values[kColFunction] = GridValue::I2(std::int16_t(g_pConfig->GetPortFunction(port)));
        rows.AddRow(kGridAppendRow, values);
    }
    // Rows were added in the order of ApplicationPorts. The sort is put back while redraw is still
    // off, so the unsorted list is not painted.
    m_sorter.Reapply();
    m_grid.SetRedraw(true);
    ShowSelectedInterface();
}

void CCfgApplicationPg::ShowSelectedInterface() {
    // Without rows there is no cell to read. Setting m_nPort to 0 makes BoxOption answer None, so
    // the bindings read 0 and store nothing.
    if (m_grid.GetRows().GetCount() == 0) {
        ClearLabel();
        HideOptionControls();
        m_nPort = 0;
        m_nPortFunction = 0;
        return;
    }
    // The loop below only shows boxes. Moving from TelephoneIfb, with five options, to
    // IfbOutPgmIn, with three, would otherwise leave the last two visible.
    HideOptionControls();
    // Sorting moves rows, so the row number says nothing about the port; the id is taken from the
    // row's own cell.
    const int row = m_grid.GetPosition().GetRow();
    CDatatblCells cells = m_grid.GetCells();
    const int port = cells.GetCell(row, kColPort).GetValue().ToInt16();
    m_nPort = port;
    ShowLabel(GetLabelBitmapIndex(port), cells.GetCell(row, kColLabel).GetValue().ToText(),
              cells.GetCell(row, kColDescription).GetValue().ToText());
    if (g_pConfig->GetLabelClassMask(port) != LabelClassInterface) return;
    m_nPortFunction = g_pConfig->GetPortFunction(port);
    // The bindings read m_nPort and m_nPortFunction through BoxOption, so both must be set before
    // this call.
    RefreshBindings();
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        if (BoxOption(i) == Option::None) continue;
        m_boxes[i]->setText(QString::fromLatin1(OptionCaption(BoxOption(i))));
        m_boxes[i]->show();
    }
    if (const unsigned info = InfoStringId(m_nPortFunction)) {
        m_pInfo->setText(QString::fromStdString(res::LoadString(info)));
        m_pInfo->show();
    }
}

// A sort can bring another interface into the current row, so the details are read again. Other
// clicks need nothing here, as RowChanged handles a new selection.
void CCfgApplicationPg::OnGridClick(int, int column, int area) {
    if (area == platform::kGridAreaHeading && m_sorter.SortByColumn(column)) ShowSelectedInterface();
}

// Port 0 means no interface is shown. Box 2 is OffHookTally for Telephone but InUseTally for
// TelephoneIfb. The index is not checked, so it must stay below kBoxCount.
CCfgApplicationPg::Option CCfgApplicationPg::BoxOption(std::size_t box) const {
    return m_nPort == 0 ? Option::None : OptionsForFunction(m_nPortFunction)[box];
}
