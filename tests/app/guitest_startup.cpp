/*
 * Starts and stops the whole application in a temporary program folder and checks what a run
 * shows, reads and leaves behind. The fixture's Start() returns false when start-up ends early, as
 * after a command-line job or a wrong password. Tests that need a hook in place first call
 * Create(), set the hook and then call Start(). Settings and tables are written during Stop(), so
 * file checks come after it. Cases in a loop share one folder, and so reset the files they depend
 * on.
 */
#include <sys/stat.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTest>

#include <filesystem>

#include "app/SplashWnd.h"
#include "model/VersionCode.h"
#include "platform/IniFile.h"
#include "tests/app/AppFixture.h"
#include "tests/support/EventWait.h"

namespace {
// Records the jobs instead of doing them. The results differ, 0 for firmware and 3 for a script,
// so the application's exit code tells which of them ran.
class Jobs : public CCommandLineJobs {
public:
    std::vector<std::string> firmware, scripts;
    int DownloadFirmware(const std::string& type) override { firmware.push_back(type); return 0; }
    int RunScriptFunction(const std::string& name) override { scripts.push_back(name); return 3; }
};

// Notes when a main window is first painted.
class FirstPaintSeen : public QObject {
public:
    bool painted = false;
    // Installed on the application object, it sees the events of all widgets, so the cast picks
    // out the main frame. Returning false lets every event go on to its receiver.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && qobject_cast<CMainFrame*>(watched)) painted = true;
        return false;
    }
};

// Compares the full text, so the ampersand and the trailing dots of an item have to be given as
// well.
bool MenuHas(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text() == text) return true;
    return false;
}
}  // namespace

using StartUp = AppTest;

// With no arguments and no files in the folder, the working image equals a fresh CConfigImage(1)
// and the snapshot equals the working image, so nothing counts as changed.
TEST_F(StartUp, StartsOffLineUntitledWithTheDefaultConfiguration) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(Title(), "Orvanta 3 - Untitled - Off-Line");
    EXPECT_FALSE(app->IsOnLine());
    EXPECT_EQ(app->FilePath(), "");
    EXPECT_TRUE(*g_pConfig == CConfigImage(1));
    EXPECT_TRUE(*g_pConfigSnapshot == *g_pConfig);
    EXPECT_TRUE(Frame()->IsPollTimerRunning());
    EXPECT_TRUE(app->TablesLoaded());
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(StartUp, MenusAreTrimmedAndLinkingItemsNeedTheSwitch) {
    ASSERT_TRUE(Start());
    EXPECT_FALSE(MenuHas(Frame()->TopMenu(4), "&Active Audio Paths"));
    EXPECT_FALSE(MenuHas(Frame()->TopMenu(4), "&Link Map ..."));
    EXPECT_FALSE(MenuHas(Frame()->TopMenu(2), "&Linking"));
    EXPECT_TRUE(MenuHas(Frame()->TopMenu(4), "&Event Log"));
    // The menus are trimmed during start-up, so the switch needs a new run to show its effect.
    Stop();
    ASSERT_TRUE(Start({"/K"}));
    // The switch brings back only the linking items; this one stays out with or without it.
    EXPECT_FALSE(MenuHas(Frame()->TopMenu(4), "&Active Audio Paths"));
    EXPECT_TRUE(MenuHas(Frame()->TopMenu(4), "&Link Map ..."));
    EXPECT_TRUE(MenuHas(Frame()->TopMenu(2), "&Linking"));
    EXPECT_TRUE(app->IsLinking());
}

TEST_F(StartUp, InvalidSwitchIsShownAndStartUpGoesOn) {
    // Switches are case-sensitive: the small /s is reported, while /X after it still takes effect.
    // The file name at the end is not opened, as the empty path below shows.
    ASSERT_TRUE(Start({"/s", "/X", "notes.cfg"}));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"/s\n\nInvalid command line parameter!\n"});
    EXPECT_TRUE(app->IsExpert());
    EXPECT_EQ(app->FilePath(), "");
    EXPECT_EQ(Title(), "Orvanta 3 - Untitled - Off-Line");
}

