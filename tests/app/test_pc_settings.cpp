#include <sys/stat.h>

#include <gtest/gtest.h>

#include "app/PasswordRecord.h"
#include "app/PcSettings.h"
#include "platform/IniFile.h"
#include "tests/support/TempDir.h"

namespace {

const DesktopSize kDesktop{1280, 1024};

std::string Dir(const testsupport::TempDir& d) { return d.path().string() + "/"; }

std::string IniValue(const std::string& path, const std::string& key) {
    platform::IniFile ini;
    ini.Load(path);
    return ini.GetString("ORVEDIT", key, "<missing>");
}

}  // namespace

TEST(PcSettings, WithoutAnIniFileTheNewInstallationDefaultsApply) {
    testsupport::TempDir dir;
    CPcSettings s;
    EXPECT_FALSE(s.LoadFromIni(Dir(dir), kDesktop));
    EXPECT_EQ(s.m_strSerialPort, "COM1");
    EXPECT_EQ(s.m_nBaudRate, 57600);
    EXPECT_EQ(s.m_nNetworkDelay, 0);
    EXPECT_EQ(s.m_nSetupShowCode, 1);
    EXPECT_EQ(s.m_nSetupWidth, 604);
    EXPECT_EQ(s.m_nSetupHeight, 369);
    EXPECT_EQ(s.m_nConfigWidth, 634);
    EXPECT_EQ(s.m_nConfigHeight, 429);
    EXPECT_EQ(s.m_crOffLine, 0x2020FFu);
    EXPECT_EQ(s.m_crOnLineStatus, 0x00FF00u);
    EXPECT_FALSE(s.HasPassword());
    EXPECT_TRUE(s.CheckPassword("ANYTHING"));
}

TEST(PcSettings, MissingKeysOfAnExistingFileTakeTheirOwnDefaults) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.file("ORVEDIT.INI"), "[ORVEDIT]\nBaud Rate=19200\nNetwork Delay=-5\n");
    CPcSettings s;
    EXPECT_TRUE(s.LoadFromIni(Dir(dir), kDesktop));
    EXPECT_EQ(s.m_strSerialPort, "COM2");
    EXPECT_EQ(s.m_nBaudRate, 19200);
    EXPECT_EQ(s.m_nNetworkDelay, -5);
    // No stored placement: maximised, no rectangle.
    EXPECT_EQ(s.m_nSetupShowCode, 3);
    EXPECT_EQ(s.m_nSetupLeft, -1);
    EXPECT_EQ(s.m_nConfigShowCode, 3);
    EXPECT_EQ(s.m_nConfigHeight, -1);
    EXPECT_EQ(s.m_crOnLine, 0x38DF00u);
}

TEST(PcSettings, ValuesAreReadTrimmedAndLongTextsCut) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.file("ORVEDIT.INI"),
                           "[ORVEDIT]\nSerial Port=  /dev/ttyUSB0  \nOff-Line Color=255\nEnable Katakana Entry=1\n"
                           "[Other]\nSerial Port=COM9\n");
    CPcSettings s;
    ASSERT_TRUE(s.LoadFromIni(Dir(dir), kDesktop));
    EXPECT_EQ(s.m_strSerialPort, "/dev/ttyUSB0");
    EXPECT_EQ(s.m_crOffLine, 255u);
    EXPECT_EQ(s.m_bEnableKatakana, 1);

    testsupport::WriteFile(dir.file("ORVEDIT.INI"), "[ORVEDIT]\nSerial Port=" + std::string(200, 'p') + "\n");
    CPcSettings longer;
    ASSERT_TRUE(longer.LoadFromIni(Dir(dir), kDesktop));
    EXPECT_EQ(longer.m_strSerialPort, std::string(79, 'p'));
}

TEST(PcSettings, PlacementsThatNoLongerFitTheDesktopAreDropped) {
    struct Case { int left, top, width, height; bool kept; } cases[] = {
        {1900, 0, 604, 369, false},   // beyond the right edge
        {-1, -1, 604, 369, true},     // -1 is allowed
        {-2, 0, 604, 369, false},
        {0, -2, 604, 369, false},
        {676, 655, 604, 369, true},   // touches the edges exactly
        {677, 0, 604, 369, false},
        {0, 656, 604, 369, false},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        testsupport::WriteFile(dir.file("ORVEDIT.INI"),
                               "[ORVEDIT]\nSetup Show Code=1\nSetup Window Left=" + std::to_string(c.left) +
                                   "\nSetup Window Top=" + std::to_string(c.top) + "\nSetup Window Width=" +
                                   std::to_string(c.width) + "\nSetup Window Height=" + std::to_string(c.height) +
                                   "\nConfig Show Code=1\nConfig Window Left=0\nConfig Window Top=0\n"
                                   "Config Window Width=634\nConfig Window Height=429\n");
        CPcSettings s;
        ASSERT_TRUE(s.LoadFromIni(Dir(dir), kDesktop));
        SCOPED_TRACE(testing::Message() << c.left << "," << c.top);
        if (c.kept) {
            EXPECT_EQ(s.m_nSetupShowCode, 1);
            EXPECT_EQ(s.m_nSetupLeft, c.left);
            EXPECT_EQ(s.m_nSetupWidth, c.width);
        } else {
            EXPECT_EQ(s.m_nSetupShowCode, 3);
            EXPECT_EQ(s.m_nSetupLeft, -1);
            EXPECT_EQ(s.m_nSetupTop, -1);
            EXPECT_EQ(s.m_nSetupWidth, -1);
            EXPECT_EQ(s.m_nSetupHeight, -1);
        }
        // The other sheet's fitting placement is untouched.
        EXPECT_EQ(s.m_nConfigShowCode, 1);
        EXPECT_EQ(s.m_nConfigWidth, 634);
    }
}

