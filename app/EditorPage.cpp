#include "app/EditorPage.h"

#include <QCheckBox>
#include <QComboBox>

#include "app/EditorSheet.h"
#include "app/OrveditApp.h"
#include "model/ConfigImage.h"

CEditorPage::CEditorPage(SheetKind sheet, int pageIndex, int dialogId, QWidget* parent)
    : CPropertyPage(dialogId, parent), m_sheet(sheet), m_nPageIndex(pageIndex) {}

CEditorPage::~CEditorPage() = default;

CEditorSheet* CEditorPage::EditorSheet() const {
    CORVEDITApp* app = GetApp();
    if (!app) return nullptr;
    return m_sheet == SheetKind::Setup ? app->m_pSetupSheet : app->m_pConfigSheet;
}

bool CEditorPage::OnSetActive() {
    const bool result = CPropertyPage::OnSetActive();
    // The sheet reloads a stale page after activation too; this one covers a
    // page activated by the shell or a test without its sheet's path.
    if (CEditorSheet* sheet = EditorSheet(); sheet && sheet->IsActivePageStale()) OnInitDialog();
    return result;
}

void CEditorPage::MarkCurrent() {
    if (CEditorSheet* sheet = EditorSheet()) sheet->MarkPageCurrent(m_nPageIndex);
}

void CEditorPage::NotifyModified() {
    if (CEditorSheet* sheet = EditorSheet())
        sheet->NotifyModified();
    else if (CORVEDITApp* app = GetApp())
        app->m_bModified = 1;
}

// ---- layout ---------------------------------------------------------------------------------

void CEditorPage::RecordLayout() {
    if (m_bLayoutRecorded) return;
    RecordControlRects(this, m_layout);
    m_bLayoutRecorded = true;
}

void CEditorPage::FollowPageArea() {
    CEditorSheet* sheet = EditorSheet();
    if (!sheet || !m_bLayoutRecorded || sheet->PageLayoutRect().isEmpty()) return;
    ApplyControlLayout(sheet->PageLayoutRect(), sheet->PageRect(), this, m_layout);
}

void CEditorPage::OnRelayout() {
    FollowPageArea();
    for (QWidget* w : {m_pLabelPicture, m_pLabelText, m_pLabelDescription})
        if (w) w->repaint();
}

void CEditorPage::ShowsLabel(QWidget* picture, QWidget* label, QWidget* description) {
    m_pLabelPicture = picture;
    m_pLabelText = label;
    m_pLabelDescription = description;
}

void CEditorPage::UseKatakanaFont() {
    CORVEDITApp* app = GetApp();
    if (!app || !app->m_pKatakanaFont) return;
    for (QWidget* w : {m_pLabelText, m_pLabelDescription})
        if (w) w->setFont(*app->m_pKatakanaFont);
}

// ---- bound controls -------------------------------------------------------------------------

void CEditorPage::BindCheck(QCheckBox* box, CheckGetter get, CheckSetter set) {
    m_refresh.push_back([box, get] {
        if (g_pConfig) box->setChecked(get(*g_pConfig));
    });
    connect(box, &QCheckBox::clicked, this, [this, box, set](bool) {
        if (m_bRefreshing || !g_pConfig) return;
        // The box shows the state to store; flipping the stored bit would
        // invert it on a page that is not current.
        set(*g_pConfig, box->isChecked());
        NotifyModified();
    });
}

void CEditorPage::BindList(QComboBox* list, ListGetter get, ListSetter set) {
    m_refresh.push_back([list, get] {
        if (g_pConfig) list->setCurrentIndex(list->findData(get(*g_pConfig)));
    });
    connect(list, &QComboBox::activated, this, [this, list, get, set](int) {
        if (m_bRefreshing || !g_pConfig) return;
        const QVariant chosen = list->currentData();
        if (!chosen.isValid() || chosen.toInt() == get(*g_pConfig)) return;
        if (set(*g_pConfig, chosen.toInt())) NotifyModified();
    });
}

void CEditorPage::RefreshBindings() {
    m_bRefreshing = true;
    for (const auto& refresh : m_refresh) refresh();
    m_bRefreshing = false;
}
