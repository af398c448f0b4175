#include "tests/app/RecordingHelp.h"
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "app/AboutDlg.h"
#include "app/ColorsDlg.h"
#include "app/HelpContexts.h"
#include "app/PcSettings.h"
#include "app/SplashWnd.h"
#include "model/VersionCode.h"
#include "platform/gui/ColorRef.h"
#include "platform/gui/DialogOwner.h"
#include "platform/gui/HelpService.h"
#include "platform/gui/QtMessageBoxService.h"
#include "platform/MessageBox.h"
#include "tests/support/EventWait.h"
#include "tests/support/QtBoxAnswerer.h"
#include "tests/support/TempDir.h"

namespace {

// Both the first load and the reread of the settings get this same size, so a difference between
// them can only come from the file.
const DesktopSize kDesktop{1280, 1024};

// Reads the Window role of the sample's own palette, so it sees a colour only if the dialog paints
// its samples through that role.
QColor SampleColour(QWidget* sample) { return sample->palette().color(QPalette::Window); }

// Answers the common colour dialog with queued choices (nothing = Cancel).
class ScriptedPicker {
public:
    // Answers are consumed in the order of the picks, whichever button asks.
    explicit ScriptedPicker(std::vector<std::optional<CColorsDlg::ColorRef>> answers)
        : m_answers(std::move(answers)) {
        // The installed function captures this object, so it has to stay in place and alive until
        // the destructor puts the former picker back.
        m_previous = CColorsDlg::SetColorPicker([this](CColorsDlg::ColorRef initial, QWidget*) {
            initials.push_back(initial);
            // The at() call throws once there are more picks than queued answers, so an unexpected
            // extra pick cannot pass unnoticed.
            auto answer = m_answers.at(m_next++);
            return answer;
        });
    }
    ~ScriptedPicker() { CColorsDlg::SetColorPicker(m_previous); }
    // Start colours the dialog handed over, one for each pick, in call order.
    std::vector<CColorsDlg::ColorRef> initials;

private:
    std::vector<std::optional<CColorsDlg::ColorRef>> m_answers;
    std::size_t m_next = 0;
    CColorsDlg::ColorPicker m_previous;
};

// Runs f on the modal dialog once it is up.
void WhenModal(std::function<void(CColorsDlg*)> f) {
    // The zero timer is armed before the caller enters the dialog's modal loop and fires inside
    // it. By then WhenModal has returned, which is why f is captured by value.
    QTimer::singleShot(0, [f] {
        // The cast gives null when another kind of window, or none, is modal at that moment.
        auto* dlg = qobject_cast<CColorsDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        f(dlg);
    });
}

TEST(ColorsDlg, PickedColoursShowInTheSamplesAndReturnAfterOk) {
    // The first answer goes to the off-line button and the second to the on-line button, because
    // that is the order of the clicks below.
    ScriptedPicker picker({0x123456u, 0x00AB00u});
    CPcSettings::ColorRef off = 0x2020FF, on = 0x38DF00;
    WhenModal([](CColorsDlg* dlg) {
        EXPECT_EQ(SampleColour(dlg->OffLineSample()), platform::FromColorRef(0x2020FF));
        EXPECT_EQ(SampleColour(dlg->OnLineSample()), platform::FromColorRef(0x38DF00));
        QTest::mouseClick(dlg->OffLineButton(), Qt::LeftButton);
        QTest::mouseClick(dlg->OnLineButton(), Qt::LeftButton);
        EXPECT_EQ(SampleColour(dlg->OffLineSample()), platform::FromColorRef(0x123456));
        EXPECT_EQ(SampleColour(dlg->OnLineSample()), platform::FromColorRef(0x00AB00));
        dlg->accept();
    });
    // The two colours go in as start values and come back changed only after OK, so the samples
    // are checked above against 0x2020FF and 0x38DF00 first.
    EXPECT_TRUE(CColorsDlg::Run(nullptr, off, on));
    EXPECT_EQ(off, 0x123456u);
    EXPECT_EQ(on, 0x00AB00u);
    // Each picker starts from the colour it changes.
    EXPECT_EQ(picker.initials, (std::vector<CColorsDlg::ColorRef>{0x2020FF, 0x38DF00}));
}

// The pick 0x123456 reaches the dialog but not the caller: after reject, Run returns false and
// both variables keep their values.
TEST(ColorsDlg, CancelAfterAPickChangesNothing) {
    ScriptedPicker picker({0x123456u});
    CPcSettings::ColorRef off = 0x0000FF, on = 0x00FF00;
    WhenModal([](CColorsDlg* dlg) {
        QTest::mouseClick(dlg->OffLineButton(), Qt::LeftButton);
        dlg->reject();
    });
    EXPECT_FALSE(CColorsDlg::Run(nullptr, off, on));
    EXPECT_EQ(off, 0x0000FFu);
    EXPECT_EQ(on, 0x00FF00u);
}

TEST(ColorsDlg, CancelledColourPickerKeepsTheColourAndSample) {
    ScriptedPicker picker({std::nullopt});
    // Here the dialog is shown without a modal loop and its handler is called directly, so no
    // queued step is needed. The colours are set before show() so that the samples have them from
    // the start.
    CColorsDlg dlg;
    dlg.m_crOffLine = 0x0000FF;
    dlg.m_crOnLine = 0x00FF00;
    dlg.show();
    dlg.OnChangeOffLineColor();
    EXPECT_EQ(dlg.m_crOffLine, 0x0000FFu);
    EXPECT_EQ(SampleColour(dlg.OffLineSample()), platform::FromColorRef(0x0000FF));
}

TEST(ColorsDlg, BothColourPairsRoundTripThroughTheSettingsFile) {
    testsupport::TempDir dir;
    CPcSettings settings;
    // The folder holds no settings file yet, so the result is not checked. The call still matters:
    // SaveToIni takes no path, and the reread below expects the file in this folder.
    settings.LoadFromIni(dir.path().string() + "/", kDesktop);
    // Four different values, two for each run of the dialog, so a swapped pair or a swapped member
    // would show up in the reread.
    ScriptedPicker picker({0x010203u, 0x040506u, 0x0A0B0Cu, 0x0D0E0Fu});
    auto pickBoth = [](CColorsDlg* dlg) {
        dlg->OnChangeOffLineColor();
        dlg->OnChangeOnLineColor();
        dlg->accept();
    };
    // The queued step fires once, so it has to be armed again before every Run; otherwise the
    // second dialog would wait for a user.
    WhenModal(pickBoth);
    ASSERT_TRUE(CColorsDlg::Run(nullptr, settings.m_crOffLine, settings.m_crOnLine));
    WhenModal(pickBoth);
    ASSERT_TRUE(CColorsDlg::Run(nullptr, settings.m_crOffLineStatus, settings.m_crOnLineStatus));
    ASSERT_TRUE(settings.SaveToIni());

    CPcSettings reread;
    ASSERT_TRUE(reread.LoadFromIni(dir.path().string() + "/", kDesktop));
    EXPECT_EQ(reread.m_crOffLine, 0x010203u);
    EXPECT_EQ(reread.m_crOnLine, 0x040506u);
    EXPECT_EQ(reread.m_crOffLineStatus, 0x0A0B0Cu);
    EXPECT_EQ(reread.m_crOnLineStatus, 0x0D0E0Fu);
}

TEST(ColorsDlg, HelpButtonOpensTheFinder) {
    testsupport::TempDir dir;
    // Both pages exist, so opening index.html is a choice of the dialog and not a fallback for a
    // missing page.
    testsupport::WriteFile(dir.file("index.html"), "");
    testsupport::WriteFile(dir.file("1512.html"), "");
    RecordingHelp service(dir.path().string());
    platform::HelpService* previous = platform::SetHelpService(&service);
    CColorsDlg dlg;
    dlg.show();
    QTest::mouseClick(dlg.HelpButton(), Qt::LeftButton);
    // Put back before the checks, since the recording service is a local of this test.
    platform::SetHelpService(previous);
    EXPECT_EQ(service.opened, (std::vector<std::string>{dir.file("index.html")}));
}

TEST(AboutDlg, CaptionDropsTheAmpersandAndTheVersionLineNamesTheProgram) {
    CAboutDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), "About Orvanta 3");
    // The expected text uses the same formatter and version code as the program, so a new version
    // number needs no change here.
    EXPECT_EQ(dlg.VersionLabel()->text(),
              QString("Orvanta 3  - Version ") +
                  QString::fromStdString(FormatVersionCode(GetProgramVersionCode())));
}

