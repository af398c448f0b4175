/*
 * Runs a settings page that edits the frame's ID, name and hub flag and, label by label, two
 * aliases and an availability flag. The constructor places the controls and wires their events;
 * OnInitDialog then loads them from g_pConfig and builds the grid, and ShowView fills it for the
 * chosen class of labels. Edits travel the other way: a handler finds the label through the hidden
 * Id column, stores the change in g_pConfig, corrects the cells and calls NotifyModified. The grid
 * is then refilled from the image, so a change has to be stored there to last.
 */
#include "setup/SetLinkingPg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "app/HelpContexts.h"
#include "app/OrveditApp.h"
#include "app/PcSettings.h"
#include "app/WaitCursor.h"
#include "controls/ColumnWidths.h"
#include "controls/ControlId.h"
#include "controls/DialogUnits.h"
#include "controls/GridColumnSetUp.h"
#include "controls/GridKeys.h"
#include "controls/GridNumbers.h"
#include "controls/GridPlace.h"
#include "controls/LayoutTables.h"
#include "model/CodeTables.h"
#include "model/ConfigImage.h"
#include "model/LabelIds.h"
#include "model/MessageBoxes.h"
#include "platform/MessageBox.h"
#include "platform/gui/GridText.h"
#include "res/gui/TypePictures.h"

using namespace setlinking;
using platform::GridColumnKind;

namespace {

constexpr unsigned kLabelTakenMessage = 40183;
constexpr unsigned kSplitLabelWarning = 40203;
constexpr int kFrameNameChars = 20;

QString FromBytes(const std::string& s) { return platform::GridTextToDisplay(s); }

void SetCell(CDatatbl& grid, int row, int column, const GridValue& v) { grid.GetCells().GetCell(row, column).SetValue(v); }

}  // namespace

