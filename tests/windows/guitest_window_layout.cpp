// Every window of the program, opened at its created size: texts fit their
// controls, visible sibling controls do not overlap and every tab of a tab
// strip shows. The sheets are also checked page by page after enlarging them.
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <set>

#include "app/PasswordDlg.h"
#include "controls/ControlId.h"
#include "configure/CfgInwardPg.h"
#include "configure/CfgKeyAsgnPg720.h"
#include "configure/ColumnWidthDlg.h"
#include "configure/ConfigSheet.h"
#include "configure/ConfigureInstall.h"
#include "diagnostics/DetailedMapDlg.h"
#include "diagnostics/DiagnosticsInstall.h"
#include "diagnostics/EventLogDlg.h"
#include "diagnostics/LinkMapDlg.h"
#include "diagnostics/LabelStripView.h"
#include "diagnostics/ReportView.h"
#include "platform/gui/PropertyPage.h"
#include "platform/gui/PropertySheet.h"
#include "setup/SetSystemSheet.h"
#include "setup/SetupInstall.h"
#include "tests/app/AppFixture.h"
#include "tests/support/EventWait.h"
#include "tests/support/Settle.h"
#include "tests/windows/LayoutCheck.h"

namespace {

using layoutcheck::CheckWindow;

using testsupport::Settle;

// Puts each fault on its own indented line, so that the list can follow gtest's own failure text.
// {"a", "b"} gives "\n  a\n  b", and an empty list gives an empty text.
std::string Joined(const std::vector<std::string>& faults) {
    std::string text;
    for (const std::string& f : faults) text += "\n  " + f;
    return text;
}

// Qt lists hidden top-level widgets too, so only the visible ones are kept. The set is a snapshot:
// closing a window later does not change it.
std::set<QWidget*> ShownWindows() {
    std::set<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) shown.insert(w);
    return shown;
}

void CloseWindow(QWidget* w) {
    // reject() also ends the exec() loop a modal dialog runs in, so the code that opened it can go
    // on.
    if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->reject();
    else w->close();
}

class WindowLayout : public AppTest {
protected:
    void StartWith(std::vector<std::string> args = {}) {
        Create();
        InstallSetup(*app);
        InstallConfigure(*app);
        ASSERT_TRUE(Start(std::move(args)));
        InstallDiagnostics(*app);
        // The splash comes once the main window is painted, which on a
        // real display may be later: it is no window the checks opened.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Frame(), testsupport::kEventWaitMs));
        Settle();
    }

    // Runs open, which may enter a modal loop; every window it puts up is
    // checked once it is up and then closed. Returns how many it checked.
    int CheckWindowsOpenedBy(const std::string& name, const std::function<void()>& open) {
        // What is already up, such as the main window, is noted before anything opens, so that it
        // is neither checked nor closed below.
        const std::set<QWidget*> before = ShownWindows();
        std::set<QWidget*> checked;
        auto check = [&](QWidget* w) {
            // Marked before it is looked at, so that a timer tick arriving in the meantime does
            // not start on the same window again. The title and the check come before the closing,
            // which may delete the window.
            checked.insert(w);
            Check(name + " (" + w->windowTitle().toStdString() + ")", w);
            CloseWindow(w);
        };
        // A modal dialog keeps open() from returning until it is closed, so only something run by
        // the dialog's own event loop can reach it. With interval 0 the timer fires each time that
        // loop has handled its waiting events.
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // Only the topmost modal window is seen here. If one dialog opens another, the inner
            // one is checked and closed first, and a later tick finds the outer one if it has not
            // had its turn.
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && !checked.count(modal) && modal->isVisible()) check(modal);
        });
        poll.start();
        open();
        poll.stop();
        // Modeless windows do not hold up open(), so they are still standing here. They get time
        // to be laid out before the loop below picks them out as neither there before nor checked
        // by the timer.
        Settle();
        for (QWidget* w : ShownWindows())
            if (!before.count(w) && !checked.count(w)) check(w);
        // Lets the closings finish, including windows deleted on close, before the next call takes
        // its own snapshot of what is shown.
        Settle();
        return static_cast<int>(checked.size());
    }

    // Walks every page of the open sheet.
    void CheckEveryPage(const std::string& name, CPropertySheet* sheet) {
        // A sheet that did not open is a failure here, not a walk over no pages that would pass
        // unnoticed.
        ASSERT_NE(sheet, nullptr);
        for (int i = 0; i < sheet->GetPageCount(); ++i) {
            // The page has to be the active one and laid out before the check, which looks at the
            // sheet as it stands.
            sheet->SetActivePage(i);
            Settle();
            const std::string page = name + ", page \"" + sheet->TabBar()->tabText(i).toStdString() + "\"";
            Check(page, sheet);
        }
    }

    // Collects the faults instead of failing at once, so that one run reports on all the windows a
    // test opens. A test using this must therefore end by expecting the list to be empty.
    void Check(const std::string& name, QWidget* window) {
        const std::vector<std::string> f = CheckWindow(name, window);
        faults.insert(faults.end(), f.begin(), f.end());
        // For a look at the windows on a real display.
        if (const char* shots = std::getenv("ORVEDIT_LAYOUT_SHOTS"))
            window->grab().save(QString::fromStdString(std::string(shots) + "/" + name + ".png"));
    }

    // Null while the sheet is closed. It is asked for anew at each use, because a pointer kept
    // from earlier would not survive the sheet's closing.
    CPropertySheet* SetupSheet() const { return dynamic_cast<CPropertySheet*>(app->SetupSheet()); }
    CPropertySheet* ConfigSheet() const { return dynamic_cast<CPropertySheet*>(app->ConfigSheet()); }

    std::vector<std::string> faults;
};

