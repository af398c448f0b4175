#include "setup/SystemSetup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "app/HelpContexts.h"
#include "app/OrveditApp.h"
#include "app/WaitCursor.h"
#include "controls/ControlId.h"
#include "controls/DialogUnits.h"
#include "controls/LayoutTables.h"
#include "model/CodeTables.h"
#include "model/ConfigImage.h"
#include "platform/MessageBox.h"
#include "res/StringTable.h"

namespace {

constexpr unsigned kAccessCodeMessage = 40180;
constexpr int kAccessCodeLength = 4;

struct OptionBox {
    int id;
    const char* caption;
    bool (*get)(const CConfigImage&);
    void (*store)(CConfigImage&, bool on);
};

#define ORVEDIT_OPTION(id, caption, Name)                                      \
    {id, caption, [](const CConfigImage& i) { return i.Get##Name() != 0; },   \
     [](CConfigImage& i, bool on) { i.Set##Name(on); }}

// In the order of the controls; each stores one bit of the option byte.
const OptionBox kOptions[CSystemSetup::kOptionCount] = {
    ORVEDIT_OPTION(1222, "IFB interrupts other talks from source station", IfbInterruptsTalks),
    ORVEDIT_OPTION(1223, "ISO interrupts all other listens", IsoInterruptsListens),
    ORVEDIT_OPTION(1224, "Assign multiple sources to IFB from AP Panel", MultipleIfbSources),
    ORVEDIT_OPTION(1225, "Restore talk paths", RestoreTalkPaths),
    ORVEDIT_OPTION(1226, "Restore listen paths", RestoreListenPaths),
    ORVEDIT_OPTION(1227, "Disable Listen Level Adjust Psycho Acoustics", PsychoacousticsDisabled),
};
#undef ORVEDIT_OPTION

template <class T>
T* Place(T* w, int id, const QRect& r) {
    SetControlId(w, id);
    w->setGeometry(r);
    return w;
}

QLineEdit* MakeCodeEdit(QWidget* parent, int id, const QRect& r) {
    auto* e = Place(new QLineEdit(parent), id, r);
    e->setMaxLength(kAccessCodeLength);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,4}"), e));
    return e;
}

}  // namespace

CSystemSetup::CSystemSetup(QWidget* parent) : CEditorPage(SheetKind::Setup, kPageIndex, kDialogId, parent) {
    setProperty(help::kHelpIdProperty, help::kResourceBase + kDialogId);
    const DialogUnits du(this);
    resize(du.Size(400, 206));
    m_layout = PageLayoutTable(LayoutPage::SystemPreferences);

    Place(new QGroupBox("System Settings", this), kIdSettingsGroup, du.Rect(7, 4, 386, 72));
    for (int i = 0; i < kOptionCount; ++i) {
        const QRect r = du.Rect(13 + (i % 2) * 190, 15 + (i / 2) * 14, 186, 12);
        m_pOption[std::size_t(i)] = Place(new QCheckBox(kOptions[i].caption, this), kOptions[i].id, r);
        BindCheck(m_pOption[std::size_t(i)], kOptions[i].get, kOptions[i].store);
    }
    Place(new QLabel("Frame Model", this), kIdFrameModelStatic, du.Rect(13, 58, 60, 12));
    m_pFrameModel = Place(new QComboBox(this), kIdFrameModel, du.Rect(77, 57, 107, 13));
    BindList(m_pFrameModel, [](const CConfigImage& image) { return image.GetFrameModel(); },
             [](CConfigImage& image, int m) {
                 image.SetFrameModel(m);
                 return true;
             });

    Place(new QGroupBox("System Access Codes", this), kIdAccessGroup, du.Rect(7, 80, 386, 122));
    for (int i = 0; i < kDtmfCodes; ++i) {
        const int y = 92 + i * 13;
        Place(new QLabel(QString("DTMF Access Code #%1:").arg(i + 1), this), kIdFirstDtmfStatic + i,
              du.Rect(13, y, 95, 12));
        m_pDtmf[std::size_t(i)] = MakeCodeEdit(this, kIdFirstDtmfEdit + i, du.Rect(110, y, 40, 12));
        m_pDtmf[std::size_t(i)]->installEventFilter(this);
    }
    for (int i = 0; i < kMenuCodes; ++i) {
        const int y = 92 + i * 13;
        Place(new QLabel(QString("VKS-730/720 Menu Access Code #%1:").arg(i + 1), this), kIdFirstMenuStatic + i,
              du.Rect(180, y, 150, 12));
        m_pMenu[std::size_t(i)] = MakeCodeEdit(this, kIdFirstMenuEdit + i, du.Rect(333, y, 40, 12));
        m_pMenu[std::size_t(i)]->installEventFilter(this);
    }
}

CSystemSetup::~CSystemSetup() = default;

bool CSystemSetup::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    WaitCursor wait;
    LoadFromImage();
    RecordLayout();
    MarkCurrent();
    return true;
}

void CSystemSetup::OnRelayout() {
    CEditorPage::OnRelayout();
    update();
}

void CSystemSetup::UpdateData(bool save) {
    for (int i = 0; i < kDtmfCodes; ++i) {
        if (save)
            m_strDtmf[std::size_t(i)] = m_pDtmf[std::size_t(i)]->text().left(kAccessCodeLength);
        else
            m_pDtmf[std::size_t(i)]->setText(m_strDtmf[std::size_t(i)]);
    }
    for (int i = 0; i < kMenuCodes; ++i) {
        if (save)
            m_strMenu[std::size_t(i)] = m_pMenu[std::size_t(i)]->text().left(kAccessCodeLength);
        else
            m_pMenu[std::size_t(i)]->setText(m_strMenu[std::size_t(i)]);
    }
}

void CSystemSetup::LoadFromImage() {
    if (!g_pConfig) return;
    const CConfigImage& image = *g_pConfig;
    for (int i = 0; i < kDtmfCodes; ++i)
        m_strDtmf[std::size_t(i)] = QString::fromLatin1(image.GetDtmfAccessCode(i)).left(kAccessCodeLength);
    for (int i = 0; i < kMenuCodes; ++i)
        m_strMenu[std::size_t(i)] = QString::fromLatin1(image.GetMenuAccessCode(i)).left(kAccessCodeLength);

    // Each entry carries its model code: on-line the list may lack entries,
    // so a position is no model.
    m_pFrameModel->clear();
    for (int m = model::kSeries460; m <= model::kMiniFrame; ++m)
        m_pFrameModel->addItem(QString::fromStdString(FrameModelName(m)), m);
    m_pFrameModel->setEnabled(true);
    const int m = image.GetFrameModel();
    const bool onLine = GetApp() && GetApp()->m_bOnLine;
    if (onLine && m == model::kMiniFrame) {
        m_pFrameModel->removeItem(0);
        m_pFrameModel->removeItem(0);
        m_pFrameModel->setEnabled(false);
    } else if (onLine) {
        m_pFrameModel->removeItem(model::kMiniFrame);
    }
    UpdateData(false);
    RefreshBindings();
}

void CSystemSetup::ValidateAccessCode(const QString& text, bool menu, int index) {
    if (!g_pConfig) return;
    if (text.size() > 0 && text.size() < kAccessCodeLength) {
        platform::AppMessageBox(res::LoadString(kAccessCodeMessage), platform::BoxButtons::Ok,
                                platform::BoxIcon::Error);
        return;
    }
    const std::string code = text.toStdString();
    const std::string stored = menu ? g_pConfig->GetMenuAccessCode(index) : g_pConfig->GetDtmfAccessCode(index);
    if (code == stored) return;
    if (menu)
        g_pConfig->SetMenuAccessCode(index, code);
    else
        g_pConfig->SetDtmfAccessCode(index, code);
    NotifyModified();
}

void CSystemSetup::ValidateDtmfAccessCode(int index) {
    if (index < 0 || index >= kDtmfCodes) return;
    UpdateData(true);
    ValidateAccessCode(m_strDtmf[std::size_t(index)], false, index);
}

void CSystemSetup::ValidateMenuAccessCode(int index) {
    if (index < 0 || index >= kMenuCodes) return;
    UpdateData(true);
    ValidateAccessCode(m_strMenu[std::size_t(index)], true, index);
}

void CSystemSetup::DiscardPendingEdits() {
    CPropertyPage::DiscardPendingEdits();
    LoadFromImage();
}

bool CSystemSetup::eventFilter(QObject* watched, QEvent* event) {
    // A context menu of the edit takes the focus only for a moment. A sheet
    // being discarded (or gone) stores nothing more.
    CEditorSheet* sheet = EditorSheet();
    if (event->type() == QEvent::FocusOut && sheet && !sheet->IsDiscarding() &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        for (int i = 0; i < kDtmfCodes; ++i)
            if (watched == m_pDtmf[std::size_t(i)]) ValidateDtmfAccessCode(i);
        for (int i = 0; i < kMenuCodes; ++i)
            if (watched == m_pMenu[std::size_t(i)]) ValidateMenuAccessCode(i);
    }
    return CPropertyPage::eventFilter(watched, event);
}