CSetLinkingPg::CSetLinkingPg(QWidget* parent) : CEditorPage(SheetKind::Setup, kPageIndex, kDialogId, parent), m_sorter(gridno::kLinking) {
    setProperty(help::kHelpIdProperty, help::kResourceBase + kDialogId);
    const DialogUnits du(this);
    resize(du.Size(427, 215));
    m_layout = PageLayoutTable(LayoutPage::Linking);

    (new QLabel("Frame ID:", this))->setGeometry(du.Rect(7, 6, 43, 14));
    m_pFrameId = PlaceControl(new QComboBox(this), kIdFrameId, du.Rect(51, 6, 87, 14));
    m_pFrameId->setEditable(true);
    // The position of an item in this list is used as the frame ID, so typed text must not be
    // added as a new item. Without a completer, OnFrameIdEdited sees exactly what was typed.
    m_pFrameId->setInsertPolicy(QComboBox::NoInsert);
    m_pFrameId->setCompleter(nullptr);
    m_pFrameNameStatic = PlaceControl(new QLabel("Frame Name:", this), kIdFrameNameStatic, du.Rect(147, 6, 53, 14));
    m_pFrameName = PlaceControl(new QLineEdit(this), kIdFrameName, du.Rect(201, 6, 113, 14));
    m_pFrameName->setValidator(new platform::GridTextValidator(m_pFrameName));
    BindText(
        m_pFrameName, kFrameNameChars, [](const CConfigImage& image) { return FromBytes(image.GetFrameName()); },
        [](CConfigImage& image, const QString& text) {
            const std::string name = platform::GridTextFromDisplay(text);
            // An unchanged name is not written again, and false reports that there was no change.
            if (name == image.GetFrameName()) return false;
            image.SetFrameName(name);
            return true;
        });
    m_pHubFrame = PlaceControl(new QCheckBox("Hub Frame", this), kIdHubFrame, du.Rect(327, 6, 67, 14));
    BindCheck(m_pHubFrame, [](const CConfigImage& image) { return image.GetHubFrame() != 0; },
              [](CConfigImage& image, bool on) { image.SetHubFrame(on); });
    PlaceControl(new QFrame(this), kIdLine, du.Rect(7, 23, 413, 1))->setFrameShape(QFrame::HLine);

    m_pClassGroup = PlaceControl(new QGroupBox("Select One of:", this), kIdClassGroup, du.Rect(7, 27, 267, 27));
    const char* captions[] = {"Station", "Interface", "Party Lines", "Fixed Groups", "Controls"};
    // Six edges for five buttons: the last one, 268, only closes the fifth button. Station gets a
    // width of 54 - 12 - 2 = 40 and Controls 268 - 220 - 2 = 46.
    const int lefts[] = {12, 54, 102, 158, 220, 268};
    const int ids[] = {kIdStation, kIdInterface, kIdPartyLines, kIdFixedGroups, kIdControls};
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        auto* r = PlaceControl(new QRadioButton(captions[i], this), ids[i],
                               du.Rect(lefts[i], 38, lefts[i + 1] - lefts[i] - 2, 12));
        group->addButton(r);
        m_radios.push_back(r);
        // The button's index is cast straight to a View, here and in SelectedView, so the captions
        // and ids must stay in the order of that enum.
        const View view = View(i);
        // clicked comes from the user only, so the setChecked call in OnInitDialog does not fill
        // the grid a second time.
        connect(r, &QRadioButton::clicked, this, [this, view, r] {
            if (r->isChecked()) ShowView(view);
        });
    }
    m_pPicture = PlaceControl(new QLabel(this), kIdPicture, du.Rect(280, 36, 11, 10));
    m_pTalk = PlaceControl(new QLabel(this), kIdTalkStatic, du.Rect(293, 31, 40, 11));
    m_pDescription = PlaceControl(new QLabel(this), kIdDescriptionStatic, du.Rect(293, 42, 127, 11));
    m_pEnterKatakana = PlaceControl(new QCheckBox("Enter Katakana", this), kIdEnterKatakana, du.Rect(340, 30, 80, 12));
    m_grid.Create(this, kIdGrid, du.Rect(7, 58, 413, 153));

    connect(m_pFrameId, &QComboBox::activated, this, [this](int) { OnFrameIdChanged(); });
    // textEdited is not emitted when the program changes the text, so the setCurrentIndex calls in
    // the handlers do not lead back here.
    connect(m_pFrameId->lineEdit(), &QLineEdit::textEdited, this, [this](const QString&) { OnFrameIdEdited(); });
    connect(m_pEnterKatakana, &QCheckBox::clicked, this, [this] { FollowKatakanaBox(m_katakana, m_pEnterKatakana); });

    m_grid.Events().RowChanged = [this](int) { OnRowChanged(); };
    BindToggles(m_grid, [this](int row) { return LocalLabelOfRow(row); },
                {FlagColumn(kColAvailable, &CConfigImage::GetLinkAvailable, &CConfigImage::SetLinkAvailable)},
                [this](int, int) { ResortKeepingPlace(m_grid, kColId, [this] { FillGrid(SelectedView()); }); });
    m_grid.Events().CellChanged = [this](int r, int c) { OnCellChanged(r, c); };
    m_grid.Events().Click = [this](int, int, int c, int area, bool&) {
        // Clicks on the cells themselves do not sort.
        if (area != platform::kGridAreaHeading) return;
        m_sorter.SortByColumn(c);
        // After sorting, the current row may hold another label, so the picture and texts above
        // the grid are brought up to date.
        OnRowChanged();
    };
    m_grid.Events().PreTranslateKey = [this](int key, Qt::KeyboardModifiers m) {
        const EditGridRules rules{kColAvailable, false, {}};
        return EditGridKeys(m_grid, rules, key, m);
    };
    ShowsLabel(m_pPicture, m_pTalk, m_pDescription);
}

CSetLinkingPg::~CSetLinkingPg() = default;

// ---- initialisation ------------------------------------------------------------------

bool CSetLinkingPg::OnInitDialog() {
    WaitCursor wait;
    // Initialisation can run more than once; without this the IDs would be added to the list
    // again.
    m_pFrameId->clear();
    CPropertyPage::OnInitDialog();
    // Takes index 0, so that frame ID n stands at index n and 0 means no linking.
    m_pFrameId->addItem("Linking Disabled");
    for (int i = 1; i <= kMaxFrameId; ++i) m_pFrameId->addItem(QString::number(i));
    if (g_pConfig) {
        const int id = g_pConfig->GetFrameId();
        m_pFrameId->setCurrentIndex(id >= 0 && id <= kMaxFrameId ? id : -1);
    }
    RefreshBindings();
    // The columns have to exist before ShowView below fills the rows and sets which columns can be
    // edited.
    BuildGrid();
    // Done once only, so a later initialisation keeps the view the user had chosen instead of
    // going back to Station.
    if (!m_bFirstInitDone) {
        m_bFirstInitDone = true;
        RecordLayout();
        m_radios.front()->setChecked(true);
        UseKatakanaFont();
    }
    ShowView(SelectedView());
    MarkCurrent();
    if (KatakanaEntryOffered()) {
        m_pEnterKatakana->show();
    } else {
        m_pEnterKatakana->hide();
        // Clears the mode as well as the box; otherwise katakana entry could stay on while the box
        // that ends it is hidden.
        TurnKatakanaOff(m_katakana, m_pEnterKatakana);
    }
    // Showing the page stores nothing: an ID above 8 shows as no choice
    // until the user picks one.
    EnableLinkingControls(g_pConfig && g_pConfig->GetFrameId() != 0);
    return true;
}

