/*
 * Runs a setup page that edits relays, routes and DTMF sequences in three grids sharing one place,
 * with radio buttons to choose the view. Rows are read from g_pConfig; a changed name, dial
 * sequence or route end is written to it at once, shown in the cell, and followed by a refill that
 * keeps the place and by NotifyModified. Columns must be built before rows are filled, because the
 * fills reapply sorters attached with the columns. Routes have a second mode, m_bEditRoutes, in
 * which a labels grid appears and m_nChosenLabel is what a click puts into a source or
 * destination.
 */
#include "setup/CtlDtmfSeq.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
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
#include "model/ConfigImage.h"
#include "model/LabelIds.h"
#include "platform/MessageBox.h"
#include "res/StringTable.h"
#include "setup/CtlDtmfSeqRows.h"

using namespace ctldtmf;
using platform::GridColumnKind;

namespace {

constexpr unsigned kInvalidSourceMessage = 40060;
// Paired by position with the filters table in the constructor: entry i is the mask of
// m_filterRadios[i]. FilterMask relies on this too, so a new filter needs an entry in both tables,
// in the same order.
constexpr int kFilterMasks[] = {LabelClassStation, LabelClassInterface, LabelClassPartyLine, LabelClassFixedGroup,
                                LabelClassAll};

GridValue Text(const std::string& s) { return GridValue::Text(s); }
// Toggle cells hold 0 or 1, so any nonzero value becomes 1.
GridValue Flag(int on) { return GridValue::I2(on ? 1 : 0); }

std::string CellText(const CDatatbl& grid, int row, int column) {
    return grid.GetCells().GetCell(row, column).GetValue().ToText();
}

void SetCell(CDatatbl& grid, int row, int column, const GridValue& v) { grid.GetCells().GetCell(row, column).SetValue(v); }

}  // namespace

