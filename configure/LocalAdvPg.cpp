/*
 * Edits the options a source port holds for each of its target labels. Picking a source class
 * fills the left grid, the current row there sets m_nSource, and that refills the right grid with
 * targets of the class in m_nTargetMask. Option cells write into the working image g_pConfig under
 * the pair of source and target, after which the targets are sorted again. The source kind and the
 * target mask together decide which option columns show, so ShowApplicableColumns has to follow a
 * change of either. An image must be loaded before the page is initialised, because the fills read
 * it.
 */
#include "configure/LocalAdvPg.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "app/HelpContexts.h"
#include "app/OrveditApp.h"
#include "app/WaitCursor.h"
#include "configure/HideModeText.h"
#include "controls/ColumnWidths.h"
#include "controls/ControlId.h"
#include "controls/DialogUnits.h"
#include "controls/GridKeys.h"
#include "controls/GridNumbers.h"
#include "controls/GridPlace.h"
#include "model/ConfigImage.h"
#include "model/LabelIds.h"

using namespace localadv;

CLocalAdvPg::CLocalAdvPg(QWidget* parent)
    : CEditorPage(SheetKind::Configure, kPageIndex, kDialogId, parent),
      m_sourceSorter(gridno::kLocalAdvSource),
      m_targetSorter(gridno::kLocalAdvTarget) {
    m_layout = PageLayoutTable(LayoutPage::LocalAdvanced);
    setProperty(help::kHelpIdProperty, help::kResourceBase + kDialogId);
    const DialogUnits du(this);
    resize(du.Size(384, 163));

    PlaceControl(new QGroupBox("Select One Of:", this), IDC_SOURCE_GROUP, du.Rect(7, 2, 110, 33));
    m_pSourceStation = PlaceControl(new QRadioButton("Station", this), IDC_SOURCE_STATION, du.Rect(12, 11, 42, 11));
    m_pSourceInterface =
        PlaceControl(new QRadioButton("Interface", this), IDC_SOURCE_INTERFACE, du.Rect(12, 22, 48, 11));
    // The two groups are separate sets of radios.
    for (QRadioButton* r : {m_pSourceStation, m_pSourceInterface}) r->setAutoExclusive(false);
    connect(m_pSourceStation, &QRadioButton::clicked, this, [this] {
        // With auto-exclusion off, a click on the radio that is already checked would uncheck it,
        // so the handler sets both states itself.
        m_pSourceStation->setChecked(true);
        m_pSourceInterface->setChecked(false);
        OnSourceStation();
        ShowApplicableColumns();
    });
    connect(m_pSourceInterface, &QRadioButton::clicked, this, [this] {
        m_pSourceInterface->setChecked(true);
        m_pSourceStation->setChecked(false);
        OnSourceInterface();
        ShowApplicableColumns();
    });

    PlaceControl(new QGroupBox("Select One of:", this), IDC_TARGET_GROUP, du.Rect(122, 2, 156, 33));
    const struct { int id; const char* text; int x, y, w, mask; } targets[5] = {
        {IDC_TARGET_STATION, "Station", 127, 11, 42, LabelClassStation},
        {IDC_TARGET_INTERFACE, "Interface", 171, 11, 48, LabelClassInterface},
        {IDC_TARGET_PARTY_LINE, "Party Lines", 221, 11, 54, LabelClassPartyLine},
        {IDC_TARGET_FIXED_GROUP, "Fixed Groups", 127, 22, 61, LabelClassFixedGroup},
        {IDC_TARGET_CONTROL, "Controls", 190, 22, 46, LabelClassControl},
    };
    for (const auto& t : targets) {
        QRadioButton* radio = PlaceControl(new QRadioButton(t.text, this), t.id, du.Rect(t.x, t.y, t.w, 11));
        radio->setAutoExclusive(false);
        m_targetRadios.emplace_back(radio, t.mask);
        // The lambda outlives the targets table, so it takes its own copy of the mask.
        const int mask = t.mask;
        connect(radio, &QRadioButton::clicked, this, [this, radio, mask] {
            for (auto& [r, m] : m_targetRadios) r->setChecked(r == radio);
            // The fill stores the mask that ShowApplicableColumns reads, so it comes first.
            FillTargetGrid(mask);
            ShowApplicableColumns();
        });
    }

    m_pPicture = PlaceControl(new QLabel(this), IDC_PICTURE, du.Rect(283, 4, 11, 10));
    m_pLabel = PlaceControl(new QLabel(this), IDC_LABEL, du.Rect(297, 4, 80, 10));
    m_pDescription = PlaceControl(new QLabel(this), IDC_DESCRIPTION, du.Rect(283, 16, 94, 10));

    m_sourceGrid.Create(this, IDC_SOURCE_GRID, du.Rect(7, 38, 110, 122));
    m_targetGrid.Create(this, IDC_TARGET_GRID, du.Rect(122, 38, 255, 122));
    PlaceControl(new QLabel(this), IDC_REFERENCE, du.Rect(117, 38, 5, 4))->hide();

    m_sourceGrid.GetColumns().SetCount(portlist::kColumns);
    m_targetGrid.GetColumns().SetCount(kColumnCount);
    CDatatblColumns sc = m_sourceGrid.GetColumns();
    for (int c = 0; c < portlist::kColumns; ++c) sc.GetColumn(c).SetEditMode(2);
    sc.GetColumn(portlist::kTypeCode).SetHidden(true);
    CDatatblColumns tc = m_targetGrid.GetColumns();
    for (int c = 0; c < kColumnCount; ++c) tc.GetColumn(c).SetEditMode(c >= kLatchDisable && c <= kPresetListen ? 0 : 2);
    // The option columns stand side by side from kLatchDisable to kPresetListen, and several loops
    // here rely on that range. Hide Label is the one that isn't a plain on/off choice, hence a
    // list.
    for (int c = kLatchDisable; c <= kPresetListen; ++c)
        tc.GetColumn(c).SetKind(c == kHideLabel ? platform::GridColumnKind::List : platform::GridColumnKind::Toggle);
    // The hidden columns carry values the code works with: the label id names a row's target, and
    // the type code is the sort key given to the Type column.
    tc.GetColumn(kLabelId).SetHidden(true);
    tc.GetColumn(kTypeCode).SetHidden(true);

    platform::GridEvents& se = m_sourceGrid.Events();
    se.RowChanged = [this](int) {
        if (!m_bFillingSource) SelectSource();
    };
    // After a sort another port can stand at the current position, so the source is read again.
    se.Click = [this](int, int, int column, int area, bool&) {
        if (area == platform::kGridAreaHeading && m_sourceSorter.SortByColumn(column)) SelectSource();
    };
    se.PreTranslateKey = [this](int key, Qt::KeyboardModifiers) { return ListGridKeys(m_sourceGrid, key); };

    platform::GridEvents& te = m_targetGrid.Events();
    te.RowChanged = [this](int) { SelectTarget(); };
    te.Click = [this](int, int, int column, int area, bool&) {
        if (area == platform::kGridAreaHeading && m_targetSorter.SortByColumn(column)) SelectTarget();
    };
    te.CellChanged = [this](int row, int column) { OnTargetCellChanged(row, column); };
    te.PreTranslateKey = [this](int key, Qt::KeyboardModifiers m) {
        EditGridRules rules;
        // Key handling takes Hide Label as the last editable column for a station source; for an
        // interface source the preset columns after it count too.
        rules.lastEditableColumn = StationSource() ? kHideLabel : kPresetListen;
        return EditGridKeys(m_targetGrid, rules, key, m);
    };
    BindOptionCells();
    ShowsLabel(m_pPicture, m_pLabel, m_pDescription);
}

