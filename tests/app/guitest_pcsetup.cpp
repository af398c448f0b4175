/*
 * Tests the PC Setup dialog through its widgets against real settings, a real serial link and a
 * pseudo-terminal that takes the place of the serial port. A test sets the stored values first,
 * opens the dialog, edits fields, and then accepts or rejects it. Accepting checks the network
 * delay, stores the settings and reopens the port; it also marks sheet pages stale when the
 * Katakana option changed. The dialog does not write the INI file in these tests: they call
 * SaveToIni themselves and read the result back.
 */
#include "tests/app/RecordingHelp.h"
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/EditorSheet.h"
#include "app/PasswordRecord.h"
#include "app/PcSettings.h"
#include "app/PcSetupDlg.h"
#include "framelink/SerialLink.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/gui/HelpService.h"
#include "tests/support/TempDir.h"

namespace {

const DesktopSize kDesktop{1280, 1024};

// The PC end of a pseudo-terminal: a real serial-like device path.
class Pty {
public:
    // The path is set only if opening, granting and unlocking all succeed. Otherwise it stays
    // empty, which SetUp turns into a test failure. O_NOCTTY keeps the terminal from becoming the
    // controlling terminal of the test process.
    Pty() {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0) m_path = ptsname(m_master);
    }
    // Closing this end hangs up the device, so the object must live as long as a link uses its
    // path.
    ~Pty() {
        if (m_master >= 0) close(m_master);
    }
    const std::string& Path() const { return m_path; }

private:
    int m_master = -1;
    std::string m_path;
};

// Read time-out the link sets when it opens the port afresh.
int FreshOpenTimeout(int delay, int baud) { return delay + CSerialLink::kDefaultExtraMs + 5000000 / baud; }

// Keeps a list of the pages marked stale, in call order and with repeats. The other overrides do
// nothing, as the dialog needs no real sheet window here.
class RecordingSheet : public CEditorSheet {
public:
    std::vector<int> stale;
    void MarkPageStale(int page) override { stale.push_back(page); }
    void MarkPageCurrent(int) override {}
    int GetActiveIndex() const override { return 0; }
    void SetActivePage(int) override {}
    void ClearModified() override {}
    void RefreshAfterLoad() override {}
    void LayoutSheetButtons() override {}
    QWidget* Window() override { return nullptr; }
};

class PcSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(pty.Path().empty());
        // The folder is new and holds no INI file yet, so the tests start from the defaults: COM1,
        // 57600 baud, delay 0 and no password.
        settings.LoadFromIni(dir.path().string() + "/", kDesktop);
        // Boxes that a test does not script are answered with OK.
        boxes.SetDefaultAnswer(platform::IDOK);
    }

    // A dialog on the settings, shown as the user sees it, bound to our link.
    std::unique_ptr<CPcSetupDlg> Open() {
        // The fields are filled when the dialog is constructed, so a test has to change the
        // settings before it calls Open.
        auto dlg = std::make_unique<CPcSetupDlg>(&settings);
        dlg->SetSerialLink(&link);
        dlg->SetSetupSheet(&sheet);
        dlg->show();
        return dlg;
    }

    std::string IniText() { return testsupport::ReadFile(dir.file("ORVEDIT.INI")); }

    testsupport::TempDir dir;
    Pty pty;
    CPcSettings settings;
    // Declared after pty and therefore destroyed before it, so the link is gone before the other
    // end of the terminal closes.
    CSerialLink link;
    RecordingSheet sheet;
    platform::ScriptedMessageBoxes boxes;
};

TEST_F(PcSetupTest, ShowsTheStoredSettingsAndNeverThePasswordRecord) {
    settings.m_strSerialPort = "COM3";
    settings.m_nNetworkDelay = 120;
    settings.m_bLabelStripsWhiteOnBlack = 1;
    settings.m_bEnableKatakana = 0;
    settings.m_bAssignOldStations = 1;
    ASSERT_TRUE(settings.SetPassword("OPEN"));
    auto dlg = Open();
    EXPECT_EQ(dlg->PortCombo()->currentText(), "COM3");
    EXPECT_EQ(dlg->BaudList()->currentText(), "57600");
    EXPECT_EQ(dlg->DelayEdit()->text(), "120");
    EXPECT_TRUE(dlg->WhiteOnBlackCheck()->isChecked());
    EXPECT_FALSE(dlg->KatakanaCheck()->isChecked());
    EXPECT_FALSE(dlg->AssignOldStationsCheck()->isVisible());
    EXPECT_EQ(dlg->PasswordEdit()->echoMode(), QLineEdit::Password);
    // Eight placeholder characters stand for a set password whatever its length; "OPEN" has only
    // four.
    EXPECT_EQ(dlg->PasswordEdit()->text().size(), 8);
    EXPECT_FALSE(dlg->PasswordEdit()->text().contains("pbkdf2"));
    for (const char* com : {"COM1", "COM2", "COM3", "COM4"}) EXPECT_GE(dlg->PortCombo()->findText(com), 0) << com;
}

