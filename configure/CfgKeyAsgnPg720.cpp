/*
 * Lets the user choose a station in a list and then use the same list to offer labels for that
 * station's keys. The mode decides what the current row means: in mode 0 it sets m_nStation and
 * the strips are rebuilt for it, in mode 1 the station stays fixed and the row sets
 * m_nChosenLabel. The strips can read mode, station and label through the CKeyStripHost interface.
 * A double-click starts editing and SelectNew ends it; both refill the list through FillLabelList.
 * OnInitDialog creates the panels, so it has to run before any of this, and it runs again to
 * reload a changed image.
 */
#include "configure/CfgKeyAsgnPg720.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

#include "app/EditorSheet.h"
#include "app/HelpContexts.h"
#include "app/OrveditApp.h"
#include "app/WaitCursor.h"
#include "configure/CfgKeyAsgnPg720Rows.h"
#include "configure/KeyStripDlg.h"
#include "configure/KeyStripListDlg.h"
#include "configure/LabelFilterDlg.h"
#include "configure/SelectedStationDlg.h"
#include "controls/ColumnWidths.h"
#include "controls/ControlId.h"
#include "controls/DialogUnits.h"
#include "controls/GridNumbers.h"
#include "model/ConfigImage.h"
#include "model/LabelIds.h"
#include "model/LinkedFrameDirectory.h"
#include "platform/gui/ColorRef.h"
#include "platform/gui/PropertySheet.h"
#include "res/StringTable.h"
#include "platform/gui/GridText.h"

namespace {

// The menu texts are put together as prefix, station label and suffix.
constexpr unsigned kIdsCopyPrefix = 40227;
constexpr unsigned kIdsPastePrefix = 40228;
constexpr unsigned kIdsKeyAssignmentsSuffix = 40229;
// Shared by the constructor and OnRelayout, so that a relayout keeps the width the list was
// created with.
constexpr int kListWidthDlu = 158;

// Station models whose panels carry no designation strips of their own.
bool HasNoOwnLabelStrips(int fn) { return fn == 6 || fn == 7 || (fn >= 12 && fn <= 15); }

}  // namespace

CCfgKeyAsgnPg720::PreviewFactory& CCfgKeyAsgnPg720::LabelStripPreviewFactory() {
    // The static is returned by reference so that the program can assign the factory to it. Until
    // then it is empty and OpenLabelStripPreview opens nothing.
    static PreviewFactory factory;
    return factory;
}