// Creates the controls and connects their events, but gives the grids no columns or rows;
// OnInitDialog adds those.
CCtlDtmfSeq::CCtlDtmfSeq(QWidget* parent)
    : CEditorPage(SheetKind::Setup, kPageIndex, kDialogId, parent),
      m_relaysSorter(gridno::kSetupRelays),
      m_routesSorter(gridno::kSetupRoutes),
      m_labelsSorter(gridno::kSetupAttachLabels),
      m_sequencesSorter(gridno::kSetupSequences) {
    setProperty(help::kHelpIdProperty, help::kResourceBase + kDialogId);
    const DialogUnits du(this);
    resize(du.Size(427, 224));
    m_layout = PageLayoutTable(LayoutPage::SetupAttachments);

    m_pViewGroup = PlaceControl(new QGroupBox("Choose One Of:", this), kIdViewGroup, du.Rect(5, 1, 170, 30));
    m_pRelays = PlaceControl(new QRadioButton("Relays", this), kIdRelays, du.Rect(10, 13, 40, 12));
    m_pRoutes = PlaceControl(new QRadioButton("Routes", this), kIdRoutes, du.Rect(52, 13, 40, 12));
    m_pSequences = PlaceControl(new QRadioButton("DTMF Sequences", this), kIdSequences, du.Rect(94, 13, 78, 12));
    // Radio buttons with the same parent exclude each other by default. Separate groups keep the
    // view buttons and the filter buttons, all children of the page, from unchecking one another.
    auto* views = new QButtonGroup(this);
    for (QRadioButton* r : {m_pRelays, m_pRoutes, m_pSequences}) views->addButton(r);
    connect(m_pRelays, &QRadioButton::clicked, this, &CCtlDtmfSeq::OnRelays);
    connect(m_pRoutes, &QRadioButton::clicked, this, &CCtlDtmfSeq::OnRoutes);
    connect(m_pSequences, &QRadioButton::clicked, this, &CCtlDtmfSeq::OnDtmfSequences);

    // The three main grids take the same rectangle; OnRelays, OnRoutes and OnDtmfSequences keep
    // one of them visible.
    const QRect grids = du.Rect(5, 48, 416, 171);
    m_relays.Create(this, kIdRelaysGrid, grids);
    m_sequences.Create(this, kIdSequencesGrid, grids);
    // This marker ends where the labels grid starts (248 + 5 = 253), the next one at the right
    // edge of the wide grids (416 + 5 = 421, as 5 + 416). Both are hidden from the user.
    m_pMarkerLabels = PlaceControl(new QLabel("Dummy Control", this), kIdMarkerLabels, du.Rect(248, 48, 5, 5));
    m_pMarkerRoutes = PlaceControl(new QLabel("Dummy Control", this), kIdMarkerRoutes, du.Rect(416, 48, 5, 5));
    m_routes.Create(this, kIdRoutesGrid, grids);
    m_labels.Create(this, kIdLabelsGrid, du.Rect(253, 48, 168, 171));

    m_pEditSourceDestination = PlaceControl(new QPushButton("Edit Source-Destination", this),
                                            kIdEditSourceDestination, du.Rect(179, 9, 92, 15));
    // Lies exactly over the button before it; ShowRouteEditingControls shows at most one of the
    // two.
    m_pEndEdits = PlaceControl(new QPushButton("End Edits", this), kIdEndEdits, du.Rect(179, 9, 92, 15));
    connect(m_pEditSourceDestination, &QPushButton::clicked, this, &CCtlDtmfSeq::OnEditSourceDestination);
    connect(m_pEndEdits, &QPushButton::clicked, this, &CCtlDtmfSeq::OnEndEdits);

    m_pFilterStatic = PlaceControl(new QLabel(this), kIdFilterStatic, du.Rect(275, 0, 146, 33));
    m_pFilterGroup = PlaceControl(new QGroupBox("Select Label for Routing Assignment", this), kIdFilterGroup,
                                  du.Rect(275, 0, 146, 33));
    const struct {
        int id;
        const char* caption;
        QRect rect;
    } filters[] = {
        {kIdFilterStation, "Station", du.Rect(279, 10, 40, 11)},
        {kIdFilterInterface, "Interface", du.Rect(321, 10, 45, 11)},
        {kIdFilterPartyLines, "Party Lines", du.Rect(368, 10, 52, 11)},
        {kIdFilterFixedGroups, "Fixed Groups", du.Rect(279, 21, 60, 11)},
        {kIdFilterAll, "All", du.Rect(341, 21, 30, 11)},
    };
    auto* filterGroup = new QButtonGroup(this);
    for (const auto& f : filters) {
        auto* r = PlaceControl(new QRadioButton(f.caption, this), f.id, f.rect);
        filterGroup->addButton(r);
        m_filterRadios.push_back(r);
        // The button has just been added, so size() - 1 is its own index: 0 for Station, 4 for
        // All. The lambda copies the mask, which ends with this pass of the loop.
        const int mask = kFilterMasks[m_filterRadios.size() - 1];
        connect(r, &QRadioButton::clicked, this, [this, mask] { FillLabelsGrid(mask); });
    }
    m_pEnterKatakana = PlaceControl(new QCheckBox("Enter Katakana", this), kIdEnterKatakana, du.Rect(341, 35, 80, 11));
    connect(m_pEnterKatakana, &QCheckBox::clicked, this, [this] { FollowKatakanaBox(m_katakana, m_pEnterKatakana); });

    // Events.
    auto headingSorts = [](CGridSorter& sorter) {
        // The handler keeps a reference to the sorter, so it must be given one that lasts as long
        // as the grid's events, as the page's members do.
        return [&sorter](int, int row, int column, int area, bool&) {
            if (area == platform::kGridAreaHeading) sorter.SortByColumn(column);
        };
    };
    using Image = CConfigImage;
    // Ties the flag columns to their getters and setters in the image. ToggleValue and StoreToggle
    // are given no accessor, so a new flag column has to be listed here. The row function returns
    // 0 for a row without a usable attachment. The last function refills the grid, which may be
    // sorted on the changed flag.
    BindToggles(m_relays, [this](int row) { return RelayOfRow(row); },
                {FlagColumn(kRelTalk, &Image::GetActivateWithTalk, &Image::SetActivateWithTalk),
                 FlagColumn(kRelListen, &Image::GetActivateWithListen, &Image::SetActivateWithListen),
                 FlagColumn(kRelAvailable, &Image::GetAttachmentAvailable, &Image::SetAttachmentAvailable)},
                [this](int, int) { ResortKeepingPlace(m_relays, kRelIndex, [this] { FillRelaysGrid(); }); });
    // Uses ResortRoutes instead of ResortKeepingPlace directly, because that first moves the
    // position to the changed cell.
    BindToggles(m_routes, [this](int row) { return RouteOfRow(row); },
                {FlagColumn(kRouTalk, &Image::GetActivateWithTalk, &Image::SetActivateWithTalk),
                 FlagColumn(kRouListen, &Image::GetActivateWithListen, &Image::SetActivateWithListen),
                 FlagColumn(kRouReverse, &Image::GetReverseListen, &Image::SetReverseListen),
                 FlagColumn(kRouAvailable, &Image::GetAttachmentAvailable, &Image::SetAttachmentAvailable)},
                [this](int row, int column) { ResortRoutes(row, column); });
    BindToggles(m_sequences, [this](int row) { return SequenceOfRow(row); },
                {FlagColumn(kSeqAvailable, &Image::GetAttachmentAvailable, &Image::SetAttachmentAvailable)},
                [this](int, int) { ResortKeepingPlace(m_sequences, kSeqIndex, [this] { FillSequencesGrid(); }); });
    m_relays.Events().CellChanged = [this](int r, int c) { OnRelaysCellChanged(r, c); };
    m_relays.Events().Click = headingSorts(m_relaysSorter);
    m_sequences.Events().CellChanged = [this](int r, int c) { OnSequencesCellChanged(r, c); };
    m_sequences.Events().Click = headingSorts(m_sequencesSorter);
    m_routes.Events().CellChanged = [this](int r, int c) { OnRoutesCellChanged(r, c); };
    m_routes.Events().Click = [this](int, int r, int c, int area, bool&) { OnRoutesClick(r, c, area); };
    m_routes.Events().DblClick = [this](int, int r, int c, int area, bool&) { OnRoutesDoubleClick(r, c, area); };
    m_routes.Events().KeyDown = [this](int& key, Qt::KeyboardModifiers) {
        const int c = m_routes.GetPosition().GetColumn();
        // Delete empties a source or destination, and only during route editing. The key is passed
        // by reference, so setting it to 0 hands back that it has been used.
        if (key == Qt::Key_Delete && m_bEditRoutes && (c == kRouSource || c == kRouDestination)) {
            ClearRouteCell(m_routes.GetPosition().GetRow(), c);
            key = 0;
        }
    };
    m_labels.Events().RowChanged = [this](int) { OnLabelsRowChanged(); };
    m_labels.Events().Click = [this](int, int, int c, int area, bool&) {
        if (area != platform::kGridAreaHeading) return;
        // After a sort another label may stand in the current row although the row number is the
        // same, so the choice is read again.
        m_labelsSorter.SortByColumn(c);
        OnLabelsRowChanged();
    };
    // The lambdas copy these rules, because the locals end with the constructor.
    const EditGridRules relayKeys{kRelAvailable, false, {}};
    const EditGridRules sequenceKeys{kSeqAvailable, false, {}};
    m_relays.Events().PreTranslateKey = [this, relayKeys](int key, Qt::KeyboardModifiers m) {
        return EditGridKeys(m_relays, relayKeys, key, m);
    };
    m_sequences.Events().PreTranslateKey = [this, sequenceKeys](int key, Qt::KeyboardModifiers m) {
        return EditGridKeys(m_sequences, sequenceKeys, key, m);
    };
    m_routes.Events().PreTranslateKey = [this](int key, Qt::KeyboardModifiers m) { return OnRoutesKey(key, m); };
    m_labels.Events().PreTranslateKey = [this](int key, Qt::KeyboardModifiers) { return OnLabelsKey(key); };

    // The page starts outside route editing with the relays grid in view, so what belongs to the
    // other states is hidden. ShowRouteEditingControls later shows and hides the editing controls;
    // a control added here for that mode has to be added there too.
    for (QWidget* w : std::initializer_list<QWidget*>{m_routes.Widget(), m_labels.Widget(), m_pEndEdits,
                                                      m_pFilterGroup, m_pFilterStatic, m_pMarkerRoutes,
                                                      m_pMarkerLabels})
        w->hide();
    for (QRadioButton* r : m_filterRadios) r->hide();
    m_sequences.Widget()->hide();
}

