// Which window a message box belongs to, and where the activation and the
// focus are once it is answered: the window the user was in when it opened,
// never the splash or a window on its way out. A box whose window goes while
// it is open goes with it, and its caller gets the box's safe answer.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include <functional>
#include <string>

#include "app/CommProgressDlg.h"
#include "app/SplashWnd.h"
#include "configure/ConfigureInstall.h"
#include "controls/ControlId.h"
#include "diagnostics/HardwareStatusDlg.h"
#include "model/MessageBoxes.h"
#include "platform/gui/GridControl.h"
#include "platform/gui/PropertySheet.h"
#include "platform/gui/QtMessageBoxService.h"
#include "setup/SetPortsPg.h"
#include "setup/SetPortsRules.h"
#include "setup/SetupInstall.h"
#include "tests/app/AppFixture.h"
#include "tests/support/EventWait.h"
#include "tests/support/QtBoxAnswerer.h"
#include "tests/support/Settle.h"

namespace {

using testsupport::Settle;

class BoxOwners : public AppTest {
protected:
    platform::QtMessageBoxService qtBoxes;
    platform::MessageBoxService* previous = nullptr;

    void SetUp() override {
        Create();
        InstallSetup(*app);
        InstallConfigure(*app);
        ASSERT_TRUE(Start({"/K"}));
        Frame()->showMaximized();
        Settle();
        previous = platform::SetMessageBoxService(&qtBoxes);
    }
    void TearDown() override {
        platform::SetMessageBoxService(previous);
        // As the user ends the program: the main window takes its windows along.
        if (app && Frame()) {
            app->SetModified(false);
            Frame()->close();
            Settle();
        }
        CSplashWnd::SetPictureSource(nullptr);
        CSplashWnd::EnableSplashScreen(false);
        AppTest::TearDown();
    }
    CPropertySheet* Open(bool setup) {
        if (setup) View()->ShowSetupSheet(0);
        else View()->ShowConfigSheet(0);
        Settle();
        auto* sheet = dynamic_cast<CPropertySheet*>(setup ? app->SetupSheet() : app->ConfigSheet());
        if (sheet) Activate(sheet);
        return sheet;
    }
    // The Setup sheet's first page with its labels grid on the fixed groups.
    static CSetPortsPg* ShowFixedGroups(CPropertySheet* sheet) {
        auto* page = dynamic_cast<CSetPortsPg*>(sheet->GetActivePage());
        if (!page) return nullptr;
        QTest::mouseClick(qobject_cast<QAbstractButton*>(FindControl(page, CSetPortsPg::kIdFixedGroups)), Qt::LeftButton);
        Settle();
        return page;
    }
    static void Activate(QWidget* window) {
        window->show();
        window->activateWindow();
        // isActiveWindow() may hold for a window the platform has yet to activate.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }, testsupport::kEventWaitMs));
    }
    // The window that has the activation and the widget that has the focus,
    // as the platform sees them once the box has gone.
    static void ExpectActiveWithFocus(QWidget* window, QWidget* focus) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }, testsupport::kEventWaitMs))
            << "active: " << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString()
                                                            : std::string("none"));
        EXPECT_EQ(QGuiApplication::focusWindow(), window->windowHandle()) << "where the next keys go";
        if (focus) {
            EXPECT_EQ(QApplication::focusWidget(), focus);
        }
    }
    static QString NameOf(const QWidget* w) { return w ? w->objectName() + " " + w->metaObject()->className() : "none"; }
};

