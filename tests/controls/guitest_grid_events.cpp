// The grid driven by mouse and keyboard: which events come, in which order,
// and what the cells hold afterwards.
#include <gtest/gtest.h>

#include <QListWidget>

#include <functional>

#include "GridTestSupport.h"

using gridtest::GridHarness;
using platform::GridColumnKind;
using Log = std::vector<std::string>;

namespace {

// Sends clicks, keys and program calls to a grid and compares the log of raised events, order
// included, with the expected list, then reads cells and position back. GridHarness supplies the
// grid, the log and the input helpers; the fixture gives it six columns and five rows and empties
// the log before each test. Log entries carry row and column, and for clicks the area as a third
// number: 3 for a cell, 1 for a heading. These constants are the column numbers seen in those
// entries.
constexpr int kPicture = 0, kPort = 1, kMode = 2, kLabel = 3, kOn = 4, kId = 5;

class GridEvents : public ::testing::Test {
protected:
    // Columns come before rows, since Refill writes six values per row. The log is emptied last so
    // that nothing raised during setup counts in a test.
    void SetUp() override {
        CDatatbl& g = h.grid;
        CDatatblColumns cols = g.GetColumns();
        cols.SetCount(6);
        const char* headings[] = {"Type", "Port", "Mode", "Talk\nLabel", "On", "id"};
        for (int c = 0; c < 6; ++c) cols.GetColumn(c).SetHeading(headings[c]);
        for (int c : {kPicture, kPort}) {
            cols.GetColumn(c).SetBackColor(0xC0C0C0);
            // Edit mode 2 makes the picture and port columns read-only: neither typing nor
            // BeginEdit opens an editor there.
            cols.GetColumn(c).SetEditMode(2);
        }
        // Tabs separate the choices, so the list has four items, from 0 for (None) to 3 for Both.
        cols.GetColumn(kMode).SetListItems("(None)\tTalk\tListen\tBoth");
        cols.GetColumn(kOn).SetKind(GridColumnKind::Toggle);
        // The hidden column still holds a value that can be read back, which lets a test tell
        // which record a row holds after deletions.
        cols.GetColumn(kId).SetHidden(true);
        g.SetBackColor(0xC0C0C0);
        Refill(5);
        h.Show();
        h.log.clear();
    }

    // Replaces all rows. Row i gets port i + 1, label P and i + 1, and id 100 + i, so row 2 holds
    // 3, P3 and 102. Handlers also call it in the middle of an event to imitate a page that
    // rebuilds its rows.
    void Refill(int rows) {
        CDatatbl& g = h.grid;
        g.SetRedraw(false);
        g.GetRows().RemoveAll();
        GridValues v(6);
        for (int i = 0; i < rows; ++i) {
            v[kPicture] = GridValue::Picture(i % 3);
            v[kPort] = GridValue::I2(std::int16_t(i + 1));
            v[kMode] = GridValue::Text("(None)");
            v[kLabel] = GridValue::Text("P" + std::to_string(i + 1));
            v[kOn] = GridValue::I2(0);
            v[kId] = GridValue::I2(std::int16_t(100 + i));
            g.GetRows().AddRow(kGridAppendRow, v);
        }
        g.SetRedraw(true);
    }

    // Null while no list is open, so tests assert on it before using it.
    QListWidget* List() { return qobject_cast<QListWidget*>(h.grid.GetPosition().GetDropDownHwnd()); }