CLocalAdvPg::~CLocalAdvPg() = default;

bool CLocalAdvPg::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    WaitCursor wait;
    // Asked before RecordLayout, so that a later initialisation can be told from the first one and
    // keeps the radios the user had chosen.
    const bool first = !LayoutRecorded();
    RecordLayout();
    SetSourceHeadings();
    SetTargetHeadings();
    if (first) {
        // Has to be set before the source grid is filled below, since that fill already loads the
        // targets with the current mask.
        m_nTargetMask = LabelClassStation;
        m_pSourceStation->setChecked(true);
        m_targetRadios[0].first->setChecked(true);
        UseKatakanaFont();
    }
    if (m_pSourceStation->isChecked())
        OnSourceStation();
    else
        OnSourceInterface();
    ShowApplicableColumns();
    RunTargetRadio();
    MarkCurrent();
    return true;
}

void CLocalAdvPg::OnRelayout() {
    CEditorPage::OnRelayout();
    // From the page's corner to the lower right of the target group takes in both groups of
    // radios.
    if (QWidget* group = FindControl(this, IDC_TARGET_GROUP))
        repaint(QRect(QPoint(0, 0), group->geometry().bottomRight()));
}

void CLocalAdvPg::OnDestroy() {
    StoreColumnWidths(gridno::kLocalAdvSource, m_sourceGrid);
    StoreColumnWidths(gridno::kLocalAdvTarget, m_targetGrid);
    CPropertyPage::OnDestroy();
}