TEST_F(WindowLayout, BothSheetsOnEveryPageWithAndWithoutKatakana) {
    StartWith({"/K"});
    for (int katakana : {0, 1}) {
        // Set while both sheets are closed, so that they are opened under the option being tested.
        app->Settings()->m_bEnableKatakana = katakana;
        const std::string option = katakana ? " (katakana on)" : " (katakana off)";
        View()->ShowSetupSheet(0);
        Settle();
        CheckEveryPage("Setup sheet" + option, SetupSheet());
        View()->ShowConfigSheet(0);
        Settle();
        CheckEveryPage("Configure sheet" + option, ConfigSheet());
        for (CPropertySheet* sheet : {SetupSheet(), ConfigSheet()}) {
            sheet->CancelButton()->click();
            Settle();
        }
        // Both sheets must really be gone, or the next turn would meet the ones opened under the
        // former setting.
        ASSERT_EQ(app->SetupSheet(), nullptr);
        ASSERT_EQ(app->ConfigSheet(), nullptr);
    }
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

TEST_F(WindowLayout, EnlargedSheetsKeepTheirControlsApart) {
    StartWith({"/K"});
    View()->ShowSetupSheet(0);
    View()->ShowConfigSheet(0);
    Settle();
    // The list takes the sheet pointers as it is built, so both sheets have to be open by now.
    for (auto [name, sheet] : {std::pair{"Setup sheet at 1280x1000", SetupSheet()},
                               std::pair{"Configure sheet at 1280x1000", ConfigSheet()}}) {
        ASSERT_NE(sheet, nullptr);
        sheet->resize(1280, 1000);
        Settle();
        CheckEveryPage(name, sheet);
    }
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

TEST_F(WindowLayout, PagesInTheirSecondModeWithAFilledConfiguration) {
    StartWith();
    CConfigImage& img = *g_pConfig;
    const struct {
        int port, function;
        const char* label;
    } ports[] = {{1, 6, "ST1"}, {2, 6, "ST2"}, {40, 21, "FW40"}, {41, 30, "PH41"}, {42, 23, "CA42"}};
    // The configuration is filled before any sheet opens, so the pages find these ports as they
    // come up. Both labels of a port get the same text.
    for (const auto& p : ports) {
        img.SetPortFunction(p.port, p.function);
        img.SetLabelText(p.port, p.label, 1);
        img.SetLabelText(p.port, p.label, 2);
    }
    img.SetDtmfDecoding(40);
    // Brings the snapshot level with the filled image, so the sheets do not start out with
    // differences between the two.
    g_pConfigSnapshot->CopyFrom(img);

    View()->ShowSetupSheet(0);
    Settle();
    ASSERT_NE(SetupSheet(), nullptr);
    Check("Setup sheet, Hardware and Labels with ports", SetupSheet());
    SetupSheet()->SetActivePage(1);
    Settle();
    CPropertyPage* attachments = SetupSheet()->GetActivePage();
    // The order counts: the first button is clicked and settled before the second is looked up.
    // Control 1421 being visible afterwards shows that the page did change its mode.
    for (int id : {1068, 1420}) {  // Routes, then Edit Source-Destination
        auto* button = qobject_cast<QAbstractButton*>(FindControl(attachments, id));
        ASSERT_NE(button, nullptr) << id;
        button->click();
        Settle();
    }
    ASSERT_TRUE(FindControl(attachments, 1421)->isVisible()) << "route editing";
    Check("Setup sheet, Attachments while editing routes", SetupSheet());

    View()->ShowConfigSheet(4);
    Settle();
    auto* dtmf = dynamic_cast<CCfgInwardPg*>(ConfigSheet()->GetActivePage());
    ASSERT_NE(dtmf, nullptr);
    // A row is made current first, so that there is an interface whose codes can be edited.
    dtmf->InterfaceGrid().Control()->SetCurrentRow(0);
    dtmf->EditCodes();
    Settle();
    // Without this the check could pass on the page's first mode and say nothing about the second.
    ASSERT_TRUE(dtmf->InEditMode());
    Check("Configure sheet, DTMF Access editing codes", ConfigSheet());

    ConfigSheet()->SetActivePage(3);
    Settle();
    auto* keys = dynamic_cast<CCfgKeyAsgnPg720*>(ConfigSheet()->GetActivePage());
    ASSERT_NE(keys, nullptr);
    bool cancel = false;
    // Calls the grid's double-click handler directly, with no mouse involved. The handler needs a
    // variable for its cancel argument; its value is not used here.
    keys->OnListDoubleClick(1, 0, 2, platform::kGridAreaCell, cancel);
    Settle();
    ASSERT_EQ(keys->KeyEditMode(), 1) << "a station chosen";
    Check("Configure sheet, Key Assignments of a station", ConfigSheet());
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

TEST_F(WindowLayout, TheDialogsOfTheMenus) {
    StartWith({"/K", "/D"});
    const struct {
        const char* name;
        int command;
    } commands[] = {
        {"Transfers", cmd::Transfers},   {"PC Setup", cmd::PcSetup},         {"Colours", cmd::ChangeColors},
        {"About", cmd::AppAbout},        {"Reports", cmd::Reports},
        {"Hardware Status", cmd::HardwareStatus}, {"Link Map", cmd::LinkMap},
    };
    // At least one, since a command may put up more than one window. Commands that open a modal
    // dialog return only because the timer closes it.
    for (const auto& c : commands) {
        SCOPED_TRACE(c.name);
        EXPECT_GE(CheckWindowsOpenedBy(c.name, [&] { Frame()->RunCommand(c.command); }), 1) << "nothing opened";
    }
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

TEST_F(WindowLayout, WindowsOpenedFromOtherWindows) {
    StartWith();
    EXPECT_EQ(CheckWindowsOpenedBy("Password", [] { CPasswordDlg().exec(); }), 1);
    EXPECT_EQ(CheckWindowsOpenedBy("Report window",
                                   [] {
                                       auto* view = new CReportView;
                                       // The view outlives the function that opens it and is
                                       // deleted when the check closes it.
                                       view->setAttribute(Qt::WA_DeleteOnClose);
                                       view->setPlainText("Configuration Report\n");
                                       view->show();
                                   }),
              1);
    EXPECT_EQ(CheckWindowsOpenedBy("Label strips",
                                   [] {
                                       auto* view = new CLabelStripView;
                                       view->setAttribute(Qt::WA_DeleteOnClose);
                                       // The first update is made only once the preview window
                                       // exists.
                                       if (view->CreatePreviewWindow(QRect(320, 170, 640, 680))) view->OnInitialUpdate();
                                   }),
              1);
    EXPECT_EQ(CheckWindowsOpenedBy("Column Width", [] { CColumnWidthDlg(nullptr).exec(); }), 1);
    // Off-line the Event Log asks for the frame first; its window as created.
    EXPECT_EQ(CheckWindowsOpenedBy("Event Log", [] { CEventLogDlg(false).exec(); }), 1);
    // Never shown, so it does not add to the count. It is declared out here to outlive the
    // detailed map, which is given its address.
    CLinkMapDlg linkMap;
    EXPECT_EQ(CheckWindowsOpenedBy("Detailed map",
                                   [&] { CDetailedMapDlg(&linkMap, FramePlacement(), LinkLine(), true).exec(); }),
              1);
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

}  // namespace