    GridHarness h;
};

TEST_F(GridEvents, RefillRaisesNoEventsAndKeepsValuesOfEveryType) {
    Refill(3);
    EXPECT_TRUE(h.log.empty());
    ASSERT_EQ(h.grid.GetRows().GetCount(), 3);
    EXPECT_EQ(h.grid.GetCells().GetCell(2, kPicture).GetValue().PictureIndex(), 2);
    EXPECT_EQ(h.Id(2, kPort), 3);
    EXPECT_EQ(h.Text(1, kLabel), "P2");
    EXPECT_EQ(h.Id(1, kId), 101);
}

TEST_F(GridEvents, ClickOnAnotherRowEntersItWithRowChanged) {
    h.ClickCell(3, kLabel);
    // Click comes first, while the handler can still refuse it; only then do the row and the
    // column change.
    EXPECT_EQ(h.log, (Log{"Click(3,3,3)", "RowChanged(3)", "ColumnChanged(3)"}));
    EXPECT_EQ(h.grid.GetPosition().GetRow(), 3);
    EXPECT_EQ(h.grid.GetPosition().GetColumn(), kLabel);
    EXPECT_EQ(h.grid.GetPosition().GetEditHwnd(), nullptr) << "a first click only enters the cell";
}

TEST_F(GridEvents, RefusedClickLeavesPositionAndOpensNothing) {
    h.refuseClicks = true;
    // A list cell is used because an accepted click would open its list at once.
    h.ClickCell(2, kMode);
    EXPECT_EQ(h.log, (Log{"Click(2,2,3)"}));
    EXPECT_EQ(h.grid.GetPosition().GetRow(), 0);
    EXPECT_EQ(h.grid.GetPosition().GetDropDownHwnd(), nullptr);
}

TEST_F(GridEvents, AClickWhoseHandlerDeletesTheRowEntersNothing) {
    // Replaces the harness's own Click handler, so this one logs for itself, with row and column
    // only.
    h.grid.Events().Click = [this](int, int r, int c, int, bool&) {
        h.log.push_back(gridtest::Str("Click", {r, c}));
        h.grid.GetRows().DeleteRow(r);  // as a page moving a candidate to the members
    };
    h.ClickCell(2, kLabel);
    EXPECT_EQ(h.log, (Log{"Click(2,3)"}));
    EXPECT_EQ(h.grid.GetRows().GetCount(), 4);
    // Row 3 moved up into the clicked place. Entering it would put the position on a record the
    // user never clicked.
    EXPECT_EQ(h.Id(2, kId), 103);
}

TEST_F(GridEvents, TypingIntoACellOfAnotherRowRaisesRowChangedBeforeCellChanged) {
    h.ClickCell(2, kLabel);
    h.Type("CAM1");
    // Typing has opened the editor; Return writes the text, raises CellChanged and closes it.
    h.Key(Qt::Key_Return);
    EXPECT_EQ(h.log, (Log{"Click(2,3,3)", "RowChanged(2)", "ColumnChanged(3)", "CellChanged(2,3)"}));
    EXPECT_EQ(h.Text(2, kLabel), "CAM1");
    EXPECT_EQ(h.grid.GetPosition().GetEditHwnd(), nullptr);
}

TEST_F(GridEvents, ProgramMovingThePositionCommitsTheEditOnItsOwnRowFirst) {
    h.ClickCell(1, kLabel);
    h.Type("X");
    h.log.clear();
    h.grid.GetPosition().SetRow(4);  // as a page's Down key rule does
    // The commit reports row 1 before RowChanged(4), so a handler still finds the edited record.
    // Row 4 keeping P5 shows that the text did not follow the move.
    EXPECT_EQ(h.log, (Log{"CellChanged(1,3)", "RowChanged(4)"}));
    EXPECT_EQ(h.Text(1, kLabel), "X");
    EXPECT_EQ(h.Text(4, kLabel), "P5");
}

TEST_F(GridEvents, ClickingElsewhereCommitsTheEditBeforeTheNewRowIsEntered) {
    h.ClickCell(1, kLabel);
    h.Type("AB");
    h.log.clear();
    h.ClickCell(3, kPort);
    // The commit comes even before the Click event, so the click handler already sees the new
    // text.
    EXPECT_EQ(h.log, (Log{"CellChanged(1,3)", "Click(3,1,3)", "RowChanged(3)", "ColumnChanged(1)"}));
    EXPECT_EQ(h.Text(1, kLabel), "AB");
}

// A commit whose handler fills the rows again (a page putting the edited
// row where its sort wants it) leaves other records under the cells: the
// click or move that caused the commit lands on none of them.
TEST_F(GridEvents, AMoveWhoseCommitRebuiltTheRowsIsDropped) {
    // Rebuilding inside the commit also throws away the typed X, so each turn below starts from
    // the same rows.
    h.grid.Events().CellChanged = [this](int r, int c) {
        h.log.push_back(gridtest::Str("CellChanged", {r, c}));
        Refill(5);
    };
    const struct {
        const char* name;
        std::function<void()> move;
    } moves[] = {
        {"click on a toggle", [this] { h.ClickCell(3, kOn); }},
        {"click on a list", [this] { h.ClickCell(3, kMode); }},
        {"the program's move", [this] { h.grid.GetPosition().SetRow(3); }},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.name);
        // The rebuild leaves the position at row 0, so every turn first enters row 1 again and
        // opens an editor there.
        h.ClickCell(1, kLabel);
        h.Type("X");
        h.log.clear();
        m.move();
        // Gives anything the move may have queued a chance to run before the log is checked.
        QApplication::processEvents();
        // Neither a Click nor a RowChanged follows the commit; the toggle stays at 0 and no list
        // opens.
        EXPECT_EQ(h.log, (Log{"CellChanged(1,3)"}));
        EXPECT_EQ(h.grid.GetPosition().GetRow(), 0) << "where the rebuild left it";
        EXPECT_EQ(h.Text(3, kOn), "0");
        EXPECT_EQ(h.grid.GetPosition().GetDropDownHwnd(), nullptr);
    }
}