CCtlDtmfSeq::~CCtlDtmfSeq() = default;

// ---- initialisation ------------------------------------------------------------------

bool CCtlDtmfSeq::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    WaitCursor wait;
    // The builds come first: they create the columns that the rows fill and attach the sorters
    // that the fills reapply.
    BuildRelaysGrid();
    BuildRoutesGrids();
    BuildSequencesGrid();
    FillSequencesGrid();
    FillRoutesGrid();
    FillRelaysGrid();
    // The guard lets this function run again for the same page. The first choices are made once,
    // so a later run keeps the view and filter the user picked.
    if (!m_bFirstInitDone) {
        m_bFirstInitDone = true;
        RecordLayout();
        m_pMarkerRoutes->hide();
        m_pMarkerLabels->hide();
        m_pRelays->setChecked(true);
        m_filterRadios.front()->setChecked(true);
    }
    // setChecked sends no clicked signal, so the view of the checked button has to be brought up
    // here.
    ShowSelectedView();
    RefillLabelsByFilter();
    // When katakana entry is not offered, the mode is ended along with hiding the box, or
    // PreTranslateMessage would go on converting keys with no box to stop it. During route editing
    // the box stays hidden, as OnEditSourceDestination left it.
    if (!KatakanaEntryOffered()) {
        m_pEnterKatakana->hide();
        TurnKatakanaOff(m_katakana, m_pEnterKatakana);
    } else if (!m_bEditRoutes) {
        m_pEnterKatakana->show();
    }
    MarkCurrent();
    return true;
}

void CCtlDtmfSeq::OnRelayout() {
    // The reference depends on the mode, so it is set before FollowPageArea runs.
    // OnEditSourceDestination and OnEndEdits call this function as well, after changing
    // m_bEditRoutes.
    SetRoutesGridReference(m_layout, m_bEditRoutes != 0);
    FollowPageArea();
    if (m_bEditRoutes) {
        m_pFilterGroup->update();
        for (QRadioButton* r : m_filterRadios) r->update();
    } else {
        m_pEditSourceDestination->update();
        m_pEnterKatakana->update();
    }
}

void CCtlDtmfSeq::OnDestroy() {
    // These are the grid numbers under which the Build functions restore the widths. They are
    // stored before the base class tears the page down.
    StoreColumnWidths(gridno::kSetupSequences, m_sequences);
    StoreColumnWidths(gridno::kSetupRoutes, m_routes);
    StoreColumnWidths(gridno::kSetupAttachLabels, m_labels);
    StoreColumnWidths(gridno::kSetupRelays, m_relays);
    CPropertyPage::OnDestroy();
}

