/*
 * Gives the sheet pages a shared way to move values between their controls and the working image
 * g_pConfig. The Bind methods register getters and setters; RefreshBindings fills check boxes,
 * lists and text fields from the image, while toggle cells are filled by the page through
 * ToggleValue. User changes run the other way: through the setter, back from the image into the
 * control, then to NotifyModified. Each store does nothing without an image or during a refresh.
 */
#include "app/EditorPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>

#include <utility>

#include "app/EditorSheet.h"
#include "app/OrveditApp.h"
#include "model/ConfigImage.h"
#include "platform/gui/GridText.h"
#include "res/gui/TypePictures.h"

CEditorPage::CEditorPage(SheetKind sheet, int pageIndex, int dialogId, QWidget* parent)
    : CPropertyPage(dialogId, parent), m_sheet(sheet), m_nPageIndex(pageIndex) {}

CEditorPage::~CEditorPage() = default;

// Looked up on each call rather than kept, so a page holds no pointer to a sheet that has closed.
// Callers must expect null.
CEditorSheet* CEditorPage::EditorSheet() const {
    CORVEDITApp* app = GetApp();
    if (!app) return nullptr;
    return m_sheet == SheetKind::Setup ? app->SetupSheet() : app->ConfigSheet();
}

bool CEditorPage::OnSetActive() {
    const bool result = CPropertyPage::OnSetActive();
    // The sheet reloads a stale page after activation too; this one covers a
    // page activated by the shell or a test without its sheet's path.
    if (CEditorSheet* sheet = EditorSheet(); sheet && sheet->IsActivePageStale()) OnInitDialog();
    return result;
}

void CEditorPage::DiscardPendingEdits() {
    CPropertyPage::DiscardPendingEdits();
    // Only text fields can hold something not yet stored; check boxes and lists store as soon as
    // the user changes them.
    for (const BoundText& text : m_texts) RefreshText(text);
}

void CEditorPage::MarkCurrent() {
    if (CEditorSheet* sheet = EditorSheet()) sheet->MarkPageCurrent(m_nPageIndex);
}

void CEditorPage::NotifyModified() {
    if (CEditorSheet* sheet = EditorSheet())
        sheet->NotifyModified();
    else if (CORVEDITApp* app = GetApp())
        app->SetModified(true);
}

// ---- layout ---------------------------------------------------------------------------------

void CEditorPage::RecordLayout() {
    // A second recording, made after FollowPageArea has moved the controls, would take the moved
    // places for the original ones.
    if (m_bLayoutRecorded) return;
    RecordControlRects(this, m_layout);
    m_bLayoutRecorded = true;
}

void CEditorPage::FollowPageArea() {
    CEditorSheet* sheet = EditorSheet();
    if (!sheet || !m_bLayoutRecorded || sheet->PageLayoutRect().isEmpty()) return;
    // Works from the recorded rectangles, not the present ones, so repeated resizing does not add
    // up rounding errors.
    ApplyControlLayout(sheet->PageLayoutRect(), sheet->PageRect(), this, m_layout);
}

void CEditorPage::OnRelayout() {
    FollowPageArea();
    // These are null on a page that never called ShowsLabel.
    for (QWidget* w : {m_pLabelPicture, m_pLabelText, m_pLabelDescription})
        if (w) w->repaint();
}

void CEditorPage::ShowsLabel(QLabel* picture, QLabel* label, QLabel* description) {
    m_pLabelPicture = picture;
    m_pLabelText = label;
    m_pLabelDescription = description;
}

// Each of the three labels may be missing. A null pixmap clears the picture, so the one from the
// previously selected row does not stay.
void CEditorPage::ShowLabel(int picture, const std::string& text, const std::string& description) {
    if (m_pLabelText) m_pLabelText->setText(platform::GridTextToDisplay(text));
    if (m_pLabelDescription) m_pLabelDescription->setText(platform::GridTextToDisplay(description));
    if (!m_pLabelPicture) return;
    // The empty picture and indexes outside the table draw nothing.
    const QPixmap pixmap = res::TypePicture(picture);
    if (pixmap.isNull()) m_pLabelPicture->clear();
    else m_pLabelPicture->setPixmap(pixmap);
}

void CEditorPage::ClearLabel() {
    for (QLabel* w : {m_pLabelPicture, m_pLabelText, m_pLabelDescription})
        if (w) w->clear();
}

void CEditorPage::UseKatakanaFont() {
    CORVEDITApp* app = GetApp();
    if (!app || !app->KatakanaFont()) return;
    for (QWidget* w : {m_pLabelText, m_pLabelDescription})
        if (w) w->setFont(*app->KatakanaFont());
}

// ---- bound controls -------------------------------------------------------------------------

void CEditorPage::BindCheck(QCheckBox* box, CheckGetter get, CheckSetter set) {
    m_refresh.push_back([box, get] {
        if (g_pConfig) box->setChecked(get(*g_pConfig));
    });
    // clicked comes from user action and not from setChecked, so filling the box does not store.
    connect(box, &QCheckBox::clicked, this, [this, box, get, set](bool) {
        if (m_bRefreshing || !g_pConfig) return;
        // The box shows the state to store; flipping the stored bit would
        // invert it on a page that is not current.
        set(*g_pConfig, box->isChecked());
        // Reads the value back, so the box shows what the image holds even if the setter did not
        // take the state.
        box->setChecked(get(*g_pConfig));
        NotifyModified();
    });
}

