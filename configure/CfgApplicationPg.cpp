#include "configure/CfgApplicationPg.h"

#include <QCheckBox>
#include <QLabel>

#include "app/HelpContexts.h"
#include "app/OrveditApp.h"
#include "app/WaitCursor.h"
#include "controls/ColumnWidths.h"
#include "controls/ControlId.h"
#include "controls/DialogUnits.h"
#include "controls/GridKeys.h"
#include "controls/LayoutTables.h"
#include "model/ConfigImage.h"
#include "model/LabelIds.h"
#include "platform/gui/GridText.h"
#include "res/StringTable.h"
#include "res/gui/TypePictures.h"

namespace {

enum Column { kColPort = 0, kColType = 1, kColLabel = 2, kColDescription = 3, kColFunction = 4, kColumnCount = 5 };

constexpr int kFnPartyLine2W = 20, kFnIfbOut = 22, kFnTelephone = 30, kFnTelephoneIfb = 31, kFnRadio = 40;

QLabel* MakeStatic(QWidget* parent, int id, const QRect& rect, const QString& text = {}) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(rect);
    SetControlId(label, id);
    return label;
}

}  // namespace

bool IsApplicationPort(int port) {
    if (!g_pConfig) return false;
    switch (g_pConfig->GetPortFunction(port)) {
    case kFnPartyLine2W:
    case kFnIfbOut:
    case kFnTelephone:
    case kFnTelephoneIfb:
    case kFnRadio: return true;
    default: return false;
    }
}

CCfgApplicationPg::CCfgApplicationPg(QWidget* parent)
    : CEditorPage(SheetKind::Configure, kPageIndex, IDD, parent), m_pApp(GetApp()), m_sorter(gridno::kApplications) {
    setProperty(help::kHelpIdProperty, help::kResourceBase + IDD);
    const DialogUnits du(this);
    resize(du.Size(413, 234));
    MakeStatic(this, 0, du.Rect(5, 4, 213, 11), QStringLiteral("Select Interface to Setup:"));
    m_grid.Create(this, kGridId, du.Rect(5, 16, 220, 213));
    m_pPicture = MakeStatic(this, kPictureId, du.Rect(233, 17, 11, 10));
    m_pLabel = MakeStatic(this, kLabelId, du.Rect(248, 16, 60, 12));
    m_pDescription = MakeStatic(this, kDescriptionId, du.Rect(248, 30, 160, 12));
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        auto* box = new QCheckBox(this);
        box->setGeometry(du.Rect(233, 50 + int(i) * 16, 173, 13));
        SetControlId(box, kBoxIds[i]);
        const int index = int(i);
        connect(box, &QCheckBox::clicked, this, [this, index] { OnOptionClicked(index); });
        m_boxes[i] = box;
    }
    m_pInfo = MakeStatic(this, kInfoId, du.Rect(233, 135, 173, 92));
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
    for (int port = labelid::kFirstPort; port <= labelid::kLastPort; ++port) {
        if (!g_pConfig->IsLabelDefined(port) || g_pConfig->GetLabelClassMask(port) != LabelClassInterface ||
            !IsApplicationPort(port))
            continue;
        values[kColPort] = GridValue::I2(std::int16_t(port));
        values[kColType] = GridValue::Picture(GetLabelBitmapIndex(port));
        values[kColLabel] = GridValue::Text(g_pConfig->GetLabelText(port, 1));
        values[kColDescription] = GridValue::Text(g_pConfig->GetLabelDescription(port));
        values[kColFunction] = GridValue::I2(std::int16_t(g_pConfig->GetPortFunction(port)));
        rows.AddRow(kGridAppendRow, values);
    }
    m_sorter.Reapply();
    m_grid.SetRedraw(true);
    ShowSelectedInterface();
}

void CCfgApplicationPg::ShowSelectedInterface() {
    if (m_grid.GetRows().GetCount() == 0) {
        m_pLabel->clear();
        m_pDescription->clear();
        m_pPicture->clear();
        HideOptionControls();
        m_nPort = 0;
        m_nPortFunction = 0;
        return;
    }
    HideOptionControls();
    const int row = m_grid.GetPosition().GetRow();
    CDatatblCells cells = m_grid.GetCells();
    const int port = cells.GetCell(row, kColPort).GetValue().ToInt16();
    m_nPort = port;
    m_pDescription->setText(platform::GridTextToDisplay(cells.GetCell(row, kColDescription).GetValue().ToText()));
    m_pLabel->setText(platform::GridTextToDisplay(cells.GetCell(row, kColLabel).GetValue().ToText()));
    m_pPicture->setPixmap(res::TypePicture(GetLabelBitmapIndex(port)));
    if (g_pConfig->GetLabelClassMask(port) != LabelClassInterface) return;
    m_nPortFunction = g_pConfig->GetPortFunction(port);
    const auto options = OptionsForFunction(m_nPortFunction);
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (options[i] == Option::None) continue;
        m_boxes[i]->setText(QString::fromLatin1(OptionCaption(options[i])));
        m_boxes[i]->setChecked(ReadOption(options[i], port) != 0);
        m_boxes[i]->show();
    }
    unsigned info = 0;
    if (m_nPortFunction == kFnIfbOut) info = 58149;
    if (m_nPortFunction == kFnTelephoneIfb) info = 58150;
    if (info) {
        m_pInfo->setText(QString::fromStdString(res::LoadString(info)));
        m_pInfo->show();
    }
}