// ---- splash window ------------------------------------------------------------------

class Splash : public ::testing::Test {
protected:
    void SetUp() override {
        CSplashWnd::EnableSplashScreen(true);
        main = std::make_unique<QMainWindow>();
        main->resize(800, 600);
        main->show();
    }
    // The window goes first and takes a splash that is still its child along; a splash already
    // waiting for deletion goes with the posted events. Only then are the static picture source
    // and switch reset, and the last check makes sure no splash is carried into the next test.
    void TearDown() override {
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CSplashWnd::SetPictureSource(nullptr);
        CSplashWnd::EnableSplashScreen(false);
        EXPECT_EQ(CSplashWnd::Current(), nullptr);
    }
    // Parent of the splash. A test may reset it early, as a second reset in TearDown does nothing.
    std::unique_ptr<QMainWindow> main;
};

TEST_F(Splash, GoesWhenItsFiveSecondTimerFires) {
    CSplashWnd::ShowSplashScreen(main.get(), false);
    CSplashWnd* splash = CSplashWnd::Current();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->size(), QSize(576, 326));
    EXPECT_TRUE(splash->IsTimerActive());
    EXPECT_EQ(splash->TimerInterval(), 5000);
    EXPECT_EQ(splash->parentWidget(), main.get());

    // Calling the handler directly spares the test the five seconds; the interval itself was
    // checked above.
    splash->OnTimer();
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    // The pointer can still be taken here because the splash is only scheduled for deletion.
    // Current() forgets it at once, while the object lives until the deferred deletion is sent.
    QPointer<CSplashWnd> gone(splash);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}

