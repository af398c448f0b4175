/*
 * Runs a table view as a grid with its own current cell, in-place text editor, drop-down list,
 * two-level sort and event callbacks. The view hands presses and keys to the control, which
 * changes the model and its position and then shows the position in the view through SyncView.
 * Callbacks may rebuild the grid in the middle of a user action, so structural changes advance
 * m_structure, and actions that go on after a callback compare it first. Between SetRedraw(false)
 * and SetRedraw(true) the model is in a batch, and editing, scrolling and cell rectangles are
 * unavailable.
 */
#include "platform/gui/GridControl.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/gui/GridDelegate.h"
#include "platform/gui/GridText.h"

namespace platform {

// The view only reports mouse and keys to the control; the control owns the
// position, editing and drop-down lists.
class GridView : public QTableView {
public:
    explicit GridView(GridControl* control) : QTableView(control), m_control(control) {}

protected:
    // Keys are caught here and not in keyPressEvent because QWidget::event uses Tab and Backtab to
    // move the focus before keyPressEvent gets them.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // While the editor is open, keys belong to it wherever they land.
            if (QWidget* editor = m_control->EditWindow()) {
                // A key the editor ignores comes back here as its parent:
                // it ends here instead of going round again.
                if (m_forwarding) return true;
                // The editor gets a copy, and true is returned whether or not it used the key, so
                // that the original does not travel on to other widgets as well.
                m_forwarding = true;
                QKeyEvent copy(k->type(), k->key(), k->modifiers(), k->text(), k->isAutoRepeat(), k->count());
                QCoreApplication::sendEvent(editor, &copy);
                m_forwarding = false;
                return true;
            }
            if (m_control->HandleKey(k->key(), k->modifiers(), k->text(), false)) {
                k->accept();
                return true;
            }
            // With the table's Tab navigation switched off, the base class passes the focus to the
            // next or previous widget.
            if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) return QTableView::event(e);
            // An ignored key travels on to the parent widgets, so a dialog can still react to
            // Return or Escape.
            k->ignore();
            return false;
        }
        return QTableView::event(e);
    }
    // Keeps the table's own cursor keys from moving the current index behind the control's back.
    void keyPressEvent(QKeyEvent* e) override { e->ignore(); }
    void mousePressEvent(QMouseEvent* e) override {
        const QModelIndex i = indexAt(e->position().toPoint());
        // Taking the focus can commit an open editor through the control's event filter, and that
        // commit can rebuild the rows. The stale check therefore has to follow it.
        setFocus(Qt::MouseFocusReason);
        if (!i.isValid() || m_control->TakeStalePress()) return;
        if (e->button() == Qt::LeftButton)
            m_control->UserPress(1, i.row(), i.column());
        else if (e->button() == Qt::RightButton)
            m_control->UserPress(2, i.row(), i.column());
    }
    // Qt delivers the second press of a double-click here and not to mousePressEvent; the first
    // one has already gone through UserPress.
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        const QModelIndex i = indexAt(e->position().toPoint());
        if (i.isValid() && e->button() == Qt::LeftButton) m_control->UserDoubleClick(i.row(), i.column());
    }
    // Moves and releases are swallowed so that the table starts no dragging or selecting of its
    // own.
    void mouseMoveEvent(QMouseEvent*) override {}
    void mouseReleaseEvent(QMouseEvent*) override {}

private:
    GridControl* m_control;
    bool m_forwarding = false;
};

GridControl::GridControl(QWidget* parent) : QWidget(parent), m_model(new GridModel(this)), m_view(new GridView(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->setModel(m_model);
    m_view->setItemDelegate(new GridDelegate(m_view));
    // Selected rows are kept in the model, so the view's own selection stays off.
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setTabKeyNavigation(false);
    // Scrolling by item makes the scroll bar's value a row number, which TopRow and SetTopRow rely
    // on.
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setIconSize(QSize(16, 16));
    m_view->setWordWrap(false);
    m_view->setFocusPolicy(Qt::StrongFocus);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The fixed height serves all rows and is what RowHeight returns; it is at least 18 pixels.
    m_view->verticalHeader()->setDefaultSectionSize(std::max(18, m_view->fontMetrics().height() + 4));
    QHeaderView* header = m_view->horizontalHeader();
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    // Matches the lower limit in SetColumnWidth, so that a width of 1 can really be applied.
    header->setMinimumSectionSize(1);
    header->setSectionResizeMode(QHeaderView::Interactive);
    // The filter sees the press and release around a column drag, which lets the resize be
    // reported a single time at the end.
    header->viewport()->installEventFilter(this);
    setFocusProxy(m_view);
    connect(header, &QHeaderView::sectionClicked, this, [this](int c) { UserHeadingClick(c); });
    connect(header, &QHeaderView::sectionResized, this,
            [this](int c, int oldSize, int newSize) { OnSectionResized(c, oldSize, newSize); });
    // A reset rebuilds the header's sections: put our widths back.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // Widths and hidden flags live in the model's column specs, so they can be applied again
        // at any time. The reset also dropped the current index, which SyncView restores.
        ApplyColumnsToView();
        SyncView();
    });
    SetBackColor(kColorGrey);
}