void CCtlDtmfSeq::BuildRelaysGrid() {
    // Columns must stand in the order of the kRel constants, by which fills and handlers address
    // the cells. Description has to stay third here and in the routes and sequences grids, because
    // StoreName and the katakana entry use column 2 for all three.
    SetUpGridColumns(m_relays, {{"Type", GridColumnKind::Text, false},
                                {"Index", GridColumnKind::Text, false},
                                {"Description", GridColumnKind::Text, true},
                                {"Relay", GridColumnKind::Text, false},
                                {"Activate\nwith Talk", GridColumnKind::Toggle, true},
                                {"Activate\nwith Listen", GridColumnKind::Toggle, true},
                                {"Available", GridColumnKind::Toggle, true}});
    m_relaysSorter.Attach(&m_relays, kRelIndex, -1);
    // Type holds a picture, which has no order of its own, so its heading sorts by the number in
    // Index.
    m_relaysSorter.SetKeyColumn(kRelType, kRelIndex);
    // A first click on a flag column sorts in reverse, which puts rows with the flag set (1) above
    // those without (0).
    for (int c : {kRelTalk, kRelListen, kRelAvailable}) m_relaysSorter.SetReverseFirst(c);
    RestoreColumnWidths(gridno::kSetupRelays, m_relays);
}

void CCtlDtmfSeq::BuildRoutesGrids() {
    SetUpGridColumns(m_routes, {{"Type", GridColumnKind::Text, false},
                                {"Index", GridColumnKind::Text, false},
                                {"Description", GridColumnKind::Text, true},
                                {"Source", GridColumnKind::Text, false},
                                {"Destination", GridColumnKind::Text, false},
                                {"Activate\nwith Talk", GridColumnKind::Toggle, true},
                                {"Activate\nwith Listen", GridColumnKind::Toggle, true},
                                {"Reverse\nListen", GridColumnKind::Toggle, true},
                                {"Available", GridColumnKind::Toggle, true}});
    // The set-up above does not know the mode, so a rebuild during route editing needs this to
    // lock the name and flags again.
    ApplyRouteColumns();
    m_routesSorter.Attach(&m_routes, kRouIndex, -1);
    m_routesSorter.SetKeyColumn(kRouType, kRouIndex);
    for (int c : {kRouTalk, kRouListen, kRouReverse, kRouAvailable}) m_routesSorter.SetReverseFirst(c);
    RestoreColumnWidths(gridno::kSetupRoutes, m_routes);

    SetUpGridColumns(m_labels, {{"No.", GridColumnKind::Text, false},
                                {"Type", GridColumnKind::Text, false},
                                {"Talk\nLabel", GridColumnKind::Text, false},
                                {"Listen\nLabel", GridColumnKind::Text, false},
                                {"Description", GridColumnKind::Text, false},
                                {"Id", GridColumnKind::Text, false},
                                {"Type Code", GridColumnKind::Text, false}});
    // The two hidden columns serve the program: OnLabelsRowChanged reads the chosen label from Id,
    // and the sorter orders No. by Id and the Type pictures by Type Code.
    m_labels.GetColumns().GetColumn(kLabId).SetHidden(true);
    m_labels.GetColumns().GetColumn(kLabTypeCode).SetHidden(true);
    m_labelsSorter.Attach(&m_labels, kLabTalk, kLabDescription);
    m_labelsSorter.SetKeyColumn(kLabType, kLabTypeCode);
    m_labelsSorter.SetKeyColumn(kLabNumber, kLabId);
    RestoreColumnWidths(gridno::kSetupAttachLabels, m_labels);
}

// Outside route editing the route's name and flags are edited; during it
// only its source and destination, by placing labels.
void CCtlDtmfSeq::ApplyRouteColumns() {
    // Must run after each change of m_bEditRoutes and after the columns are set up anew, since it
    // is what carries the mode over to the columns.
    const bool editing = m_bEditRoutes != 0;
    // Source and destination are white while they take labels, but a label
    // is placed, never typed.
    for (int c : {kRouSource, kRouDestination}) {
        CDatatblColumn col = m_routes.GetColumns().GetColumn(c);
        col.SetBackColor(std::int32_t(editing ? platform::kColorWhite : platform::kColorGrey));
        col.SetEditMode(2);
    }
    for (int c : {kRouName, kRouTalk, kRouListen, kRouReverse, kRouAvailable}) SetColumnEditable(m_routes, c, !editing);
}

void CCtlDtmfSeq::BuildSequencesGrid() {
    // Unlike the ends of a route, the dial sequence is typed straight into its cell.
    SetUpGridColumns(m_sequences, {{"Type", GridColumnKind::Text, false},
                                   {"Index", GridColumnKind::Text, false},
                                   {"Description", GridColumnKind::Text, true},
                                   {"Auto-Dial Sequence", GridColumnKind::Text, true},
                                   {"Available", GridColumnKind::Toggle, true}});
    m_sequencesSorter.Attach(&m_sequences, kSeqIndex, -1);
    m_sequencesSorter.SetKeyColumn(kSeqType, kSeqIndex);
    m_sequencesSorter.SetReverseFirst(kSeqAvailable);
    RestoreColumnWidths(gridno::kSetupSequences, m_sequences);
}

