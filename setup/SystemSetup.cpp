/*
 * Builds the page's controls in code and ties each value control to the configuration image
 * through a pair of functions, one reading and one storing. The constructor only places and binds;
 * OnInitDialog then fills the page from the image, and from there on the bindings carry the user's
 * edits back. The list and text store functions return whether the image was changed, and a false
 * return keeps the edit from being announced as a modification.
 */
#include "setup/SystemSetup.h"

#include <QCheckBox>
#include <QComboBox>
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

// The accessors are plain function pointers, so an entry can use only lambdas that capture
// nothing.
struct OptionBox {
    int id;
    const char* caption;
    bool (*get)(const CConfigImage&);
    void (*store)(CConfigImage&, bool on);
};

// Name is pasted onto Get and Set, so it must match an accessor pair of CConfigImage exactly. The
// getter's number becomes a bool by comparison with 0.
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

// Stores a whole code, or none; 1-3 digits are refused with a message.
bool StoreAccessCode(CConfigImage& image, bool menu, int index, const QString& text) {
    // The field's validator accepts 0 to 4 digits, so a half-typed code can reach this point and
    // has to be stopped here. "12" is refused, while an empty text, which clears the code, and
    // "1234" go on.
    if (text.size() > 0 && text.size() < kAccessCodeLength) {
        platform::AppMessageBox(res::LoadString(kAccessCodeMessage), platform::BoxButtons::Ok,
                                platform::BoxIcon::Error);
        return false;
    }
    const std::string code = text.toStdString();
    // An unchanged code counts as no store, so merely leaving the field does not mark the
    // configuration modified.
    if (code == (menu ? image.GetMenuAccessCode(index) : image.GetDtmfAccessCode(index))) return false;
    if (menu)
        image.SetMenuAccessCode(index, code);
    else
        image.SetDtmfAccessCode(index, code);
    return true;
}

}  // namespace

CSystemSetup::CSystemSetup(QWidget* parent) : CEditorPage(SheetKind::Setup, kPageIndex, kDialogId, parent) {
    setProperty(help::kHelpIdProperty, help::kResourceBase + kDialogId);
    const DialogUnits du(this);
    resize(du.Size(400, 206));
    m_layout = PageLayoutTable(LayoutPage::SystemPreferences);

    PlaceControl(new QGroupBox("System Settings", this), kIdSettingsGroup, du.Rect(7, 4, 386, 72));
    // Fills two columns row by row: i = 3 gives column 1 of row 1, at x = 13 + 190 = 203 and y =
    // 15 + 14 = 29.
    for (int i = 0; i < kOptionCount; ++i) {
        const QRect r = du.Rect(13 + (i % 2) * 190, 15 + (i / 2) * 14, 186, 12);
        m_pOption[std::size_t(i)] = PlaceControl(new QCheckBox(kOptions[i].caption, this), kOptions[i].id, r);
        BindCheck(m_pOption[std::size_t(i)], kOptions[i].get, kOptions[i].store);
    }
    PlaceControl(new QLabel("Frame Model", this), kIdFrameModelStatic, du.Rect(13, 58, 60, 12));
    m_pFrameModel = PlaceControl(new QComboBox(this), kIdFrameModel, du.Rect(77, 57, 107, 13));
    // The binding works with the model code held as each item's data, not with the item's
    // position.
    BindList(m_pFrameModel, [](const CConfigImage& image) { return image.GetFrameModel(); },
             [](CConfigImage& image, int m) {
                 image.SetFrameModel(m);
                 return true;
             });

    PlaceControl(new QGroupBox("System Access Codes", this), kIdAccessGroup, du.Rect(7, 80, 386, 122));
    // One loop makes both columns, the DTMF codes first. With i = 9 the menu index is 1, giving
    // caption #2, y = 105, label id 1310 and edit id 1314.
    for (int i = 0; i < kDtmfCodes + kMenuCodes; ++i) {
        const bool menu = i >= kDtmfCodes;
        const int index = menu ? i - kDtmfCodes : i;
        const int y = 92 + index * 13;
        const QString caption = menu ? QString("VKS-730/720 Menu Access Code #%1:") : QString("DTMF Access Code #%1:");
        PlaceControl(new QLabel(caption.arg(index + 1), this), (menu ? kIdFirstMenuStatic : kIdFirstDtmfStatic) + index,
                     menu ? du.Rect(180, y, 150, 12) : du.Rect(13, y, 95, 12));
        auto* edit = PlaceControl(new QLineEdit(this), (menu ? kIdFirstMenuEdit : kIdFirstDtmfEdit) + index,
                                  du.Rect(menu ? 333 : 110, y, 40, 12));
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,4}"), edit));
        // Both functions capture menu and index by value, because they run long after these loop
        // variables are gone.
        BindText(
            edit, kAccessCodeLength,
            [menu, index](const CConfigImage& image) {
                return QString::fromLatin1(menu ? image.GetMenuAccessCode(index) : image.GetDtmfAccessCode(index));
            },
            [menu, index](CConfigImage& image, const QString& text) {
                return StoreAccessCode(image, menu, index, text);
            });
        if (menu)
            m_pMenu[std::size_t(index)] = edit;
        else
            m_pDtmf[std::size_t(index)] = edit;
    }
}

CSystemSetup::~CSystemSetup() = default;

// Also serves as the reload of a stale page, so it must be repeatable. MarkCurrent comes after the
// load, once the controls show the image.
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

void CSystemSetup::LoadFromImage() {
    if (!g_pConfig) return;

    // Each entry carries its model code: on-line the list may lack entries,
    // so a position is no model.
    m_pFrameModel->clear();
    // The entries go in by ascending model code, and the removals below rely on that order.
    for (int m = model::kSeries460; m <= model::kMiniFrame; ++m)
        m_pFrameModel->addItem(QString::fromStdString(FrameModelName(m)), m);
    // An earlier load may have disabled the list, so it is enabled again before the on-line cases
    // are decided.
    m_pFrameModel->setEnabled(true);
    const int m = g_pConfig->GetFrameModel();
    const bool onLine = GetApp() && GetApp()->IsOnLine();
    // On-line with a mini frame, the model is fixed. The second call removes index 0 again because
    // the remaining entries move up after the first.
    if (onLine && m == model::kMiniFrame) {
        m_pFrameModel->removeItem(0);
        m_pFrameModel->removeItem(0);
        m_pFrameModel->setEnabled(false);
    } else if (onLine) {
        // Any other frame on-line loses the mini frame choice. The code serves as a position here,
        // which holds only while the codes start at 0 and the list is still complete.
        m_pFrameModel->removeItem(model::kMiniFrame);
    }
    // Must follow the filling: adding the first item to an empty combo box selects it, and the
    // refresh replaces that with the stored model.
    RefreshBindings();
}