void CSetLinkingPg::OnRelayout() {
    CEditorPage::OnRelayout();
    update();
}

void CSetLinkingPg::OnDestroy() {
    // Saved under the same key from which BuildGrid restores the widths.
    StoreColumnWidths(gridno::kLinking, m_grid);
    CPropertyPage::OnDestroy();
}

void CSetLinkingPg::BuildGrid() {
    // The entries must follow the order of the kCol constants, which are used as column indexes
    // everywhere else on the page.
    SetUpGridColumns(m_grid, {
        {"No.", GridColumnKind::Text, false},          {"Type", GridColumnKind::Text, false},
        {"Talk\nLabel", GridColumnKind::Text, false},   {"Listen\nLabel", GridColumnKind::Text, false},
        {"Description", GridColumnKind::Text, false},  {"Alias\nTalk", GridColumnKind::Text, true},
        {"Alias\nListen", GridColumnKind::Text, true}, {"Available", GridColumnKind::Toggle, true},
        {"Id", GridColumnKind::Text, false},           {"Type Code", GridColumnKind::Text, false},
    });
    CDatatblColumns columns = m_grid.GetColumns();
    // Hidden but essential: the Id is what links a row to its label once sorting has moved the
    // rows.
    columns.GetColumn(kColId).SetHidden(true);
    columns.GetColumn(kColTypeCode).SetHidden(true);
    m_sorter.Attach(&m_grid, kColTalk, kColDescription);
    // No. is sorted by the label's Id, and Type by its numeric code, because the Type cell itself
    // holds a picture.
    m_sorter.SetKeyColumn(kColRow, kColId);
    m_sorter.SetKeyColumn(kColType, kColTypeCode);
    m_sorter.SetSecondaryColumn(kColListen, kColDescription);
    for (int c : {kColAliasTalk, kColAliasListen, kColAvailable}) m_sorter.SetReverseFirst(c);
    RestoreColumnWidths(gridno::kLinking, m_grid);
}

// ---- frame ID, name and hub -------------------------------------------------------------

void CSetLinkingPg::OnFrameIdChanged() {
    int a = m_pFrameId->currentIndex();
    // OnFrameIdEdited passes on -1 for text that matches no item. With IDs up to 8, typing 12
    // first selects and stores 1, then at the second digit finds no item and ends at index 0,
    // Linking Disabled.
    if (a < 0 || a > kMaxFrameId) {
        m_pFrameId->setCurrentIndex(0);
        a = 0;
    }
    EnableLinkingControls(a != 0);
    // Choosing the ID already stored neither writes it nor marks the configuration as modified.
    if (g_pConfig && a != g_pConfig->GetFrameId()) {
        g_pConfig->SetFrameId(a);
        NotifyModified();
    }
}

void CSetLinkingPg::EnableLinkingControls(bool on) {
    // The Frame ID box is not in this list, because it is the control that turns linking on again.
    for (QWidget* w : std::initializer_list<QWidget*>{m_pFrameNameStatic, m_pClassGroup, m_pHubFrame, m_pPicture,
                                                      m_grid.Widget(), m_pTalk, m_pDescription, m_pFrameName})
        w->setEnabled(on);
    for (QRadioButton* r : m_radios) r->setEnabled(on);
}

void CSetLinkingPg::OnFrameIdEdited() {
    // Typing selects the item spelt exactly; anything else is no item, which
    // falls back to "Linking Disabled".
    const int match = m_pFrameId->findText(m_pFrameId->currentText(), Qt::MatchExactly);
    // Set before the call below, which reads the index from the box and not the text.
    m_pFrameId->setCurrentIndex(match);
    OnFrameIdChanged();
}

bool CSetLinkingPg::PreTranslateMessage(QObject* target, QEvent* event) {
    // Enter in the name commits it and is not the sheet's default button.
    if (target == m_pFrameName && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Only the press stores the name; the release is consumed too, so neither half of the
            // keystroke goes any further.
            if (event->type() == QEvent::KeyPress) StoreText(m_pFrameName);
            return true;
        }
    }
    // Alias Listen takes typed text only in the ports views.
    static constexpr int kAliasColumns[] = {kColAliasTalk, kColAliasListen};
    // Takes the first one or two entries of the array, so Alias Talk has to stay in front.
    const std::span<const int> served(kAliasColumns, m_bPortsView ? 2 : 1);
    if (m_katakana.mode && HandleRomajiKey(m_katakana, m_grid, served, target, event)) return true;
    return CPropertyPage::PreTranslateMessage(target, event);
}