// ---- fills -----------------------------------------------------------------------------

void CCtlDtmfSeq::FillRelaysGrid() {
    if (!g_pConfig) return;
    const CConfigImage& image = *g_pConfig;
    // Redrawing stays off until the rows are sorted, so the user does not see them come and go.
    // Nothing in between may return early, or the grid would stay frozen.
    m_relays.SetRedraw(false);
    m_relays.GetRows().RemoveAll();
    // One buffer serves the whole loop, so a new column must be assigned in each pass; otherwise
    // it would show the value of the row before.
    GridValues v(kRelayColumns);
    for (int n : RelayRowIds(image)) {
        v[kRelType] = GridValue::Picture(AttachmentBitmapIndex(n));
        // Relays show the attachment number itself, which RelayOfRow reads back unchanged. Routes
        // and sequences count from 1 instead.
        v[kRelIndex] = GridValue::I2(std::int16_t(n));
        v[kRelName] = Text(image.GetAttachmentName(n));
        v[kRelFunction] = Text(image.GetAttachmentFunctionText(n));
        for (int c : {kRelTalk, kRelListen, kRelAvailable}) v[std::size_t(c)] = ToggleValue(m_relays, c, n);
        m_relays.GetRows().AddRow(kGridAppendRow, v);
    }
    // The rows were added in the order of RelayRowIds; this restores the order the grid was sorted
    // in.
    m_relaysSorter.Reapply();
    m_relays.SetRedraw(true);
}

void CCtlDtmfSeq::FillRoutesGrid() {
    if (!g_pConfig) return;
    const CConfigImage& image = *g_pConfig;
    m_routes.SetRedraw(false);
    m_routes.GetRows().RemoveAll();
    GridValues v(kRouteColumns);
    for (int n = attachid::kFirstRoute; n <= attachid::kLastRoute; ++n) {
        v[kRouType] = GridValue::Picture(AttachmentBitmapIndex(n));
        // Counts from 1: kFirstRoute shows as 1, the next route as 2. RouteOfRow reverses this by
        // adding kFirstRoute - 1, so the two must change together.
        v[kRouIndex] = GridValue::I2(std::int16_t(n - attachid::kFirstRoute + 1));
        v[kRouName] = Text(image.GetAttachmentName(n));
        // A source shows its label's listen text (2), a destination the talk text (1), as the
        // labels grid does in its two label columns. PlaceChosenLabel writes the cells the same
        // way.
        v[kRouSource] = Text(image.GetLabelText(image.GetRouteSource(n), 2));
        v[kRouDestination] = Text(image.GetLabelText(image.GetRouteDestination(n), 1));
        for (int c : {kRouTalk, kRouListen, kRouReverse, kRouAvailable})
            v[std::size_t(c)] = ToggleValue(m_routes, c, n);
        m_routes.GetRows().AddRow(kGridAppendRow, v);
    }
    m_routesSorter.Reapply();
    m_routes.SetRedraw(true);
}

void CCtlDtmfSeq::FillSequencesGrid() {
    if (!g_pConfig) return;
    const CConfigImage& image = *g_pConfig;
    m_sequences.SetRedraw(false);
    m_sequences.GetRows().RemoveAll();
    GridValues v(kSequenceColumns);
    for (int n = attachid::kFirstSequence; n <= attachid::kLastSequence; ++n) {
        v[kSeqType] = GridValue::Picture(AttachmentBitmapIndex(n));
        // Counted from 1 like the routes; SequenceOfRow turns it back into the attachment number.
        v[kSeqIndex] = GridValue::I2(std::int16_t(n - attachid::kFirstSequence + 1));
        v[kSeqName] = Text(image.GetAttachmentName(n));
        v[kSeqText] = Text(image.GetAutoDialSequence(n));
        v[kSeqAvailable] = ToggleValue(m_sequences, kSeqAvailable, n);
        m_sequences.GetRows().AddRow(kGridAppendRow, v);
    }
    m_sequencesSorter.Reapply();
    m_sequences.SetRedraw(true);
}

void CCtlDtmfSeq::FillLabelsGrid(int classMask) {
    if (!g_pConfig) return;
    const CConfigImage& image = *g_pConfig;
    m_labels.SetRedraw(false);
    m_labels.GetRows().RemoveAll();
    GridValues v(kLabelColumns);
    for (int id : RouteLabelIds(image, classMask)) {
        v[kLabNumber] = GridValue::I2(std::int16_t(CConfigImage::GetLabelNumber(id)));
        v[kLabType] = GridValue::Picture(GetLabelBitmapIndex(image, id));
        v[kLabTalk] = Text(image.GetLabelText(id, 1));
        v[kLabListen] = Text(image.GetLabelText(id, 2));
        v[kLabDescription] = Text(image.GetLabelDescription(id));
        // Kept as a 16-bit number and read back with ToInt16, so an id must not exceed 32767.
        v[kLabId] = GridValue::I2(std::int16_t(id));
        v[kLabTypeCode] = GridValue::I2(std::int16_t(image.GetLabelTypeCode(id)));
        m_labels.GetRows().AddRow(kGridAppendRow, v);
    }
    m_labelsSorter.Reapply();
    m_labels.SetRedraw(true);
    // The rows are new, so the label chosen before may be gone. An empty list sets the choice to
    // 0.
    OnLabelsRowChanged();
}