CCfgKeyAsgnPg720::CCfgKeyAsgnPg720(QWidget* parent)
    : CEditorPage(SheetKind::Configure, kPageIndex, kDialogId, parent), m_sorter(gridno::kKeyAssignments) {
    setProperty(help::kHelpIdProperty, help::kResourceBase + kHelpKey);
    const DialogUnits du(this);
    resize(du.Size(533, 246));
    m_pCaption = PlaceControl(new QLabel("Station for Selector Assignments:", this), kIdCaption,
                              du.Rect(3, 3, 160, 11));
    m_pFilterPlace = PlaceControl(new QWidget(this), kIdFilterPlace, du.Rect(2, 0, 194, 57));
    m_pStationPlace = PlaceControl(new QWidget(this), kIdStationPlace, du.Rect(208, 0, 194, 57));
    m_pStripPlace = PlaceControl(new QWidget(this), kIdStripPlace, du.Rect(163, 63, 229, 116));
    m_pVScroll = new QScrollBar(Qt::Vertical, this);
    SetControlId(m_pVScroll, kIdVScroll);
    m_pHScroll = new QScrollBar(Qt::Horizontal, this);
    SetControlId(m_pHScroll, kIdHScroll);

    m_list.Create(this, kIdList, du.Rect(1, 61, kListWidthDlu, 172));
    auto cols = m_list.GetColumns();
    cols.SetCount(5);
    const char* headings[5] = {"", "Type", "Label", "Description", ""};
    const int widths[5] = {30, 40, 60, 140, 30};
    for (int c = 0; c < 5; ++c) {
        cols.GetColumn(c).SetHeading(headings[c]);
        cols.GetColumn(c).SetEditMode(2);
        cols.GetColumn(c).SetWidth(float(widths[c]));
    }
    // Column 0 holds the label id, which FindStationRow and OnListRowChanged read back. Column 4
    // holds the type code, which OnInitDialog gives the sorter as the key of the picture column,
    // 1.
    cols.GetColumn(0).SetHidden(true);
    cols.GetColumn(4).SetHidden(true);

    auto& ev = m_list.Events();
    ev.RowChanged = [this](int) { OnListRowChanged(); };
    ev.Click = [this](int b, int r, int c, int a, bool& cancel) { OnListClick(b, r, c, a, cancel); };
    ev.DblClick = [this](int b, int r, int c, int a, bool& cancel) { OnListDoubleClick(b, r, c, a, cancel); };
    ev.RightClick = [this](int b, int r, int c, int a, bool& cancel) { OnListRightClick(b, r, c, a, cancel); };
    ev.ColumnResized = [this](int) { StoreColumnWidths(gridno::kKeyAssignments, m_list); };

    // Translates Qt slider actions into the scroll codes of the strip list. Other actions, such as
    // a jump to the minimum, give -1 and the handlers below drop them.
    auto toCode = [](int action) {
        switch (action) {
            case QAbstractSlider::SliderSingleStepSub: return int(CKeyStripListDlg::kLineUp);
            case QAbstractSlider::SliderSingleStepAdd: return int(CKeyStripListDlg::kLineDown);
            case QAbstractSlider::SliderPageStepSub: return int(CKeyStripListDlg::kPageUp);
            case QAbstractSlider::SliderPageStepAdd: return int(CKeyStripListDlg::kPageDown);
            case QAbstractSlider::SliderMove: return int(CKeyStripListDlg::kThumbTrack);
            default: return -1;
        }
    };
    connect(m_pVScroll, &QScrollBar::actionTriggered, this, [this, toCode](int action) {
        const int code = toCode(action);
        // Qt emits actionTriggered when sliderPosition has already moved but value has not, so the
        // position has to come from sliderPosition. The strips do not exist before OnInitDialog,
        // hence the null check.
        if (code >= 0 && m_pStrips) m_pStrips->ScrollVertically(code, m_pVScroll->sliderPosition());
    });
    connect(m_pHScroll, &QScrollBar::actionTriggered, this, [this, toCode](int action) {
        const int code = toCode(action);
        if (code >= 0 && m_pStrips) m_pStrips->ScrollHorizontally(code, m_pHScroll->sliderPosition());
    });
}

CCfgKeyAsgnPg720::~CCfgKeyAsgnPg720() {
    // A preview that is still open must be reported to the application while the page can still
    // name it.
    if (m_pPreview) OnPreviewClosed();
}

bool CCfgKeyAsgnPg720::OnInitDialog() {
    // A QPointer becomes null if the window is destroyed during the reload, so the activation at
    // the end cannot reach a dead widget.
    QPointer<QWidget> active = QApplication::activeWindow();
    const int mode = m_nMode;
    // In choose mode the refill below can overwrite m_nStation with the id of whatever row is
    // current. This copy is what leads back to the station shown before.
    const int station = m_nStation;
    WaitCursor wait;
    CPropertyPage::OnInitDialog();
    // The panels are created once and kept; later calls just reload their content. FillLabelList
    // returns at once without the filter panel, so this has to come before it.
    if (m_bFirstInit) {
        m_pFilter = new CLabelFilterDlg(this, m_pFilterPlace);
        m_pFilter->show();
        m_pFilterPlace->hide();
        m_pStationPanel = new CSelectedStationDlg(this, m_pStationPlace);
        m_pStationPanel->SelectNewButton()->setEnabled(false);
        m_pStationPanel->show();
        m_pStrips = new CKeyStripListDlg(this, m_pVScroll, m_pHScroll, m_pStripPlace);
        m_pStrips->show();
        m_pVScroll->hide();
        m_pHScroll->hide();
        RestoreColumnWidths(gridno::kKeyAssignments, m_list);
        m_bFirstInit = false;
    }
    // A reload during editing leaves the frame list and the sorter as they are.
    if (m_nMode == 0) {
        m_pFilter->FillFrameList();
        m_sorter.Attach(&m_list, 2, 3);
        m_sorter.SetKeyColumn(1, 4);
    }
    // The reload lists stations; the radio buttons say so too.
    m_pFilter->SelectClass(LabelFilterFirstRadio());
    FillLabelList(0);
    OnRelayout();
    MarkCurrent();
    m_nMode = mode;
    // A station that is no longer listed cannot stay in editing. One that is
    // gets strips of its model and panel counts as they are now: the old
    // strips would store into keys the station no longer has.
    if (!MarkStationRow(station)) {
        if (m_nMode == 1) SelectNew();
    } else if (m_nMode == 1) {
        // In edit mode OnListRowChanged returns before it touches the station panel or the strips,
        // so both are refreshed here.
        ShowStationOfRow(FindStationRow(station));
        RebuildStrips();
    }
    if (active) active->activateWindow();
    return true;
}