TEST_F(PcSetupTest, NoPasswordSetLeavesThePasswordFieldEmpty) {
    auto dlg = Open();
    EXPECT_TRUE(dlg->PasswordEdit()->text().isEmpty());
}

TEST_F(PcSetupTest, OkStoresATypedDevicePathAndReopensThePortThere) {
    auto dlg = Open();
    dlg->PortCombo()->setEditText(QString::fromStdString(pty.Path()));
    dlg->DelayEdit()->setText("250");
    dlg->accept();

    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(settings.m_strSerialPort, pty.Path());
    EXPECT_EQ(settings.m_nNetworkDelay, 250);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(link.IsOpen());
    EXPECT_EQ(link.PortName(), pty.Path());
    EXPECT_EQ(link.Baud(), 57600);
    EXPECT_EQ(link.ExtraReadTimeout(), 250);
    // Delay and baud rate both enter the time-out, so this also shows that the port was opened
    // with the new values.
    EXPECT_EQ(link.ReadTimeout(), FreshOpenTimeout(250, 57600));
}

TEST_F(PcSetupTest, ChangingOnlyTheBaudRateWhileOffLineStillReopensThePort) {
    settings.m_strSerialPort = pty.Path();
    settings.m_nBaudRate = 115200;
    // The link starts out open at the old rate on the same path, so the baud rate is the one thing
    // that differs when OK is pressed.
    ASSERT_EQ(link.OpenPort(pty.Path(), 115200, 0), 1);
    auto dlg = Open();
    // A stored rate other than the standard one stays on offer and chosen.
    EXPECT_EQ(dlg->BaudList()->currentText(), "115200");
    dlg->BaudList()->setCurrentText("57600");
    dlg->accept();

    EXPECT_EQ(settings.m_nBaudRate, 57600);
    EXPECT_TRUE(link.IsOpen());
    EXPECT_EQ(link.Baud(), 57600);
    // Only a port opened afresh gets the time-out of the new rate.
    EXPECT_EQ(link.ReadTimeout(), FreshOpenTimeout(0, 57600));
}

TEST_F(PcSetupTest, OkWithoutChoosingKeepsAnUnusualStoredBaudRate) {
    settings.m_strSerialPort = pty.Path();
    settings.m_nBaudRate = 19200;
    auto dlg = Open();
    // Nothing was chosen in the list, so OK must write back 19200 and not the standard 57600.
    dlg->accept();
    EXPECT_EQ(settings.m_nBaudRate, 19200);
    EXPECT_EQ(link.Baud(), 19200);
}

TEST_F(PcSetupTest, PortThatCannotBeOpenedIsReportedAndTheSettingsStayStored) {
    auto dlg = Open();
    dlg->PortCombo()->setEditText("/nonexistent/ttyUSB9");
    dlg->DelayEdit()->setText("7");
    dlg->accept();

    // The dialog closes although the port failed to open: the settings are kept, and the failure
    // is told in a single box.
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(settings.m_strSerialPort, "/nonexistent/ttyUSB9");
    EXPECT_EQ(settings.m_nNetworkDelay, 7);
    EXPECT_FALSE(link.IsOpen());
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], "Error:  Specified Serial Comunications Port could not be initialized.");
}