void CCfgApplicationPg::OnGridClick(int, int column, int area) {
    if (area == platform::kGridAreaHeading && m_sorter.SortByColumn(column)) ShowSelectedInterface();
}

void CCfgApplicationPg::OnOptionClicked(int box) {
    if (box < 0 || box >= int(m_boxes.size()) || m_nPort == 0) return;
    const Option option = OptionsForFunction(m_nPortFunction)[std::size_t(box)];
    if (option == Option::None) return;
    // The box already shows the new state; a stale page would flip the wrong way.
    StoreOption(option, m_nPort, m_boxes[std::size_t(box)]->isChecked());
    NotifyModified();
}

std::array<CCfgApplicationPg::Option, 5> CCfgApplicationPg::OptionsForFunction(int portFunction) {
    using O = Option;
    switch (portFunction) {
    case kFnPartyLine2W: return {O::PartyLineEnable, O::AutoListen, O::None, O::None, O::None};
    case kFnIfbOut: return {O::GlobalIfb, O::GlobalLatchDisable, O::InUseTally, O::None, O::None};
    case kFnTelephone: return {O::PartyLineEnable, O::AutoListen, O::OffHookTally, O::InUseTally, O::None};
    case kFnTelephoneIfb:
        return {O::GlobalIfb, O::GlobalLatchDisable, O::InUseTally, O::OffHookTally, O::PreventCallOut};
    case kFnRadio: return {O::PartyLineEnable, O::GlobalLatchDisable, O::ReceiverTally, O::InUseTally, O::None};
    default: return {O::None, O::None, O::None, O::None, O::None};
    }
}

const char* CCfgApplicationPg::OptionCaption(Option option) {
    switch (option) {
    case Option::PartyLineEnable: return "Party Line Enable";
    case Option::AutoListen: return "Auto-Listen";
    case Option::GlobalIfb: return "Global IFB";
    case Option::GlobalLatchDisable: return "Global Latch Disable";
    case Option::InUseTally: return "Label In-Use Tally";
    case Option::OffHookTally: return "Telephone Off-Hook Tally";
    case Option::ReceiverTally: return "Receiver active tally";
    case Option::PreventCallOut: return "Prevent stations from calling out";
    case Option::None: break;
    }
    return "";
}

int CCfgApplicationPg::ReadOption(Option option, int port) {
    switch (option) {
    case Option::PartyLineEnable: return g_pConfig->GetPartyLineEnable(port);
    case Option::AutoListen: return g_pConfig->GetAutoListen(port);
    case Option::GlobalIfb: return g_pConfig->GetGlobalIfb(port);
    case Option::GlobalLatchDisable: return g_pConfig->GetGlobalLatchDisable(port);
    case Option::InUseTally: return g_pConfig->GetInUseTally(port);
    case Option::OffHookTally:
    case Option::ReceiverTally: return g_pConfig->GetActiveTally(port);
    case Option::PreventCallOut: return g_pConfig->GetPreventCallOut(port);
    case Option::None: break;
    }
    return 0;
}

void CCfgApplicationPg::StoreOption(Option option, int port, bool on) {
    switch (option) {
    case Option::PartyLineEnable: g_pConfig->SetPartyLineEnable(port, on); break;
    case Option::AutoListen: g_pConfig->SetAutoListen(port, on); break;
    case Option::GlobalIfb: g_pConfig->SetGlobalIfb(port, on); break;
    case Option::GlobalLatchDisable: g_pConfig->SetGlobalLatchDisable(port, on); break;
    case Option::InUseTally: g_pConfig->SetInUseTally(port, on); break;
    case Option::OffHookTally:
    case Option::ReceiverTally: g_pConfig->SetActiveTally(port, on); break;
    case Option::PreventCallOut: g_pConfig->SetPreventCallOut(port, on); break;
    case Option::None: break;
    }
}