GridControl::~GridControl() {
    // Hiding the pop-up or the editor while we go must not call the page.
    m_events = GridEvents{};
    // With the flag cleared, a Hide that still arrives finds nothing to do in DropDownClosed.
    m_dropDownOpen = false;
    if (m_editor) m_editor->removeEventFilter(this);
    if (m_dropDown) m_dropDown->removeEventFilter(this);
}

QTableView* GridControl::View() const { return m_view; }

// ---- grid as a whole ----

void GridControl::SetRedraw(bool on) {
    // Calls do not nest: a second off returns at once, and the first on ends the batch however
    // many offs came before.
    if (!on) {
        if (m_model->Batching()) return;
        // Editor and list are tied to a cell that the batch may move or remove, so they close
        // first and typed text is dropped.
        CancelEdit();
        CloseDropDown();
        m_view->setUpdatesEnabled(false);
        m_model->BeginBatch();
    } else {
        if (!m_model->Batching()) return;
        // The batch has to end before SyncView, which does nothing while one is open. Updates come
        // back last, so the screen goes straight to the final widths and position.
        m_model->EndBatch();
        FitColumnsToContents();
        ClampPosition();
        SyncView();
        m_view->setUpdatesEnabled(true);
    }
}

void GridControl::SetBackColor(ColorRef color) {
    // Keeps the low 24 bits: 0xFF123456 becomes 0x123456.
    m_backColor = color & 0xFFFFFF;
    QPalette p = m_view->palette();
    p.setColor(QPalette::Base, FromColorRef(m_backColor));
    m_view->setPalette(p);
}

// ---- columns ----

void GridControl::SetColumnCount(int n) {
    CancelEdit();
    CloseDropDown();
    m_model->SetColumnCount(n);
    // Tells a user action waiting on a callback that its row and column numbers may now mean
    // another cell.
    ++m_structure;
    ClampPosition();
    SyncView();
}

void GridControl::SetColumnHeading(int c, const std::string& text) {
    m_model->EditColumn(c, [&](GridColumnSpec& s) { s.heading = text; });
}

void GridControl::SetColumnColor(int c, ColorRef color) {
    m_model->EditColumn(c, [&](GridColumnSpec& s) { s.color = color & 0xFFFFFF; });
}

void GridControl::SetColumnEditMode(int c, int mode) {
    // Mode 0 is the editable one, so any other mode ends an edit in this column without storing
    // its text.
    if (c == m_editCol && mode != 0) CancelEdit();
    m_model->EditColumn(c, [&](GridColumnSpec& s) { s.editMode = mode; });
}

void GridControl::SetColumnHidden(int c, bool hidden) {
    m_model->EditColumn(c, [&](GridColumnSpec& s) { s.hidden = hidden; });
    // During a batch the model alone takes the change and the view is left as it is.
    if (!m_model->Batching()) ApplyColumnToView(c);
}

void GridControl::SetColumnKind(int c, GridColumnKind kind) {
    m_model->EditColumn(c, [&](GridColumnSpec& s) { s.kind = kind; });
}