TEST_F(StartUp, SettingsAreReadFromTheProgramFolderAndWrittenAtTheEnd) {
    // The key Other is unknown to the program and is there to show that saving keeps foreign
    // lines.
    testsupport::WriteFile(dir.file("ORVEDIT.INI"), "[ORVEDIT]\nSerial Port=/dev/ttyUSB0\nOther=keep\n");
    ASSERT_TRUE(Start());
    EXPECT_EQ(app->Settings()->m_strSerialPort, "/dev/ttyUSB0");
    EXPECT_EQ(app->LinkHostAdapter().PortSettings().portName, "/dev/ttyUSB0");
    // Changed in memory only; the file gets the value when Stop() ends the run.
    app->Settings()->m_nBaudRate = 9600;
    Stop();
    platform::IniFile ini;
    ASSERT_TRUE(ini.Load(dir.file("ORVEDIT.INI")));
    EXPECT_EQ(ini.GetInt("ORVEDIT", "Baud Rate", 0), 9600);
    EXPECT_EQ(ini.GetString("ORVEDIT", "Other", ""), "keep");
}

TEST_F(StartUp, WithoutAnIniFileOneIsCreatedAtTheEnd) {
    ASSERT_TRUE(Start());
    Stop();
    platform::IniFile ini;
    ASSERT_TRUE(ini.Load(dir.file("ORVEDIT.INI")));
    EXPECT_EQ(ini.GetString("ORVEDIT", "Serial Port", ""), "COM1");
}

// What stands in place of a settings file or a table may be no file at all:
// start-up neither hangs nor crashes, says why it took the default settings,
// and the end of the run leaves everything as it found it.
TEST_F(StartUp, FilesBesideTheProgramThatAreNoFilesAreReportedAndLeftAlone) {
    std::filesystem::create_directory(dir.path() / "ORVEDIT.INI");
    // Opening a FIFO for reading blocks until a writer appears, so start-up would hang here if it
    // opened these names without looking at their type first.
    for (const char* name : {"SortOrders.Dat", "ColumnSizes.Dat", "EventSelection.Dat", "link.ini"})
        ASSERT_EQ(mkfifo(dir.file(name).c_str(), 0600), 0) << name;
    ASSERT_TRUE(Start());
    EXPECT_EQ(app->Settings()->m_strSerialPort, "COM1");
    // Only the settings file gives a message; the four FIFOs are passed over in silence.
    ASSERT_EQ(boxes.Texts().size(), 1u);
    // A result of 0 from rfind with start position 0 means that the text begins with this phrase.
    EXPECT_EQ(boxes.Texts()[0].rfind("Error: The settings file could not be read!", 0), 0u) << boxes.Texts()[0];
    EXPECT_NE(boxes.Texts()[0].find("not a regular file but a folder"), std::string::npos) << boxes.Texts()[0];
    Stop();
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "ORVEDIT.INI"));
    for (const char* name : {"SortOrders.Dat", "ColumnSizes.Dat", "EventSelection.Dat", "link.ini"})
        EXPECT_TRUE(std::filesystem::is_fifo(dir.path() / name)) << name;
    EXPECT_EQ(boxes.Texts().size(), 1u) << "nothing more at the end";
}

// Settings that cannot be written at the end (here: the file's link leads into
// a folder that is gone) are worth one word only when the user changed PC
// Setup in this run.
TEST_F(StartUp, SettingsThatCannotBeWrittenAreMentionedOnlyWhenPcSetupChanged) {
    const struct {
        const char* what;
        bool changePort;
        std::size_t boxes;
    } cases[] = {{"nothing changed", false, 0}, {"port changed in PC Setup", true, 1}};
    // The folder named gone does not exist, so the link can be neither read nor written through.
    // The first case also shows that start-up itself says nothing about it.
    std::filesystem::create_symlink(dir.file("gone/ORVEDIT.INI"), dir.path() / "ORVEDIT.INI");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorded boxes outlive a run, so each case starts counting from zero.
        boxes.Clear();
        ASSERT_TRUE(Start());
        if (c.changePort) app->Settings()->m_strSerialPort = "/dev/ttyS3";
        Stop();
        ASSERT_EQ(boxes.Texts().size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(boxes.Texts()[0].rfind(
                          "Error: The settings file could not be written!  The changes made in PC Setup", 0),
                      0u)
                << boxes.Texts()[0];
        }
    }
}

