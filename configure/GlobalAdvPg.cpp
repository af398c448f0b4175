/*
 * Shows the labels of one class in a grid and writes edited options straight into the working
 * image. Choosing a class first adjusts the visible columns, then refills the rows and reapplies
 * the sort; OnInitDialog ends in the same path. Each row carries its label id in a hidden column,
 * and that id, not the row number, links a cell to the image, because sorting and refilling move
 * rows. After a change the grid is refilled, so the label must be read from the row before that
 * happens.
 */
#include "configure/GlobalAdvPg.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "app/HelpContexts.h"
#include "app/WaitCursor.h"
#include "configure/HideModeText.h"
#include "controls/ColumnWidths.h"
#include "controls/ControlId.h"
#include "controls/DialogUnits.h"
#include "controls/GridPlace.h"
#include "controls/LayoutTables.h"
#include "model/ConfigImage.h"
#include "model/LabelIds.h"
#include "res/StringTable.h"

using namespace globaladv;

CGlobalAdvPg::CGlobalAdvPg(QWidget* parent)
    : CEditorPage(SheetKind::Configure, kPageIndex, IDD, parent), m_sorter(gridno::kGlobalAdvanced) {
    setProperty(help::kHelpIdProperty, help::kResourceBase + IDD);
    const DialogUnits du(this);
    resize(du.Size(480, 246));
    auto* group = new QGroupBox(QStringLiteral("Select One of:"), this);
    group->setGeometry(du.Rect(5, 2, 357, 27));
    // The position in this table becomes both the LabelKind and the index into m_radios, so the
    // entries must follow the enumeration's order. It also sets the place: entry 2, Party Lines,
    // starts at 7 + 2 * 70 = 147 dialog units.
    static constexpr struct {
        const char* caption;
        int id;
    } kRadios[5] = {{"Station", kStationRadioId},
                    {"Interface", kInterfaceRadioId},
                    {"Party Lines", kPartyLineRadioId},
                    {"Fixed Groups", kFixedGroupRadioId},
                    {"Controls", kControlRadioId}};
    for (int i = 0; i < 5; ++i) {
        auto* radio = PlaceControl(new QRadioButton(QString::fromLatin1(kRadios[i].caption), group), kRadios[i].id,
                                   du.Rect(7 + i * 70, 11, 68, 12));
        const auto kind = static_cast<LabelKind>(i);
        connect(radio, &QRadioButton::clicked, this, [this, kind] { SelectKind(kind); });
        m_radios[std::size_t(i)] = radio;
    }
    m_pPicture = PlaceControl(new QLabel(this), kPictureId, du.Rect(367, 6, 11, 10));
    m_pLabel = PlaceControl(new QLabel(this), kLabelId, du.Rect(381, 5, 93, 12));
    m_pDescription = PlaceControl(new QLabel(this), kDescriptionId, du.Rect(381, 17, 93, 12));
    m_grid.Create(this, kGridId, du.Rect(5, 33, 469, 208));

    CDatatblColumns columns = m_grid.GetColumns();
    columns.SetCount(kColumnCount);
    // The label columns are read-only and, in the grid's own grey, no stop
    // for Tab (a column without a colour would read as white here).
    for (int c = kColNumber; c <= kColDescription; ++c) {
        columns.GetColumn(c).SetEditMode(2);
        columns.GetColumn(c).SetBackColor(platform::kColorGrey);
    }
    // Auto Listen to In-Use Tally are the on/off options and must stay adjacent, since this loop,
    // the bindings below and the fill all run over that range. Hide Label lies outside it because
    // it holds one of several modes as text.
    for (int c = kColAutoListen; c <= kColInUseTally; ++c) {
        columns.GetColumn(c).SetKind(platform::GridColumnKind::Toggle);
        columns.GetColumn(c).SetWidth(52);
    }
    columns.GetColumn(kColNumber).SetWidth(32);
    columns.GetColumn(kColType).SetWidth(36);
    columns.GetColumn(kColTalk).SetWidth(56);
    columns.GetColumn(kColListen).SetWidth(56);
    columns.GetColumn(kColDescription).SetWidth(140);
    columns.GetColumn(kColHideLabel).SetWidth(64);
    // These two columns are there for the code: RowLabel and ShowSelectedLabel read the id, and
    // the sorter uses both as keys.
    columns.GetColumn(kColLabelId).SetHidden(true);
    columns.GetColumn(kColTypeCode).SetHidden(true);
    columns.GetColumn(kColLabelId).SetEditMode(2);
    columns.GetColumn(kColTypeCode).SetEditMode(2);
    std::vector<ToggleColumn> toggles;
    // The column is captured by value, as the bindings are called long after the loop variable is
    // gone.
    for (int c = kColAutoListen; c <= kColInUseTally; ++c)
        toggles.push_back({c, [c](const CConfigImage& image, int id) { return OptionValue(image, id, c) != 0; },
                           [c](CConfigImage& image, int id, bool on) {
                               StoreOption(image, id, c, on);
                               return true;
                           }});
    // Rows are turned into label ids at the time of the call, so the bindings stay right after a
    // sort or a change of class.
    BindToggles(m_grid, [this](int row) { return RowLabel(row); }, std::move(toggles),
                [this](int, int) { ResortAfterChange(); });

    auto& events = m_grid.Events();
    events.RowChanged = [this](int) { ShowSelectedLabel(); };
    events.CellChanged = [this](int row, int column) { OnCellChanged(row, column); };
    events.Click = [this](int, int row, int column, int area, bool&) { OnGridClick(row, column, area); };
    // The last editable column is worked out again for each key, because another class may have
    // been chosen since the previous one.
    events.PreTranslateKey = [this](int key, Qt::KeyboardModifiers modifiers) {
        const LabelKind kind = SelectedKind();
        m_keyRules.lastEditableColumn =
            kind == LabelKind::Station || kind == LabelKind::Interface ? kColPriority : kColHideLabel;
        return EditGridKeys(m_grid, m_keyRules, key, modifiers);
    };
    m_layout = PageLayoutTable(LayoutPage::GlobalAdvanced);
    ShowsLabel(m_pPicture, m_pLabel, m_pDescription);
}