void GridControl::SetColumnListItems(int c, const std::string& tabSeparated) {
    std::vector<std::string> items;
    std::size_t start = 0;
    // The condition includes start == size so that a trailing tab yields a last empty item: "a\t"
    // gives "a" and "", and "a\t\tb" gives "a", "" and "b".
    while (start <= tabSeparated.size()) {
        const std::size_t tab = tabSeparated.find('\t', start);
        const std::size_t end = tab == std::string::npos ? tabSeparated.size() : tab;
        items.push_back(tabSeparated.substr(start, end - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    // The loop turns an empty string into one empty item; this makes it an empty list. The column
    // still becomes a list column.
    if (tabSeparated.empty()) items.clear();
    m_model->EditColumn(c, [&](GridColumnSpec& s) {
        s.listItems = std::move(items);
        s.kind = GridColumnKind::List;
    });
}

void GridControl::SetColumnWidth(int c, double width) {
    if (!m_model->ValidColumn(c) || !std::isfinite(width)) return;
    // Widths outside the range are pulled in, 0.2 to 1 and 5000 to 4000; NaN and infinity were
    // turned away above.
    width = std::clamp(width, 1.0, 4000.0);
    m_model->EditColumn(c, [&](GridColumnSpec& s) { s.width = width; });
    if (!m_model->Batching()) ApplyColumnToView(c);
}

// Marks the width as chosen, which makes FitColumnsToContents pass over the column from then on.
void GridControl::SetChosenColumnWidth(int c, double width) {
    SetColumnWidth(c, width);
    if (m_model->ValidColumn(c)) m_model->EditColumn(c, [](GridColumnSpec& s) { s.widthChosen = true; });
}

// Measures headings, list items and cell texts of the columns that are neither hidden nor given a
// chosen width. The cost grows with rows times columns, which is why it runs at the end of a batch
// and not after single changes.
void GridControl::FitColumnsToContents() {
    constexpr int kTextPadding = 12;  // cell margins and the focus frame
    const QFontMetrics cellFont = m_view->fontMetrics();
    const QFontMetrics headingFont = m_view->horizontalHeader()->fontMetrics();
    const int headingPadding =
        2 * m_view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, m_view->horizontalHeader()) + 8;
    for (int c = 0; c < ColumnCount(); ++c) {
        const GridColumnSpec& s = m_model->Column(c);
        if (s.hidden || s.widthChosen) continue;
        int needed = 0;
        for (const QString& line : QString::fromStdString(s.heading).split('\n'))
            needed = std::max(needed, headingFont.horizontalAdvance(line) + headingPadding);
        for (const std::string& item : s.listItems)
            needed = std::max(needed, cellFont.horizontalAdvance(platform::GridTextToDisplay(item)) + kTextPadding);
        for (int r = 0; r < RowCount(); ++r) {
            const QModelIndex index = m_model->index(r, c);
            int width = cellFont.horizontalAdvance(m_model->data(index, Qt::DisplayRole).toString()) + kTextPadding;
            // A decoration takes the icon's width plus a gap: 16 + 4 = 20 pixels more.
            if (m_model->data(index, Qt::DecorationRole).isValid()) width += m_view->iconSize().width() + 4;
            needed = std::max(needed, width);
        }
        // Columns grow but do not shrink here. With width 60, a cell text of 70 pixels needs 82
        // and widens the column, while one of 40 needs 52 and changes nothing.
        if (needed > s.width) {
            m_model->EditColumn(c, [&](GridColumnSpec& spec) { spec.width = needed; });
            ApplyColumnToView(c);
        }
    }
}

double GridControl::ColumnWidth(int c) const { return m_model->ValidColumn(c) ? m_model->Column(c).width : 0.0; }

void GridControl::ApplyColumnsToView() {
    for (int c = 0; c < ColumnCount(); ++c) ApplyColumnToView(c);
}

void GridControl::ApplyColumnToView(int c) {
    if (!m_model->ValidColumn(c)) return;
    const GridColumnSpec& s = m_model->Column(c);
    // Hiding and resizing a section emits sectionResized at once. The counter lets
    // OnSectionResized tell these changes from the user's, and it stays correct if calls nest.
    ++m_programResize;
    m_view->setColumnHidden(c, s.hidden);
    if (!s.hidden) m_view->horizontalHeader()->resizeSection(c, int(std::lround(s.width)));
    --m_programResize;
}

void GridControl::OnSectionResized(int c, int, int newSize) {
    // Drops the control's own resizes and the size 0 that comes with hiding, which would otherwise
    // overwrite the stored width.
    if (m_programResize || !m_model->ValidColumn(c) || m_model->Column(c).hidden || newSize <= 0) return;
    if (double(newSize) == m_model->Column(c).width) return;
    m_model->EditColumn(c, [&](GridColumnSpec& s) {
        s.width = newSize;
        // A width set by hand counts as chosen, so later fitting leaves it alone.
        s.widthChosen = true;
    });
    if (m_headerPressed) {
        m_pendingResize = c;  // reported once, when the drag ends
    } else if (m_events.ColumnResized) {
        m_events.ColumnResized(c);
    }
}

// ---- rows ----

void GridControl::SetRowCount(int n) {
    CancelEdit();
    CloseDropDown();
    m_model->SetRowCount(n);
    ++m_structure;
    ClampPosition();
    SyncView();
}

int GridControl::AddRow(int position, const std::vector<GridValue>& values) {
    // Inserting at or above the edited row would shift the record away from m_editRow. While row 5
    // is edited, an insert at 5 cancels the edit and one at 6 leaves it open.
    if (m_editor && position >= 0 && position <= m_editRow) CancelEdit();
    const int row = m_model->InsertRow(position, values);
    ++m_structure;
    // With the first row the stored position may become a real cell, so the view needs its current
    // index set.
    if (m_model->Rows() == 1) SyncView();
    return row;
}

void GridControl::DeleteRow(int row) {
    if (!m_model->ValidRow(row)) return;
    // Deleting below the edited row does not disturb the edit; at or above it the row number would
    // no longer fit.
    if (m_editor && m_editRow >= row) CancelEdit();
    CloseDropDown();
    m_model->RemoveRow(row);
    ++m_structure;
    // The position keeps its number, so after deleting the current row the next record is current.
    // On the last of ten rows it drops from 9 to 8. RowChanged is not raised for this.
    ClampPosition();
    SyncView();
}

void GridControl::RemoveAll() {
    CancelEdit();
    CloseDropDown();
    m_model->RemoveAllRows();
    ++m_structure;
    ClampPosition();
    SyncView();
}

void GridControl::SetRowColor(int row, std::int32_t color) { m_model->SetRowColor(row, color); }

double GridControl::RowHeight() const { return m_view->verticalHeader()->defaultSectionSize(); }

double GridControl::HeadingHeight() const { return m_view->horizontalHeader()->sizeHint().height(); }

void GridControl::SetSelectionMode(int mode) {
    m_selectionMode = mode;
    // Mode 0 also forgets the selected rows, so switching the selection on again starts with none.
    if (mode == 0) m_model->ClearSelection();
    m_model->SetSelectionShown(mode != 0);
}

void GridControl::SelectRange(int first, int last, bool select) {
    // The ends may come in either order and may lie outside the grid: 5 and -3 cover rows 0 to 5.
    // In an empty grid last is -1 and the loop does not run.
    if (first > last) std::swap(first, last);
    first = std::max(first, 0);
    last = std::min(last, RowCount() - 1);
    for (int r = first; r <= last; ++r) m_model->SetRowSelected(r, select);
}

int GridControl::VisibleRowCount() const {
    const double h = RowHeight();
    // Counts rows that fit completely: a viewport of 100 pixels with rows of 18 gives 5.
    return h > 0 ? int(m_view->viewport()->height() / h) : 0;
}

int GridControl::TopRow() const { return RowCount() == 0 ? 0 : m_view->verticalScrollBar()->value(); }

void GridControl::SetTopRow(int row) {
    if (m_model->Batching()) return;
    // The inner max keeps the limits in order for an empty grid, as clamp needs low <= high. The
    // scroll bar applies its own maximum too, so a row near the end may not reach the top.
    m_view->verticalScrollBar()->setValue(std::clamp(row, 0, std::max(0, RowCount() - 1)));
}

// ---- cells ----

void GridControl::SetCellValue(int row, int column, GridValue value) {
    // The value set by the program wins: a later commit of the open editor would overwrite it with
    // the typed text.
    if (m_editor && row == m_editRow && column == m_editCol) CancelEdit();
    m_model->SetCellValue(row, column, std::move(value));
}

void GridControl::SetCellColor(int row, int column, std::int32_t color) { m_model->SetCellColor(row, column, color); }

void GridControl::SetColumnValues(int column, const std::vector<GridValue>& values) {
    if (m_editor && column == m_editCol) CancelEdit();
    m_model->SetColumnValues(column, values);
}

void GridControl::EnsureVisible(int row, int column) {
    // The model's cells cannot be addressed through the view during a batch, so the call is
    // dropped and not remembered.
    if (m_model->Batching() || !m_model->ValidCell(row, column)) return;
    m_view->scrollTo(m_model->index(row, column));
}

QRect GridControl::CellRect(int row, int column) const {
    if (m_model->Batching() || !m_model->ValidCell(row, column)) return {};
    return m_view->visualRect(m_model->index(row, column));
}

// ---- sorting ----

void GridControl::SetSortBatch(bool on) {
    // A sort takes three steps: switch on, set the keys, switch off. Switching on resets both
    // keys, so keys set earlier are lost, and switching off without a preceding on does nothing.
    if (on) {
        m_sortBatch = true;
        m_sortKeys[0] = m_sortKeys[1] = GridSortKey{};
        return;
    }
    if (!m_sortBatch) return;
    m_sortBatch = false;
    CancelEdit();
    CloseDropDown();
    m_model->Sort(m_sortKeys[0], m_sortKeys[1]);
    // The position keeps its row number, so another record may be current after sorting; the
    // counter makes running actions notice it.
    ++m_structure;
    SyncView();
}

void GridControl::SetSortKey(int level, int column) {
    if (level == 0 || level == 1) m_sortKeys[level].column = column;
}

void GridControl::SetSortAscending(int level, bool ascending) {
    if (level == 0 || level == 1) m_sortKeys[level].ascending = ascending;
}

// ---- position ----

void GridControl::ClampPosition() {
    // An empty grid yields position 0, 0 and not -1. That is no valid cell, so users of the
    // position still have to ask ValidCell.
    m_row = std::clamp(m_row, 0, std::max(0, RowCount() - 1));
    m_col = std::clamp(m_col, 0, std::max(0, ColumnCount() - 1));
}

void GridControl::SyncView() {
    // NoUpdate moves the view's current index without touching its selection.
    if (m_model->Batching()) return;
    QItemSelectionModel* sel = m_view->selectionModel();
    if (!sel) return;
    if (m_model->ValidCell(m_row, m_col))
        sel->setCurrentIndex(m_model->index(m_row, m_col), QItemSelectionModel::NoUpdate);
    else
        sel->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

// Refuses cells outside the grid, so callers may pass m_row - 1 or m_row + 1 unchecked. Returns
// false when the position was not changed by this call.
bool GridControl::MoveTo(int row, int column) {
    if (!m_model->ValidCell(row, column)) return false;
    if (row == m_row && column == m_col) return false;
    // A commit whose handler rebuilt the rows leaves another record at that
    // cell: the move is dropped rather than landing on it.
    const unsigned structure = m_structure;
    CommitEdit();
    CloseDropDown();
    if (structure != m_structure || !m_model->ValidCell(row, column)) return false;
    const int oldRow = m_row, oldCol = m_col;
    // Position and view are up to date before the events go out, so a handler that asks for the
    // current cell gets the new one.
    m_row = row;
    m_col = column;
    SyncView();
    if (row != oldRow) RaiseRowChanged(row);
    if (column != oldCol && m_events.ColumnChanged) m_events.ColumnChanged(column);
    return true;
}

void GridControl::SetCurrentRow(int row) {
    if (!m_model->ValidRow(row)) return;
    // While the grid has no valid column there is no cell to move to. The row is stored for later,
    // without commit or event.
    if (!m_model->ValidColumn(m_col)) {
        m_row = row;
        return;
    }
    MoveTo(row, m_col);
}

void GridControl::SetCurrentColumn(int column) {
    if (!m_model->ValidColumn(column)) return;
    if (!m_model->ValidRow(m_row)) {
        m_col = column;
        return;
    }
    MoveTo(m_row, column);
}

// Callers also start just outside the range: -1 with step +1 finds the first visible column,
// ColumnCount() with step -1 the last. With column 1 hidden, going right from 0 gives 2; -1 means
// there is none.
int GridControl::NextVisibleColumn(int c, int step) const {
    for (c += step; c >= 0 && c < ColumnCount(); c += step)
        if (!m_model->Column(c).hidden) return c;
    return -1;
}

void GridControl::MoveNext() {
    if (!m_model->ValidCell(m_row, m_col)) return;
    int r = m_row;
    int c = NextVisibleColumn(m_col, +1);
    // Past the last visible column it goes on at the first one of the next row; at the grid's last
    // cell it stays put.
    if (c < 0) {
        if (r + 1 >= RowCount()) return;
        ++r;
        c = NextVisibleColumn(-1, +1);
        if (c < 0) return;
    }
    MoveTo(r, c);
}

void GridControl::MovePrevious() {
    if (!m_model->ValidCell(m_row, m_col)) return;
    int r = m_row;
    int c = NextVisibleColumn(m_col, -1);
    // The mirror of MoveNext: before the first visible column it goes to the last one of the row
    // above.
    if (c < 0) {
        if (r == 0) return;
        --r;
        c = NextVisibleColumn(ColumnCount(), -1);
        if (c < 0) return;
    }
    MoveTo(r, c);
}

bool GridControl::IsEditable(int c) const { return m_model->ValidColumn(c) && m_model->Column(c).editMode == 0; }

void GridControl::RaiseRowChanged(int row) {
    if (m_events.RowChanged) m_events.RowChanged(row);
}

void GridControl::RaiseCellChanged(int row, int column) {
    if (m_events.CellChanged) m_events.CellChanged(row, column);
}

// ---- user actions ----

void GridControl::UserPress(int button, int row, int column) {
    bool cancel = false;
    // A right press is reported and nothing more: it neither moves the position nor looks at
    // cancel.
    if (button == 2) {
        if (m_events.RightClick) m_events.RightClick(2, row, column, kGridAreaCell, cancel);
        return;
    }
    const unsigned structure = m_structure;
    if (m_events.Click) m_events.Click(1, row, column, kGridAreaCell, cancel);
    // The Click handler may have cancelled, rebuilt the rows or removed the cell; row and column
    // are not used again until that is ruled out.
    if (cancel || structure != m_structure || !m_model->ValidCell(row, column)) return;
    const bool wasCurrent = row == m_row && column == m_col;
    if (!wasCurrent) {
        MoveTo(row, column);
        // MoveTo can be refused after a commit, and its handlers can move elsewhere. Opening a
        // list or flipping a toggle would then hit the wrong cell.
        if (m_row != row || m_col != column) return;
    }
    if (!IsEditable(column)) return;
    // Lists open and toggles flip on the press that reaches the cell. A text cell needs a press
    // while it is already current, so the first one selects it and the next opens the editor.
    switch (m_model->Column(column).kind) {
    case GridColumnKind::List:
        OpenDropDown();
        break;
    case GridColumnKind::Toggle:
        FlipToggle();
        break;
    case GridColumnKind::Text:
        if (wasCurrent) OpenEditor(nullptr);
        break;
    }
}

void GridControl::UserDoubleClick(int row, int column) {
    bool cancel = false;
    const unsigned structure = m_structure;
    if (m_events.DblClick) m_events.DblClick(1, row, column, kGridAreaCell, cancel);
    // The first press normally made this cell current; if it did not, because of a cancel or a
    // handler, the double-click opens nothing.
    if (cancel || structure != m_structure || row != m_row || column != m_col || !m_model->ValidCell(row, column)) return;
    if (IsEditable(column) && m_model->Column(column).kind == GridColumnKind::Text) OpenEditor(nullptr);
}

void GridControl::UserHeadingClick(int column) {
    // Stores the typed text first, so that a heading handler which sorts or reads the data finds
    // it in the model.
    CommitEdit();
    bool cancel = false;
    if (m_events.Click) m_events.Click(1, kGridHeadingRow, column, kGridAreaHeading, cancel);
}

// Any number other than 0 counts as on, so 5 turns into 0. A text cell stays text with "0" or "1",
// others get a small integer.
void GridControl::FlipToggle() {
    const GridValue v = CellValue(m_row, m_col);
    const bool on = v.ToInt32() != 0;
    m_model->SetCellValue(m_row, m_col, v.IsText() ? GridValue::Text(on ? "0" : "1") : GridValue::I2(on ? 0 : 1));
    RaiseCellChanged(m_row, m_col);
}

// A key passes Ctrl+Tab, PreTranslateKey, KeyDown, the editor's keys and the grid's keys in that
// order, and at last may start an edit. True means the key is used up; false leaves it to the
// editor or the view.
bool GridControl::HandleKey(int key, Qt::KeyboardModifiers modifiers, const QString& text, bool fromEditor) {
    if (key == Qt::Key_Tab && (modifiers & Qt::ShiftModifier)) key = Qt::Key_Backtab;
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && (modifiers & Qt::ControlModifier)) {
        // Ctrl+Tab leaves the grid at once, where Tab walks every cell first.
        CommitEdit();
        CloseDropDown();
        focusNextPrevChild(key == Qt::Key_Tab);
        return true;
    }
    if (m_events.PreTranslateKey && m_events.PreTranslateKey(key, modifiers)) return true;
    int k = key;
    // A character posted without a key (katakana entry) is no key press: a
    // KeyDown handler would read its code 0 as "swallowed".
    if (m_events.KeyDown && k != 0) {
        // The handler may change k: 0 swallows the key, and another code is handled below in place
        // of the pressed one.
        m_events.KeyDown(k, modifiers);
        if (k == 0) return true;
    }
    // The editor is checked again because a handler may have closed it; the key then counts as one
    // for the grid.
    if (fromEditor && m_editor) {
        switch (k) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            CommitEdit();
            return true;
        case Qt::Key_Escape:
            CancelEdit();
            return true;
        case Qt::Key_Up:
            // MoveTo commits too, but it returns before that when the target row does not exist.
            // Committing here ends the edit on the first row as well, and m_row is read after the
            // commit's handlers have run.
            CommitEdit();
            MoveTo(m_row - 1, m_col);
            return true;
        case Qt::Key_Down:
            CommitEdit();
            MoveTo(m_row + 1, m_col);
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            CommitEdit();
            focusNextPrevChild(k == Qt::Key_Tab);
            return true;
        default:
            return false;  // the editor types it
        }
    }
    const bool editable = IsEditable(m_col);
    const GridColumnKind kind = m_model->ValidColumn(m_col) ? m_model->Column(m_col).kind : GridColumnKind::Text;
    switch (k) {
    case Qt::Key_Up:
        MoveTo(m_row - 1, m_col);
        return true;
    case Qt::Key_Down:
        if ((modifiers & Qt::AltModifier) && editable && kind == GridColumnKind::List) {
            OpenDropDown();
            return true;
        }
        MoveTo(m_row + 1, m_col);
        return true;
    case Qt::Key_Left: {
        // Left and Right stay in the row, unlike MoveNext and MovePrevious, and skip hidden
        // columns.
        const int c = NextVisibleColumn(m_col, -1);
        if (c >= 0) MoveTo(m_row, c);
        return true;
    }
    case Qt::Key_Right: {
        const int c = NextVisibleColumn(m_col, +1);
        if (c >= 0) MoveTo(m_row, c);
        return true;
    }
    case Qt::Key_Home: {
        const int c = NextVisibleColumn(-1, +1);
        if (c >= 0) MoveTo(m_row, c);
        return true;
    }
    case Qt::Key_End: {
        const int c = NextVisibleColumn(ColumnCount(), -1);
        if (c >= 0) MoveTo(m_row, c);
        return true;
    }
    case Qt::Key_PageUp:
        // Moves by the number of fully visible rows, but at least one: with 12 visible, row 20
        // goes to 8 and row 5 to 0.
        MoveTo(std::max(0, m_row - std::max(1, VisibleRowCount())), m_col);
        return true;
    case Qt::Key_PageDown:
        // In an empty grid this yields row -1, which MoveTo refuses.
        MoveTo(std::min(RowCount() - 1, m_row + std::max(1, VisibleRowCount())), m_col);
        return true;
    case Qt::Key_F2:
        OpenEditor(nullptr);
        return true;
    case Qt::Key_F4:
        if (editable && kind == GridColumnKind::List) OpenDropDown();
        return true;
    case Qt::Key_Space:
        if (editable && kind == GridColumnKind::Toggle && m_model->ValidCell(m_row, m_col)) {
            FlipToggle();
            return true;
        }
        // In a cell that is no toggle the space is treated as typed text and can open the editor.
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Unused here, these keys go back to the view, which moves the focus for Tab and lets the
        // parents have the rest.
        return false;
    default:
        break;
    }
    // A printable character without Ctrl or Alt starts an edit and replaces the cell's text, as it
    // becomes the editor's first content.
    if (!text.isEmpty() && text.at(0).isPrint() && !(modifiers & (Qt::ControlModifier | Qt::AltModifier)) &&
        editable && kind == GridColumnKind::Text) {
        OpenEditor(&text);
        return m_editor != nullptr;
    }
    return false;
}

// ---- editor ----

void GridControl::BeginEdit() { OpenEditor(nullptr); }

QWidget* GridControl::EditWindow() const { return m_editor.data(); }

// Without an initial text the editor loads the cell's value and selects it, so typing replaces it;
// with one, the caret follows the text and typing goes on.
void GridControl::OpenEditor(const QString* initial) {
    if (m_editor || m_model->Batching() || !m_model->ValidCell(m_row, m_col)) return;
    if (!IsEditable(m_col) || m_model->Column(m_col).kind != GridColumnKind::Text) return;
    CloseDropDown();
    // Scrolls before the rectangle is read below, or the editor would be placed where the cell
    // used to be.
    EnsureVisible(m_row, m_col);
    auto* editor = new QLineEdit(m_view->viewport());
    editor->setFrame(false);
    if (initial) {
        editor->setText(*initial);
    } else {
        editor->setText(GridTextToDisplay(CellValue(m_row, m_col).ToText()));
        editor->selectAll();
    }
    editor->setGeometry(m_view->visualRect(m_model->index(m_row, m_col)));
    m_editor = editor;
    // The edited cell is kept apart from the position, so a commit writes to the cell the editor
    // was opened on.
    m_editRow = m_row;
    m_editCol = m_col;
    editor->installEventFilter(this);
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
}

namespace {
// The focus of its window, also while another window (a box) is active: the
// window gives it back to the widget it remembers when it is active again.
bool HoldsFocus(const QWidget* editor) { return editor->hasFocus() || editor->window()->focusWidget() == editor; }
}  // namespace

void GridControl::CommitEdit() {
    if (!m_editor) return;
    QLineEdit* editor = m_editor;
    const int r = m_editRow, c = m_editCol;
    // Cleared before anything that can send events: moving the focus or a handler may lead back
    // here, and the nested call must find no editor.
    m_editor = nullptr;
    m_editRow = m_editCol = -1;
    const std::string text = GridTextFromDisplay(editor->text());
    // Read before hide, which takes the focus away from the editor.
    const bool hadFocus = HoldsFocus(editor);
    editor->removeEventFilter(this);
    editor->hide();
    // This can run inside the editor's own event filter, so the widget must live until control is
    // back in the event loop.
    editor->deleteLater();
    if (hadFocus) m_view->setFocus(Qt::OtherFocusReason);
    // Unchanged text is not written and raises no CellChanged, so leaving an editor untouched also
    // keeps the value's type.
    if (!m_model->ValidCell(r, c) || CellValue(r, c).ToText() == text) return;
    m_model->SetCellValue(r, c, GridValue::Text(text));
    RaiseCellChanged(r, c);
}

// Takes the editor down in the same order as CommitEdit, but drops the text and raises no event.
void GridControl::CancelEdit() {
    if (!m_editor) return;
    QLineEdit* editor = m_editor;
    m_editor = nullptr;
    m_editRow = m_editCol = -1;
    const bool hadFocus = HoldsFocus(editor);
    editor->removeEventFilter(this);
    editor->hide();
    editor->deleteLater();
    if (hadFocus) m_view->setFocus(Qt::OtherFocusReason);
}

// ---- drop-down list ----

QWidget* GridControl::DropDownWindow() const { return m_dropDownOpen ? m_dropDown : nullptr; }

void GridControl::OpenDropDown() {
    if (m_dropDownOpen || m_model->Batching() || !m_model->ValidCell(m_row, m_col)) return;
    const GridColumnSpec& spec = m_model->Column(m_col);
    if (!IsEditable(m_col) || spec.kind != GridColumnKind::List) return;
    CommitEdit();
    if (!m_dropDown) {
        m_dropDown = new QListWidget(this);
        m_dropDown->setWindowFlags(Qt::Popup);
        m_dropDown->setFocusPolicy(Qt::StrongFocus);
        m_dropDown->installEventFilter(this);
        connect(m_dropDown, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            // The choice has to be recorded before hide, because the Hide event runs
            // DropDownClosed, which reads it.
            m_dropChosen = m_dropDown->row(item);
            m_dropDown->hide();
        });
    }
    m_dropDown->clear();
    const std::string current = CellValue(m_row, m_col).ToText();
    for (std::size_t i = 0; i < spec.listItems.size(); ++i) {
        m_dropDown->addItem(GridTextToDisplay(spec.listItems[i]));
        // If the same text is listed more than once, the last match ends up highlighted.
        if (spec.listItems[i] == current) m_dropDown->setCurrentRow(int(i));
    }
    // The pick is looked up in this copy, so replacing the column's items while the list is open
    // cannot shift its index.
    m_dropItems = spec.listItems;
    EnsureVisible(m_row, m_col);
    const QRect cell = m_view->visualRect(m_model->index(m_row, m_col));
    // Shows up to 10 rows: 25 items give 10 and a scrolling list, and an empty list still takes
    // one row.
    const int shown = std::clamp(int(spec.listItems.size()), 1, 10);
    const int frame = 2 * m_dropDown->frameWidth();
    // The size hint is -1 for an empty list, and the grid's row height then takes over.
    const int rowH = std::max(m_dropDown->sizeHintForRow(0), int(RowHeight()));
    const int width = std::max(cell.width(), m_dropDown->sizeHintForColumn(0) + frame + 20);
    const QPoint topLeft = m_view->viewport()->mapToGlobal(cell.bottomLeft() + QPoint(0, 1));
    m_dropDown->setGeometry(QRect(topLeft, QSize(width, shown * rowH + frame)));
    m_dropRow = m_row;
    m_dropCol = m_col;
    // -1 stands for no choice, so closing by Escape or a click elsewhere leaves the cell alone.
    m_dropChosen = -1;
    m_dropDownOpen = true;
    m_dropDown->show();
    m_dropDown->setFocus(Qt::PopupFocusReason);
    if (m_events.DropDown) m_events.DropDown(m_dropRow, m_dropCol);
}

