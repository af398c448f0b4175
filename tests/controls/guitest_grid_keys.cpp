// The pages' key rules on a real grid (EditGridKeys, ListGridKeys) and the
// placement and reopen guard of drop-down lists.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

#include "GridTestSupport.h"
#include "controls/DropDownPlacement.h"
#include "controls/GridKeys.h"

using gridtest::GridHarness;
using Log = std::vector<std::string>;
using Cell = std::pair<int, int>;

namespace {

// Columns: 0 grey, 1 white, 2 grey, 3 white, 4 white (list), 5 hidden id.
class EditKeys : public ::testing::Test {
protected:
    // Events caused by the setup itself are wiped by the clear at the end, so a test's log starts
    // empty. The column setup comes before Fill, since the rows are built six values wide.
    void SetUp() override {
        CDatatblColumns cols = h.grid.GetColumns();
        cols.SetCount(6);
        for (int c : {0, 2}) {
            cols.GetColumn(c).SetBackColor(0xC0C0C0);
            cols.GetColumn(c).SetEditMode(2);
        }
        cols.GetColumn(4).SetListItems("a\tb");
        cols.GetColumn(5).SetHidden(true);
        Fill(4);
        rules.lastEditableColumn = 4;
        // The handler reads rules through this at the time of the key press, so a test that
        // changes rules after SetUp sees the change on its next key. Its return value tells the
        // grid whether the key was dealt with.
        h.grid.Events().PreTranslateKey = [this](int key, Qt::KeyboardModifiers m) {
            return EditGridKeys(h.grid, rules, key, m);
        };
        h.Show();
        h.log.clear();
    }
    void Fill(int n) {
        h.grid.SetRedraw(false);
        h.grid.GetRows().RemoveAll();
        // One value row is reused for all rows: columns 1 and 5 are overwritten on each pass, and
        // the others stay as GridValues made them.
        GridValues v(6);
        for (int r = 0; r < n; ++r) {
            v[1] = GridValue::Text("t" + std::to_string(r));
            v[5] = GridValue::I2(std::int16_t(r));
            h.grid.GetRows().AddRow(kGridAppendRow, v);
        }
        h.grid.SetRedraw(true);
    }
    // Puts the position on a cell and then drops the events that move caused, so the log holds
    // only what the following key does. It moves the position alone and does not set the focus.
    void At(int r, int c) {
        h.grid.GetPosition().SetRow(r);
        h.grid.GetPosition().SetColumn(c);
        h.log.clear();
    }
    Cell Pos() const { return {h.grid.GetPosition().GetRow(), h.grid.GetPosition().GetColumn()}; }
    // While a cell is being edited the focus is in the editor widget and not in the view, so both
    // count as being in the grid.
    bool GridHasFocus() const {
        QWidget* f = QApplication::focusWidget();
        return f == h.grid.Control()->View() || f == h.grid.GetPosition().GetEditHwnd();
    }

    GridHarness h;
    EditGridRules rules;
};

TEST_F(EditKeys, TabAndRightStopOnWhiteColumnsOnly) {
    struct Case {
        Qt::Key key;
        Cell from, to;
    };
    // Tab from (0,3) goes to (0,4), and from there to (1,1), because column 0 of the next row is
    // grey. Backtab takes the same way back, from (1,1) to (0,4). The Right case starts on a grey
    // cell, from which the next white one must still be found.
    const Case cases[] = {
        {Qt::Key_Tab, {0, 1}, {0, 3}},   {Qt::Key_Tab, {0, 3}, {0, 4}},   {Qt::Key_Tab, {0, 4}, {1, 1}},
        {Qt::Key_Right, {2, 0}, {2, 1}}, {Qt::Key_Backtab, {1, 1}, {0, 4}}, {Qt::Key_Left, {1, 3}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from.first) + "," + std::to_string(c.from.second));
        At(c.from.first, c.from.second);
        h.Key(c.key);
        EXPECT_EQ(Pos(), c.to);
        EXPECT_TRUE(GridHasFocus());
    }
}