CGlobalAdvPg::~CGlobalAdvPg() = default;

QRadioButton* CGlobalAdvPg::Radio(LabelKind kind) const { return m_radios[std::size_t(kind)]; }

CGlobalAdvPg::LabelKind CGlobalAdvPg::SelectedKind() const {
    // The order in which a reload asks the buttons.
    for (LabelKind kind : {LabelKind::Station, LabelKind::Interface, LabelKind::FixedGroup, LabelKind::PartyLine,
                           LabelKind::Control})
        if (Radio(kind)->isChecked()) return kind;
    // No button is checked before the first OnInitDialog, so Station stands in until then.
    return LabelKind::Station;
}

bool CGlobalAdvPg::OnInitDialog() {
    WaitCursor wait;
    CPropertyPage::OnInitDialog();
    // Asked before RecordLayout, because the answer tells the first pass from later ones: the
    // first selects Station, a later one keeps the class already chosen.
    const bool first = !LayoutRecorded();
    RecordLayout();
    // Has to precede the fill, which reapplies the sort through the sorter attached here.
    SetGridHeadings();
    if (first) {
        Radio(LabelKind::Station)->setChecked(true);
        UseKatakanaFont();
    }
    FillSelectedKind();
    MarkCurrent();
    return true;
}

void CGlobalAdvPg::OnDestroy() {
    // Saved under the same grid number that SetGridHeadings restores from, and before the base
    // class tears the page down.
    StoreColumnWidths(gridno::kGlobalAdvanced, m_grid);
    CPropertyPage::OnDestroy();
}

void CGlobalAdvPg::SetGridHeadings() {
    static constexpr const char* kHeadings[kColumnCount] = {
        "", "", "Talk\nLabel", "Listen\nLabel", "", "Auto\nListen", "Latch\nDisable", "Auto-\nSignal",
        "Page\nOverride", "Global\nIFB", "Global\nISO", "In-Use\nTally", "Hide\nLabel", "Priority", "", ""};
    CDatatblColumns columns = m_grid.GetColumns();
    for (int c = kColType; c <= kColPriority; ++c) columns.GetColumn(c).SetHeading(kHeadings[c]);
    // These two headings replace blanks written by the loop above, so they must come after it.
    columns.GetColumn(kColType).SetHeading(res::LoadString(58132));
    columns.GetColumn(kColDescription).SetHeading(res::LoadString(58123));
    // The cell holds the chosen mode as text, which OnCellChanged converts back to a number.
    columns.GetColumn(kColHideLabel).SetListItems(HideModeItems());
    for (int c = kColAutoListen; c <= kColPriority; ++c) columns.GetColumn(c).SetBackColor(platform::kColorWhite);
    m_sorter.Attach(&m_grid, kColTalk, kColDescription);
    // Number and type sort by the hidden id and type code; the type cell itself holds just a
    // picture.
    m_sorter.SetKeyColumn(kColNumber, kColLabelId);
    m_sorter.SetKeyColumn(kColType, kColTypeCode);
    m_sorter.SetSecondaryColumn(kColListen, kColDescription);
    for (int c = kColAutoListen; c <= kColInUseTally; ++c) m_sorter.SetReverseFirst(c);
    RestoreColumnWidths(gridno::kGlobalAdvanced, m_grid);
}