int CCfgKeyAsgnPg720::LabelFilterFirstRadio() { return CLabelFilterDlg::kRadioIds[0]; }

// Places the list on the left below the filter, the strips in the space to its right, and the
// scroll bars along the edges of the strips. Sizes are held at zero or more because a small page
// would otherwise give negative ones.
void CCfgKeyAsgnPg720::OnRelayout() {
    QRect r = rect();
    r.adjust(2, 0, -2, -1);
    // These are the edges just past the usable area: on a page of 800 by 400, right is 798 and
    // bottom is 399.
    const int right = r.x() + r.width();
    const int bottom = r.y() + r.height();
    m_pStationPlace->move(right - m_pStationPlace->width(), 0);
    const int listTop = m_pFilterPlace->height() + 6;
    const int listWidth = DialogUnits(this).X(kListWidthDlu);
    if (QWidget* list = m_list.Widget()) list->setGeometry(2, listTop, listWidth, std::max(0, bottom - listTop));
    const int thickness = m_pHScroll->sizeHint().height();
    const int stripLeft = 2 + listWidth + 6;
    const int stripRight = right - thickness;
    const int stripBottom = bottom - thickness;
    m_pStripPlace->setGeometry(stripLeft, listTop, std::max(0, stripRight - stripLeft),
                               std::max(0, stripBottom - listTop));
    // The horizontal bar begins after the strip headers. The fixed width stands in until the
    // strips exist and can give their own.
    const int headerWidth = m_pStrips ? m_pStrips->GetHeaderWidth() : 61;
    m_pHScroll->setGeometry(stripLeft + headerWidth, stripBottom, std::max(0, stripRight - stripLeft - headerWidth),
                            thickness);
    m_pVScroll->setGeometry(stripRight, listTop, m_pVScroll->sizeHint().width(), std::max(0, stripBottom - listTop));
    // This has to follow the setGeometry of the strip place, whose new size it passes on.
    if (m_pStrips) m_pStrips->Resize(QRect(QPoint(0, 0), m_pStripPlace->size()));
}

void CCfgKeyAsgnPg720::OnDestroy() { StoreColumnWidths(gridno::kKeyAssignments, m_list); }

// Appends one row for the label, or two if it has split texts. Both rows carry the same id, so
// choosing either chooses the same label. Remote labels leave the description and type code cells
// unset.
void CCfgKeyAsgnPg720::AddLabelRows(int id, bool remote) {
    const CConfigImage& image = *g_pConfig;
    GridValues row(5);
    row[0] = GridValue::I2(static_cast<std::int16_t>(id));
    if (remote) {
        row[1] = GridValue::Picture(g_pLinkedFrames->GetRemoteBitmapIndex(id));
        row[2] = GridValue::Text(g_pLinkedFrames->GetRemoteLabelText(id, 1));
    } else {
        row[1] = GridValue::Picture(GetLabelBitmapIndex(image, id));
        row[2] = GridValue::Text(image.GetLabelText(id, 1));
        row[3] = GridValue::Text(image.GetLabelDescription(id));
        row[4] = GridValue::I2(static_cast<std::int16_t>(image.GetLabelTypeCode(id)));
    }
    m_list.GetRows().AddRow(kGridAppendRow, row);
    const bool split = remote ? g_pLinkedFrames->HasSplitRemoteLabels(id) : image.HasSplitLabel(id);
    if (split) {
        row[2] = GridValue::Text(remote ? g_pLinkedFrames->GetRemoteLabelText(id, 2) : image.GetLabelText(id, 2));
        m_list.GetRows().AddRow(kGridAppendRow, row);
    }
}

