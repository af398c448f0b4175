/*
 * Builds the narrow header beside a key strip: a title on top, a grid with one title per strip
 * row, and side texts when the rows form two groups. The constructor only keeps its arguments;
 * Create makes the child widgets, taking row counts and port function from the layout. Before
 * Create, Title() is empty and SideTextsShown() is false.
 */
#include "configure/PanelHeaderDlg.h"

#include <QFrame>
#include <QHeaderView>
#include <QTableView>
#include <QLabel>
#include <algorithm>

#include "configure/KeyStripDlg.h"
#include "controls/ControlId.h"
#include "model/CodeTables.h"
#include "model/PanelLayout.h"
#include "platform/gui/ColorRef.h"
#include "res/StringTable.h"

namespace {

constexpr unsigned kIdsExpansionPanel = 58444;
constexpr unsigned kIdsAssignmentPanel = 58445;
constexpr int kHeaderWidth = 116;
constexpr int kTitleHeight = 20;
constexpr int kGridColumnWidth = 56;

// The order of the tests matters: functions 16 to 19 get four titles on any strip kind, before the
// second test gives the other strips two. On a main strip function 6 gets the five titles twice,
// once for each half, and function 2 gets just Listen and Talk.
std::vector<std::string> TitlesFor(int fn, int kind) {
    if (fn >= 16 && fn <= 19) return {"Listen", "Talk", "Listen", "Talk"};
    if (kind != kStripMain || (fn >= 1 && fn <= 3)) return {"Listen", "Talk"};
    const std::vector<std::string> five{"Listen", "Talk 4", "Talk 3", "Talk 2", "Talk 1"};
    if (fn == 6 || fn == 8 || fn == 14 || fn == 15) {
        auto ten = five;
        ten.insert(ten.end(), five.begin(), five.end());
        return ten;
    }
    return five;
}

}  // namespace

CPanelHeaderDlg::CPanelHeaderDlg(int stripKind, int station) : m_nStripKind(stripKind), m_nStation(station) {}

CPanelHeaderDlg::~CPanelHeaderDlg() = default;

bool CPanelHeaderDlg::Create(const StationPanelLayout& layout, int headingHeight, QWidget* parent) {
    setParent(parent);
    const int fn = layout.portFunction;
    // The labels, like the line further down, are children of this widget, so Qt deletes them with
    // it.
    m_pTitle = new QLabel(this);
    m_pTitle->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    SetControlId(m_pTitle, kIdTitle);
    if (m_nStripKind == kStripMain) m_pTitle->setText(QString::fromStdString(PortFunctionName(fn)));
    else m_pTitle->setText(QString::fromStdString(
             res::LoadString(m_nStripKind == kStripExpansion ? kIdsExpansionPanel : kIdsAssignmentPanel)));
    m_pTitle->setGeometry(0, 0, kHeaderWidth, kTitleHeight);

    if (!m_grid.Create(this, kIdGrid)) return false;
    QTableView* view = m_grid.Control()->View();
    view->horizontalHeader()->hide();  // its rows line up with the strip's data rows
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Counts at least one pixel of frame on each side, even when the style reports none.
    const int frame = std::max(1, view->frameWidth());
    const int rows = m_nStripKind == kStripMain        ? layout.mainRows
                     : m_nStripKind == kStripExpansion ? layout.expansionRows
                                                       : layout.assignmentRows;
    m_grid.GetColumns().SetCount(1);
    m_grid.GetRows().SetCount(rows);
    auto col = m_grid.GetColumns().GetColumn(0);
    col.SetBackColor(platform::kColorGrey);
    col.SetEditMode(2);
    col.SetWidth(kGridColumnWidth);

    auto titles = TitlesFor(fn, m_nStripKind);
    GridValues values(rows);
    // Rows and titles may differ in number: with 10 titles and 5 rows the last five titles are
    // dropped, with 4 rows and 2 titles the lower two rows keep empty values.
    for (int r = 0; r < rows && r < int(titles.size()); ++r) values[r] = GridValue::Text(titles[r]);
    col.SetValues(values);

    // A heading of 30 puts the grid at 30; one of 12 puts it at 20, just below the title.
    const int top = std::max(headingHeight, kTitleHeight);
    const int gridHeight = int(rows * GetRowHeight()) + 2 * frame;
    // Aligns the grid with the right edge, next to the strip. With a frame of 1 it starts at 116 -
    // 56 - 2 = 58 and is 58 wide, ending at 116; the space to its left holds the side texts.
    const int left = kHeaderWidth - kGridColumnWidth - 2 * frame;
    m_grid.Widget()->setGeometry(left, top, kGridColumnWidth + 2 * frame, gridHeight);

    // True for exactly the cases in which TitlesFor returns two groups of titles; a change to one
    // condition needs the same change in the other.
    const bool side = (fn >= 16 && fn <= 19) ||
                      (m_nStripKind == kStripMain && (fn == 6 || fn == 8 || fn == 14 || fn == 15));
    m_pTop = new QLabel(this);
    m_pBottom = new QLabel(this);
    SetControlId(m_pTop, kIdTopText);
    SetControlId(m_pBottom, kIdBottomText);
    if (fn >= 16 && fn <= 19) {
        m_pTop->setText("Top\nRow");
        m_pBottom->setText("Bottom\nRow");
    } else {
        m_pTop->setText("Main");
        m_pBottom->setText("Swap");
    }
    m_pLine = new QFrame(this);
    m_pLine->setFrameShape(QFrame::HLine);
    SetControlId(m_pLine, kIdLine);
    // The lower text takes the odd pixel: a grid height of 101 gives 50 and 51. The two-pixel line
    // straddles the boundary between them.
    const int half = gridHeight / 2;
    m_pTop->setGeometry(0, top, left - 2, half);
    m_pBottom->setGeometry(0, top + half, left - 2, gridHeight - half);
    m_pLine->setGeometry(0, top + half - 1, left - 2, 2);
    m_pTop->setVisible(side);
    m_pBottom->setVisible(side);
    m_pLine->setVisible(side);
    resize(kHeaderWidth, top + gridHeight);
    return true;
}

int CPanelHeaderDlg::GetRowHeight() const { return int(m_grid.GetRows().GetHeight()); }

std::vector<std::string> CPanelHeaderDlg::RowTitles() const {
    std::vector<std::string> out;
    for (int r = 0; r < m_grid.GetRows().GetCount(); ++r)
        out.push_back(m_grid.GetCells().GetCell(r, 0).GetValue().ToText());
    return out;
}

QString CPanelHeaderDlg::Title() const { return m_pTitle ? m_pTitle->text() : QString(); }

// isHidden() reports only this label's own state; isVisible() would also be false while a parent
// window is not yet shown.
bool CPanelHeaderDlg::SideTextsShown() const { return m_pTop && !m_pTop->isHidden(); }