void CGlobalAdvPg::SelectKind(LabelKind kind) {
    WaitCursor wait;
    // setChecked does not emit clicked, so this does not call SelectKind again. It matters when
    // the class is set from code and not by a click.
    Radio(kind)->setChecked(true);
    ShowColumnsForClass();
    FillLabelGrid();
}

void CGlobalAdvPg::FillSelectedKind() { SelectKind(SelectedKind()); }

void CGlobalAdvPg::ShowColumnsForClass() {
    m_grid.SetRedraw(false);
    CDatatblColumns columns = m_grid.GetColumns();
    // These are exactly the columns HiddenColumns can return for some class. If another option
    // becomes class-dependent, it must be added here too, or it would stay hidden after switching
    // to a class that has it.
    for (int c : {kColAutoSignal, kColPageOverride, kColGlobalIfb, kColGlobalIso, kColPriority})
        columns.GetColumn(c).SetHidden(false);
    for (int c : HiddenColumns(SelectedKind())) columns.GetColumn(c).SetHidden(true);
    m_grid.SetRedraw(true);
}

void CGlobalAdvPg::FillLabelGrid() {
    m_grid.SetRedraw(false);
    CDatatblRows rows = m_grid.GetRows();
    rows.RemoveAll();
    const int labelClass = ClassOf(SelectedKind());
    GridValues values(kColumnCount);
    for (int id : LabelIds(*g_pConfig, SelectedKind())) {
        // Each row starts out empty, so an option the class does not have leaves a blank cell and
        // not an unchecked one.
        values.assign(kColumnCount, GridValue());
        values[kColNumber] = GridValue::I2(std::int16_t(CConfigImage::GetLabelNumber(id)));
        values[kColType] = GridValue::Picture(GetLabelBitmapIndex(id));
        values[kColTalk] = GridValue::Text(g_pConfig->GetLabelText(id, 1));
        values[kColListen] = GridValue::Text(g_pConfig->GetLabelText(id, 2));
        values[kColDescription] = GridValue::Text(g_pConfig->GetLabelDescription(id));
        values[kColLabelId] = GridValue::I2(std::int16_t(id));
        values[kColTypeCode] = GridValue::I2(std::int16_t(g_pConfig->GetLabelTypeCode(id)));
        for (int c = kColAutoListen; c <= kColInUseTally; ++c)
            if (IsOptionApplicable(labelClass, c)) values[std::size_t(c)] = ToggleValue(m_grid, c, id);
        if (IsOptionApplicable(labelClass, kColHideLabel))
            values[kColHideLabel] =
                GridValue::Text(HideModeText(OptionValue(*g_pConfig, id, kColHideLabel)));
        rows.AddRow(kGridAppendRow, values);
    }
    // Rows were appended in the order of LabelIds. The sort must be reapplied before
    // ShowSelectedLabel, which reads whatever label ends up in the current row.
    m_sorter.Reapply();
    m_grid.SetRedraw(true);
    ShowSelectedLabel();
}

void CGlobalAdvPg::ShowSelectedLabel() {
    // Without rows there is no cell to read, so the label display is emptied instead.
    if (m_grid.GetRows().GetCount() == 0) {
        ClearLabel();
        return;
    }
    const int row = m_grid.GetPosition().GetRow();
    CDatatblCells cells = m_grid.GetCells();
    m_nLabelId = cells.GetCell(row, kColLabelId).GetValue().ToInt16();
    ShowLabel(GetLabelBitmapIndex(m_nLabelId), cells.GetCell(row, kColTalk).GetValue().ToText(),
              cells.GetCell(row, kColDescription).GetValue().ToText());
}

int CGlobalAdvPg::RowLabel(int row) const {
    return m_grid.GetCells().GetCell(row, kColLabelId).GetValue().ToInt16();
}

void CGlobalAdvPg::OnCellChanged(int row, int column) {
    // The on/off columns are dealt with by the bindings from the constructor, so what continues
    // below is a change in Hide Label; other columns are ignored.
    if (StoreToggle(m_grid, row, column) || column != kColHideLabel) return;
    const std::string text = m_grid.GetCells().GetCell(row, column).GetValue().ToText();
    // Stored before the refill, which rebuilds the rows from the image and may move this label to
    // another row.
    StoreOption(*g_pConfig, RowLabel(row), column, HideModeOfText(text));
    ResortAfterChange();
    NotifyModified();
}

// Sorted on the column just changed, the row stands where a fill puts it.
void CGlobalAdvPg::ResortAfterChange() { ResortKeepingPlace(m_grid, kColLabelId, [this] { FillLabelGrid(); }); }

void CGlobalAdvPg::OnGridClick(int, int column, int area) {
    // A new sort order can bring a different label into the current row, so the label display is
    // refreshed.
    if (area == platform::kGridAreaHeading && m_sorter.SortByColumn(column)) ShowSelectedLabel();
}