TEST_F(EditKeys, TabOnTheLastEditableCellWrapsToTheFirstRowAndLeavesTheGrid) {
    At(3, 4);
    h.Key(Qt::Key_Tab);
    EXPECT_EQ(Pos(), (Cell{0, 0}));
    // The wrap does not stop on the first white cell. The row changes first, the column goes to 0,
    // on to white column 1 and back to 0, and the position rests on grey (0,0) as the focus passes
    // to the next widget. Pages handling these events see each of the steps.
    EXPECT_EQ(h.log, (Log{"RowChanged(0)", "ColumnChanged(0)", "ColumnChanged(1)", "ColumnChanged(0)"}));
    EXPECT_EQ(QApplication::focusWidget(), h.after);
}

TEST_F(EditKeys, ShiftTabOnTheFirstCellWrapsToTheLastEditableCell) {
    At(0, 1);
    // This sends Tab with the Shift modifier, where the table above sends Key_Backtab; both must
    // be understood as a step backwards.
    h.Key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(Pos(), (Cell{3, 4}));
    EXPECT_FALSE(GridHasFocus()) << "the key went on to the dialog";
}

TEST_F(EditKeys, OwnColouredCellsAreSkippedOnlyWhenThePageAsks) {
    // The colour is set on one cell, while column 3 itself stays white. With the rule off, Tab
    // from (1,1) stops there all the same; with it on, Tab goes on to column 4.
    h.grid.GetCells().GetCell(1, 3).SetBackColor(0xC0C0C0);
    At(1, 1);
    h.Key(Qt::Key_Tab);
    EXPECT_EQ(Pos(), (Cell{1, 3}));
    rules.skipColouredCells = true;
    At(1, 1);
    h.Key(Qt::Key_Tab);
    EXPECT_EQ(Pos(), (Cell{1, 4}));
    // Starts from (1,4), where the Tab left the position. Going left passes the coloured cell in
    // column 3 and grey column 2 and ends in column 1, so the skip works in both directions.
    h.Key(Qt::Key_Left);
    EXPECT_EQ(Pos(), (Cell{1, 1}));
}

TEST_F(EditKeys, ALastEditableColumnThatCannotBeReachedStillWraps) {
    rules.lastEditableColumn = 5;  // hidden: the position never gets there
    At(3, 3);
    // The first Tab goes to column 4, the last one that can be reached, and the second finds no
    // further stop in the last row. The wrap must therefore not depend on the position being equal
    // to lastEditableColumn, or the key would be stuck at (3,4).
    h.Key(Qt::Key_Tab);
    EXPECT_EQ(Pos(), (Cell{3, 4}));
    h.Key(Qt::Key_Tab);
    EXPECT_EQ(Pos(), (Cell{0, 0}));
}

TEST_F(EditKeys, TabCommitsAnOpenEditBeforeMoving) {
    At(2, 1);
    h.Type("new");
    ASSERT_NE(h.grid.GetPosition().GetEditHwnd(), nullptr);
    h.Key(Qt::Key_Tab);
    // CellChanged comes first and names (2,1), so the text is stored while the position is still
    // on the edited cell. The walk then makes grey column 2 current on its way to column 3, which
    // is why two column events follow.
    EXPECT_EQ(h.log, (Log{"CellChanged(2,1)", "ColumnChanged(2)", "ColumnChanged(3)"}));
    EXPECT_EQ(h.Text(2, 1), "new");
}

TEST_F(EditKeys, TabOutOfAnOpenEditorOnTheLastEditableCellCommitsWrapsAndLeavesTheGrid) {
    // With column 3 as the last editable one, (3,3) is the end of the grid although column 4 is
    // white, so one Tab has to commit, wrap and give up the focus.
    rules.lastEditableColumn = 3;
    At(3, 3);
    h.Type("end");
    ASSERT_NE(h.grid.GetPosition().GetEditHwnd(), nullptr);
    h.Key(Qt::Key_Tab);
    EXPECT_EQ(h.Text(3, 3), "end");
    EXPECT_EQ(h.log.front(), "CellChanged(3,3)");
    EXPECT_EQ(Pos(), (Cell{0, 0}));
    EXPECT_EQ(QApplication::focusWidget(), h.after);
}