TEST_F(GridEvents, EscapeOrAnUnchangedTextRaisesNoCellChanged) {
    h.ClickCell(1, kLabel);
    h.Type("ZZ");
    h.Key(Qt::Key_Escape);
    EXPECT_EQ(h.Text(1, kLabel), "P2");
    h.Key(Qt::Key_F2);  // editor opens with the cell's text
    h.Key(Qt::Key_Return);
    // The log also holds the events of the first click, so it is searched for CellChanged instead
    // of being compared as a whole.
    for (const auto& e : h.log) EXPECT_EQ(e.find("CellChanged"), std::string::npos) << e;
}

TEST_F(GridEvents, ClickOnTheCurrentTextCellOrDoubleClickOpensTheEditor) {
    h.ClickCell(2, kLabel);
    EXPECT_EQ(h.grid.GetPosition().GetEditHwnd(), nullptr);
    // The first click entered the cell; the second finds it current already and opens the editor.
    h.ClickCell(2, kLabel);
    ASSERT_NE(h.grid.GetPosition().GetEditHwnd(), nullptr);
    h.Key(Qt::Key_Escape);
    h.log.clear();
    h.DoubleClickCell(2, kLabel);
    // A double click logs other entries too, so only the presence of this one is checked.
    EXPECT_NE(std::find(h.log.begin(), h.log.end(), "DblClick(2,3,3)"), h.log.end());
    EXPECT_NE(h.grid.GetPosition().GetEditHwnd(), nullptr);
}

TEST_F(GridEvents, ReadOnlyColumnsTakeNoTyping) {
    h.ClickCell(2, kPort);
    h.Type("9");
    EXPECT_EQ(h.grid.GetPosition().GetEditHwnd(), nullptr);
    EXPECT_EQ(h.Id(2, kPort), 3);
    // The program's own request to edit is refused as well, not just typing.
    h.grid.GetPosition().BeginEdit();
    EXPECT_EQ(h.grid.GetPosition().GetEditHwnd(), nullptr);
}