// The case the user meets: a taken label typed into a Fixed Groups talk cell
// of Setup; after OK the next keys go to the sheet, to the widget that had
// the focus when the box opened.
TEST_F(BoxOwners, TheDuplicateLabelBoxGivesTheSheetItsFocusBack) {
    g_pConfig->SetLabelText(3, "CAM1", 1);
    g_pConfig->SetLabelText(3, "CAM1", 2);
    CPropertySheet* sheet = Open(true);
    ASSERT_NE(sheet, nullptr);
    CSetPortsPg* page = ShowFixedGroups(sheet);
    ASSERT_NE(page, nullptr);
    CDatatbl& grid = page->LabelsGrid();
    int row = -1;
    for (int r = 0; r < grid.GetRows().GetCount(); ++r)
        if (grid.GetCells().GetCell(r, setports::kLblIndex).GetValue().ToInt16() == 2) row = r;
    ASSERT_GE(row, 0);
    grid.GetCells().GetCell(row, setports::kLblTalk).EnsureVisible();
    QTest::mouseClick(grid.Control()->View()->viewport(), Qt::LeftButton, {},
                      grid.Control()->CellRect(row, setports::kLblTalk).center());
    Settle();
    auto keyTarget = [&]() -> QWidget* {
        QWidget* editor = grid.GetPosition().GetEditHwnd();
        return editor ? editor : grid.Control()->View();
    };

    testsupport::QtBoxAnswerer answerer;
    QPointer<QWidget> focusAtBox;
    answerer.whileOpen = [&](QMessageBox*) { focusAtBox = sheet->focusWidget(); };
    QTest::keyClicks(keyTarget(), "CAM1");
    QTest::keyClick(keyTarget(), Qt::Key_Return);
    Settle();

    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0].text.rfind("This label name is already assigned", 0), 0u) << answerer.seen[0].text;
    EXPECT_EQ(answerer.seen[0].parent, sheet) << NameOf(answerer.seen[0].parent).toStdString();
    ASSERT_FALSE(focusAtBox.isNull());
    EXPECT_TRUE(grid.Control()->isAncestorOf(focusAtBox));
    ExpectActiveWithFocus(sheet, focusAtBox);
    // Typed over the cell as if the box had never been.
    QTest::keyClick(QGuiApplication::focusWindow(), 'D');
    Settle();
    auto* editor = qobject_cast<QLineEdit*>(grid.GetPosition().GetEditHwnd());
    ASSERT_NE(editor, nullptr) << "the key reached the grid";
    EXPECT_EQ(editor->text(), "D");
}

// A box raised while a cell is being typed (the status poll's, from its
// timer): the editor closes with what was typed as the box takes the focus,
// and the focus comes back to the grid, so the next key edits the cell again
// instead of going to the first control of the sheet.
TEST_F(BoxOwners, ABoxOverAnOpenCellEditorGivesTheFocusBackToTheGrid) {
    CPropertySheet* sheet = Open(true);
    ASSERT_NE(sheet, nullptr);
    CSetPortsPg* page = ShowFixedGroups(sheet);
    ASSERT_NE(page, nullptr);
    CDatatbl& grid = page->LabelsGrid();
    ASSERT_GT(grid.GetRows().GetCount(), 0);
    grid.GetCells().GetCell(0, setports::kLblTalk).EnsureVisible();
    QTest::mouseClick(grid.Control()->View()->viewport(), Qt::LeftButton, {},
                      grid.Control()->CellRect(0, setports::kLblTalk).center());
    Settle();
    QTest::keyClicks(QApplication::focusWidget(), "AB");
    Settle();
    QPointer<QWidget> editor = grid.GetPosition().GetEditHwnd();
    ASSERT_FALSE(editor.isNull());
    ASSERT_EQ(QApplication::focusWidget(), editor);

    testsupport::QtBoxAnswerer answerer;
    // Answered once it has taken the activation from the sheet, as a user does.
    answerer.answerWhen = [] { return qobject_cast<QMessageBox*>(QApplication::activeWindow()) != nullptr; };
    platform::AppMessageBox("The Frame is Not Responding!");
    Settle();

    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.unmetConditions, 0);
    EXPECT_EQ(answerer.seen[0].parent, sheet) << NameOf(answerer.seen[0].parent).toStdString();
    EXPECT_TRUE(editor.isNull()) << "the editor closed as the sheet lost the focus";
    EXPECT_EQ(grid.GetCells().GetCell(0, setports::kLblTalk).GetValue().ToText(), "AB");
    ExpectActiveWithFocus(sheet, grid.Control()->View());
    QTest::keyClick(QGuiApplication::focusWindow(), 'D');
    Settle();
    auto* reopened = qobject_cast<QLineEdit*>(grid.GetPosition().GetEditHwnd());
    ASSERT_NE(reopened, nullptr) << "the key reached the grid, not " << NameOf(QApplication::focusWidget()).toStdString();
    EXPECT_EQ(reopened->text(), "D");
}

// Two boxes in a row from a sheet (a failure, then what it leads to): the
// second stands over the sheet too, even before the platform has told the
// program that the sheet is active again.
TEST_F(BoxOwners, TwoBoxesInARowBothBelongToTheSheet) {
    CPropertySheet* sheet = Open(true);
    ASSERT_NE(sheet, nullptr);
    sheet->CancelButton()->setFocus();
    testsupport::QtBoxAnswerer answerer;
    answerer.answerWhen = [] { return qobject_cast<QMessageBox*>(QApplication::activeWindow()) != nullptr; };
    platform::AppMessageBox("One.");
    platform::AppMessageBox("Two.");
    ASSERT_EQ(answerer.seen.size(), 2u);
    EXPECT_EQ(answerer.unmetConditions, 0);
    for (const auto& box : answerer.seen) EXPECT_EQ(box.parent, sheet) << box.text << " " << NameOf(box.parent).toStdString();
    ExpectActiveWithFocus(sheet, sheet->CancelButton());
}