// Refills the list for one filter class, from the linked frame if one is selected and otherwise
// from the local image. It ends by bringing the station or the chosen label into line with the new
// rows, so callers set m_nMode and m_nStation first.
void CCfgKeyAsgnPg720::FillLabelList(int classIndex) {
    if (!g_pConfig || !m_pFilter) return;
    WaitCursor wait;
    // Redrawing stays off while the rows are replaced and sorted, so the user does not see the
    // half-filled list.
    m_list.SetRedraw(false);
    m_list.GetRows().RemoveAll();
    const int frame = m_pFilter->GetSelectedFrame();
    const bool remote = frame > 0 && g_pLinkedFrames;
    const int classes = keyasgn::ClassesOfFilter(classIndex);
    const std::vector<int> ids = remote ? keyasgn::RemoteLabelIds(*g_pLinkedFrames, frame, classes)
                                        : keyasgn::LocalLabelIds(*g_pConfig, classes, m_nMode == 1, m_nStation);
    for (int id : ids) AddLabelRows(id, remote);
    // Rows were appended in id list order; this puts them back in the order the user had sorted
    // by.
    m_sorter.Reapply();
    m_list.SetRedraw(true);
    // The rows are new, so the station's mark has to be set again. Lists without stations cannot
    // contain its row.
    if (classes & LabelClassStation) MarkStationRow(m_nStation);
    // Called directly so that the state also follows when the list came out empty or the row
    // number stayed the same.
    OnListRowChanged();
}

// Returns the first row with this id, or -1. A station with split texts has two rows, and the sort
// order decides which comes first.
int CCfgKeyAsgnPg720::FindStationRow(int station) {
    const int rows = m_list.GetRows().GetCount();
    for (int r = 0; r < rows; ++r)
        if (m_list.GetCells().GetCell(r, 0).GetValue().ToInt16() == station) return r;
    return -1;
}

// Returns false if the station is not listed. In edit mode it just colours the row, because moving
// the current row would change the chosen label. In choose mode it makes the row current and the
// only one selected.
bool CCfgKeyAsgnPg720::MarkStationRow(int station) {
    const int r = FindStationRow(station);
    if (r < 0) return false;
    if (m_nMode == 1) {
        m_list.GetRows().GetRow(r).SetBackColor(platform::kColorTeal);
    } else {
        m_list.GetRows().GetRow(r).SetBackColor(platform::kColorWhite);
        m_list.GetPosition().SetRow(r);
        m_list.GetRows().SelectRange(0, m_list.GetRows().GetCount() - 1, false);
        m_list.GetRows().SelectRange(r, r, true);
    }
    return true;
}

// Takes the picture and texts from the row but the number from m_nStation, so the row passed in
// must be that station's.
void CCfgKeyAsgnPg720::ShowStationOfRow(int row) {
    if (!m_pStationPanel || row < 0 || row >= m_list.GetRows().GetCount()) return;
    auto cells = m_list.GetCells();
    m_pStationPanel->ShowStation(m_nStation, cells.GetCell(row, 1).GetValue().PictureIndex(),
                                 cells.GetCell(row, 2).GetValue().ToText(), cells.GetCell(row, 3).GetValue().ToText());
}

void CCfgKeyAsgnPg720::OnListRowChanged() {
    const int rows = m_list.GetRows().GetCount();
    const int row = m_list.GetPosition().GetRow();
    if (m_nMode == 1) {
        if (rows == 0 || row < 0 || row >= rows) {
            m_nChosenLabel = 0;
            return;
        }
        // Ids are stored as signed 16-bit values. The cast undoes the sign for large ones: 40000
        // is stored as -25536 and comes back as 40000.
        const int id = static_cast<std::uint16_t>(m_list.GetCells().GetCell(row, 0).GetValue().ToInt16());
        m_list.GetRows().SelectRange(0, rows - 1, false);
        // The station being edited is not offered for its own keys: its row counts as no label and
        // is left unselected.
        if (id == m_nStation) {
            m_nChosenLabel = 0;
        } else {
            m_nChosenLabel = id;
            m_list.GetRows().SelectRange(row, row, true);
        }
        return;
    }
    if (rows > 0 && row >= 0 && row < rows) {
        m_nStation = m_list.GetCells().GetCell(row, 0).GetValue().ToInt16();
        ShowStationOfRow(row);
    } else if (m_pStationPanel) {
        // With no current row the station number stays, but the panel gets no picture and empty
        // texts.
        m_pStationPanel->ShowStation(m_nStation, -1, "", "");
    }
    RebuildStrips();
}

void CCfgKeyAsgnPg720::RebuildStrips() {
    if (!m_pStrips || !g_pConfig) return;
    WaitCursor wait;
    // The main strip depends on the station's port function. If none is built, no expansion or
    // assignment panels are added either.
    if (m_pStrips->BuildMainStrip(g_pConfig->GetPortFunction(m_nStation))) {
        m_pStrips->BuildStrips(g_pConfig->GetExpansionPanelCount(m_nStation), kStripExpansion);
        m_pStrips->BuildStrips(g_pConfig->GetAssignmentPanelCount(m_nStation), kStripAssignment);
        m_pStrips->UpdateScrollBars();
        // Freshly built strips have to be enabled again, or a reload during editing would leave
        // them locked. It is done last so that it covers the added panels too.
        if (m_nMode == 1) m_pStrips->EnableStrips(true);
    } else {
        m_pStrips->UpdateScrollBars();  // hides the bars of the strips that went
    }
}