int CCtlDtmfSeq::FilterMask() const {
    for (std::size_t i = 0; i < m_filterRadios.size(); ++i)
        if (m_filterRadios[i]->isChecked()) return kFilterMasks[i];
    // Reached when no filter button is checked, as before the first OnInitDialog.
    return LabelClassStation;
}

void CCtlDtmfSeq::RefillLabelsByFilter() {
    // Outside route editing the labels grid is hidden, and OnEditSourceDestination fills it on the
    // way in, so there is nothing to do until then.
    if (m_bEditRoutes) FillLabelsGrid(FilterMask());
}

void CCtlDtmfSeq::OnLabelsRowChanged() {
    // After a refill with fewer rows the position may lie past the end, so it is checked before
    // the cell is read. 0 stands for no choice.
    const int rows = m_labels.GetRows().GetCount();
    const int row = m_labels.GetPosition().GetRow();
    m_nChosenLabel =
        rows > 0 && row >= 0 && row < rows ? m_labels.GetCells().GetCell(row, kLabId).GetValue().ToInt16() : 0;
}

// ---- views and route editing -----------------------------------------------------------

void CCtlDtmfSeq::ShowSelectedView() {
    // Does what a click on the checked button would do; with none checked, the view stays as it
    // is.
    if (m_pSequences->isChecked())
        OnDtmfSequences();
    else if (m_pRelays->isChecked())
        OnRelays();
    else if (m_pRoutes->isChecked())
        OnRoutes();
}

void CCtlDtmfSeq::OnRelays() {
    m_relays.Widget()->show();
    m_routes.Widget()->hide();
    m_sequences.Widget()->hide();
    m_pEditSourceDestination->hide();
}

void CCtlDtmfSeq::OnRoutes() {
    m_routes.Widget()->show();
    m_relays.Widget()->hide();
    m_sequences.Widget()->hide();
    // During route editing End Edits occupies this place, so the button must stay hidden even when
    // the routes view is brought up again.
    m_pEditSourceDestination->setVisible(!m_bEditRoutes);
}

void CCtlDtmfSeq::OnDtmfSequences() {
    m_sequences.Widget()->show();
    m_relays.Widget()->hide();
    m_routes.Widget()->hide();
    m_pEditSourceDestination->hide();
}

// Brings the controls in line with m_bEditRoutes, so it has to follow a change of that flag. The
// contents of the grids are left alone.
void CCtlDtmfSeq::ShowRouteEditingControls() {
    const bool editing = m_bEditRoutes != 0;
    m_labels.Widget()->setVisible(editing);
    m_pEndEdits->setVisible(editing);
    m_pFilterGroup->setVisible(editing);
    m_pFilterStatic->setVisible(editing);
    for (QRadioButton* r : m_filterRadios) r->setVisible(editing);
    // With the view buttons locked, the routes grid cannot be swapped for another while the labels
    // grid and End Edits are showing.
    for (QWidget* w : std::initializer_list<QWidget*>{m_pViewGroup, m_pRelays, m_pRoutes, m_pSequences})
        w->setEnabled(!editing);
    m_pEditSourceDestination->setVisible(!editing && m_pRoutes->isChecked());
}

// Reached from the button and from a double-click or Enter on a source or destination. The flag is
// set first because ApplyRouteColumns, OnRelayout and ShowRouteEditingControls read it; the layout
// is then adjusted before the new controls are shown.
void CCtlDtmfSeq::OnEditSourceDestination() {
    if (m_bEditRoutes) return;
    m_bEditRoutes = 1;
    ApplyRouteColumns();
    m_pEnterKatakana->hide();
    // Names are locked during route editing, so katakana entry is ended here, not left on behind a
    // hidden box.
    TurnKatakanaOff(m_katakana, m_pEnterKatakana);
    OnRelayout();
    ShowRouteEditingControls();
    FillLabelsGrid(FilterMask());
}

// Nothing is left to save here: PlaceChosenLabel and ClearRouteCell wrote to the image as they
// ran. The katakana box returns if it is offered, but the mode is not switched back on.
void CCtlDtmfSeq::OnEndEdits() {
    if (!m_bEditRoutes) return;
    m_bEditRoutes = 0;
    ApplyRouteColumns();
    m_pEnterKatakana->setVisible(KatakanaEntryOffered());
    OnRelayout();
    ShowRouteEditingControls();
}

// ---- edits -------------------------------------------------------------------------------

