/*
 * Draws one strip of a station's panel keys and edits the key words behind its cells. BuildGrid
 * shapes the grid from the panel layout, then FillCells fills it and ends the building phase.
 * MapCell turns a cell into a level and key number, and clicks, clears, column commands and pastes
 * all depend on that map. AssignCell and ClearCell hold the per-model rules and write through
 * Store, which redraws the column and reports a change to the host. Bulk edits use StoreKey
 * instead and report once at the end.
 */
#include "configure/KeyStripDlg.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QTableView>
#include <algorithm>

#include "configure/ColumnWidthDlg.h"
#include "configure/KeyStripListDlg.h"
#include "controls/ColumnWidths.h"
#include "controls/ControlId.h"
#include "controls/GridNumbers.h"
#include "model/ConfigImage.h"
#include "model/PanelLayout.h"
#include "platform/MessageBox.h"
#include "platform/gui/ColorRef.h"

namespace {

constexpr std::int32_t kWhite = platform::kColorWhite;
constexpr std::int32_t kGrey = platform::kColorGrey;
constexpr int kDefaultColumnWidth = 48;
constexpr const char* kOneWordKeyMessage =
    "Talk and listen of this key are one label. To change it, assign the new label on the Talk row.";

// The port function picks one of three cell layouts, and the ranges do not overlap. Numbers in
// none of them, such as 4 or 5, make MapCell fail, so their cells show no label and take no edit.
bool IsOneToFourKey(int fn) { return fn >= 1 && fn <= 3; }
bool IsLevelPanel(int fn) { return fn >= 6 && fn <= 15; }
bool IsThirtyKeyFamily(int fn) { return fn >= 16 && fn <= 19; }

bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

// Presses on any strip, so that a strip knows whether its own press was the
// last one.
unsigned g_stripPresses = 0;

}  // namespace

// The layout is kept by reference, not copied, so it must outlive the strip.
CKeyStripDlg::CKeyStripDlg(const StationPanelLayout& layout, int kind, int keyOffset,
                           CKeyStripListDlg* container, int station)
    : m_layout(layout),
      m_nKind(kind),
      m_nKeyOffset(keyOffset),
      m_nStation(station),
      m_pContainer(container),
      m_pHeader(new CPanelHeaderDlg(kind, station)) {}

// The header is created under the strip's parent, so Qt does not destroy it along with the strip.
// The QPointer turns null if the parent has already deleted it, which makes this delete do nothing
// rather than free it twice.
CKeyStripDlg::~CKeyStripDlg() { delete m_pHeader.data(); }