TEST_F(GridEvents, DropDownChoiceRaisesDropDownCloseUpThenCellChanged) {
    h.ClickCell(3, kMode);
    QListWidget* list = List();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->count(), 4);
    // Keys go to the list, which starts on the cell's (None): two steps down reach item 2, Listen.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(h.log, (Log{"Click(3,2,3)", "RowChanged(3)", "ColumnChanged(2)", "DropDown(3,2)", "CloseUp(3,2)",
                          "CellChanged(3,2)"}));
    EXPECT_EQ(h.Text(3, kMode), "Listen");
    EXPECT_EQ(h.grid.GetPosition().GetDropDownHwnd(), nullptr);
}

TEST_F(GridEvents, DropDownClosedWithoutAChangeRaisesOnlyCloseUp) {
    struct Case {
        const char* name;
        std::function<void(QListWidget*)> close;
    };
    const Case cases[] = {
        {"escape", [](QListWidget* l) { QTest::keyClick(l, Qt::Key_Escape); }},
        {"same item", [](QListWidget* l) { QTest::keyClick(l, Qt::Key_Return); }},
        {"clicked item", [](QListWidget* l) {
             QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(0)).center());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The turn before ended on the mode cell, so going to the label first makes the next click
        // enter that cell anew and open its list.
        h.ClickCell(1, kLabel);
        h.ClickCell(1, kMode);
        ASSERT_NE(List(), nullptr);
        h.log.clear();
        c.close(List());
        // Choosing the value the cell already has counts as no change, just like Escape.
        EXPECT_EQ(h.log, (Log{"CloseUp(1,2)"}));
        EXPECT_EQ(h.Text(1, kMode), "(None)");
    }
}

TEST_F(GridEvents, ClickingAListItemChoosesIt) {
    h.ClickCell(0, kMode);
    QListWidget* list = List();
    ASSERT_NE(list, nullptr);
    // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to
    // the list widget.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(3)).center());
    EXPECT_EQ(h.Text(0, kMode), "Both");
    EXPECT_EQ(h.log.back(), "CellChanged(0,2)");
}

TEST_F(GridEvents, ToggleCellsFlipOnClickAndSpace) {
    // One click both enters a toggle cell and flips it, unlike a text cell. Space then flips the
    // cell that is current.
    h.ClickCell(2, kOn);
    EXPECT_EQ(h.Id(2, kOn), 1);
    EXPECT_EQ(h.log.back(), "CellChanged(2,4)");
    h.Key(Qt::Key_Space);
    EXPECT_EQ(h.Id(2, kOn), 0);
    EXPECT_EQ(h.log.back(), "CellChanged(2,4)");
}

// Values, widths, colours and hiding set by code are silent, unlike SetRow, which raises
// RowChanged. Hiding and showing the column keeps its width of 123.
TEST_F(GridEvents, ValuesAndWidthsSetByTheProgramRaiseNothing) {
    h.grid.GetCells().GetCell(1, kLabel).SetValue(GridValue::Text("NEW"));
    h.grid.GetColumns().GetColumn(kLabel).SetWidth(123);
    h.grid.GetColumns().GetColumn(kLabel).SetHidden(true);
    h.grid.GetColumns().GetColumn(kLabel).SetHidden(false);
    h.grid.GetCells().GetCell(1, kLabel).SetBackColor(0xC0C0C0);
    EXPECT_TRUE(h.log.empty());
    EXPECT_FLOAT_EQ(h.grid.GetColumns().GetColumn(kLabel).GetWidth(), 123.0f);
    EXPECT_EQ(h.grid.Control()->View()->horizontalHeader()->sectionSize(kLabel), 123);
}

TEST_F(GridEvents, DraggingAHeadingBorderRaisesColumnResizedOnceWithTheNewWidth) {
    QHeaderView* header = h.grid.Control()->View()->horizontalHeader();
    h.grid.GetColumns().GetColumn(kPort).SetWidth(60);
    // The last pixel of the section, where the header takes a press as grabbing the border.
    const int edge = header->sectionViewportPosition(kPort) + header->sectionSize(kPort) - 1;
    const int y = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    // The width changes in several steps, but a single event is expected for the whole drag.
    for (int dx = 5; dx <= 40; dx += 5) QTest::mouseMove(header->viewport(), QPoint(edge + dx, y));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 40, y));
    EXPECT_EQ(h.log, (Log{"ColumnResized(1)"}));
    EXPECT_FLOAT_EQ(h.grid.GetColumns().GetColumn(kPort).GetWidth(), float(header->sectionSize(kPort)));
    // From 60, a drag of 40 pixels should give about 100; the looser bound leaves room for how the
    // header starts a drag.
    EXPECT_GT(h.grid.GetColumns().GetColumn(kPort).GetWidth(), 90.0f);
}