void CCtlDtmfSeq::StoreName(CDatatbl& grid, int row, int n, bool activates, int talkColumn, int availableColumn) {
    // The caller has checked g_pConfig and n. A typed name also makes the attachment available
    // and, for relays and routes, active with talk; an emptied one brings back the default name
    // and clears those flags. The listen flag and a route's reverse flag stay as they are.
    CConfigImage& image = *g_pConfig;
    const std::string text = CellText(grid, row, 2);
    const bool named = !text.empty();
    if (named) {
        image.SetAttachmentName(n, text);
        image.SetAttachmentAvailable(n);
        if (activates) image.SetActivateWithTalk(n);
    } else {
        image.SetDefaultAttachmentName(n);
        image.ClearAttachmentAvailable(n);
        if (activates) image.ClearActivateWithTalk(n);
    }
    // The name is read back from the image, so an emptied cell shows the default name.
    SetCell(grid, row, 2, Text(image.GetAttachmentName(n)));
    SetCell(grid, row, availableColumn, Flag(named));
    // talkColumn is used here alone, so a grid without that column can pass -1 as long as
    // activates is false.
    if (activates) SetCell(grid, row, talkColumn, Flag(named));
}

int CCtlDtmfSeq::RelayOfRow(int row) const {
    // Takes the number as shown. The kind is compared with the first number of the port relays and
    // of the frame relays; another kind gives 0, which callers take as nothing to do.
    const int n = m_relays.GetCells().GetCell(row, kRelIndex).GetValue().ToInt16();
    const int kind = CConfigImage::GetAttachmentKind(n);
    return kind == attachid::kFirstPortRelay || kind == attachid::kFirstFrameRelay ? n : 0;
}

int CCtlDtmfSeq::SequenceOfRow(int row) const {
    // Index 1 becomes kFirstSequence. A result outside the range, as from an index of 0, is turned
    // into 0.
    const int n = m_sequences.GetCells().GetCell(row, kSeqIndex).GetValue().ToInt16() + attachid::kFirstSequence - 1;
    return n >= attachid::kFirstSequence && n <= attachid::kLastSequence ? n : 0;
}

void CCtlDtmfSeq::OnRelaysCellChanged(int row, int column) {
    // StoreToggle must come first, because it does the storing for flag columns; true from it ends
    // the handler. Of the other columns, just the name is stored here.
    if (StoreToggle(m_relays, row, column) || column != kRelName || !g_pConfig) return;
    // Read before the refill below, after which the same row may hold another relay.
    const int n = RelayOfRow(row);
    if (n == 0) return;
    StoreName(m_relays, row, n, true, kRelTalk, kRelAvailable);
    ResortKeepingPlace(m_relays, kRelIndex, [this] { FillRelaysGrid(); });
    NotifyModified();
}

int CCtlDtmfSeq::RouteOfRow(int row) const {
    // A row that is not there, as in an empty grid, gives 0 before a cell is read.
    if (row < 0 || row >= m_routes.GetRows().GetCount()) return 0;
    const int n = m_routes.GetCells().GetCell(row, kRouIndex).GetValue().ToInt16() + attachid::kFirstRoute - 1;
    return n >= attachid::kFirstRoute && n <= attachid::kLastRoute ? n : 0;
}

// A click stores before it moves there: the place to keep is the cell edited.
// A grid sorted on a column an edit changed shows the row where a fill puts it.
void CCtlDtmfSeq::ResortRoutes(int row, int column) {
    m_routes.GetPosition().SetRow(row);
    m_routes.GetPosition().SetColumn(column);
    ResortKeepingPlace(m_routes, kRouIndex, [this] { FillRoutesGrid(); });
}

void CCtlDtmfSeq::OnRoutesCellChanged(int row, int column) {
    if (StoreToggle(m_routes, row, column) || column != kRouName || !g_pConfig) return;
    const int n = RouteOfRow(row);
    if (n == 0) return;
    StoreName(m_routes, row, n, true, kRouTalk, kRouAvailable);
    ResortRoutes(row, column);
    NotifyModified();
}

void CCtlDtmfSeq::OnSequencesCellChanged(int row, int column) {
    // Two columns besides the flag can be typed here, so the switch below sorts them out, not this
    // test.
    if (StoreToggle(m_sequences, row, column) || !g_pConfig) return;
    CConfigImage& image = *g_pConfig;
    const int n = SequenceOfRow(row);
    if (n == 0) return;
    switch (column) {
    // Sequences have no talk flag: false leaves it alone, and the -1 is not used.
    case kSeqName: StoreName(m_sequences, row, n, false, -1, kSeqAvailable); break;
    case kSeqText:
        image.SetAutoDialSequence(n, CellText(m_sequences, row, kSeqText));
        // Read back, so that the cell agrees with the image whatever form was stored.
        SetCell(m_sequences, row, kSeqText, Text(image.GetAutoDialSequence(n)));
        break;
    // Leaves before the refill and NotifyModified, since nothing was stored.
    default: return;
    }
    ResortKeepingPlace(m_sequences, kSeqIndex, [this] { FillSequencesGrid(); });
    NotifyModified();
}