void CCfgKeyAsgnPg720::OnListClick(int, int, int column, int area, bool&) {
    if (area != platform::kGridAreaHeading) return;
    // After a sort the same row number can hold another label, so the choice is read again.
    if (m_sorter.SortByColumn(column)) OnListRowChanged();
}

void CCfgKeyAsgnPg720::OnListDoubleClick(int, int row, int, int area, bool&) {
    if (area != platform::kGridAreaCell || m_nMode != 0) return;
    if (row < 0 || row >= m_list.GetRows().GetCount()) return;
    // Edit the station that was double-clicked, whatever row was current.
    if (row != m_list.GetPosition().GetRow()) m_list.GetPosition().SetRow(row);
    m_pStrips->EnableStrips(true);
    m_pStationPanel->SelectNewButton()->setEnabled(true);
    m_pFilterPlace->show();
    m_pCaption->hide();
    // Set after the row was moved, because a row change in mode 0 still chooses the station, while
    // in mode 1 it would choose a label.
    m_nMode = 1;
    // The list was filled for choosing a station; the labels offered for its
    // keys are those not hidden both ways towards it.
    FillLabelList(0);
    // The refill can put the station on another row than the one clicked, so it is looked up
    // again.
    const int stationRow = FindStationRow(m_nStation);
    if (stationRow >= 0) {
        if (m_list.GetPosition().GetRow() != stationRow) m_list.GetPosition().SetRow(stationRow);
        // Replaces the teal that MarkStationRow gave the row during the refill.
        m_list.GetRows().GetRow(stationRow).SetBackColor(platform::kColorGrey);
        m_list.GetRows().SelectRange(0, m_list.GetRows().GetCount() - 1, false);
    }
    // Editing starts with no label chosen, until the user moves to another row.
    m_nChosenLabel = 0;
}

void CCfgKeyAsgnPg720::SelectNew() {
    if (!m_pStrips) return;
    m_pStrips->EnableStrips(false);
    m_pStationPanel->SelectNewButton()->setEnabled(false);
    m_pFilterPlace->hide();
    m_pCaption->show();
    // The mode must be back to 0 before the refill, so that the list is filled for choosing
    // stations and the current row sets m_nStation again.
    m_nMode = 0;
    m_nChosenLabel = 0;
    // Stations are chosen among local labels only, whichever way editing ends.
    m_pFilter->ResetFrameChoice();
    FillLabelList(0);
    m_pFilter->SelectClass(LabelFilterFirstRadio());
    MarkStationRow(m_nStation);
}

std::unique_ptr<QMenu> CCfgKeyAsgnPg720::BuildContextMenu() {
    auto menu = std::make_unique<QMenu>(this);
    const CConfigImage* image = g_pConfig;
    auto talkText = [&](int id) { return image ? image->GetLabelText(id, 1) : std::string(); };
    const std::string suffix = res::LoadString(kIdsKeyAssignmentsSuffix);
    QAction* copy = menu->addAction(
        platform::GridTextToDisplay(res::LoadString(kIdsCopyPrefix) + talkText(m_nStation) + suffix));
    copy->setData(kCmdCopy);
    copy->setEnabled(m_nStation != 0);
    const std::string pasteText = m_nCopySource
                                      ? res::LoadString(kIdsPastePrefix) + talkText(m_nCopySource) + suffix
                                      : std::string("Paste Key Assigments");
    QAction* paste = menu->addAction(platform::GridTextToDisplay(pasteText));
    paste->setData(kCmdPaste);
    // Pasting needs a copied station other than the current one, since pasting a station onto
    // itself would change nothing.
    paste->setEnabled(m_nCopySource != 0 && m_nCopySource != m_nStation);
    menu->addSeparator();
    QAction* preview = menu->addAction("Label Strips Preview...");
    preview->setData(kCmdPreview);
    // Models without strips of their own can be previewed only for their expansion panels:
    // function 6 with no panel disables the item, with one panel it is enabled.
    bool canPreview = m_nStation != 0 && image &&
                      (!HasNoOwnLabelStrips(image->GetPortFunction(m_nStation)) ||
                       image->GetExpansionPanelCount(m_nStation) >= 1);
    // Only one printable window may be open at a time.
    if (CORVEDITApp* app = GetApp(); app && app->PrintableWindowOpen())
        canPreview = false;
    preview->setEnabled(canPreview);
    return menu;
}