TEST_F(EditKeys, CtrlTabLeavesTheGridFromAnyCellWithWhatWasTyped) {
    // Focus order: the grid, h.after, before; Ctrl+Shift+Tab goes back round.
    auto* before = new QLineEdit(&h.window);
    before->setGeometry(110, 390, 100, 24);
    before->show();
    struct Case {
        const char* name;
        Qt::KeyboardModifiers mods;
        bool typing;
        QWidget* focus;
    };
    const Case cases[] = {
        {"Ctrl+Tab", Qt::ControlModifier, false, h.after},
        {"Ctrl+Tab while typing", Qt::ControlModifier, true, h.after},
        {"Ctrl+Shift+Tab", Qt::ControlModifier | Qt::ShiftModifier, false, before},
        {"Ctrl+Shift+Tab while typing", Qt::ControlModifier | Qt::ShiftModifier, true, before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left the focus on another widget, so it is put back on the view before
        // typing or pressing a key.
        h.grid.Control()->View()->setFocus();
        At(1, 3);  // neither the first nor the last cell: Tab alone stays inside
        if (c.typing) h.Type("typed");
        h.Key(Qt::Key_Tab, c.mods);
        // Lets pending events run, so that focus changes and the closing of the editor are done
        // before they are checked.
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), c.focus);
        EXPECT_EQ(Pos(), (Cell{1, 3})) << "the position stays";
        EXPECT_EQ(h.grid.GetPosition().GetEditHwnd(), nullptr);
        if (c.typing) {
            EXPECT_EQ(h.Text(1, 3), "typed");
        }
    }
}

TEST_F(EditKeys, AKeyTheOpenEditorIgnoresIsDroppedNotBouncedForever) {
    At(3, 3);
    h.Type("ab");
    QWidget* editor = h.grid.GetPosition().GetEditHwnd();
    ASSERT_NE(editor, nullptr);
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    // The key goes straight to the editor, as if it had the focus. If the editor passed an ignored
    // key to the grid and the grid handed it back, this call would not return; getting past both
    // calls is the main check, and the same editor must still be open afterwards.
    QCoreApplication::sendEvent(editor, &f2);
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QCoreApplication::sendEvent(editor, &f5);
    EXPECT_EQ(h.grid.GetPosition().GetEditHwnd(), editor);
}

TEST_F(EditKeys, UpAndDownMoveOneRowUntilTheEnds) {
    At(1, 3);
    h.Key(Qt::Key_Up);
    EXPECT_EQ(Pos(), (Cell{0, 3}));
    // A move within the column reports the row only. At the first and last rows the key changes
    // nothing and, as the empty log further down shows, sends no event either.
    EXPECT_EQ(h.log, (Log{"RowChanged(0)"}));
    h.Key(Qt::Key_Up);
    EXPECT_EQ(Pos(), (Cell{0, 3}));
    At(3, 3);
    h.Key(Qt::Key_Down);
    EXPECT_EQ(Pos(), (Cell{3, 3}));
    EXPECT_TRUE(h.log.empty());
}

TEST_F(EditKeys, AVerticalStopRulePassesRowsAndMakesEachCurrent) {
    // The rule is asked with a row and a column and says whether the walk may stop there. From row
    // 3 only row 0 qualifies, so rows 2 and 1 are passed, yet each becomes current and sends its
    // RowChanged.
    rules.verticalStop = [](int row, int) { return row == 0; };
    At(3, 3);
    h.Key(Qt::Key_Up);
    EXPECT_EQ(h.log, (Log{"RowChanged(2)", "RowChanged(1)", "RowChanged(0)"}));
    rules.verticalStop = [](int, int) { return false; };
    At(1, 3);
    // Called directly to see the return value: it is false even though the position moved from row
    // 1 to row 3. A false result therefore does not mean that nothing happened.
    EXPECT_FALSE(EditGridKeys(h.grid, rules, Qt::Key_Down, {}));
    EXPECT_EQ(Pos(), (Cell{3, 3})) << "no stop row: the walk ends at the last row";
}

TEST_F(EditKeys, AnEmptyGridLeavesEveryKeyToTheDefault) {
    Fill(0);
    for (int key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Left, Qt::Key_Right}) {
        EXPECT_FALSE(EditGridKeys(h.grid, rules, key, {}));
        EXPECT_FALSE(ListGridKeys(h.grid, key));
    }
    // A grid object with no control behind it must also answer false, so a page may call the rules
    // before its grid is bound.
    CDatatbl unbound;
    EXPECT_FALSE(EditGridKeys(unbound, rules, Qt::Key_Tab, {}));
}