void CCtlDtmfSeq::PlaceChosenLabel(int row, int column) {
    if (!g_pConfig) return;
    CConfigImage& image = *g_pConfig;
    const int n = RouteOfRow(row);
    if (n == 0) return;
    const int chosen = m_nChosenLabel;
    // An empty label list chooses nothing: nothing to place.
    if (!labelid::IsLocal(chosen)) {
        QApplication::beep();
        return;
    }
    if (column == kRouSource) {
        // A source has to pass this extra test, whereas a destination takes whichever local label
        // is chosen. A refusal leaves the image and the cell as they were.
        if (!ctldtmf::IsValidRouteSource(image, chosen)) {
            QApplication::beep();
            platform::AppMessageBox(res::LoadString(kInvalidSourceMessage));
            return;
        }
        // The source is given the low eight bits of the id (300 would go in as 44), the
        // destination below the whole id.
        image.SetRouteSource(n, chosen & 0xFF);
        SetCell(m_routes, row, kRouSource, Text(image.GetLabelText(chosen, 2)));
    } else if (column == kRouDestination) {
        image.SetRouteDestination(n, chosen);
        SetCell(m_routes, row, kRouDestination, Text(image.GetLabelText(chosen, 1)));
    } else {
        return;
    }
    ResortRoutes(row, column);
    NotifyModified();
}

void CCtlDtmfSeq::ClearRouteCell(int row, int column) {
    if (!g_pConfig) return;
    const int n = RouteOfRow(row);
    if (n == 0) return;
    const bool source = column == kRouSource;
    // Without this test another column would pass for the destination in the lines below and clear
    // it.
    if (!source && column != kRouDestination) return;
    // A blank cell cleared changes nothing, so nothing is announced.
    if ((source ? g_pConfig->GetRouteSource(n) : g_pConfig->GetRouteDestination(n)) == 0) return;
    if (source)
        g_pConfig->SetRouteSource(n, 0);
    else
        g_pConfig->SetRouteDestination(n, 0);
    SetCell(m_routes, row, column, Text(""));
    ResortRoutes(row, column);
    NotifyModified();
}

void CCtlDtmfSeq::OnRoutesClick(int row, int column, int area) {
    // Headings come first: during route editing a click on the Source or Destination heading has
    // to sort, not place a label.
    if (area == platform::kGridAreaHeading) {
        m_routesSorter.SortByColumn(column);
        return;
    }
    if (m_bEditRoutes && (column == kRouSource || column == kRouDestination)) PlaceChosenLabel(row, column);
}

void CCtlDtmfSeq::OnRoutesDoubleClick(int row, int column, int area) {
    if (area != platform::kGridAreaCell || (column != kRouSource && column != kRouDestination)) return;
    // Outside route editing a double-click just opens that mode; it neither places nor removes a
    // label.
    if (m_bEditRoutes)
        ClearRouteCell(row, column);
    else
        OnEditSourceDestination();
}

bool CCtlDtmfSeq::OnRoutesKey(int key, Qt::KeyboardModifiers modifiers) {
    const int column = m_routes.GetPosition().GetColumn();
    // In these two columns Enter works like the mouse: it places the chosen label during route
    // editing and opens route editing otherwise. True means the key has been used.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (column == kRouSource || column == kRouDestination)) {
        // Without rows there is no cell to act on, so the key is passed on.
        if (m_routes.GetRows().GetCount() < 1) return false;
        if (m_bEditRoutes)
            PlaceChosenLabel(m_routes.GetPosition().GetRow(), column);
        else
            OnEditSourceDestination();
        return true;
    }
    // Other keys follow the same kind of rules as in the relays and sequences grids, with
    // Available, the last column, named in them.
    const EditGridRules rules{kRouAvailable, false, {}};
    return EditGridKeys(m_routes, rules, key, modifiers);
}

// The list is walked by rows, so Left counts as Up, and Right and Enter count as Down. A move to
// another row reaches m_nChosenLabel through the RowChanged event.
bool CCtlDtmfSeq::OnLabelsKey(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up: return ListGridKeys(m_labels, Qt::Key_Up);
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Return:
    // The answer of ListGridKeys is dropped and true returned, so these keys do not go on to the
    // page, even where no further row follows.
    case Qt::Key_Enter: ListGridKeys(m_labels, Qt::Key_Down); return true;
    default: return false;  // Tab goes on to the page
    }
}

// ---- katakana ----------------------------------------------------------------------------

bool CCtlDtmfSeq::PreTranslateMessage(QObject* target, QEvent* event) {
    static constexpr int kNameColumn[] = {2};
    // The grids are offered the event in turn, and the first to take it ends the search; what none
    // takes goes to the base class. Routes are left out during route editing, when their names are
    // locked.
    if (m_katakana.mode) {
        if (HandleRomajiKey(m_katakana, m_relays, kNameColumn, target, event)) return true;
        if (HandleRomajiKey(m_katakana, m_sequences, kNameColumn, target, event)) return true;
        if (!m_bEditRoutes && HandleRomajiKey(m_katakana, m_routes, kNameColumn, target, event)) return true;
    }
    return CPropertyPage::PreTranslateMessage(target, event);
}