// ---- the label views --------------------------------------------------------------------

View CSetLinkingPg::SelectedView() const {
    for (std::size_t i = 0; i < m_radios.size(); ++i)
        if (m_radios[i]->isChecked()) return View(i);
    // Reached only when no button is checked.
    return View::Station;
}

void CSetLinkingPg::ShowView(View view) {
    FillGrid(view);
    // Must be set before SetAliasListenColumn, which reads it. Refills that call FillGrid directly
    // keep the same view, so the flag stays right for them.
    m_bPortsView = IsPortsView(view) ? 1 : 0;
    SetAliasListenColumn();
}

void CSetLinkingPg::SetAliasListenColumn() { SetColumnEditable(m_grid, kColAliasListen, m_bPortsView != 0); }

void CSetLinkingPg::FillGrid(View view) {
    if (!g_pConfig) return;
    WaitCursor wait;
    const CConfigImage& image = *g_pConfig;
    const Range range = ViewRange(view);
    // Redrawing is off while the rows are replaced and comes back on only after they have been
    // sorted.
    m_grid.SetRedraw(false);
    m_grid.GetRows().RemoveAll();
    // One array serves all the rows, so the loop has to set each column on each pass; a column
    // left out would show the value of the row before.
    GridValues v(kColumns);
    for (int id : RowIds(image, view)) {
        // Counted from the start of the view's range and not from the rows: if the range starts at
        // 201, id 205 is No. 5 even when some ids before it are not listed.
        v[kColRow] = GridValue::I2(std::int16_t(id - range.first + 1));
        v[kColType] = GridValue::Picture(GetLabelBitmapIndex(image, id));
        v[kColTalk] = GridValue::Text(image.GetLabelText(id, 1));
        v[kColListen] = GridValue::Text(image.GetLabelText(id, 2));
        v[kColDescription] = GridValue::Text(image.GetLabelDescription(id));
        v[kColAliasTalk] = GridValue::Text(image.GetAliasText(id, 1));
        v[kColAliasListen] = GridValue::Text(image.GetAliasText(id, 2));
        v[kColAvailable] = ToggleValue(m_grid, kColAvailable, id);
        v[kColId] = GridValue::I2(std::int16_t(id));
        v[kColTypeCode] = GridValue::I2(std::int16_t(image.GetLabelTypeCode(id)));
        m_grid.GetRows().AddRow(kGridAppendRow, v);
    }
    // The rows were added in the order of RowIds; this restores the order the user had sorted them
    // in.
    m_sorter.Reapply();
    m_grid.SetRedraw(true);
    OnRowChanged();
}

void CSetLinkingPg::OnRowChanged() {
    const int rows = m_grid.GetRows().GetCount();
    const int row = m_grid.GetPosition().GetRow();
    // An empty grid, a position outside the rows or no configuration clears the label display
    // instead of leaving the previous label in it.
    if (rows < 1 || row < 0 || row >= rows || !g_pConfig) {
        ClearLabel();
        return;
    }
    CDatatblCells cells = m_grid.GetCells();
    m_nLabel = cells.GetCell(row, kColId).GetValue().ToInt16();
    ShowLabel(GetLabelBitmapIndex(*g_pConfig, m_nLabel), cells.GetCell(row, kColTalk).GetValue().ToText(),
              cells.GetCell(row, kColDescription).GetValue().ToText());
}

int CSetLinkingPg::LocalLabelOfRow(int row) const {
    if (row < 0 || row >= m_grid.GetRows().GetCount()) return 0;
    const int id = m_grid.GetCells().GetCell(row, kColId).GetValue().ToInt16();
    // 0 stands both for a row outside the grid and for an id that is not local; OnCellChanged
    // stores no alias for it.
    return labelid::IsLocal(id) ? id : 0;
}

// ---- alias edits ---------------------------------------------------------------------------

bool CSetLinkingPg::IsDuplicateAlias(int id, const std::string& text) {
    if (!g_pConfig) return false;
    // The holder is the label that already uses the text, or 0 if there is none. A conflict opens
    // an error box naming the holder's kind and number, so call this once per edit and not as a
    // silent test.
    const int holder = FindAliasConflict(*g_pConfig, id, text);
    if (holder == 0) return false;
    ShowError(kLabelTakenMessage, " " + EntityKindName(g_pConfig->GetLabelClassMask(holder)) + " " +
                                      std::to_string(CConfigImage::GetLabelNumber(holder)));
    return true;
}