void CEditorPage::BindList(QComboBox* list, ListGetter get, ListSetter set) {
    m_refresh.push_back([list, get] {
        // findData gives -1 for a value not in the list, and index -1 shows the list with no
        // choice.
        if (g_pConfig) list->setCurrentIndex(list->findData(get(*g_pConfig)));
    });
    connect(list, &QComboBox::activated, this, [this, list, get, set](int) {
        if (m_bRefreshing || !g_pConfig) return;
        const QVariant chosen = list->currentData();
        // activated is also sent when the user picks the entry already chosen; without this test
        // that would mark the configuration as changed.
        if (!chosen.isValid() || chosen.toInt() == get(*g_pConfig)) return;
        if (set(*g_pConfig, chosen.toInt())) NotifyModified();
        // A refused choice gives way to what the image holds.
        else list->setCurrentIndex(list->findData(get(*g_pConfig)));
    });
}

void CEditorPage::BindText(QLineEdit* edit, int maxLength, TextGetter get, TextSetter set) {
    edit->setMaxLength(maxLength);
    edit->installEventFilter(this);
    m_texts.push_back({edit, std::move(get), std::move(set)});
    // Finds the entry by its field at each refresh, because a pointer into m_texts would dangle
    // once a later BindText makes the vector grow.
    m_refresh.push_back([this, edit] {
        for (const BoundText& text : m_texts)
            if (text.edit == edit) RefreshText(text);
    });
}

void CEditorPage::RefreshText(const BoundText& text) {
    // The field's limit cuts the text: what it shows is what it would store.
    if (g_pConfig) text.edit->setText(text.get(*g_pConfig));
}

void CEditorPage::StoreText(QLineEdit* edit) {
    if (m_bRefreshing || !g_pConfig) return;
    for (const BoundText& text : m_texts) {
        // A false result leaves the field's text alone and announces nothing, whether the setter
        // refused the text or found it unchanged.
        if (text.edit != edit || !text.set(*g_pConfig, edit->text())) continue;
        // Stored as the image keeps it, which the field then shows.
        RefreshText(text);
        NotifyModified();
    }
}

bool CEditorPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        CEditorSheet* sheet = EditorSheet();
        // The store happens before the event is passed on and never consumes it. Without a sheet,
        // or while one is discarding, the typed text is left unstored.
        for (const BoundText& text : m_texts)
            if (watched == text.edit && sheet && !sheet->IsDiscarding()) StoreText(text.edit);
    }
    return CPropertyPage::eventFilter(watched, event);
}

// Wraps a getter and setter pair of the image as a toggle column. The getter's int counts as on
// for any nonzero value; the setter returns nothing, so such a column never reports a refusal.
CEditorPage::ToggleColumn CEditorPage::FlagColumn(int column, int (CConfigImage::*get)(int) const,
                                                  void (CConfigImage::*set)(int, bool)) {
    return {column, [get](const CConfigImage& image, int id) { return (image.*get)(id) != 0; },
            [set](CConfigImage& image, int id, bool on) {
                (image.*set)(id, on);
                return true;
            }};
}

void CEditorPage::BindToggles(CDatatbl& grid, RowIdOf rowId, std::vector<ToggleColumn> columns, AfterToggle after) {
    m_toggles.push_back({&grid, std::move(rowId), std::move(columns), std::move(after)});
}

const CEditorPage::BoundToggles* CEditorPage::TogglesOf(const CDatatbl& grid) const {
    for (const BoundToggles& bound : m_toggles)
        if (bound.grid == &grid) return &bound;
    return nullptr;
}

// True means the column is bound, not that something was stored: a row without an id also returns
// true, which keeps the page from handling the cell a second time.
bool CEditorPage::StoreToggle(CDatatbl& grid, int row, int column) {
    const BoundToggles* bound = TogglesOf(grid);
    if (!bound) return false;
    for (const ToggleColumn& toggle : bound->columns) {
        if (toggle.column != column) continue;
        const int id = bound->rowId(row);
        if (m_bRefreshing || !g_pConfig || id <= 0) return true;
        // The cell shows the state to store; flipping the stored bit would
        // invert it on a page that is not current.
        CDatatblCell cell = grid.GetCells().GetCell(row, column);
        const bool stored = toggle.set(*g_pConfig, id, cell.IsOn());
        // The cell is corrected before after runs, since a resort there can put another id in this
        // row.
        cell.SetValue(GridValue::I2(toggle.get(*g_pConfig, id) ? 1 : 0));
        if (!stored) return true;
        if (bound->after) bound->after(row, column);
        NotifyModified();
        return true;
    }
    return false;
}

// An unbound grid or column, or a missing image, gives 0, the same as a flag that is off.
GridValue CEditorPage::ToggleValue(const CDatatbl& grid, int column, int id) const {
    if (const BoundToggles* bound = TogglesOf(grid); bound && g_pConfig)
        for (const ToggleColumn& toggle : bound->columns)
            if (toggle.column == column) return GridValue::I2(toggle.get(*g_pConfig, id) ? 1 : 0);
    return GridValue::I2(0);
}

void CEditorPage::RefreshBindings() {
    // The earlier value is put back instead of false, so a refresh called from within another does
    // not lift the guard while the outer one is still filling controls.
    const bool refreshing = std::exchange(m_bRefreshing, true);
    for (const auto& refresh : m_refresh) refresh();
    m_bRefreshing = refreshing;
}