void GridControl::CloseDropDown() {
    // Hiding is enough: the Hide event reaches eventFilter, and DropDownClosed does the rest.
    if (m_dropDownOpen && m_dropDown) m_dropDown->hide();
}

void GridControl::DropDownClosed() {
    if (!m_dropDownOpen) return;
    m_dropDownOpen = false;
    // State is copied and the flag cleared before CloseUp runs, as its handler may open the list
    // again and overwrite these members.
    const int r = m_dropRow, c = m_dropCol, chosen = m_dropChosen;
    m_dropChosen = -1;
    std::string text;
    const bool picked = chosen >= 0 && std::size_t(chosen) < m_dropItems.size();
    if (picked) text = m_dropItems[std::size_t(chosen)];
    if (m_events.CloseUp) m_events.CloseUp(r, c);
    // CloseUp has gone out by now, with or without a choice, and may have removed the cell.
    // Picking the value already there raises no CellChanged.
    if (!picked || !m_model->ValidCell(r, c) || CellValue(r, c).ToText() == text) return;
    m_model->SetCellValue(r, c, GridValue::Text(text));
    RaiseCellChanged(r, c);
}

QRect GridControl::CurrentCellScreenRect() const {
    if (m_editor) return QRect(m_editor->mapToGlobal(QPoint(0, 0)), m_editor->size());
    const QRect cell = CellRect(m_row, m_col);
    if (cell.isEmpty()) return {};
    return QRect(m_view->viewport()->mapToGlobal(cell.topLeft()), cell.size());
}