// Changes the image and the cell together but does not call NotifyModified, which is left to the
// caller. g_pConfig must not be null; OnCellChanged checks it before the alias handlers run.
void CSetLinkingPg::SetAvailable(int row, int id, bool on) {
    if (on)
        g_pConfig->SetLinkAvailable(id);
    else
        g_pConfig->ClearLinkAvailable(id);
    SetCell(m_grid, row, kColAvailable, GridValue::I2(on ? 1 : 0));
}

void CSetLinkingPg::OnCellChanged(int row, int column) {
    // A true result means the cell was a toggle and is already dealt with, so the alias code below
    // must not see it.
    if (StoreToggle(m_grid, row, column) || !g_pConfig) return;
    // The row edited, which need not be the current one.
    const int id = LocalLabelOfRow(row);
    if (id == 0) return;
    const std::string t = AliasFromTyped(m_grid.GetCells().GetCell(row, column).GetValue().ToText());
    switch (column) {
    case kColAliasTalk: OnAliasTalkChanged(row, id, t); break;
    case kColAliasListen:
        // In the other views the listen alias simply follows the talk alias, so a change to this
        // cell is not stored.
        if (m_bPortsView) OnAliasListenChanged(row, id, t);
        break;
    default: return;
    }
    // Sorted on a column the edit changed, the row stands where a fill puts it.
    ResortKeepingPlace(m_grid, kColId, [this] { FillGrid(SelectedView()); });
}

// The talk alias leads: typing AB stores AB as both aliases, replacing a different listen alias,
// and makes the label available. Clearing it empties both aliases and withdraws the label.
void CSetLinkingPg::OnAliasTalkChanged(int row, int id, const std::string& t) {
    CConfigImage& image = *g_pConfig;
    if (t.empty()) {
        if (image.GetLinkAvailable(id)) SetAvailable(row, id, false);
        image.SetAliasText(id, "", 1);
        image.SetAliasText(id, "", 2);
        SetCell(m_grid, row, kColAliasTalk, GridValue::Text(""));
        SetCell(m_grid, row, kColAliasListen, GridValue::Text(""));
    } else if (IsDuplicateAlias(id, t)) {
        // Refused: nothing was stored, so nothing is announced.
        SetCell(m_grid, row, kColAliasTalk, GridValue::Text(image.GetAliasText(id, 1)));
        return;
    } else {
        image.SetAliasText(id, t, 1);
        image.SetAliasText(id, t, 2);
        // Read back from the image and not taken from t, so the cells show what was really stored.
        SetCell(m_grid, row, kColAliasTalk, GridValue::Text(image.GetAliasText(id, 1)));
        SetCell(m_grid, row, kColAliasListen, GridValue::Text(image.GetAliasText(id, 2)));
        if (!image.GetLinkAvailable(id)) SetAvailable(row, id, true);
    }
    NotifyModified();
}

// Changes the listen alias alone. It can withdraw the label but does not make it available, as an
// edit of the talk alias does.
void CSetLinkingPg::OnAliasListenChanged(int row, int id, const std::string& t) {
    CConfigImage& image = *g_pConfig;
    const std::string aliasTalk = image.GetAliasText(id, 1);
    bool changed = false;
    // With no talk alias, an emptied listen alias leaves the label without a name for linking, so
    // it cannot stay available.
    if (t.empty() && aliasTalk.empty() && image.GetLinkAvailable(id)) {
        SetAvailable(row, id, false);
        changed = true;
    }
    bool store = true;
    // The conflict is tested first, so the user is not asked to confirm a text that would be
    // refused anyway.
    if (!t.empty() && IsDuplicateAlias(id, t)) {
        store = false;
    } else if (aliasTalk != t && image.GetPortFunction(id) != model::portfn::IfbOutPgmIn) {
        // With the talk alias AB, typing AB stores without a question, while typing CD or clearing
        // the cell asks first; any answer but Yes keeps the old alias. Ports with the IfbOutPgmIn
        // function skip the question.
        store = AskWarning(kSplitLabelWarning) == platform::IDYES;
    }
    if (store) {
        image.SetAliasText(id, t, 2);
        changed = true;
    }
    // Runs for refused edits too, where it puts the stored alias back in place of the typed text.
    SetCell(m_grid, row, kColAliasListen, GridValue::Text(image.GetAliasText(id, 2)));
    // A single notice covers both possible changes, and a refused edit gives none.
    if (changed) NotifyModified();
}
