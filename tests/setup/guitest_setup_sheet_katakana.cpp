// Katakana entry in a grid of a Setup page inside a property sheet: which keys are
// translated and where the characters land.
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "controls/Datatbl.h"
#include "platform/gui/PropertyPage.h"
#include "platform/gui/PropertySheet.h"
#include "setup/Katakana.h"
#include "tests/support/EventWait.h"

namespace {

// A page with one label grid whose columns 1 and 2 take katakana.
class LabelsPage : public CPropertyPage {
public:
    // One state for the whole page, not one per cell, so a pending first letter survives a move to
    // another cell.
    RomajiEntryState romaji;
    CDatatbl grid;
    LabelsPage() {
        resize(400, 240);
        grid.Create(this, 1200, QRect(5, 5, 390, 230));
        platform::GridControl* g = grid.Control();
        g->SetColumnCount(4);
        for (int r = 0; r < 3; ++r) g->AddRow(kGridAppendRow, {GridValue::Text(""), GridValue::Text(""), GridValue::Text(""), GridValue::Text("")});
    }
    // The sheet offers key events here before the target widget gets them. A key that
    // HandleRomajiKey does not take, such as one for column 3, goes on to the grid as ordinary
    // typing.
    bool PreTranslateMessage(QObject* target, QEvent* event) override {
        static constexpr std::array<int, 2> kServed = {1, 2};
        return HandleRomajiKey(romaji, grid, kServed, target, event);
    }
};

class KatakanaGrid : public ::testing::Test {
protected:
    std::unique_ptr<CPropertySheet> sheet;
    LabelsPage* page = nullptr;

    void SetUp() override {
        sheet = std::make_unique<CPropertySheet>(QStringLiteral("Setup"), nullptr, 0);
        page = new LabelsPage;
        sheet->AddPage(page, QStringLiteral("Labels"));
        sheet->Create();
        sheet->CreateSheetButtons(0, 0, {});
        sheet->activateWindow();
        // A widget receives keyboard focus only in an active window, so this wait has to come
        // before setFocus, or Type would find no focus widget.
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get(), testsupport::kEventWaitMs));
        Grid()->View()->setFocus();
        QApplication::processEvents();
    }
    platform::GridControl* Grid() const { return page->grid.Control(); }
    QWidget* Focus() const { return QApplication::focusWidget(); }
    void Type(const char* keys) {
        for (const char* k = keys; *k; ++k) {
            // Looked up again for each key, because the first inserted character opens an editor
            // that takes the focus from the grid view.
            QWidget* target = Focus() ? Focus() : Grid()->View();
            QTest::keyClick(target, *k);
            QApplication::processEvents();
        }
    }
    // Return stores the text of an open editor. With no editor open, the cell is read as it
    // stands.
    std::string Commit(int row, int column) {
        if (QWidget* editor = Grid()->EditWindow()) QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        return Grid()->CellValue(row, column).ToText();
    }
};

TEST_F(KatakanaGrid, RomajiInAServedCellOpensTheEditorAndInsertsKatakana) {
    page->romaji.mode = 1;
    Grid()->SetCurrentRow(1);
    Grid()->SetCurrentColumn(2);
    ASSERT_EQ(Grid()->EditWindow(), nullptr);
    Type("KAyu-9");
    // KA gives B6, lower-case yu the small AD and the hyphen B0, while 9 is no romaji key and
    // arrives unchanged. The literal is split because "\xB09" would be read as one longer hex
    // escape.
    EXPECT_EQ(Commit(1, 2), "\xB6\xAD\xB0"
                            "9");
}

TEST_F(KatakanaGrid, WithTheModeOffOrInAnotherColumnKeysAreTypedNormally) {
    // Mode off, a column that is not served, keys outside the romaji set, and finally a translated
    // pair as the counter-check.
    struct Case {
        int mode, column;
        const char* keys;
        std::string stored;
    } cases[] = {
        {0, 1, "KA", "KA"},
        {1, 3, "KA", "KA"},
        {1, 1, "1 .", "1 ."},
        {1, 1, "WO", "\xA6"},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Drops a letter left pending by the case before. The mode is set afterwards because this
        // resets it as well.
        page->romaji = {};
        page->romaji.mode = c.mode;
        Grid()->SetCurrentRow(row % 3);
        Grid()->SetCurrentColumn(c.column);
        // Four cases share three rows: the last one returns to row 0, column 1, where the first
        // stored "KA".
        Grid()->SetCellValue(row % 3, c.column, GridValue::Text(""));
        Grid()->View()->setFocus();
        Type(c.keys);
        EXPECT_EQ(Commit(row % 3, c.column), c.stored);
        ++row;
    }
}

TEST_F(KatakanaGrid, ADeadKeyInsertsNothingAndThePendingLetterFollowsToTheNextCell) {
    page->romaji.mode = 1;
    Grid()->SetCurrentRow(0);
    Grid()->SetCurrentColumn(1);
    Type("B");
    EXPECT_EQ(Grid()->EditWindow(), nullptr) << "nothing to insert: no editor";
    Type("K");
    Grid()->SetCurrentRow(2);
    Grid()->View()->setFocus();
    Type("I");
    EXPECT_EQ(Commit(2, 1), "\xB7");
    EXPECT_EQ(Grid()->CellValue(0, 1).ToText(), "");
}

}  // namespace