TEST_F(EditKeys, ListKeysMoveRowsWhileThereIsOne) {
    struct Case {
        int from;
        int key;
        int to;
        bool consumed;
    };
    // In a list, Left acts as Up and Right as Down. The key is consumed only if a row lies in that
    // direction, so at row 0 or row 3 it is left to the default handling, and so is Tab.
    const Case cases[] = {
        {1, Qt::Key_Up, 0, true},    {1, Qt::Key_Left, 0, true},   {0, Qt::Key_Up, 0, false},
        {2, Qt::Key_Down, 3, true},  {2, Qt::Key_Right, 3, true},  {3, Qt::Key_Down, 3, false},
        {2, Qt::Key_Tab, 2, false},
    };
    for (const Case& c : cases) {
        At(c.from, 1);
        EXPECT_EQ(ListGridKeys(h.grid, c.key), c.consumed) << c.from << " " << c.key;
        EXPECT_EQ(h.grid.GetPosition().GetRow(), c.to);
    }
}

TEST(DropDownPlacement, BelowTheCellUnlessTooCloseToTheBottom) {
    const QRect desktop(0, 0, 800, 600);
    struct Case {
        QRect editor;
        QSize list;
        QPoint expected;
    };
    // The list starts at the editor's left edge. QRect's bottom is top + height - 1, so an editor
    // at 100 with height 20 gives y 119, and the list covers the editor's last pixel row. Above, y
    // is top - list height - 1: 390 - 131 - 1 = 258 and 560 - 60 - 1 = 499.
    const Case cases[] = {
        {{100, 100, 80, 20}, {120, 150}, {100, 119}},
        // bottom 410 + 130 = 540 = 600 - 3 * 20: still fits below
        {{10, 390, 80, 20}, {120, 130}, {10, 409}},
        // one pixel more does not: above, bottom one pixel over the editor
        {{10, 390, 80, 20}, {120, 131}, {10, 258}},
        {{10, 560, 80, 20}, {120, 60}, {10, 499}},
    };
    for (const Case& c : cases) EXPECT_EQ(DropDownListPosition(c.editor, c.list, desktop), c.expected);
}

TEST_F(EditKeys, DropDownIsPlacedAndAReopenWithin200msIsClosedAgain) {
    DropDownGuard guard;
    // The time is a plain variable handed to the guard, so the test moves it forward by hand
    // instead of waiting. Both handlers take it by reference and see the new value.
    auto now = DropDownGuard::Clock::now();
    bool placed = false;
    h.grid.Events().DropDown = [&](int r, int c) {
        h.log.push_back(gridtest::Str("DropDown", {r, c}));
        placed = PlaceDropDownList(h.grid, guard, r, c, now);
    };
    h.grid.Events().CloseUp = [&](int r, int c) {
        h.log.push_back(gridtest::Str("CloseUp", {r, c}));
        // The guard measures from the close, not from the opening, so each CloseUp has to be
        // recorded or a quick reopen would not be noticed.
        guard.RecordCloseUp(now);
    };
    At(1, 4);
    h.ClickCell(1, 4);
    ASSERT_TRUE(placed);
    QWidget* list = h.grid.GetPosition().GetDropDownHwnd();
    ASSERT_NE(list, nullptr);
    const QRect cell = h.grid.Control()->CurrentCellScreenRect();
    // The expected place is worked out from the list's real size and its own screen, so the check
    // does not depend on fonts or on the resolution.
    EXPECT_EQ(list->pos(), DropDownListPosition(cell, list->size(), list->screen()->geometry()));
    QTest::keyClick(list, Qt::Key_Escape);

    now += std::chrono::milliseconds(150);  // the same click reopens it
    At(1, 4);
    h.ClickCell(1, 4);
    EXPECT_FALSE(placed);
    QApplication::processEvents();
    EXPECT_EQ(h.grid.GetPosition().GetDropDownHwnd(), nullptr) << "the list stays closed";

    // The clock now stands at 400 ms. That is past the 200 ms limit whether it is counted from the
    // Escape at 0 or from the refused opening at 150.
    now += std::chrono::milliseconds(250);
    At(1, 4);
    h.ClickCell(1, 4);
    EXPECT_TRUE(placed) << "a later click opens it again";
    QTest::keyClick(h.grid.GetPosition().GetDropDownHwnd(), Qt::Key_Escape);

    // Only 10 ms have passed since the last close, which would hold back cell (1,4). Row 2 is a
    // different cell, so its list opens.
    now += std::chrono::milliseconds(10);
    At(2, 4);
    h.ClickCell(2, 4);
    EXPECT_TRUE(placed) << "another cell is never held back";
}

}  // namespace