TEST_F(GridEvents, HeadingAndRightClicksCarryTheirAreaAndMoveNothing) {
    h.ClickHeading(kLabel);
    h.RightClickCell(3, kPort);
    // The heading row is numbered -4. Neither click moves the position, which stays at row 0.
    EXPECT_EQ(h.log, (Log{"Click(-4,3,1)", "RightClick(3,1,3)"}));
    EXPECT_EQ(h.grid.GetPosition().GetRow(), 0);
}

TEST_F(GridEvents, KeyDownCanSwallowAKeyAndPreTranslateRunsFirst) {
    std::vector<int> seen;
    // The key comes by reference, and setting it to 0 keeps it from the grid.
    h.grid.Events().KeyDown = [&](int& key, Qt::KeyboardModifiers) {
        seen.push_back(key);
        if (key == Qt::Key_Down) key = 0;
    };
    // Returning true ends the key's way before KeyDown, which is why PageDown is missing from
    // seen.
    h.grid.Events().PreTranslateKey = [&](int key, Qt::KeyboardModifiers) { return key == Qt::Key_PageDown; };
    h.Key(Qt::Key_Down);
    h.Key(Qt::Key_PageDown);
    EXPECT_EQ(h.grid.GetPosition().GetRow(), 0) << "both keys were kept from the grid";
    EXPECT_EQ(seen, (std::vector<int>{Qt::Key_Down}));
    h.Key(Qt::Key_Up);
    EXPECT_EQ(seen.back(), Qt::Key_Up);
}

TEST_F(GridEvents, ArrowKeysMoveThePositionAndSkipHiddenColumns) {
    h.Key(Qt::Key_Down);
    h.Key(Qt::Key_End);
    EXPECT_EQ(h.grid.GetPosition().GetRow(), 1);
    // End goes to the last visible column, 4; the hidden id is column 5.
    EXPECT_EQ(h.grid.GetPosition().GetColumn(), kOn) << "the hidden id column is not entered";
    EXPECT_EQ(h.log, (Log{"RowChanged(1)", "ColumnChanged(4)"}));
}

TEST_F(GridEvents, UnhandledTabLeavesTheGrid) {
    h.Key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), h.after);
}

TEST_F(GridEvents, MoveNextAndPreviousWrapRowsAndStopAtTheEnds) {
    // The position object reads the grid's present state, so one copy serves for all the moves.
    CDatatblPosition pos = h.grid.GetPosition();
    pos.SetRow(0);
    pos.SetColumn(kOn);
    pos.MoveNext();
    // Column 5 is hidden, so the step after column 4 goes to the first column of the next row. At
    // (4, 4) and (0, 0) there is nowhere to go and the position stays.
    EXPECT_EQ(std::make_pair(pos.GetRow(), pos.GetColumn()), std::make_pair(1, 0));
    pos.MovePrevious();
    EXPECT_EQ(std::make_pair(pos.GetRow(), pos.GetColumn()), std::make_pair(0, kOn));
    pos.SetRow(4);
    pos.MoveNext();
    EXPECT_EQ(std::make_pair(pos.GetRow(), pos.GetColumn()), std::make_pair(4, kOn));
    pos.SetRow(0);
    pos.SetColumn(0);
    pos.MovePrevious();
    EXPECT_EQ(std::make_pair(pos.GetRow(), pos.GetColumn()), std::make_pair(0, 0));
}