void CLocalAdvPg::SetSourceHeadings() {
    CDatatblColumns sc = m_sourceGrid.GetColumns();
    sc.GetColumn(1).SetHeading("Type");
    sc.GetColumn(2).SetHeading("Label");
    sc.GetColumn(3).SetHeading("Description");
    m_sourceSorter.Attach(&m_sourceGrid, portlist::kLabel, portlist::kDescription);
    m_sourceSorter.SetKeyColumn(portlist::kType, portlist::kTypeCode);
}

void CLocalAdvPg::SetTargetHeadings() {
    static const char* const kHeadings[kColumnCount] = {
        "",  "Type", "Talk\nLabel", "Listen\nLabel", "Description", "Latch\nDisable", "Nearby\nStations", "Force\nListen",
        "Block\nListen", "Local\nIFB", "Local\nISO", "Mute\nRelay", "Hide\nLabel", "Preset-\nCall", "Preset\nTalk",
        "Preset\nListen", "", ""};
    CDatatblColumns tc = m_targetGrid.GetColumns();
    for (int c = 0; c < kColumnCount; ++c) tc.GetColumn(c).SetHeading(kHeadings[c]);
    m_targetGrid.SetBackColor(platform::kColorGrey);
    for (int c = 0; c < kColumnCount; ++c)
        tc.GetColumn(c).SetBackColor(c >= kLatchDisable && c <= kPresetListen ? platform::kColorWhite
                                                                               : platform::kColorGrey);
    // Columns 2 and 3 are the talk and listen labels and 4 is the description, as in the headings
    // above.
    m_targetSorter.Attach(&m_targetGrid, 2, 4);
    m_targetSorter.SetSecondaryColumn(3, 4);
    m_targetSorter.SetKeyColumn(0, kLabelId);
    m_targetSorter.SetKeyColumn(1, kTypeCode);
    for (int c = kLatchDisable; c <= kPresetListen; ++c) m_targetSorter.SetReverseFirst(c);
    tc.GetColumn(kHideLabel).SetListItems(HideModeItems());
    RestoreColumnWidths(gridno::kLocalAdvSource, m_sourceGrid);
    RestoreColumnWidths(gridno::kLocalAdvTarget, m_targetGrid);
}

bool CLocalAdvPg::StationSource() const { return m_pSourceStation->isChecked(); }

bool CLocalAdvPg::IsColumnApplicable(int column) const {
    return localadv::IsColumnApplicable(column, StationSource(), m_nTargetMask);
}

// Fills the targets for the first checked radio and stops there. The click handlers leave just one
// checked; with none checked nothing is filled.
void CLocalAdvPg::RunTargetRadio() {
    // The order in which the radios are asked.
    for (int id : {IDC_TARGET_STATION, IDC_TARGET_INTERFACE, IDC_TARGET_FIXED_GROUP, IDC_TARGET_PARTY_LINE,
                   IDC_TARGET_CONTROL})
        for (auto& [radio, mask] : m_targetRadios)
            if (ControlIdOf(radio) == id && radio->isChecked()) {
                FillTargetGrid(mask);
                ShowApplicableColumns();
                return;
            }
}