// A box raised while a window is active, answered with OK: the window it
// stands over and the one that is active afterwards with the focus it had.
TEST_F(BoxOwners, ABoxBelongsToTheWindowTheUserIsIn) {
    const struct {
        const char* name;
        // Shows the window the user is in; returns the widget that has the
        // focus there and the window expected to own the box.
        std::function<std::pair<QWidget*, QWidget*>()> open;
    } cases[] = {
        {"the main window",
         [&] {
             Activate(Frame());
             return std::pair<QWidget*, QWidget*>(Frame()->focusWidget(), Frame());
         }},
        {"the Configure sheet",
         [&] {
             CPropertySheet* sheet = Open(false);
             sheet->CancelButton()->setFocus();
             return std::pair<QWidget*, QWidget*>(sheet->CancelButton(), sheet);
         }},
        {"the Hardware Status dialog",
         [&] {
             auto* dialog = new CHardwareStatusDlg(Frame());
             dialog->setAttribute(Qt::WA_DeleteOnClose);
             Activate(dialog);
             QWidget* ok = dialog->findChild<QWidget*>("OK");
             ok->setFocus();
             return std::pair<QWidget*, QWidget*>(ok, dialog);
         }},
        {"the splash over the main window",
         [&] {
             Activate(Frame());
             QWidget* focus = Frame()->focusWidget();
             CSplashWnd::EnableSplashScreen(true);
             CSplashWnd::SetPictureSource([] { return QPixmap(40, 30); });
             CSplashWnd::ShowSplashScreen(Frame(), true);
             Activate(CSplashWnd::Current());
             return std::pair<QWidget*, QWidget*>(focus, Frame());
         }},
        {"a sheet on its way out, still the active window",
         [&] {
             CPropertySheet* sheet = Open(true);
             sheet->hide();
             return std::pair<QWidget*, QWidget*>(Frame()->focusWidget(), Frame());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [focus, owner] = c.open();
        testsupport::QtBoxAnswerer answerer;
        EXPECT_EQ(platform::AppMessageBox("Something to say."), platform::IDOK);
        ASSERT_EQ(answerer.seen.size(), 1u);
        EXPECT_EQ(answerer.seen[0].parent, owner) << NameOf(answerer.seen[0].parent).toStdString();
        ExpectActiveWithFocus(owner, focus);
        if (CSplashWnd* splash = CSplashWnd::Current()) splash->OnTimer();
        Settle();
    }
}

// A transfer's progress window takes no input: a box raised during the
// transfer belongs to the window the transfer was started from.
TEST_F(BoxOwners, ABoxDuringATransferBelongsToTheWindowItWasStartedFrom) {
    CPropertySheet* sheet = Open(true);
    ASSERT_NE(sheet, nullptr);
    sheet->OkButton()->setFocus();
    CCommProgressDlg progress;
    Activate(&progress);
    testsupport::QtBoxAnswerer answerer;
    ShowError(58424);
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0].parent, sheet) << NameOf(answerer.seen[0].parent).toStdString();
}

// The window closes under its open box (the main window closes the sheets
// it goes with): nothing is deleted twice, and the caller gets the answer
// that changes nothing.
TEST_F(BoxOwners, ABoxWhoseWindowGoesWhileItIsOpenGivesTheSafeAnswer) {
    const struct {
        const char* name;
        std::function<int()> ask;
        int answer;
    } cases[] = {
        {"a question", [] { return AskQuestion(58424); }, platform::IDNO},
        {"an error", [] { return platform::AppMessageBox("Gone.", platform::BoxButtons::Ok); }, platform::IDOK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<CPropertySheet> sheet = Open(true);
        ASSERT_FALSE(sheet.isNull());
        testsupport::QtBoxAnswerer answerer;
        answerer.whileOpen = [&](QMessageBox*) {
            app->SetupSheet()->CloseWithMainWindow();
            Settle();
        };
        EXPECT_EQ(c.ask(), c.answer);
        ASSERT_EQ(answerer.seen.size(), 1u);
        EXPECT_TRUE(sheet.isNull()) << "the sheet has gone";
        Settle();
    }
}

}  // namespace