void CCfgKeyAsgnPg720::OnListRightClick(int, int row, int, int area, bool&) {
    if (area != platform::kGridAreaCell || m_nMode != 0) return;
    if (row < 0 || row >= m_list.GetRows().GetCount()) return;
    if (row != m_list.GetPosition().GetRow()) m_list.GetPosition().SetRow(row);
    // Built after the clicked row became current, since its texts and enabled items depend on
    // m_nStation. The menu owns the chosen action, so it has to live until the command id has been
    // read.
    auto menu = BuildContextMenu();
    QAction* chosen = CKeyStripListDlg::TrackMenu()(*menu);
    if (chosen && chosen->isEnabled()) OnCommand(chosen->data().toInt());
}

void CCfgKeyAsgnPg720::OnCommand(int id) {
    switch (id) {
        case kCmdCopy:
            // Only the station number is kept, so a later paste works with the keys as they are
            // then, not as they were when copied.
            m_nCopySource = m_nStation;
            break;
        case kCmdPaste:
            // Repeats the menu's condition because OnCommand can be called without the menu.
            if (m_nCopySource == 0 || m_nCopySource == m_nStation) break;
            {
                WaitCursor wait;
                m_pStrips->PasteKeys(m_nCopySource);
            }
            // The strips were built before the paste and have to be built again to show the new
            // keys.
            RebuildStrips();
            break;
        case kCmdPreview:
            OpenLabelStripPreview();
            break;
        default:
            break;
    }
}

void CCfgKeyAsgnPg720::OpenLabelStripPreview() {
    // There is one preview per page; asking again brings the open one to the front.
    if (m_pPreview) {
        m_pPreview->activateWindow();
        m_pPreview->raise();
        return;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desk = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const int W = desk.width(), H = desk.height();
    // Half the screen's width and two thirds of its height, centred. On 1024 by 768 the corners
    // are (256, 128) and (768, 640).
    const QRect rect(QPoint(W / 4, H / 6), QPoint(W / 4 + W / 2, H / 6 + 2 * H / 3));
    auto& factory = LabelStripPreviewFactory();
    QWidget* view = factory ? factory(*this, rect) : nullptr;
    if (!view) return;
    m_pPreview = view;
    if (CORVEDITApp* app = GetApp()) app->ShowsLabelStrips(view);
    // Forget the view however it goes, even if it never reports its close.
    connect(view, &QObject::destroyed, this, [this, view] {
        // If the close was already reported, m_pPreview is null or names a newer view, and nothing
        // more is done.
        if (m_pPreview == view) OnPreviewClosed();
    });
}

void CCfgKeyAsgnPg720::OnPreviewClosed() {
    // The application is told first, as it needs the pointer that the next line clears.
    if (CORVEDITApp* app = GetApp()) app->PrintViewClosed(m_pPreview);
    m_pPreview = nullptr;
}

namespace {
// A sheet that is not open is null; the cast then gives null too, and Apply counts as disabled.
bool ApplyEnabled(CEditorSheet* sheet) {
    const auto* window = dynamic_cast<const CPropertySheet*>(sheet);
    return window && window->IsApplyEnabled();
}
}  // namespace

// Takes a snapshot of the modified flag and both Apply buttons for RestoreModifiedState to put
// back. Without an application the defaults of ModifiedState are returned.
CKeyStripHost::ModifiedState CCfgKeyAsgnPg720::SaveModifiedState() const {
    ModifiedState state;
    if (CORVEDITApp* app = GetApp()) {
        state.modified = app->IsModified();
        state.configApply = ApplyEnabled(app->ConfigSheet());
        state.setupApply = ApplyEnabled(app->SetupSheet());
    }
    return state;
}

// The pages the announcement marked stale stay so: they reload the same image.
void CCfgKeyAsgnPg720::RestoreModifiedState(const ModifiedState& state) {
    CORVEDITApp* app = GetApp();
    if (!app) return;
    app->SetModified(state.modified);
    // Either sheet may be closed by now, so each is checked before its button is set.
    if (app->ConfigSheet()) app->ConfigSheet()->EnableApply(state.configApply);
    if (app->SetupSheet()) app->SetupSheet()->EnableApply(state.setupApply);
}
