// Katakana entry on every Setup page that offers it, typed as a keyboard
// sends it: the Shift key goes down before the capital letters of a word.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "controls/ControlId.h"
#include "model/CodeTables.h"
#include "platform/gui/GridControl.h"
#include "platform/gui/PropertySheet.h"
#include "setup/CtlDtmfSeq.h"
#include "setup/SetLinkingPg.h"
#include "setup/SetPortsPg.h"
#include "setup/SetupInstall.h"
#include "tests/app/AppFixture.h"
#include "tests/support/EventWait.h"

namespace {

// Several passes, so that events queued while earlier ones are handled get delivered too.
void Settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// Starts the application with Katakana entry enabled and with card 1 and port 1 configured, before
// a page is opened.
class KatakanaPages : public AppTest {
protected:
    void SetUp() override {
        Create();
        InstallSetup(*app);
        // A fatal failure here keeps the test body from running.
        ASSERT_TRUE(Start({"/K"}));
        app->Settings()->m_bEnableKatakana = 1;
        g_pConfig->SetCardType(1, 8);
        g_pConfig->SetPortFunction(1, model::portfn::Vks720);
        // Copied last, so the image and its snapshot agree when the sheet opens.
        g_pConfigSnapshot->CopyFrom(*g_pConfig);
    }
    CPropertySheet* Sheet() const { return dynamic_cast<CPropertySheet*>(app->SetupSheet()); }

    // Shift held down over the letters, as for a word typed in capitals.
    static void TypeCapitals(QWidget* target, const char* letters) {
        // Shift arrives as a key press of its own, before a letter does, and stays down until the
        // word is finished.
        QTest::keyPress(target, Qt::Key_Shift);
        for (const char* c = letters; *c; ++c) {
            // Asked again for each letter, because a letter may open an editor that takes the
            // focus.
            QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : target;
            // Works for A to Z only: 'K' - 'A' is 10, and Key_A + 10 is Key_K.
            const auto key = static_cast<Qt::Key>(Qt::Key_A + (*c - 'A'));
            QTest::keyPress(focus, key, Qt::ShiftModifier);
            // Goes to the widget that got the press, even if the press has moved the focus.
            QTest::keyRelease(focus, key, Qt::ShiftModifier);
            QApplication::processEvents();
        }
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : target;
        QTest::keyRelease(focus, Qt::Key_Shift);
    }
};

TEST_F(KatakanaPages, ACapitalPairTypedIntoACellNotBeingEditedGivesItsKana) {
    struct Case {
        const char* page;
        int index, box, grid, column;
    };
    const Case cases[] = {
        {"Hardware and Labels, talk label", 0, CSetPortsPg::kIdEnterKatakana, CSetPortsPg::kIdPortsGrid, 4},
        {"Hardware and Labels, description", 0, CSetPortsPg::kIdEnterKatakana, CSetPortsPg::kIdPortsGrid, 6},
        {"Attachments, relay name", 1, CCtlDtmfSeq::kIdEnterKatakana, CCtlDtmfSeq::kIdRelaysGrid, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        View()->ShowSetupSheet(c.index);
        Settle();
        ASSERT_NE(Sheet(), nullptr);
        QWidget* page = Sheet()->GetActivePage();
        auto* box = qobject_cast<QAbstractButton*>(FindControl(page, c.box));
        ASSERT_TRUE(box && box->isVisible());
        // Clicked only when unchecked, as a click would otherwise switch the mode off.
        if (!box->isChecked()) box->click();
        auto* grid = qobject_cast<platform::GridControl*>(FindControl(page, c.grid));
        ASSERT_NE(grid, nullptr);
        ASSERT_GT(grid->RowCount(), 0);
        // The cell is chosen by calls and not by a click, so no editor opens; the check on
        // EditWindow below confirms that starting point.
        grid->SetCurrentRow(0);
        grid->SetCurrentColumn(c.column);
        Sheet()->activateWindow();
        // Without an active window there is no focus widget, and the focus check below could not
        // hold.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Sheet(), testsupport::kEventWaitMs));
        grid->View()->setFocus();
        Settle();
        ASSERT_EQ(QApplication::focusWidget(), grid->View());
        ASSERT_EQ(grid->EditWindow(), nullptr);

        TypeCapitals(grid->View(), "KAME");
        auto* editor = qobject_cast<QLineEdit*>(grid->EditWindow());
        ASSERT_NE(editor, nullptr);
        // KA, then ME: no plain letter gets into the cell.
        EXPECT_EQ(editor->text(), QString::fromUtf16(u"\uFF76\uFF92"));
        // The pending edit and the modified flag are cleared before Cancel, so the sheet closes
        // with nothing outstanding and the next case opens it afresh.
        grid->DropPendingEdit();
        app->SetModified(false);
        Sheet()->CancelButton()->click();
        Settle();
    }
}

}  // namespace