// ---- events of the editor, the pop-up list and the heading ----

bool GridControl::eventFilter(QObject* watched, QEvent* event) {
    if (m_editor && watched == m_editor) {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            // True keeps the key from the editor; false lets the line edit type it.
            return HandleKey(k->key(), k->modifiers(), k->text(), true);
        }
        const Qt::FocusReason reason =
            event->type() == QEvent::FocusOut ? static_cast<QFocusEvent*>(event)->reason() : Qt::OtherFocusReason;
        // Losing the focus to a pop-up, such as the editor's own context menu, or while m_holdEdit
        // is set does not end the edit.
        if (event->type() == QEvent::FocusOut && !m_holdEdit && reason != Qt::PopupFocusReason) {
            const unsigned structure = m_structure;
            CommitEdit();
            // A mouse press takes the focus before it is delivered: when the
            // commit rebuilt the rows, another record now lies under it.
            if (structure != m_structure && reason == Qt::MouseFocusReason) {
                m_stalePress = true;
                // The flag is meant for the press that caused this focus change; the timer clears
                // it on the next turn of the event loop, so a later click is not lost.
                QTimer::singleShot(0, this, [this] { m_stalePress = false; });
            }
        }
        return false;
    }
    if (m_dropDown && watched == m_dropDown) {
        if (event->type() == QEvent::Hide) {
            DropDownClosed();
        } else if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                // Set before hide for the same reason as with a mouse click. It is -1 when no row
                // is current, which counts as no choice.
                m_dropChosen = m_dropDown->currentRow();
                m_dropDown->hide();
                return true;
            }
            if (k->key() == Qt::Key_Escape) {
                m_dropDown->hide();
                return true;
            }
        }
        return false;
    }
    if (watched == m_view->horizontalHeader()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_headerPressed = true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_headerPressed = false;
            // The pending column is cleared before the callback, so one drag yields one report
            // however many widths it passed through.
            const int c = m_pendingResize;
            m_pendingResize = -1;
            if (c >= 0 && m_events.ColumnResized) m_events.ColumnResized(c);
        }
    }
    // The heading's events are watched and not consumed, so the header still carries out the drag
    // or click itself.
    return QWidget::eventFilter(watched, event);
}

}  // namespace platform