TEST_F(Splash, WithKeepSwitchItStaysUntilTheMainWindowIsGone) {
    CSplashWnd::ShowSplashScreen(main.get(), true);
    QPointer<CSplashWnd> splash(CSplashWnd::Current());
    ASSERT_FALSE(splash.isNull());
    EXPECT_FALSE(splash->IsTimerActive());
    // Keys and clicks do not take it away.
    QTest::keyClick(splash.data(), Qt::Key_Escape);
    QTest::mouseClick(splash.data(), Qt::LeftButton);
    EXPECT_EQ(CSplashWnd::Current(), splash.data());
    EXPECT_TRUE(splash->isVisible());

    // Destroying a parent destroys its children on the spot, so the splash is gone here without
    // sending any deferred deletion.
    main.reset();
    EXPECT_TRUE(splash.isNull());
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
}

TEST_F(Splash, AtMostOneIsShown) {
    CSplashWnd::ShowSplashScreen(main.get(), false);
    CSplashWnd* first = CSplashWnd::Current();
    CSplashWnd::ShowSplashScreen(main.get(), false);
    EXPECT_EQ(CSplashWnd::Current(), first);
    // Comparing Current() alone would miss a second splash that was made but not recorded, so the
    // children are counted too.
    EXPECT_EQ(main->findChildren<CSplashWnd*>().size(), 1);
}

// The splash is the window start-up shows last, so a box opened then has it
// as the active window; the box must still be there for the user to answer
// when the splash's time ends.
TEST_F(Splash, ABoxOpenWhenItsTimeEndsStaysUntilAnswered) {
    platform::QtMessageBoxService qtBoxes;
    platform::MessageBoxService* previous = platform::SetMessageBoxService(&qtBoxes);
    // Gives the box the main window as its parent, so the box does not hang on the splash that is
    // about to go.
    platform::SetDialogOwner(main.get());
    CSplashWnd::ShowSplashScreen(main.get(), false);
    QPointer<CSplashWnd> splash(CSplashWnd::Current());
    ASSERT_FALSE(splash.isNull());
    splash->activateWindow();
    // The situation under test needs the splash to be the active window before the box opens, and
    // activation arrives asynchronously.
    ASSERT_TRUE(QTest::qWaitForWindowActive(splash.data(), testsupport::kEventWaitMs));

    testsupport::QtBoxAnswerer answerer;
    answerer.whileOpen = [&](QMessageBox*) {
        // The guard keeps a further call from touching a splash that is already deleted.
        if (splash) splash->OnTimer();
    };
    // The answer is held back until the splash is really destroyed, which proves that the box
    // outlived it.
    answerer.answerWhen = [&] { return splash.isNull(); };
    const int answer = platform::ShowMessageBox(
        {"Error!", "The port could not be opened.", platform::BoxButtons::Ok, platform::BoxIcon::Error});
    EXPECT_EQ(answer, platform::IDOK);
    EXPECT_EQ(answerer.unmetConditions, 0) << "the splash went once its time ended";
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0].parent, main.get());
    // The Qt service is a local and the main window is destroyed in TearDown, so neither may stay
    // registered.
    platform::SetMessageBoxService(previous);
    platform::SetDialogOwner(nullptr);
}

TEST_F(Splash, AWindowMadeOverItOutlivesItsEnd) {
    CSplashWnd::ShowSplashScreen(main.get(), false);
    QPointer<CSplashWnd> splash(CSplashWnd::Current());
    ASSERT_FALSE(splash.isNull());
    // The dialog is a child of the splash, so deleting the splash now would destroy the dialog
    // with it.
    QPointer<QDialog> dialog(new QDialog(splash));
    dialog->show();

    splash->OnTimer();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    // The splash is out of use yet still alive: Current() is null and it is hidden, but it stays
    // as parent for as long as the dialog exists.
    ASSERT_FALSE(splash.isNull());
    EXPECT_FALSE(splash->isVisible());

    // Once its last window is gone the splash deletes itself, again through a deferred deletion
    // that has to be sent by hand.
    delete dialog.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull()) << "gone once it holds no window";
}