TEST_F(PcSetupTest, InvalidNetworkDelayKeepsTheDialogOpenAndStoresNothing) {
    struct Case {
        const char* typed;
        const char* message;
    };
    // 1000001 is one past the upper limit and gets the range message. The long run of nines does
    // not fit even a 64-bit integer, so it is reported as no integer at all.
    const Case cases[] = {
        {"", "Please enter a positive integer."},
        {"abc", "Please enter a positive integer."},
        {"-5", "Please enter a positive integer."},
        {"12 3", "Please enter a positive integer."},
        {"1000001", "Please enter an integer between 0 and 1000000."},
        {"99999999999999999999999", "Please enter a positive integer."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.Clear();
        auto dlg = Open();
        // The port is a valid one, so the delay is the only reason to refuse. That COM1 is still
        // stored afterwards shows that the check comes before anything is written.
        dlg->PortCombo()->setEditText(QString::fromStdString(pty.Path()));
        dlg->DelayEdit()->setText(c.typed);
        dlg->accept();
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_NE(dlg->result(), QDialog::Accepted);
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_EQ(boxes.Texts()[0], c.message);
        EXPECT_EQ(settings.m_strSerialPort, "COM1");
        EXPECT_EQ(settings.m_nNetworkDelay, 0);
        EXPECT_FALSE(link.IsOpen());
    }
}

TEST_F(PcSetupTest, CancelStoresNothingAndLeavesThePortAlone) {
    // Port, option and password are all edited, so a value stored before OK would show up in one
    // of the checks.
    auto dlg = Open();
    dlg->PortCombo()->setEditText(QString::fromStdString(pty.Path()));
    dlg->KatakanaCheck()->setChecked(true);
    QTest::keyClicks(dlg->PasswordEdit(), "x");
    dlg->reject();
    EXPECT_EQ(settings.m_strSerialPort, "COM1");
    EXPECT_EQ(settings.m_bEnableKatakana, 0);
    EXPECT_FALSE(settings.HasPassword());
    EXPECT_FALSE(link.IsOpen());
    EXPECT_TRUE(sheet.stale.empty());
}

TEST_F(PcSetupTest, UntouchedPasswordFieldKeepsTheSameRecord) {
    ASSERT_TRUE(settings.SetPassword("OPEN"));
    const std::string record = settings.m_strPassword;
    auto dlg = Open();
    dlg->PortCombo()->setEditText(QString::fromStdString(pty.Path()));
    dlg->accept();
    // Storing the same password again would produce a different record because of its fresh salt,
    // so an equal record proves that the placeholder text was not taken for a new password.
    EXPECT_EQ(settings.m_strPassword, record);
}

TEST_F(PcSetupTest, EmptiedPasswordFieldRemovesThePassword) {
    ASSERT_TRUE(settings.SetPassword("OPEN"));
    auto dlg = Open();
    dlg->PortCombo()->setEditText(QString::fromStdString(pty.Path()));
    dlg->PasswordEdit()->selectAll();
    // A key press is an edit by the user and makes Qt emit textEdited, which setText would not.
    QTest::keyClick(dlg->PasswordEdit(), Qt::Key_Delete);
    dlg->accept();
    EXPECT_FALSE(settings.HasPassword());
    ASSERT_TRUE(settings.SaveToIni());
    platform::IniFile ini;
    ini.Load(dir.file("ORVEDIT.INI"));
    // The default "<missing>" tells an entry that is present but empty from one that is absent.
    EXPECT_EQ(ini.GetString("ORVEDIT", "Password", "<missing>"), "");
}

TEST_F(PcSetupTest, TypedPasswordIsStoredInCapitalsOnlyAsARecord) {
    auto dlg = Open();
    dlg->PortCombo()->setEditText(QString::fromStdString(pty.Path()));
    QTest::keyClicks(dlg->PasswordEdit(), "secret7");
    // Letters turn into capitals while they are typed, so the record is made from SECRET7.
    // CheckPassword compares exactly, and the small-letter spelling is refused.
    EXPECT_EQ(dlg->PasswordEdit()->text(), "SECRET7");
    dlg->accept();

    ASSERT_TRUE(app::IsPasswordRecord(settings.m_strPassword));
    EXPECT_TRUE(settings.CheckPassword("SECRET7"));
    EXPECT_FALSE(settings.CheckPassword("secret7"));
    ASSERT_TRUE(settings.SaveToIni());
    const std::string ini = IniText();
    // Neither spelling may appear in the file; what it holds is the record.
    EXPECT_EQ(ini.find("SECRET7"), std::string::npos);
    EXPECT_EQ(ini.find("secret7"), std::string::npos);
    EXPECT_NE(ini.find(settings.m_strPassword), std::string::npos);

    CPcSettings reread;
    ASSERT_TRUE(reread.LoadFromIni(dir.path().string() + "/", kDesktop));
    // A second settings object has just the file to go by, so the record alone must be enough to
    // check the password.
    EXPECT_TRUE(reread.CheckPassword("SECRET7"));
}

TEST_F(PcSetupTest, ChangedPasswordGetsAFreshSaltEvenForTheSameText) {
    ASSERT_TRUE(settings.SetPassword("SAME"));
    const std::string before = settings.m_strPassword;
    auto dlg = Open();
    dlg->PortCombo()->setEditText(QString::fromStdString(pty.Path()));
    dlg->PasswordEdit()->selectAll();
    // The typed "same" becomes "SAME", the password already set, so a changed record can only come
    // from the new salt.
    QTest::keyClicks(dlg->PasswordEdit(), "same");
    dlg->accept();
    EXPECT_NE(settings.m_strPassword, before);
    EXPECT_TRUE(settings.CheckPassword("SAME"));
}

TEST_F(PcSetupTest, OptionsRoundTripThroughTheSettingsFile) {
    settings.m_bAssignOldStations = 1;  // hidden, passes through unchanged
    auto dlg = Open();
    dlg->PortCombo()->setEditText(QString::fromStdString(pty.Path()));
    dlg->DelayEdit()->setText("40");
    dlg->WhiteOnBlackCheck()->setChecked(true);
    dlg->KatakanaCheck()->setChecked(true);
    dlg->accept();
    ASSERT_TRUE(settings.SaveToIni());

    // Read into a separate object, so the values must come from the file and not from memory.
    CPcSettings reread;
    ASSERT_TRUE(reread.LoadFromIni(dir.path().string() + "/", kDesktop));
    EXPECT_EQ(reread.m_strSerialPort, pty.Path());
    EXPECT_EQ(reread.m_nBaudRate, 57600);
    EXPECT_EQ(reread.m_nNetworkDelay, 40);
    EXPECT_EQ(reread.m_bLabelStripsWhiteOnBlack, 1);
    EXPECT_EQ(reread.m_bEnableKatakana, 1);
    EXPECT_EQ(reread.m_bAssignOldStations, 1);

    // This dialog is never shown. The check boxes can be read all the same, including the one for
    // old stations, which stays hidden from the user.
    auto again = std::make_unique<CPcSetupDlg>(&reread);
    EXPECT_EQ(again->PortCombo()->currentText(), QString::fromStdString(pty.Path()));
    EXPECT_TRUE(again->WhiteOnBlackCheck()->isChecked());
    EXPECT_TRUE(again->KatakanaCheck()->isChecked());
    EXPECT_TRUE(again->AssignOldStationsCheck()->isChecked());
}

TEST_F(PcSetupTest, ChangingKatakanaEntryMarksTheLabelPagesOfTheSetupSheetStale) {
    settings.m_bEnableKatakana = 1;
    auto dlg = Open();
    dlg->PortCombo()->setEditText(QString::fromStdString(pty.Path()));
    dlg->KatakanaCheck()->setChecked(false);
    dlg->accept();
    EXPECT_EQ(settings.m_bEnableKatakana, 0);
    EXPECT_EQ(sheet.stale, (std::vector<int>{0, 3}));

    // Accepting again without touching the option must leave the list empty: a change marks the
    // pages, not the OK itself.
    sheet.stale.clear();
    auto unchanged = Open();
    unchanged->PortCombo()->setEditText(QString::fromStdString(pty.Path()));
    unchanged->accept();
    EXPECT_TRUE(sheet.stale.empty());
}

TEST_F(PcSetupTest, KatakanaChangeWithNoSetupSheetOpenIsStillStored) {
    auto dlg = Open();
    // Replaces the sheet that Open set. With a null sheet there is nothing to mark, and OK must
    // still store the option.
    dlg->SetSetupSheet(nullptr);
    dlg->PortCombo()->setEditText(QString::fromStdString(pty.Path()));
    dlg->KatakanaCheck()->setChecked(true);
    dlg->accept();
    EXPECT_EQ(settings.m_bEnableKatakana, 1);
}

TEST_F(PcSetupTest, HelpButtonOpensThePcSetupTopic) {
    testsupport::TempDir helpDir;
    testsupport::WriteFile(helpDir.file("1512.html"), "<p>PC Setup</p>");
    // With a contents page there as well, opening the wrong topic would show up as a different
    // path.
    testsupport::WriteFile(helpDir.file("index.html"), "<p>Contents</p>");
    RecordingHelp service(helpDir.path().string());
    platform::HelpService* previous = platform::SetHelpService(&service);
    auto dlg = Open();
    QTest::mouseClick(dlg->HelpButton(), Qt::LeftButton);
    // The service is a local object, so the previous one is put back before the ASSERT below can
    // leave the test early.
    platform::SetHelpService(previous);
    ASSERT_EQ(service.opened.size(), 1u);
    EXPECT_EQ(service.opened[0], helpDir.file("1512.html"));
    EXPECT_TRUE(dlg->isVisible());
}

}  // namespace