bool CKeyStripDlg::Create(QWidget* parent) {
    setParent(parent);
    if (!m_grid.Create(this, kIdGrid, QRect(0, 0, 400, 100))) return false;
    // The strip grid is sized to its cells; the list scrolls, not the grid.
    if (QTableView* view = m_grid.Control()->View()) {
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    m_pHLine = new QFrame(this);
    m_pHLine->setFrameShape(QFrame::HLine);
    SetControlId(m_pHLine, 1493);
    const int ids[3] = {1494, 1497, 1498};
    for (int i = 0; i < 3; ++i) {
        m_pVLines[i] = new QFrame(this);
        m_pVLines[i]->setFrameShape(QFrame::VLine);
        SetControlId(m_pVLines[i], ids[i]);
        m_pVLines[i]->hide();
    }
    auto& ev = m_grid.Events();
    // The handlers capture this strip, so they are tied to its lifetime; the grid they hang on is
    // a member of the same object.
    ev.Click = [this](int b, int r, int c, int a, bool& cancel) { OnCellClick(b, r, c, a, cancel); };
    ev.DblClick = [this](int b, int r, int c, int a, bool& cancel) { OnCellDoubleClick(b, r, c, a, cancel); };
    ev.RightClick = [this](int b, int r, int c, int a, bool& cancel) { OnRightClick(b, r, c, a, cancel); };
    ev.RowChanged = [this](int) { update(); };
    ev.ColumnResized = [this](int c) { OnColumnWidthChanged(c); };
    m_pHeader->Create(m_layout, GetHeadingHeight(), parent);
    return true;
}

int CKeyStripDlg::GetHeadingHeight() const {
    return int(m_grid.GetRows().GetRow(platform::kGridHeadingRow).GetHeight());
}

int CKeyStripDlg::PortFunction() const { return m_layout.portFunction; }

// Never less than 1, even before the grid has a control or with a frameless view, so the size sums
// in BuildGrid and SetColumnWidth can use it at any time.
int CKeyStripDlg::FrameWidth() const {
    const QTableView* view = m_grid.Control() ? m_grid.Control()->View() : nullptr;
    return std::max(1, view ? view->frameWidth() : 1);
}

// Called for one strip after another with the same counter: each takes up to a strip's worth of
// panels and leaves the rest. With 5 panels left and 2 per strip, successive strips take 2, 2 and
// 1. A main strip takes its size from the layout and sets the counter to 0.
int CKeyStripDlg::BuildGrid(int& remaining) {
    int rows = 0, columns = 0, firstHeading = 1;
    m_nFirstKeyColumn = 0;
    if (m_nKind == kStripMain) {
        rows = m_layout.mainRows;
        columns = m_layout.mainColumns;
        m_nFirstKeyColumn = m_layout.firstKeyColumn;
        firstHeading = m_layout.firstHeadingNumber;
        remaining = 0;
    } else {
        const bool expansion = m_nKind == kStripExpansion;
        rows = expansion ? m_layout.expansionRows : m_layout.assignmentRows;
        const int perStrip = expansion ? m_layout.expansionPanelsPerStrip : m_layout.assignmentPanelsPerStrip;
        const int perPanel = expansion ? m_layout.expansionPanelColumns : m_layout.assignmentPanelColumns;
        // On these models three expansion panels are drawn as four. PasteFrom rounds the source's
        // count the same way, so the two must change together.
        if (expansion && IsThirtyKeyFamily(PortFunction()) && remaining == 3) remaining = 4;
        const int p = std::max(0, std::min(remaining, perStrip));
        columns = p * perPanel;
        remaining -= p;
        // Only the strip that uses up the last assignment panel can have a reserved key, and one
        // set assignment bit out of the three is enough. LastUsableColumn then leaves that column
        // out of editing.
        if (!expansion && remaining == 0 && g_pConfig) {
            for (int bit = 0; bit < 3; ++bit)
                if (g_pConfig->GetApAssignment(m_nStation, bit)) m_bLastKeyReserved = columns > 0;
        }
    }
    // Stays set until FillCells ends, so width changes made while the grid is being shaped are not
    // passed on to the container as if the user had dragged a column.
    m_bBuilding = true;
    auto cols = m_grid.GetColumns();
    m_grid.GetRows().SetCount(rows);
    cols.SetCount(columns);
    if (columns > 0) {
        cols.GetColumn(0).SetWidth(kDefaultColumnWidth);
        RestoreColumnWidths(gridno::kKeyStrips, m_grid);
    }
    // Column 0 is the pattern for the others. Its width is read only after the stored widths are
    // restored, so the default of 48 holds just when nothing replaces it.
    const float width = columns > 0 ? cols.GetColumn(0).GetWidth() : 0.0f;
    int heading = firstHeading;
    for (int c = 0; c < columns; ++c) {
        auto col = cols.GetColumn(c);
        if (c > 0) {
            col.SetDisplayMode(cols.GetColumn(0).GetDisplayMode());
            col.SetCellFormat(cols.GetColumn(0).GetCellFormat());
            col.SetWidth(width);
        }
        col.SetEditMode(2);
        col.SetStyleFlags(135);
        col.SetDisplayOption(1);
        col.SetBackColor(kGrey);
        if (m_layout.numberedHeadings && c >= m_nFirstKeyColumn) {
            // Expansion headings continue across strips: with a key offset of 16 the first key
            // column reads 17. Columns before the first key column get an empty heading and do not
            // use up a number.
            const int number = heading + (m_nKind == kStripExpansion ? m_nKeyOffset : 0);
            col.SetHeading(std::to_string(number));
            ++heading;
        } else {
            col.SetHeading("");
        }
    }
    const int w = int(columns * width) + 2 * FrameWidth();
    const int h = GetHeadingHeight() + int(rows * m_grid.GetRows().GetHeight()) + 2 * FrameWidth();
    m_grid.Widget()->setGeometry(m_nHorizontalOffset, 0, w, h);
    resize(std::max(w, 1), h + 2);
    // Must be set before PlaceSeparators, which clears it again on level panels whose main strip
    // has no lower half. FindCell relies on the final value.
    m_bSecondKeyRow = m_layout.secondKeyRow != 0 && m_nKind == kStripMain;
    PlaceSeparators();
    return columns;
}

// Computes the key number in steps: the column gives a base from 1, a lower half adds 16, and
// strips other than the main one add their offset plus 32. On a main level panel row 6, column 2
// (no leading columns) is level 4 of key 19; on an expansion strip with offset 0 the first cell is
// the listen of key 33. On failure out is left untouched.
bool CKeyStripDlg::MapCell(int row, int column, StripCellKey& out) const {
    if (row < 0 || row >= Rows() || column < 0 || column >= Columns()) return false;
    int k = column - m_nFirstKeyColumn + 1;
    if (k < 1) return false;
    const int fn = PortFunction();
    int level = 0;
    if (IsOneToFourKey(fn)) {
        if (m_nKind != kStripMain) return false;
        level = row == 0 ? kListenLevel : 1;
    } else if (IsLevelPanel(fn)) {
        if (m_nKind == kStripMain) {
            // Rows run from listen down to talk 1: rows 0 to 4 are levels 5 to 1, and rows 5 to 9
            // repeat those levels for the keys 16 higher.
            if (row < 5) {
                level = 5 - row;
            } else {
                level = 10 - row;
                k += 16;
            }
        } else {
            level = row == 0 ? kListenLevel : 1;
        }
    } else if (IsThirtyKeyFamily(fn)) {
        level = (row % 2 == 0) ? kListenLevel : 1;
        if (row >= 2) k += 16;
    } else {
        return false;
    }
    if (m_nKind != kStripMain) k += m_nKeyOffset + 32;
    // A strip may draw more keys than the image keeps (the 14-key models
    // draw "32/0" as four panels of eight); those cells are no keys.
    if (!KeyHeld(k)) return false;
    out.level = level;
    out.key = k;
    return true;
}

// Reverses MapCell for main strips only, since it does not take off the offset of the other kinds.
// A key past the last column wraps to the lower half: with 16 columns and no leading ones, key 18
// gives column 17, which becomes column 1, and listen lands on row 5. row and column are written
// only on success.
bool CKeyStripDlg::FindCell(int level, KeyNumber key, int& row, int& column) const {
    const int fn = PortFunction();
    int col = key + m_nFirstKeyColumn - 1;
    const int columns = Columns();
    int r = -1;
    if (IsOneToFourKey(fn)) {
        if (col >= columns) return false;
        if (level == 1) r = 1;
        else if (level == kListenLevel) r = 0;
        else return false;
    } else if (IsLevelPanel(fn)) {
        int base = 0;
        if (col >= columns) {
            // Without a lower half, a key beyond the last column has no cell here, and a paste
            // skips it.
            if (!m_bSecondKeyRow) return false;
            col -= 16;
            base = 5;
        }
        if (level < 1 || level > kListenLevel) return false;
        r = base + (kListenLevel - level);
    } else if (IsThirtyKeyFamily(fn)) {
        int base = 0;
        if (col >= columns) {
            col -= 16;
            base = 2;
        }
        if (level == kListenLevel) r = base;
        else if (level == 1) r = base + 1;
        else return false;
    } else {
        return false;
    }
    if (col < 0 || col >= columns || r < 0 || r >= Rows()) return false;
    row = r;
    column = col;
    return true;
}

int CKeyStripDlg::ReadKey(const StripCellKey& k) const {
    if (!g_pConfig) return 0;
    return k.level == kListenLevel ? g_pConfig->GetKeyListenLabel(m_nStation, k.key)
                                   : g_pConfig->GetKeyTalkLabel(m_nStation, k.key, k.level);
}

// Asks the model where the key lives, given the station's port function and panel counts. Changing
// those counts therefore changes which drawn cells count as keys.
bool CKeyStripDlg::KeyHeld(KeyNumber key) const {
    if (!g_pConfig) return false;
    const model::KeyLocation at =
        model::LocateKey(g_pConfig->GetPortFunction(m_nStation), g_pConfig->GetExpansionPanelCount(m_nStation),
                         g_pConfig->GetAssignmentPanelCount(m_nStation), key);
    return at.kind != model::KeyKind::None;
}

// Keys of a 20-byte expansion panel keep one word for talk and listen.
bool CKeyStripDlg::SharesOneWord(KeyNumber key) const {
    if (!g_pConfig) return false;
    const int x = g_pConfig->GetExpansionPanelCount(m_nStation);
    const model::KeyLocation at = model::LocateKey(g_pConfig->GetPortFunction(m_nStation), x,
                                                   g_pConfig->GetAssignmentPanelCount(m_nStation), key);
    // The key's index divided by the keys per panel gives a panel number from 0; adding 1 gives
    // the number from 1 that the size lookup is called with.
    return at.kind == model::KeyKind::Expansion &&
           model::ExpansionPanelSize(x, at.index / model::key_block::kKeysPerPanel + 1) == 20;
}

// Everything a key holds, as its getters read it: a store changed the image
// exactly when this changed.
std::array<int, 5> CKeyStripDlg::KeyWords(KeyNumber key) const {
    std::array<int, 5> words{};
    words[0] = ReadKey({kListenLevel, key});
    for (int level = 1; level <= 4; ++level) words[std::size_t(level)] = ReadKey({level, key});
    return words;
}

// The label text a cell shows; empty for a cell that holds no key.
std::string CKeyStripDlg::CellText(int row, int column) const {
    StripCellKey k;
    if (!MapCell(row, column, k) || !g_pConfig) return {};
    return g_pConfig->GetLabelText(ReadKey(k), k.level == kListenLevel ? 2 : 1);
}

// Compares the key's words before and after rather than the label passed in, so storing what is
// already there reports no change, while a side effect on another level of the same key does
// count.
bool CKeyStripDlg::StoreKey(const StripCellKey& k, int label) {
    if (!g_pConfig) return false;
    const auto before = KeyWords(k.key);
    if (k.level == kListenLevel) g_pConfig->SetKeyListenLabel(m_nStation, k.key, label);
    else g_pConfig->SetKeyTalkLabel(m_nStation, k.key, k.level, label);
    return KeyWords(k.key) != before;
}

// Every cell of the column is refilled from the image: on keys whose talk and
// listen share a word, a store into one cell changes what the other shows.
void CKeyStripDlg::RefreshColumn(int column) {
    if (column < m_nFirstKeyColumn || column >= Columns()) return;
    for (int r = 0; r < Rows(); ++r) m_grid.GetCells().GetCell(r, column).SetValue(GridValue::Text(CellText(r, column)));
    // Recoloured after the refill because the white of talk levels 2 to 4 depends on the label one
    // level below, which the store may have just set or cleared.
    ColourColumn(column);
}

void CKeyStripDlg::SetCellColour(int row, int column, bool white) {
    m_grid.GetCells().GetCell(row, column).SetBackColor(white ? kWhite : kGrey);
}

// Does nothing for a strip without a container, such as one that was detached or the temporary
// strip PasteFrom builds.
void CKeyStripDlg::NotifyModified() {
    if (m_pContainer && m_pContainer->Host()) m_pContainer->Host()->NotifyModified();
}

bool CKeyStripDlg::Store(int column, const StripCellKey& k, int label) {
    const bool changed = StoreKey(k, label);
    RefreshColumn(column);
    if (changed) NotifyModified();
    return changed;
}

void CKeyStripDlg::FillCells() {
    // Every cell goes through the cell map, so what a cell shows is always
    // the key word a click on it would change.
    const int rows = Rows();
    for (int c = m_nFirstKeyColumn; c < Columns(); ++c) {
        GridValues values(rows, GridValue::Text(""));
        for (int r = 0; r < rows; ++r) values[r] = GridValue::Text(CellText(r, c));
        auto col = m_grid.GetColumns().GetColumn(c);
        col.SetCellFormat(7);
        col.SetValues(values);
    }
    m_bBuilding = false;
}

// Also the right edge of the column commands and of the white cells. With 16 columns it is 15, or
// 14 when the last key is reserved; with no columns it is -1, so loops up to it do not run.
int CKeyStripDlg::LastUsableColumn() const {
    return Columns() - 1 - (m_bLastKeyReserved ? 1 : 0);
}

void CKeyStripDlg::Enable(bool on) {
    m_bEnabled = on;
    for (int c = 0; c < Columns(); ++c) ColourColumn(c);
    update();
}

// White marks a cell that takes a label now: a key of an enabled strip and,
// on the talk levels of a main strip, only above a level that holds one.
void CKeyStripDlg::ColourColumn(int column) {
    const bool key = column >= m_nFirstKeyColumn && column <= LastUsableColumn();
    const bool white = m_bEnabled && key;
    m_grid.GetColumns().GetColumn(column).SetBackColor(white ? kWhite : kGrey);
    const bool levels = m_nKind == kStripMain && IsLevelPanel(PortFunction());
    for (int r = 0; r < Rows(); ++r) {
        StripCellKey k;
        bool cellWhite = white && MapCell(r, column, k);
        // With talk 1 filled and talk 2 empty, talk 2 is white and talk 3 grey, which matches what
        // AssignCell accepts on a main strip. Listen and talk 1 have no such condition.
        if (cellWhite && levels && k.level >= 2 && k.level <= 4) cellWhite = ReadKey({k.level - 1, k.key}) != 0;
        SetCellColour(r, column, cellWhite);
    }
}

// Applies the model's rules before storing, so one call may write several words of the key. Label
// 0 and the station's own number are refused, which makes ClearCell the way to empty a cell. The
// caller passes guard as false for a new edit. autoListen matters only for talk 1 on a main level
// panel, where it also sets the listen.
AssignResult CKeyStripDlg::AssignCell(int label, int row, int column, bool& guard, bool autoListen) {
    if (m_bLastKeyReserved && column == Columns() - 1) return AssignResult::Refused;
    StripCellKey k;
    if (!MapCell(row, column, k)) return AssignResult::Refused;
    if (label == 0 || label == m_nStation) return AssignResult::Refused;
    const int fn = PortFunction();
    if (k.level == kListenLevel && SharesOneWord(k.key)) {
        const int talk = ReadKey({1, k.key});
        // An empty talk, or one that already holds the label, loses nothing when the shared word
        // is written, so only a different talk label stops the assignment.
        if (talk != 0 && talk != label) return AssignResult::OneWordKey;
    }
    if (IsOneToFourKey(fn)) {
        // These keys carry the label in both listen and talk, so one call writes both cells. The
        // guard turns a second call of the same edit into a refusal.
        if (guard) return AssignResult::Refused;
        guard = true;
        Store(column, {kListenLevel, k.key}, label);
        Store(column, {1, k.key}, label);
        return AssignResult::Done;
    }
    if (IsThirtyKeyFamily(fn)) {
        const StripCellKey partner{k.level == kListenLevel ? 1 : kListenLevel, k.key};
        const int other = ReadKey(partner);
        // A key here holds one label, in listen, talk or both. Putting 20 on talk while listen
        // holds 12 empties listen first; had listen held 20, it would stay. Clearing must come
        // before the store, because on a key with one shared word it would otherwise wipe the new
        // label.
        if (other != 0 && other != label) Store(column, partner, 0);
        Store(column, k, label);
        return AssignResult::Done;
    }
    if (!IsLevelPanel(fn)) return AssignResult::Refused;
    const bool main = m_nKind == kStripMain;
    if (k.level == kListenLevel) {
        // Row 1 is the talk of an assignment strip. It is emptied first because such a key is
        // either listen or talk; the talk branch below clears row 0 for the same reason.
        if (m_nKind == kStripAssignment) {
            bool g = false;
            ClearCell(1, column, g);
        }
        Store(column, k, label);
        return AssignResult::Done;
    }
    if (main && k.level == 1) {
        if (autoListen) Store(column, {kListenLevel, k.key}, label);
    } else if (m_nKind == kStripExpansion) {
        // On expansion keys a talk takes the listen along whatever autoListen says. A listen
        // stored later may still differ, which is the order PasteFrom uses.
        Store(column, {kListenLevel, k.key}, label);
    } else if (m_nKind == kStripAssignment) {
        bool g = false;
        ClearCell(0, column, g);
    } else if (ReadKey({k.level - 1, k.key}) == 0) {
        return AssignResult::Refused;  // a level above an empty one
    }
    Store(column, k, label);
    return AssignResult::Done;
}

// Worked case: talks 10, 20, 30, 0 with level 2 cleared become 10, 30, 0, 0. This closes the gap,
// keeping the rule that a filled level has no empty one below it.
void CKeyStripDlg::ClearCellMain6To15(int column, const StripCellKey& k) {
    // Clearing a talk level moves the levels above it down by one.
    for (int level = k.level; level < 4; ++level) {
        const int moved = ReadKey({level + 1, k.key});
        Store(column, {level, k.key}, moved);
        // The listen follows whatever moves into talk 1. Clearing talk 1 of a key with talks 10
        // and 20 leaves 20 on both, and clearing its only talk empties the listen too.
        if (level == 1) Store(column, {kListenLevel, k.key}, moved);
    }
    Store(column, {4, k.key}, 0);
}

void CKeyStripDlg::ClearCell(int row, int column, bool& guard) {
    StripCellKey k;
    if (!MapCell(row, column, k)) return;
    // A blank cell has nothing to clear; on keys whose talk and listen share
    // a word, storing 0 there would wipe the label the other cell shows.
    if (ReadKey(k) == 0) return;
    const int fn = PortFunction();
    if (IsOneToFourKey(fn)) {
        if (guard) return;
        guard = true;
        Store(column, {kListenLevel, k.key}, 0);
        Store(column, {1, k.key}, 0);
    } else if (IsLevelPanel(fn)) {
        // Talk 4 has nothing above it to move down and listen is not part of the stack, so both
        // take the plain store of 0.
        if (m_nKind == kStripMain && k.level >= 1 && k.level <= 3) ClearCellMain6To15(column, k);
        else Store(column, k, 0);
    } else if (IsThirtyKeyFamily(fn)) {
        Store(column, k, 0);
    }
}

// Judges by the text in the grid, not by the image, so it relies on RefreshColumn having run after
// the last store. Cells that hold no key are blank and count as empty.
bool CKeyStripDlg::IsColumnEmpty(int column) const {
    for (int r = 0; r < Rows(); ++r)
        if (!IsBlank(m_grid.GetCells().GetCell(r, column).GetValue().ToText())) return false;
    return true;
}

void CKeyStripDlg::OnCellClick(int, int row, int column, int area, bool&) {
    // Counted before any early return, so a press that edits nothing still makes an earlier armed
    // press on another strip stale.
    ++g_stripPresses;
    m_press.armed = false;
    auto* host = m_pContainer ? m_pContainer->Host() : nullptr;
    if (area != platform::kGridAreaCell || !host || host->KeyEditMode() != 1) return;
    // A single click stores at once; should it turn out to start a double
    // click, what it stored is taken back then.
    if (g_pConfig) {
        m_press.armed = true;
        m_press.number = g_stripPresses;
        m_press.row = row;
        m_press.column = column;
        // The station's whole key block is kept, since one assignment can change the listen, a
        // partner cell or other levels as well as the clicked cell.
        m_press.before = g_pConfig->GetKeyBlockBytes(m_nStation);
        m_press.modified = host->SaveModifiedState();
    }
    bool guard = false;
    const AssignResult result = AssignCell(host->ChosenLabel(), row, column, guard, true);
    // Taken straight after the store and before the message box. If anything else alters the keys
    // later, the bytes no longer match and the double click leaves them alone.
    if (m_press.armed) m_press.after = g_pConfig->GetKeyBlockBytes(m_nStation);
    if (result == AssignResult::OneWordKey)
        platform::AppMessageBox(kOneWordKeyMessage, platform::BoxButtons::Ok, platform::BoxIcon::Information);
    update();
}

// The double click's own first press is the last press on any strip, on the
// same cell, and the key is still as that press left it.
bool CKeyStripDlg::IsPressToTakeBack(int row, int column) const {
    return m_press.armed && m_press.number == g_stripPresses && m_press.row == row && m_press.column == column &&
           g_pConfig && g_pConfig->GetKeyBlockBytes(m_nStation) == m_press.after;
}

void CKeyStripDlg::OnCellDoubleClick(int, int row, int column, int area, bool&) {
    // Decided before the press is disarmed on the next line, because the check needs it armed.
    const bool takeBack = IsPressToTakeBack(row, column);
    m_press.armed = false;
    auto* host = m_pContainer ? m_pContainer->Host() : nullptr;
    if (area != platform::kGridAreaCell || !host || host->KeyEditMode() != 1) return;
    if (takeBack) {
        // When the click stored nothing new, only the modified state goes back. Otherwise the
        // block is written directly, without Store, so the column has to be refreshed here.
        if (m_press.after != m_press.before) {
            g_pConfig->SetKeyBlockBytes(m_nStation, m_press.before);
            RefreshColumn(column);
        }
        host->RestoreModifiedState(m_press.modified);
    }
    bool guard = false;
    // Clears what the cell held before the first press. If 12 was there and the click put 20 over
    // it, 12 is back by now and is the label cleared. If the cell was blank, nothing is cleared
    // and the modified state stays as it was before the click.
    ClearCell(row, column, guard);
    update();
}

std::unique_ptr<QMenu> CKeyStripDlg::BuildContextMenu(int column) {
    using namespace keystrip_cmd;
    auto menu = std::make_unique<QMenu>(this);
    auto add = [&](int id, const char* text) {
        QAction* a = menu->addAction(QString::fromLatin1(text));
        a->setData(id);
        return a;
    };
    add(kSelectNew, "Select New (End Edit)");
    menu->addSeparator();
    add(kClearAll, "Clear All Keys");
    add(kClearMain, "Clear Main/Swap Keys");
    add(kClearExpansion, "Clear Expansion Keys");
    add(kClearAssignment, "Clear Assignment Keys");
    menu->addSeparator();
    const bool keyColumn = column >= m_nFirstKeyColumn && column <= LastUsableColumn();
    QAction* clear = nullptr;
    // The two items share one place: a filled column can only be cleared, and once it is blank the
    // same place offers to delete it. The column range is tested first, so IsColumnEmpty is not
    // asked about a column outside the keys.
    if (keyColumn && IsColumnEmpty(column)) clear = add(kDeleteColumn, "Delete Column");
    else clear = add(kClearColumn, "Clear Column");
    QAction* insert = add(kInsertColumn, "Insert Column");
    if (!keyColumn) {
        clear->setEnabled(false);
        insert->setEnabled(false);
    }
    menu->addSeparator();
    add(kResizeColumns, "Resize Columns");
    return menu;
}

void CKeyStripDlg::OnRightClick(int, int, int column, int area, bool&) {
    // A right click counts as a press too, so a left press made before it can no longer be taken
    // back by a double click.
    ++g_stripPresses;
    m_press.armed = false;
    auto* host = m_pContainer ? m_pContainer->Host() : nullptr;
    if (area == platform::kGridAreaHeading || !host || host->KeyEditMode() != 1) return;
    // Set before the menu opens, because the column commands take no argument and read it from
    // here.
    m_nClickedColumn = column;
    auto menu = BuildContextMenu(column);
    QAction* chosen = CKeyStripListDlg::TrackMenu()(*menu);
    if (chosen && chosen->isEnabled()) OnCommand(chosen->data().toInt());
}

// The clear commands for whole kinds go to the container with the kind to clear, while the column
// commands act on this strip alone.
void CKeyStripDlg::OnCommand(int id) {
    using namespace keystrip_cmd;
    switch (id) {
        case kSelectNew:
            if (m_pContainer && m_pContainer->Host()) m_pContainer->Host()->SelectNew();
            break;
        case kClearAll: if (m_pContainer) m_pContainer->ClearKeys(kStripAll); break;
        case kClearMain: if (m_pContainer) m_pContainer->ClearKeys(kStripMain); break;
        case kClearExpansion: if (m_pContainer) m_pContainer->ClearKeys(kStripExpansion); break;
        case kClearAssignment: if (m_pContainer) m_pContainer->ClearKeys(kStripAssignment); break;
        case kClearColumn: OnClearColumn(); break;
        case kInsertColumn: OnInsertColumn(); break;
        case kDeleteColumn: OnDeleteColumn(); break;
        case kResizeColumns: OnResizeColumns(); break;
        default: break;
    }
}

void CKeyStripDlg::OnClearColumn() {
    // A reserved last key belongs to the assignment-panel option, not to the
    // column commands.
    if (m_nClickedColumn < m_nFirstKeyColumn || m_nClickedColumn > LastUsableColumn()) return;
    // Runs from the top row down, so talk 4 is cleared before talk 1 and there is nothing left to
    // move down. Bottom up, talks 10 and 20 would leave 20 behind: clearing talk 1 pulls it down,
    // and the now blank talk 2 is then passed over.
    for (int r = 0; r < Rows(); ++r) {
        bool guard = false;
        ClearCell(r, m_nClickedColumn, guard);
    }
    PlaceSeparators();
}

// Copies words with StoreKey, past the rules of AssignCell, so empty levels are copied as well. It
// only reports whether the image changed, and the caller notifies once for the whole shift.
bool CKeyStripDlg::CopyColumn(int to, int from) {
    bool changed = false;
    bool skipTalk = false;
    for (int r = 0; r < Rows(); ++r) {
        StripCellKey dst, src;
        // Where either column has no key in this row, the destination cell keeps what it had.
        if (!MapCell(r, to, dst) || !MapCell(r, from, src)) continue;
        if (skipTalk && dst.level != kListenLevel) {
            skipTalk = false;
            continue;
        }
        skipTalk = false;
        const int value = ReadKey(src);
        changed |= StoreKey(dst, value);
        // An assignment key is either a listen or a talk key: storing the
        // (empty) talk after a listen would wipe the listen just copied.
        if (m_nKind == kStripAssignment && dst.level == kListenLevel && value != 0) skipTalk = true;
    }
    RefreshColumn(to);
    return changed;
}

void CKeyStripDlg::OnInsertColumn() {
    const int clicked = m_nClickedColumn;
    if (clicked < m_nFirstKeyColumn || clicked > LastUsableColumn()) return;
    bool changed = false;
    // Works from the right end so that each column is read before it is overwritten. Labels 1, 2,
    // 3, 4 with an insert at the second column become 1, 1, 2, 3 wait for the clear that follows,
    // then 1, blank, 2, 3; label 4 drops off the end.
    for (int e = LastUsableColumn(); e > clicked; --e) changed |= CopyColumn(e, e - 1);
    if (changed) NotifyModified();
    OnClearColumn();
}

void CKeyStripDlg::OnDeleteColumn() {
    const int clicked = m_nClickedColumn;
    const int last = LastUsableColumn();
    if (clicked < m_nFirstKeyColumn || clicked > last) return;
    bool changed = false;
    // Goes left to right, the reverse of an insert: deleting the second of 1, 2, 3, 4 gives 1, 3,
    // 4, 4 here.
    for (int e = clicked; e < last; ++e) changed |= CopyColumn(e, e + 1);
    if (changed) NotifyModified();
    // The last column still holds its old labels after the shift, so OnClearColumn is pointed at
    // it to empty the duplicate.
    m_nClickedColumn = last;
    OnClearColumn();
}

// A strip ignores kinds other than its own unless told kStripAll, so a caller can send one request
// to strips of different kinds. The host hears of at most one change, and the strip ends up
// enabled.
void CKeyStripDlg::ClearKeys(int kind) {
    if (kind != kStripAll && kind != m_nKind) return;
    bool changed = false;
    for (int c = m_nFirstKeyColumn; c < Columns(); ++c) {
        for (int r = 0; r < Rows(); ++r) {
            StripCellKey k;
            if (MapCell(r, c, k)) changed |= StoreKey(k, 0);
        }
    }
    if (changed) NotifyModified();
    for (int c = 0; c < Columns(); ++c) RefreshColumn(c);
    Enable(true);
}

// The target is emptied first, since AssignCell refuses label 0 and an empty source key would
// otherwise leave the old label standing.
void CKeyStripDlg::PasteFrom(int sourceStation, const StationPanelLayout& source) {
    ClearKeys(kStripAll);
    if (!g_pConfig) return;
    auto sourceLabel = [&](const StripCellKey& k) {
        return k.level == kListenLevel ? g_pConfig->GetKeyListenLabel(sourceStation, k.key)
                                       : g_pConfig->GetKeyTalkLabel(sourceStation, k.key, k.level);
    };
    if (m_nKind == kStripMain) {
        // The source's cells are mapped with a strip of the source's model.
        CKeyStripDlg shape(source, kStripMain, 0, nullptr, sourceStation);
        shape.m_grid.Create(&shape, kIdGrid);
        shape.m_grid.GetRows().SetCount(source.mainRows);
        shape.m_grid.GetColumns().SetCount(source.mainColumns);
        // BuildGrid is not run for this helper, so the counts and first key column that MapCell
        // reads are set by hand. Its cells stay empty because only the map is used.
        shape.m_nFirstKeyColumn = source.firstKeyColumn;
        for (int c = source.firstKeyColumn; c < source.mainColumns; ++c) {
            // Bottom row first, so talk 1 is in place before talk 2. Top down, AssignCell would
            // refuse every higher talk level for lack of the one below.
            for (int r = source.mainRows - 1; r >= 0; --r) {
                StripCellKey k;
                int row = 0, column = 0;
                if (!shape.MapCell(r, c, k) || !FindCell(k.level, k.key, row, column)) continue;
                bool guard = false;
                // No automatic listen here: a source key on a level panel with a talk but no
                // listen must not gain one, and a listen it does have arrives with its own row.
                AssignCell(sourceLabel(k), row, column, guard, false);
            }
        }
        return;
    }
    if (source.expansionPanelsPerStrip == 0 && source.assignmentPanelsPerStrip == 0) return;
    int x = g_pConfig->GetExpansionPanelCount(sourceStation);
    const int a = g_pConfig->GetAssignmentPanelCount(sourceStation);
    if (IsThirtyKeyFamily(source.portFunction) && x == 3) x = 4;
    // Each key takes two cells, listen and talk, hence the halving. Two expansion panels of 8
    // columns by 2 rows make 32 cells or 16 keys, so a strip at offset 0 has 16 to copy and one at
    // offset 16 has none.
    int keys = (a * source.assignmentPanelColumns * source.assignmentRows +
                source.expansionPanelColumns * source.expansionRows * x) / 2 - m_nKeyOffset;
    const int capacity = (LastUsableColumn() + 1) * (Rows() / 2);
    keys = std::min(keys, capacity);
    // The same start as MapCell gives the first column: 1 plus the offset plus 32.
    int key = m_nKeyOffset + 33;
    for (int pair = 0; pair + 1 < Rows() && keys > 0; pair += 2) {
        for (int c = 0; c <= LastUsableColumn() && keys > 0; ++c, ++key, --keys) {
            // Talk first: on an expansion key a talk also sets the listen,
            // so a listen that differs must come after it to survive.
            bool guard = false;
            AssignCell(g_pConfig->GetKeyTalkLabel(sourceStation, key, 1), pair + 1, c, guard, true);
            guard = false;
            AssignCell(g_pConfig->GetKeyListenLabel(sourceStation, key), pair, c, guard, true);
        }
    }
}

void CKeyStripDlg::OnColumnWidthChanged(int column) {
    // Ignores changes the strip makes itself. Without the flag, SetColumnWidth could send its own
    // width changes back to the container.
    if (m_bBuilding || !m_pContainer) return;
    m_pContainer->SetColumnWidth(int(m_grid.GetColumns().GetColumn(column).GetWidth()));
}

void CKeyStripDlg::SetColumnWidth(int w) {
    m_bBuilding = true;
    auto cols = m_grid.GetColumns();
    for (int c = 0; c < Columns(); ++c) cols.GetColumn(c).SetChosenWidth(float(w));
    // Saved under the grid number BuildGrid restores from, so a strip built later starts with this
    // width.
    StoreColumnWidths(gridno::kKeyStrips, m_grid);
    if (Columns() > 0) {
        QWidget* g = m_grid.Widget();
        g->resize(int(Columns() * cols.GetColumn(0).GetWidth()) + 2 * FrameWidth(), g->height());
        // The strip grows with its grid but does not shrink below its present width.
        resize(std::max(width(), g->width()), height());
    }
    PlaceSeparators();
    m_bBuilding = false;
}

void CKeyStripDlg::OnResizeColumns() {
    if (!m_pContainer) return;
    CColumnWidthDlg dlg(m_pContainer);
    dlg.SetWidth(Columns() > 0 ? int(m_grid.GetColumns().GetColumn(0).GetWidth()) : 0);
    CKeyStripListDlg::RunModal()(dlg);
}

// Moves the grid inside the strip instead of the strip itself. The offset is kept because
// BuildGrid and the vertical separators place themselves by it.
void CKeyStripDlg::ScrollTo(int x) {
    m_nHorizontalOffset = x;
    if (QWidget* g = m_grid.Widget()) g->move(x, g->y());
    PlaceSeparators();
}

bool CKeyStripDlg::SeparatorShown(int lineId) const {
    // Tests isHidden rather than isVisible, so the answer reflects what PlaceSeparators chose even
    // while a parent window is not shown.
    if (lineId == 1493) return m_pHLine && !m_pHLine->isHidden();
    const int ids[3] = {1494, 1497, 1498};
    for (int i = 0; i < 3; ++i)
        if (ids[i] == lineId) return m_pVLines[i] && !m_pVLines[i]->isHidden();
    return false;
}

// Safe to repeat whenever the size, the scroll offset or the labels' columns change, as it works
// out each line afresh from the current grid.
void CKeyStripDlg::PlaceSeparators() {
    if (!m_pHLine) return;
    const int fn = PortFunction();
    QWidget* g = m_grid.Widget();
    const bool twoHalves =
        IsThirtyKeyFamily(fn) || (m_nKind == kStripMain && (fn == 6 || fn == 8 || fn == 14 || fn == 15));
    if (IsLevelPanel(fn) && !(m_nKind == kStripMain && twoHalves)) m_bSecondKeyRow = false;
    const bool showH = !IsOneToFourKey(fn) && twoHalves;
    const int rowH = int(m_grid.GetRows().GetHeight());
    const int colW = Columns() > 0 ? int(m_grid.GetColumns().GetColumn(0).GetWidth()) : 0;
    if (showH && g) {
        // The line sits between the halves: with 10 rows it comes after the heading and five rows.
        // Starting one pixel higher centres its two-pixel height on the border.
        const int y = g->y() + GetHeadingHeight() + Rows() / 2 * rowH;
        m_pHLine->setGeometry(g->x(), y - 1, g->width(), 2);
        m_pHLine->show();
        m_pHLine->raise();
    } else {
        m_pHLine->hide();
    }
    int lines = 0;
    if (fn == 16 || fn == 18) lines = 3;
    else if (fn == 17 || fn == 19) lines = 1;
    for (int n = 0; n < 3; ++n) {
        // A line falls after every fourth column: at a width of 48 they are at 192, 384 and 576
        // from the grid's left edge. Those beyond the grid are hidden, as the third is on a strip
        // of eight columns.
        const int x = m_nHorizontalOffset + (n + 1) * 4 * colW;
        if (n < lines && g && x < m_nHorizontalOffset + g->width()) {
            m_pVLines[n]->setGeometry(x - 1, g->y(), 2, g->height());
            m_pVLines[n]->show();
            m_pVLines[n]->raise();
        } else {
            m_pVLines[n]->hide();
        }
    }
    update();
}