// /X shows the build of a letter version in the version texts.
TEST_F(StartUp, ExpertSwitchReachesTheVersionTexts) {
    const struct {
        std::vector<std::string> args;
        const char* letterVersion;
    } cases[] = {{{"/X"}, "A(5) "}, {{"/K", "/X"}, "A(5) "}, {{}, "A  "}};
    // The run without /X comes last on purpose: it would still print the build in brackets if the
    // setting were carried over from the expert runs before it.
    for (const auto& c : cases) {
        ASSERT_TRUE(Start(c.args));
        EXPECT_EQ(FormatVersionCode(0x0510), c.letterVersion);
        Stop();
    }
}

TEST_F(StartUp, CommandLineJobsRunAloneAndLeaveSettingsAndTablesUntouched) {
    // In the third case both jobs are asked for, but only the firmware job runs; the script list
    // stays empty and the exit code is 0.
    struct Case { std::vector<std::string> args; std::vector<std::string> firmware, scripts; } cases[] = {
        {{"/F", "SCC"}, {"SCC"}, {}},
        {{"/S", "NIGHT"}, {}, {"NIGHT"}},
        {{"/F", "SCC", "/S", "NIGHT"}, {"SCC"}, {}},
    };
    for (const Case& c : cases) {
        // A normal run would replace this plain password by a hashed record, so an unchanged file
        // proves that nothing was saved.
        const std::string ini = "[ORVEDIT]\nPassword=PLAIN\n";
        testsupport::WriteFile(dir.file("ORVEDIT.INI"), ini);
        testsupport::WriteFile(dir.file("ColumnSizes.Dat"), "junk");
        Jobs jobs;
        // The provider has to be set on an existing application before Start(), because the jobs
        // run during start-up.
        Create();
        app->SetCommandLineJobs(&jobs);
        // False does not mean failure here: start-up ends because the job is done, which the end
        // reason below confirms.
        EXPECT_FALSE(Start(c.args));
        EXPECT_EQ(jobs.firmware, c.firmware);
        EXPECT_EQ(jobs.scripts, c.scripts);
        EXPECT_EQ(app->StartupEndReason(), CORVEDITApp::EndReason::Job);
        EXPECT_EQ(app->JobExitCode(), c.scripts.empty() ? 0 : 3);
        Stop();
        EXPECT_EQ(testsupport::ReadFile(dir.file("ORVEDIT.INI")), ini);
        EXPECT_EQ(testsupport::ReadFile(dir.file("ColumnSizes.Dat")), "junk");
        EXPECT_FALSE(std::filesystem::exists(dir.file("SortOrders.Dat")));
    }
}

TEST_F(StartUp, JobWithoutItsProviderEndsWithAMessage) {
    // No job provider is set here, so the script switch has nobody to carry it out and must end
    // with a message and a nonzero exit code.
    EXPECT_FALSE(Start({"/S", "NIGHT"}));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "This function is not available in this version of the program.");
    EXPECT_NE(app->JobExitCode(), 0);
}

TEST_F(StartUp, PasswordIsAskedForAndAWrongOneEndsTheProgramLeavingFilesAsTheyWere) {
    const std::string ini = "[ORVEDIT]\nPassword=OPENSESAME\n";
    struct Case { bool given; std::string typed; bool runs; } cases[] = {
        {true, "OPENSESAME", true},
        {true, "WRONG", false},
        {false, "OPENSESAME", false},  // Cancel
    };
    for (const Case& c : cases) {
        // Both files are put back to the same state for each case, because the successful first
        // run rewrites the settings and creates the table file.
        testsupport::WriteFile(dir.file("ORVEDIT.INI"), ini);
        std::filesystem::remove(dir.file("ColumnSizes.Dat"));
        int asked = 0;
        Create();
        // The return value says whether the user confirmed. In the third case the right password
        // is typed but cancelled, and that still ends the program.
        app->SetPasswordPrompt([&](std::string* entered) {
            ++asked;
            *entered = c.typed;
            return c.given;
        });
        EXPECT_EQ(Start(), c.runs) << c.typed;
        // A wrong password is not asked for a second time.
        EXPECT_EQ(asked, 1);
        Stop();
        std::string after = testsupport::ReadFile(dir.file("ORVEDIT.INI"));
        if (c.runs) {
            // A run that got going writes the record in place of the plain text.
            EXPECT_EQ(after.find("OPENSESAME"), std::string::npos);
            EXPECT_NE(after.find("Password=pbkdf2:"), std::string::npos);
            // The table file is written at the end of a full run, so its presence or absence tells
            // whether the end-of-run saving took place.
            EXPECT_TRUE(std::filesystem::exists(dir.file("ColumnSizes.Dat")));
        } else {
            EXPECT_EQ(after, ini);
            EXPECT_FALSE(std::filesystem::exists(dir.file("ColumnSizes.Dat")));
        }
    }
}