TEST(PcSettings, PlainPasswordOfAnOlderFileIsReplacedByARecordOnce) {
    testsupport::TempDir dir;
    std::string ini = dir.file("ORVEDIT.INI");
    testsupport::WriteFile(ini, "[ORVEDIT]\nPassword=OPENSESAME\n");
    std::string firstRecord;
    {
        CPcSettings s;
        ASSERT_TRUE(s.LoadFromIni(Dir(dir), kDesktop));
        EXPECT_TRUE(app::IsPasswordRecord(s.m_strPassword));
        EXPECT_TRUE(s.CheckPassword("OPENSESAME"));
        EXPECT_FALSE(s.CheckPassword("OPENSESAMe"));
        firstRecord = s.m_strPassword;
        std::string reason;
        ASSERT_TRUE(s.SaveIfRead(&reason)) << reason;
    }
    std::string text = testsupport::ReadFile(ini);
    EXPECT_EQ(text.find("OPENSESAME"), std::string::npos);
    EXPECT_EQ(IniValue(ini, "Password"), firstRecord);
    EXPECT_EQ(firstRecord.size(), 104u);
    // The next run keeps the record as it is (same salt).
    CPcSettings again;
    ASSERT_TRUE(again.LoadFromIni(Dir(dir), kDesktop));
    EXPECT_EQ(again.m_strPassword, firstRecord);
    EXPECT_TRUE(again.CheckPassword("OPENSESAME"));
}

TEST(PcSettings, SettingAndClearingThePassword) {
    CPcSettings s;
    ASSERT_TRUE(s.SetPassword("NEW"));
    EXPECT_TRUE(app::IsPasswordRecord(s.m_strPassword));
    EXPECT_TRUE(s.CheckPassword("NEW"));
    EXPECT_FALSE(s.CheckPassword(""));
    ASSERT_TRUE(s.SetPassword(""));
    EXPECT_FALSE(s.HasPassword());
    EXPECT_TRUE(s.CheckPassword("whatever"));
}

TEST(PcSettings, SaveWritesEveryKeyAndKeepsTheRestOfTheFile) {
    testsupport::TempDir dir;
    std::string ini = dir.file("ORVEDIT.INI");
    testsupport::WriteFile(ini, "; keep me\n[Recent File List]\nFile1=/a.cfg\n[ORVEDIT]\nUnknown=1\nBaud Rate=9600\n");
    CPcSettings s;
    ASSERT_TRUE(s.LoadFromIni(Dir(dir), kDesktop));
    s.m_strSerialPort = "/dev/ttyUSB1";
    s.m_nSetupLeft = -1;
    s.m_crOnLine = 0x123456;
    std::string reason;
    ASSERT_TRUE(s.SaveIfRead(&reason)) << reason;
    std::string text = testsupport::ReadFile(ini);
    EXPECT_EQ(text.rfind("; keep me\n[Recent File List]\nFile1=/a.cfg\n[ORVEDIT]\nUnknown=1\nBaud Rate=9600\n", 0), 0u)
        << text;
    EXPECT_EQ(IniValue(ini, "Serial Port"), "/dev/ttyUSB1");
    EXPECT_EQ(IniValue(ini, "Setup Window Left"), "-1");
    EXPECT_EQ(IniValue(ini, "On-Line Color"), std::to_string(0x123456));
    EXPECT_EQ(IniValue(ini, "Password"), "");
    for (const char* key : {"Network Delay", "Assign Old Stations", "Label Strips White On Black",
                            "Enable Katakana Entry", "Off-Line Color", "Off-Line Status Color",
                            "On-Line Status Color", "Setup Show Code", "Setup Window Top", "Setup Window Width",
                            "Setup Window Height", "Config Show Code", "Config Window Left", "Config Window Top",
                            "Config Window Width", "Config Window Height"})
        EXPECT_NE(IniValue(ini, key), "<missing>") << key;
}

TEST(PcSettings, ReadOnlyFileIsReplacedByAWritableOne) {
    testsupport::TempDir dir;
    std::string ini = dir.file("ORVEDIT.INI");
    testsupport::WriteFile(ini, "[ORVEDIT]\nBaud Rate=9600\n");
    ASSERT_EQ(chmod(ini.c_str(), 0444), 0);
    CPcSettings s;
    ASSERT_TRUE(s.LoadFromIni(Dir(dir), kDesktop));
    s.m_nBaudRate = 38400;
    ASSERT_TRUE(s.SaveIfRead());
    EXPECT_EQ(IniValue(ini, "Baud Rate"), "38400");
    struct stat st;
    ASSERT_EQ(stat(ini.c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IWUSR);
}

TEST(PcSettings, SettingsNeverReadAreNeverWritten) {
    testsupport::TempDir dir;
    {
        CPcSettings s;
        s.m_nBaudRate = 1200;
        EXPECT_TRUE(s.SaveIfRead());
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("ORVEDIT.INI")));
}

TEST(PcSettings, FailedWriteIsReportedAndNotRetriedByTheDestructor) {
    testsupport::TempDir dir;
    std::filesystem::create_directory(dir.path() / "prog");
    auto s = std::make_unique<CPcSettings>();
    s->LoadFromIni(dir.path().string() + "/prog/", kDesktop);
    std::filesystem::remove_all(dir.path() / "prog");
    std::string reason;
    EXPECT_FALSE(s->SaveIfRead(&reason));
    EXPECT_NE(reason, "");
    std::filesystem::create_directory(dir.path() / "prog");
    s.reset();
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "prog" / "ORVEDIT.INI"));
}