void CLocalAdvPg::OnSourceStation() { FillSourceGrid(LabelClassStation); }

void CLocalAdvPg::OnSourceInterface() { FillSourceGrid(LabelClassInterface); }

void CLocalAdvPg::FillSourceGrid(int classMask) {
    WaitCursor wait;
    // A refill (a reload after another page's change) keeps the user's
    // source: a click meant for it must not land in another port's bytes.
    const int keptPort = m_nSource;
    std::string keptLabel;
    if (keptPort && m_sourceGrid.GetRows().GetCount() > 0) {
        const int row = m_sourceGrid.GetPosition().GetRow();
        keptLabel = m_sourceGrid.GetCells().GetCell(row, portlist::kLabel).GetValue().ToText();
    }
    // Removing, adding and choosing rows can move the current row. The flag keeps RowChanged from
    // selecting a source in a half-filled grid until the explicit SelectSource at the end.
    m_bFillingSource = true;
    m_sourceGrid.SetRedraw(false);
    m_sourceGrid.GetRows().RemoveAll();
    for (const GridValues& row : SourceRows(*g_pConfig, classMask)) m_sourceGrid.GetRows().AddRow(kGridAppendRow, row);
    // The sort goes before the search below, because it changes the row numbers.
    m_sourceSorter.Reapply();
    // The port's row with the label text chosen (a split-label port has two),
    // else its first row; a port no longer listed leaves the current row,
    // which SelectSource then names as the source.
    int kept = -1;
    CDatatblCells cells = m_sourceGrid.GetCells();
    for (int r = 0; r < m_sourceGrid.GetRows().GetCount(); ++r) {
        if (cells.GetCell(r, portlist::kId).GetValue().ToInt16() != keptPort) continue;
        // For a port listed as "A" and then "B", with "B" chosen before the refill, kept first
        // takes the row of "A"; the label match then moves it to the row of "B" and ends the
        // search.
        if (kept < 0) kept = r;
        if (cells.GetCell(r, portlist::kLabel).GetValue().ToText() == keptLabel) {
            kept = r;
            break;
        }
    }
    if (keptPort && kept >= 0) m_sourceGrid.GetPosition().SetRow(kept);
    m_bFillingSource = false;
    m_sourceGrid.SetRedraw(true);
    if (m_sourceGrid.GetRows().GetCount() > 0)
        cells.GetCell(m_sourceGrid.GetPosition().GetRow(), portlist::kLabel).EnsureVisible();
    SelectSource();
}

void CLocalAdvPg::SelectSource() {
    if (m_sourceGrid.GetRows().GetCount() == 0) {
        ClearLabel();
        // Source 0 means none: FillTargetGrid then adds no rows and TargetOfRow returns 0, so no
        // option can be stored.
        m_nSource = 0;
        m_targetGrid.GetRows().RemoveAll();
        return;
    }
    const int row = m_sourceGrid.GetPosition().GetRow();
    CDatatblCells cells = m_sourceGrid.GetCells();
    m_nSource = cells.GetCell(row, portlist::kId).GetValue().ToInt16();
    ShowLabel(GetLabelBitmapIndex(*g_pConfig, m_nSource), cells.GetCell(row, portlist::kLabel).GetValue().ToText(),
              cells.GetCell(row, portlist::kDescription).GetValue().ToText());
    FillTargetGrid(0);
}

// A class mask of 0 asks for a refill with the mask already in use, as after a new source or a
// resort; another value becomes the new mask.
void CLocalAdvPg::FillTargetGrid(int classMask) {
    if (classMask) m_nTargetMask = classMask;
    WaitCursor wait;
    m_targetGrid.SetRedraw(false);
    m_targetGrid.GetRows().RemoveAll();
    if (m_nSource)
        for (const GridValues& row : TargetRows(*g_pConfig, m_nSource, StationSource(), m_nTargetMask))
            m_targetGrid.GetRows().AddRow(kGridAppendRow, row);
    m_targetSorter.Reapply();
    m_targetGrid.SetRedraw(true);
    SelectTarget();
}