TEST_F(GridEvents, TheProgramSettingTheRowRaisesRowChangedOnlyWhenItChanges) {
    h.grid.GetPosition().SetRow(2);
    h.grid.GetPosition().SetRow(2);
    h.grid.GetPosition().SetRow(99);
    // The second call names the row already current and the third a row beyond the five, so
    // neither raises anything.
    EXPECT_EQ(h.log, (Log{"RowChanged(2)"}));
}

TEST_F(GridEvents, ColoursReadBackAsSetWithMinusOneForNoOwnColour) {
    CDatatblCell cell = h.grid.GetCells().GetCell(1, kLabel);
    EXPECT_EQ(cell.GetBackColor(), -1);
    cell.SetBackColor(0xC0C0C0);
    EXPECT_EQ(cell.GetBackColor(), 0xC0C0C0);
    h.grid.GetRows().GetRow(2).SetBackColor(0x808000);
    const auto& model = h.grid.Control()->Model();
    // 0x808000 is teal: red 0, green 0x80, blue 0x80.
    const QColor teal = model.data(model.index(2, kPort), Qt::BackgroundRole).value<QBrush>().color();
    // Column 1 has its own grey from SetUp, so this also shows a row's colour winning over a
    // column's.
    EXPECT_EQ(teal, QColor(0, 0x80, 0x80));
    EXPECT_EQ(model.EffectiveColor(1, kLabel), 0xC0C0C0u);
    // This cell, its row and its column have no colour of their own. White shows that the grid's
    // own back colour does not reach the cells.
    EXPECT_EQ(model.EffectiveColor(0, kLabel), 0xFFFFFFu);
    EXPECT_EQ(h.grid.GetColumns().GetColumn(kPort).GetBackColor(), 0xC0C0C0);
}

TEST_F(GridEvents, SelectionIsShownOnlyWithSelectionModeOn) {
    // A row can stay marked while marks are not shown, so both conditions are needed.
    auto selected = [&](int r) {
        const auto& m = h.grid.Control()->Model();
        return m.SelectionShown() && m.Row(r).selected;
    };
    // First and last row are both included, so (2, 2) marks one row; the third argument sets or
    // clears the mark.
    h.grid.GetRows().SelectRange(2, 2, true);
    EXPECT_TRUE(selected(2));
    h.grid.GetRows().SetSelectionMode(0);
    EXPECT_FALSE(selected(2));
    h.grid.GetRows().SetSelectionMode(1);
    h.grid.GetRows().SelectRange(3, 3, true);
    h.grid.GetRows().SelectRange(3, 3, false);
    EXPECT_FALSE(selected(3));
    h.grid.GetRows().SelectRange(9, 9, true);  // beyond the rows: nothing
}

TEST_F(GridEvents, DeletingRowsKeepsThePositionInsideTheGrid) {
    h.grid.GetPosition().SetRow(4);
    h.log.clear();
    h.grid.GetRows().DeleteRow(4);
    // A row number beyond the end deletes nothing: the count stays at 4.
    h.grid.GetRows().DeleteRow(17);
    EXPECT_EQ(h.grid.GetRows().GetCount(), 4);
    // The position stood on the deleted last row and steps back to the new last one.
    EXPECT_EQ(h.grid.GetPosition().GetRow(), 3);
    h.grid.GetRows().RemoveAll();
    EXPECT_EQ(h.grid.GetRows().GetCount(), 0);
    h.Key(Qt::Key_Down);
    h.ClickHeading(kPort);
    // The log was emptied before the deletions, so it also shows that they moved the position
    // without a RowChanged, and that Down on an empty grid raises nothing.
    EXPECT_EQ(h.log, (Log{"Click(-4,1,1)"}));
}