TEST_F(StartUp, NoPasswordMeansNoQuestion) {
    Create();
    bool asked = false;
    // Sets the flag and accepts in one expression, so Start() would succeed even if the question
    // came; only the flag gives it away.
    app->SetPasswordPrompt([&](std::string*) { return asked = true; });
    ASSERT_TRUE(Start());
    EXPECT_FALSE(asked);
}

TEST_F(StartUp, ShutDownClosesThePortAndFreesTheImages) {
    ASSERT_TRUE(Start());
    Stop();
    // Stop() has to close the port exactly once and leave the global pointers null, so the next
    // run in this process starts clean of the old images.
    EXPECT_EQ(link.closePortCalls, 1);
    EXPECT_EQ(g_pConfig, nullptr);
    EXPECT_EQ(g_pConfigSnapshot, nullptr);
    EXPECT_EQ(GetApp(), nullptr);
}

// Restored, or where no window manager maximises it, the window keeps a
// large rectangle, not its small default size, and one with room for a
// frame inside the screen's free area, so its title bar stays reachable.
TEST_F(StartUp, MainWindowIsLargeAndInsideTheScreenAlsoWhereNothingMaximisesIt) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Frame()->isMaximized());
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    Frame()->showNormal();
    // Lets the window system apply the restored size before the geometry is read.
    QApplication::processEvents();
    const QRect normal = Frame()->geometry();
    // geometry() leaves out the window frame, so room for it is taken off the free area: 30 pixels
    // above and 8 on the other sides. A free area of 1280 by 1024 leaves 1264 by 986, and the
    // window must then be at least 853 by 682.
    EXPECT_TRUE(available.adjusted(8, 30, -8, -8).contains(normal)) << normal.x() << "," << normal.y();
    EXPECT_GE(normal.width(), available.width() * 2 / 3) << normal.width() << "x" << normal.height();
    EXPECT_GE(normal.height(), available.height() * 2 / 3) << normal.width() << "x" << normal.height();
}

TEST_F(StartUp, SplashComesOverTheMainWindowOnlyOnceThatIsPainted) {
    FirstPaintSeen seen;
    // Installed before Start(), so that the first paint cannot be missed.
    qApp->installEventFilter(&seen);
    bool paintedWhenMade = false;
    // The source is called when the splash is made, which is the moment to note whether the frame
    // was painted. The picture must not be null, or no splash would appear.
    CSplashWnd::SetPictureSource([&] {
        paintedWhenMade = seen.painted;
        return QPixmap(40, 30);
    });
    ASSERT_TRUE(Start());
    // Start() returns before the splash exists; it needs the event loop to turn, which the wait
    // below provides.
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([] { return CSplashWnd::Current() != nullptr; }, testsupport::kEventWaitMs));
    EXPECT_TRUE(paintedWhenMade);
    EXPECT_EQ(CSplashWnd::Current()->parentWidget(), Frame());
    EXPECT_TRUE(CSplashWnd::Current()->isVisible());

    // Work asked for after the first paint runs in the next turn of the loop.
    bool ran = false;
    Frame()->AfterFirstPaint([&] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, testsupport::kEventWaitMs));

    // Both the filter and the picture source refer to locals of this test, so they are taken out
    // before it ends.
    qApp->removeEventFilter(&seen);
    CSplashWnd::SetPictureSource(nullptr);
}