void CLocalAdvPg::SelectTarget() {
    if (m_targetGrid.GetRows().GetCount() == 0) return;
    m_nTarget = m_targetGrid.GetCells().GetCell(m_targetGrid.GetPosition().GetRow(), kLabelId).GetValue().ToInt16();
}

// Returns the label id under which this row's options are stored, or 0 when there is nothing to
// store to: no source is chosen, or the id isn't a local one.
int CLocalAdvPg::TargetOfRow(int row) const {
    const int n = m_targetGrid.GetCells().GetCell(row, kLabelId).GetValue().ToInt16();
    return m_nSource && labelid::IsLocal(n) ? n : 0;
}

// Bound once in the constructor yet right for each later source, because the lambdas capture the
// column by value but read m_nSource when they run. Hide Label is left out, as it holds a mode
// chosen from a list and is stored by OnTargetCellChanged.
void CLocalAdvPg::BindOptionCells() {
    std::vector<ToggleColumn> columns;
    for (int c = kLatchDisable; c <= kPresetListen; ++c) {
        if (c == kHideLabel) continue;
        columns.push_back({c, [this, c](const CConfigImage& im, int n) { return ReadOption(im, c, m_nSource, n) != 0; },
                           [this, c](CConfigImage& im, int n, bool on) {
                               m_nTarget = n;
                               StoreOption(im, c, m_nSource, n, on);
                               return true;
                           }});
    }
    BindToggles(m_targetGrid, [this](int row) { return TargetOfRow(row); }, std::move(columns),
                [this](int, int) { ResortTargets(); });
}

void CLocalAdvPg::ResortTargets() {
    // Sorted on the column just changed, the row stands where a fill puts it.
    ResortKeepingPlace(m_targetGrid, kLabelId, [this] { FillTargetGrid(0); });
}

void CLocalAdvPg::OnTargetCellChanged(int row, int column) {
    // Changes in the descriptive columns, or in an option that doesn't apply to this source and
    // target class, are ignored.
    if (column < kLatchDisable || column > kPresetListen || !IsColumnApplicable(column)) return;
    // The toggles bound in BindOptionCells are dealt with here, which leaves Hide Label as the
    // only column for the code below.
    if (StoreToggle(m_targetGrid, row, column)) return;
    // The Hide Label list.
    const int n = TargetOfRow(row);
    if (!n) return;
    m_nTarget = n;
    // Read before ResortTargets, after which this row number may belong to another target.
    const std::string text = m_targetGrid.GetCells().GetCell(row, column).GetValue().ToText();
    g_pConfig->SetLocalLabelHideMode(m_nSource, n, HideModeOfText(text));
    ResortTargets();
    NotifyModified();
}

void CLocalAdvPg::ShowApplicableColumns() {
    m_targetGrid.SetRedraw(false);
    CDatatblColumns tc = m_targetGrid.GetColumns();
    // IsColumnApplicable reads the checked source radio and m_nTargetMask, so both have to be up
    // to date by now.
    for (int c = kLatchDisable; c <= kPresetListen; ++c) tc.GetColumn(c).SetHidden(!IsColumnApplicable(c));
    m_targetGrid.SetRedraw(true);
    // The grid is scrolled to a starting column that suits the choice: a station source starts at
    // Latch Disable, while an interface source starts at Force Listen for station or interface
    // targets and at Preset Talk for the other classes.
    int firstShown = kLatchDisable;
    if (!StationSource()) {
        const bool portTarget = m_nTargetMask == LabelClassStation || m_nTargetMask == LabelClassInterface;
        firstShown = portTarget ? kForceListen : kPresetTalk;
    }
    if (m_targetGrid.GetRows().GetCount() > 0) m_targetGrid.GetCells().GetCell(0, firstShown).EnsureVisible();
}