TEST_F(Splash, NoneWhenDisabledOrThePictureIsMissing) {
    CSplashWnd::EnableSplashScreen(false);
    CSplashWnd::ShowSplashScreen(main.get(), false);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);

    CSplashWnd::EnableSplashScreen(true);
    // A null pixmap stands for a picture that cannot be loaded. TearDown removes this source
    // again.
    CSplashWnd::SetPictureSource([] { return QPixmap(); });
    CSplashWnd::ShowSplashScreen(main.get(), false);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    EXPECT_TRUE(main->findChildren<CSplashWnd*>().isEmpty());
}

// ---- context-help mode ----------------------------------------------------------------

class ContextHelpMode : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* page : {"index.html", "1505.html", "21.html", "1512.html"})
            testsupport::WriteFile(dir.file(page), "");
        previous = platform::SetHelpService(&service);
    }
    // The help object is shared by the whole process, so a flag left set would reach into the next
    // test.
    void TearDown() override {
        platform::SetHelpService(previous);
        AppHelp().SetContextHelpFlag(false);
    }
    testsupport::TempDir dir;
    // Must stay declared after dir, because members are initialised in order and this one takes
    // the folder's path.
    RecordingHelp service{dir.path().string()};
    platform::HelpService* previous = nullptr;
};

TEST_F(ContextHelpMode, TheNextClickNamesTheItemWhoseHelpIsShown) {
    QMainWindow main;
    QToolBar* bar = main.addToolBar("Toolbar");
    auto* newFile = new QAction("New", &main);
    // The command number travels in the action's data. For 57600 the page opened below is
    // 1505.html.
    newFile->setData(57600);
    bar->addAction(newFile);
    bool ran = false;
    QObject::connect(newFile, &QAction::triggered, [&ran] { ran = true; });
    main.show();
    // The click has to land on the real tool button, since the help mode works from the widget
    // that is hit.
    QWidget* button = bar->widgetForAction(newFile);
    ASSERT_NE(button, nullptr);

    AppHelp().EnterContextHelpMode();
    EXPECT_TRUE(AppHelp().ContextHelpFlag());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(ran);  // the click only names the button
    EXPECT_FALSE(AppHelp().InContextHelpMode());
    EXPECT_EQ(service.opened, (std::vector<std::string>{dir.file("1505.html")}));
    EXPECT_FALSE(AppHelp().ContextHelpFlag());
}

TEST_F(ContextHelpMode, WidgetsNameTheirHelpIdThroughTheirParents) {
    QMainWindow main;
    QToolBar* bar = main.addToolBar("Toolbar");
    auto* central = new QWidget(&main);
    main.setCentralWidget(central);
    // Has no parent, so that the search from the button inside ends at this widget's property; the
    // test therefore deletes it itself.
    auto* dialog = new QWidget(nullptr);
    dialog->setProperty(help::kHelpIdProperty, help::kResourceBase + 109);
    auto* inside = new QPushButton("x", dialog);
    QMenu menu;
    QAction* item = menu.addAction("Open");
    item->setData(57601);
    main.show();
    menu.show();

    EXPECT_EQ(help::HelpIdForWidget(inside, {}), help::kResourceBase + 109);
    EXPECT_EQ(help::HelpIdForWidget(central, {}), help::kMainWindowHelpId);
    EXPECT_EQ(help::HelpIdForWidget(bar, {}), help::kCommandBase + 59392);
    EXPECT_EQ(help::HelpIdForWidget(main.statusBar(), {}), help::kCommandBase + 59393);
    // For a menu the position decides: the centre of the item's rectangle leads to the item's
    // command number 57601.
    EXPECT_EQ(help::HelpIdForWidget(&menu, menu.actionGeometry(item).center()), help::kCommandBase + 57601);
    QWidget loose;
    // Zero means that neither the widget nor a parent gave an id.
    EXPECT_EQ(help::HelpIdForWidget(&loose, {}), 0u);
    delete dialog;
}

TEST_F(ContextHelpMode, EscapeEndsTheModeWithoutHelp) {
    QWidget w;
    w.show();
    AppHelp().EnterContextHelpMode();
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(AppHelp().InContextHelpMode());
    EXPECT_TRUE(service.opened.empty());
}

}  // namespace