TEST_F(GridEvents, PictureCellsShowTheTypePicture) {
    const auto& model = h.grid.Control()->Model();
    const QPixmap pic = model.data(model.index(1, kPicture), Qt::DecorationRole).value<QPixmap>();
    EXPECT_EQ(pic.size(), QSize(16, 16));
    // An index without a picture gives an empty pixmap.
    h.grid.GetCells().GetCell(1, kPicture).SetValue(GridValue::Picture(57));
    EXPECT_TRUE(model.data(model.index(1, kPicture), Qt::DecorationRole).value<QPixmap>().isNull());
}

TEST_F(GridEvents, HeadingRowAndDataRowHeightsAreReadable) {
    CDatatblRows rows = h.grid.GetRows();
    EXPECT_GT(rows.GetHeight(), 0.0f);
    // Row -4 is the heading row, as in the click events; the line break in the Talk heading makes
    // it two lines high.
    EXPECT_GT(rows.GetRow(-4).GetHeight(), rows.GetHeight()) << "two-line headings";
    EXPECT_GE(rows.GetVisibleCount(2), 5);
}

// Katakana entry opens the editor when needed and posts the character to it;
// a page that watches KeyDown (the routes grid) must not swallow it.
TEST_F(GridEvents, ACharacterPostedToTheEditorIsTypedWhateverThePageWatches) {
    struct Case {
        const char* name;
        bool watchKeyDown;
        bool editorOpen;
    };
    const Case cases[] = {
        {"no KeyDown handler, editor opened for it", false, false},
        {"KeyDown handler, editor opened for it", true, false},
        {"KeyDown handler, editor already open", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> keys;
        // Set or removed at the start of every turn, so no handler keeps referring to the key list
        // of the turn before.
        if (c.watchKeyDown)
            h.grid.Events().KeyDown = [&](int& key, Qt::KeyboardModifiers) { keys.push_back(key); };
        else
            h.grid.Events().KeyDown = nullptr;
        h.grid.GetPosition().SetRow(2);
        h.grid.GetPosition().SetColumn(kLabel);
        // Typing opens the editor holding A, so the posted character is added after it. In the
        // other cases BeginEdit opens it, and the character replaces P3.
        if (c.editorOpen) h.Type("A");
        CDatatblPosition pos = h.grid.GetPosition();
        if (!pos.GetEditHwnd()) pos.BeginEdit();
        ASSERT_NE(pos.GetEditHwnd(), nullptr);
        PostCharToEditor(pos.GetEditHwnd(), 0xB6);
        // The character is only queued until here. Sending Return first would commit the cell
        // without it.
        QApplication::processEvents();
        h.Key(Qt::Key_Return);
        EXPECT_EQ(h.Text(2, kLabel), c.editorOpen ? "A\xB6" : "\xB6");
        for (int k : keys) EXPECT_NE(k, 0) << "a posted character is no key press";
        // Puts back the text from SetUp so that the next case starts alike.
        h.grid.GetCells().GetCell(2, kLabel).SetValue(GridValue::Text("P3"));
    }
}

TEST(GridBinding, UnboundOrDestroyedGridDoesNothing) {
    CDatatbl grid;
    // Without a control behind it, the wrapper answers with neutral values: 0 for counts, -1 for a
    // colour, and moves do nothing.
    EXPECT_EQ(grid.GetRows().GetCount(), 0);
    EXPECT_EQ(grid.GetRows().AddRow(kGridAppendRow, GridValues(3)), 0);
    EXPECT_EQ(grid.GetCells().GetCell(0, 0).GetBackColor(), -1);
    grid.GetPosition().MoveNext();
    // Handlers belong to the wrapper, so they can be set before Create.
    grid.Events().RowChanged = [](int) {};
    {
        QWidget page;
        grid.Create(&page, 1388);
        grid.GetColumns().SetCount(2);
        EXPECT_TRUE(grid.IsBound());
    }
    // The page has taken its child control with it, while the wrapper lives on; it must notice
    // this and answer as if never bound.
    EXPECT_FALSE(grid.IsBound());
    EXPECT_EQ(grid.GetColumns().GetCount(), 0);
}

}  // namespace
