/*
 * Checks how settings travel between ORVEDIT.INI and CPcSettings. A test typically writes an INI
 * file into a temporary folder, loads it, perhaps changes members, saves, and then looks at the
 * file or loads it again. Loading puts a default in place of a missing or invalid value and
 * refuses a file it cannot read, giving a reason. How the load went also decides whether a later
 * save may touch the file. Several tests end the object's life in an inner block, so that the file
 * is inspected only after its destructor has run.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "app/PasswordRecord.h"
#include "app/PcSettings.h"
#include "platform/IniFile.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/TempDir.h"

namespace {

const DesktopSize kDesktop{1280, 1024};

// LoadFromIni is given the folder with its closing slash and finds ORVEDIT.INI in it.
std::string Dir(const testsupport::TempDir& d) { return d.path().string() + "/"; }

// Reads the file through IniFile and not through CPcSettings, whose defaults would hide a key that
// was not written. The fallback text tells an absent key from one stored with an empty value, as
// Password is when there is none.
std::string IniValue(const std::string& path, const std::string& key) {
    platform::IniFile ini;
    ini.Load(path);
    return ini.GetString("ORVEDIT", key, "<missing>");
}

}  // namespace

TEST(PcSettings, WithoutAnIniFileTheNewInstallationDefaultsApply) {
    testsupport::TempDir dir;
    CPcSettings s;
    // False says that there was no file to read. The defaults are set all the same, and the object
    // may still save: the failed-write test below relies on that.
    EXPECT_FALSE(s.LoadFromIni(Dir(dir), kDesktop));
    EXPECT_EQ(s.m_strSerialPort, "COM1");
    EXPECT_EQ(s.m_nBaudRate, 57600);
    EXPECT_EQ(s.m_nNetworkDelay, 0);
    EXPECT_EQ(s.m_nSetupShowCode, 1);
    EXPECT_EQ(s.m_nSetupWidth, 604);
    EXPECT_EQ(s.m_nSetupHeight, 369);
    // No place of their own: the sheets open inside the main window's view.
    EXPECT_EQ(s.m_nSetupLeft, -1);
    EXPECT_EQ(s.m_nConfigTop, -1);
    EXPECT_EQ(s.m_nConfigWidth, 634);
    EXPECT_EQ(s.m_nConfigHeight, 429);
    EXPECT_EQ(s.m_crOffLine, 0x2020FFu);
    EXPECT_EQ(s.m_crOnLineStatus, 0x00FF00u);
    EXPECT_FALSE(s.HasPassword());
    // Without a stored password there is nothing to compare with, so any text is accepted.
    EXPECT_TRUE(s.CheckPassword("ANYTHING"));
}

// An existing file without a key and no file at all give different defaults. The port is COM2 here
// but COM1 without a file, and the setup sheet opens with show code 3 and no rectangle here but
// with show code 1 and a size of 604 by 369 without a file.
TEST(PcSettings, MissingKeysOfAnExistingFileTakeTheirOwnDefaults) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.file("ORVEDIT.INI"), "[ORVEDIT]\nBaud Rate=19200\nNetwork Delay=-5\n");
    CPcSettings s;
    EXPECT_TRUE(s.LoadFromIni(Dir(dir), kDesktop));
    EXPECT_EQ(s.m_strSerialPort, "COM2");
    EXPECT_EQ(s.m_nBaudRate, 19200);
    EXPECT_EQ(s.m_nNetworkDelay, 0);  // PC Setup could not have stored -5
    // No stored placement: maximised, no rectangle.
    EXPECT_EQ(s.m_nSetupShowCode, 3);
    EXPECT_EQ(s.m_nSetupLeft, -1);
    EXPECT_EQ(s.m_nConfigShowCode, 3);
    EXPECT_EQ(s.m_nConfigHeight, -1);
    EXPECT_EQ(s.m_crOnLine, 0x38DF00u);
}

TEST(PcSettings, ValuesAreReadTrimmedAndLongTextsCut) {
    testsupport::TempDir dir;
    // The second section repeats the key with another port: a lookup that ignored section names
    // could return COM9.
    testsupport::WriteFile(dir.file("ORVEDIT.INI"),
                           "[ORVEDIT]\nSerial Port=  /dev/ttyUSB0  \nOff-Line Color=255\nEnable Katakana Entry=1\n"
                           "[Other]\nSerial Port=COM9\n");
    CPcSettings s;
    ASSERT_TRUE(s.LoadFromIni(Dir(dir), kDesktop));
    EXPECT_EQ(s.m_strSerialPort, "/dev/ttyUSB0");
    EXPECT_EQ(s.m_crOffLine, 255u);
    EXPECT_EQ(s.m_bEnableKatakana, 1);

    // Of 200 characters 79 are kept; the value is shortened, not replaced by the default port.
    testsupport::WriteFile(dir.file("ORVEDIT.INI"), "[ORVEDIT]\nSerial Port=" + std::string(200, 'p') + "\n");
    CPcSettings longer;
    ASSERT_TRUE(longer.LoadFromIni(Dir(dir), kDesktop));
    EXPECT_EQ(longer.m_strSerialPort, std::string(79, 'p'));
}

TEST(PcSettings, PlacementsThatNoLongerFitTheDesktopAreDropped) {
    // A rectangle is kept when left and top are at least -1 and left + width and top + height stay
    // within the desktop. 676 + 604 = 1280 and 655 + 369 = 1024 just fit into 1280 by 1024; 677
    // gives 1281 and 656 gives 1025, one too many.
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
        // Show code 1 is stored for both sheets, so that a dropped placement can be seen by its
        // change to 3. The config sheet gets a rectangle that fits in each case.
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
            // One bad coordinate discards the whole placement: all four numbers become -1 and the
            // sheet opens as if none had been stored.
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

// The plain text is converted while loading, so the member already holds a record before anything
// is saved. The save then has to remove the readable password from the file.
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
    // Searches the whole file and not just the key, since the old text must not survive in some
    // other line either.
    EXPECT_EQ(text.find("OPENSESAME"), std::string::npos);
    EXPECT_EQ(IniValue(ini, "Password"), firstRecord);
    EXPECT_EQ(firstRecord.size(), 104u);
    // The next run keeps the record as it is (same salt).
    CPcSettings again;
    ASSERT_TRUE(again.LoadFromIni(Dir(dir), kDesktop));
    // Each new record gets a fresh salt, so equal text here proves that the stored record was
    // taken over and not hashed a second time.
    EXPECT_EQ(again.m_strPassword, firstRecord);
    EXPECT_TRUE(again.CheckPassword("OPENSESAME"));
}

// An empty password means none: SetPassword("") removes the record instead of making one of an
// empty text. While a password is set, the empty text is refused like any wrong one.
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
    // Holds a comment, a foreign section, an unknown key and a known key, four things a save could
    // lose by writing the file anew from its own members.
    testsupport::WriteFile(ini, "; keep me\n[Recent File List]\nFile1=/a.cfg\n[ORVEDIT]\nUnknown=1\nBaud Rate=9600\n");
    CPcSettings s;
    ASSERT_TRUE(s.LoadFromIni(Dir(dir), kDesktop));
    s.m_strSerialPort = "/dev/ttyUSB1";
    s.m_nSetupLeft = -1;
    s.m_crOnLine = 0x123456;
    std::string reason;
    ASSERT_TRUE(s.SaveIfRead(&reason)) << reason;
    std::string text = testsupport::ReadFile(ini);
    // rfind with position 0 tests for a beginning: the old text must still stand first, in its old
    // order, and added keys may only follow it.
    EXPECT_EQ(text.rfind("; keep me\n[Recent File List]\nFile1=/a.cfg\n[ORVEDIT]\nUnknown=1\nBaud Rate=9600\n", 0), 0u)
        << text;
    EXPECT_EQ(IniValue(ini, "Serial Port"), "/dev/ttyUSB1");
    EXPECT_EQ(IniValue(ini, "Setup Window Left"), "-1");
    EXPECT_EQ(IniValue(ini, "On-Line Color"), std::to_string(0x123456));
    // Having no password is stored as an empty value, not by leaving the key out; an absent key
    // would give "<missing>".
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
    // The mode forbids writing to the file, but the folder stays writable. An ordinary user can
    // therefore still put a new file in its place, though opening the old one for writing would
    // fail.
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

// With no load there is no folder to write to and nothing to keep up to date. SaveIfRead then
// counts as successful although a member was changed, and no file may appear, not even after the
// object's end.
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
    // The result is not checked: the folder is empty, so false is expected here. What matters is
    // that the object now knows where to save.
    s->LoadFromIni(dir.path().string() + "/prog/", kDesktop);
    // With its folder gone the file cannot be created, which makes the save fail for root as well
    // as for an ordinary user.
    std::filesystem::remove_all(dir.path() / "prog");
    std::string reason;
    EXPECT_FALSE(s->SaveIfRead(&reason));
    EXPECT_NE(reason, "");
    // The folder is back before the object is destroyed. A destructor that tried again would now
    // succeed and leave a file behind, which the last check would find.
    std::filesystem::create_directory(dir.path() / "prog");
    s.reset();
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "prog" / "ORVEDIT.INI"));
}

// A value PC Setup or the colour dialogs could not have stored is taken as
// missing: a huge delay would freeze every read, one beyond int wrap the sum.
TEST(PcSettings, ValuesOutsideWhatPcSetupStoresTakeTheirDefaults) {
    // Each row is one INI line, the member it fills and the value wanted. The rows stand on both
    // sides of a limit where there is one: a delay of 1000000 is kept, 1000001 falls back to 0. A
    // baud rate must be one of the known rates, so 12345 becomes 57600 although it is a positive
    // number.
    const struct {
        const char* line;
        int CPcSettings::*member;
        int want;
    } cases[] = {
        {"Network Delay=2147483647", &CPcSettings::m_nNetworkDelay, 0},
        {"Network Delay=100000000", &CPcSettings::m_nNetworkDelay, 0},
        {"Network Delay=1000001", &CPcSettings::m_nNetworkDelay, 0},
        {"Network Delay=-1", &CPcSettings::m_nNetworkDelay, 0},
        {"Network Delay=1000000", &CPcSettings::m_nNetworkDelay, 1000000},
        {"Network Delay=250", &CPcSettings::m_nNetworkDelay, 250},
        {"Baud Rate=0", &CPcSettings::m_nBaudRate, 57600},
        {"Baud Rate=-9600", &CPcSettings::m_nBaudRate, 57600},
        {"Baud Rate=12345", &CPcSettings::m_nBaudRate, 57600},
        {"Baud Rate=9600", &CPcSettings::m_nBaudRate, 9600},
        {"Assign Old Stations=2", &CPcSettings::m_bAssignOldStations, 0},
        {"Label Strips White On Black=-1", &CPcSettings::m_bLabelStripsWhiteOnBlack, 0},
        {"Enable Katakana Entry=7", &CPcSettings::m_bEnableKatakana, 0},
        {"Enable Katakana Entry=1", &CPcSettings::m_bEnableKatakana, 1},
        {"Setup Show Code=12", &CPcSettings::m_nSetupShowCode, 3},
        {"Config Show Code=-2", &CPcSettings::m_nConfigShowCode, 3},
        {"Config Show Code=1", &CPcSettings::m_nConfigShowCode, 1},
    };
    testsupport::TempDir dir;
    // Loads a file holding just the given line into a fresh object, so that no value of an earlier
    // row can show through.
    auto read = [&](const char* line) {
        testsupport::WriteFile(dir.file("ORVEDIT.INI"), std::string("[ORVEDIT]\n") + line + "\n");
        auto s = std::make_unique<CPcSettings>();
        EXPECT_TRUE(s->LoadFromIni(Dir(dir), kDesktop));
        // Makes the object count as never read, so that its end writes nothing into the folder the
        // rows share.
        s->m_bRead = false;
        return s;
    };
    // The temporary pointer lives until the comparison is done, so the member is read before the
    // object goes.
    for (const auto& c : cases) EXPECT_EQ(read(c.line).get()->*c.member, c.want) << c.line;
    // Colours need a table of their own because their members have another type. The range is 24
    // bits: 16777215 is 0xFFFFFF and is kept, 16777216 is one more and gives the default, and so
    // does -1.
    const struct {
        const char* line;
        CPcSettings::ColorRef CPcSettings::*member;
        CPcSettings::ColorRef want;
    } colors[] = {
        {"Off-Line Color=-1", &CPcSettings::m_crOffLine, 0x2020FF},
        {"On-Line Color=16777216", &CPcSettings::m_crOnLine, 0x38DF00},
        {"On-Line Status Color=16777215", &CPcSettings::m_crOnLineStatus, 0xFFFFFF},
    };
    for (const auto& c : colors) EXPECT_EQ(read(c.line).get()->*c.member, c.want) << c.line;
}

TEST(PcSettings, ReadWrittenAndReadAgainTheSettingsAreTheSame) {
    // Each port must come out the same after a save and a second load. In the second case 78
    // letters, a blank and a "q" are 80 characters; the cut at 79 leaves the blank at the end, and
    // it has to be trimmed after the cut. Otherwise the first load would give 79 characters and
    // the second one 78.
    const struct {
        const char* what;
        std::string ini;
        std::string port;
    } cases[] = {
        {"CR line ends", "[ORVEDIT]\rSerial Port=/dev/ttyS1\rBaud Rate=9600\rNetwork Delay=20\r", "/dev/ttyS1"},
        {"cut at 79 before a blank", "[ORVEDIT]\r\nSerial Port=" + std::string(78, 'p') + " q\r\n", std::string(78, 'p')},
        {"trailing double CR", "[ORVEDIT]\nSerial Port=COM3\r\r", "COM3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        testsupport::WriteFile(dir.file("ORVEDIT.INI"), c.ini);
        CPcSettings first;
        ASSERT_TRUE(first.LoadFromIni(Dir(dir), kDesktop));
        EXPECT_EQ(first.m_strSerialPort, c.port);
        ASSERT_TRUE(first.SaveIfRead());
        CPcSettings second;
        ASSERT_TRUE(second.LoadFromIni(Dir(dir), kDesktop));
        // The second object is only there to compare; marked as unread, it does not write the file
        // again.
        second.m_bRead = false;
        EXPECT_EQ(second.m_strSerialPort, c.port);
        EXPECT_EQ(second.m_nBaudRate, first.m_nBaudRate);
        EXPECT_EQ(second.m_nNetworkDelay, first.m_nNetworkDelay);
    }
}

// A folder, a FIFO or an endless device in place of the file: start-up goes
// on with the defaults and a reason, and the end of the run leaves it alone.
TEST(PcSettings, AnIniFileThatCannotBeReadIsReportedAndLeftAsItIs) {
    testsupport::TempDir dir;
    // Opening a FIFO for reading can wait forever for a writer, and /dev/zero never ends, so both
    // must be recognised by what they are before a plain read. The last row is an ordinary file of
    // 3 MiB, refused for its size.
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* says;
    } cases[] = {
        {"folder", [](const std::string& p) { std::filesystem::create_directory(p); }, "a folder"},
        {"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "a named pipe"},
        {"device", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }, "a character device"},
        {"too large", [](const std::string& p) { testsupport::WriteFile(p, std::string(3 << 20, ';')); }, "larger"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string ini = dir.file("ORVEDIT.INI");
        // Clears away the object of the previous row. A symbolic link is removed itself, not the
        // device it leads to.
        std::filesystem::remove_all(ini);
        c.make(ini);
        // symlink_status does not follow the link, so the third row is seen as a link. If a save
        // replaced it by a regular file, the type would change.
        const auto before = std::filesystem::symlink_status(ini).type();
        {
            CPcSettings s;
            std::string reason;
            EXPECT_FALSE(s.LoadFromIni(Dir(dir), kDesktop, &reason));
            EXPECT_NE(reason.find(c.says), std::string::npos) << reason;
            EXPECT_EQ(s.m_strSerialPort, "COM1");
            // True although the load failed: a refused file is deliberately not written, and that
            // is no error. After a load that found no file the same call does write.
            EXPECT_TRUE(s.SaveIfRead());
        }
        EXPECT_EQ(std::filesystem::symlink_status(ini).type(), before);
    }
    // The last row's file is still there and has its full size, so it was neither replaced nor
    // shortened.
    EXPECT_EQ(std::filesystem::file_size(dir.file("ORVEDIT.INI")), std::size_t(3) << 20);
}

// A UTF-8 file may start with a byte-order mark: read as any other and written
// back with it. UTF-16 and UTF-32 text cannot be read: refused with the reason,
// the run uses the defaults and the file is left as it is.
TEST(PcSettings, IniFileEncodings) {
    const std::string bom = "\xEF\xBB\xBF";
    // Puts a zero byte after each character, which is UTF-16 with the low byte first as long as
    // the text is ASCII. The braces build a string of two characters, the second one being the
    // NUL.
    auto utf16le = [](const std::string& ascii, bool withBom) {
        std::string out = withBom ? std::string("\xFF\xFE") : std::string();
        for (char c : ascii) out += std::string{c, '\0'};
        return out;
    };
    auto utf16be = [](const std::string& ascii) {
        std::string out = "\xFE\xFF";
        for (char c : ascii) out += std::string{'\0', c};
        return out;
    };
    const std::string lf = "[ORVEDIT]\nSerial Port=/dev/ttyUSB7\nBaud Rate=9600\n";
    const std::string crlf = "[ORVEDIT]\r\nSerial Port=/dev/ttyUSB7\r\nBaud Rate=9600\r\n";
    // The UTF-32 row begins with FF FE as UTF-16 LE does, so the two zero bytes that follow have
    // to be looked at before UTF-16 is reported. Its length of 4 is given because a plain literal
    // would end at the first zero. Without a byte-order mark UTF-16 has to be told by its content.
    const struct {
        const char* what;
        std::string bytes;
        const char* refusal;  // null: read
    } cases[] = {
        {"UTF-8 with a byte-order mark", bom + lf, nullptr},
        {"UTF-8 with a byte-order mark, CR LF", bom + crlf, nullptr},
        {"UTF-16 LE with a byte-order mark", utf16le(crlf, true), "UTF-16"},
        {"UTF-16 BE with a byte-order mark", utf16be(crlf), "UTF-16"},
        {"UTF-16 LE without a byte-order mark", utf16le(crlf, false), "UTF-16"},
        {"UTF-32 LE", std::string("\xFF\xFE\0\0", 4) + "[\0\0\0", "UTF-32"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const std::string ini = dir.file("ORVEDIT.INI");
        testsupport::WriteFile(ini, c.bytes);
        std::string reason;
        {
            CPcSettings s;
            EXPECT_EQ(s.LoadFromIni(Dir(dir), kDesktop, &reason), c.refusal == nullptr);
            if (c.refusal) {
                EXPECT_NE(reason.find(c.refusal), std::string::npos) << reason;
                EXPECT_NE(reason.find(ini), std::string::npos) << reason;
                EXPECT_EQ(s.m_strSerialPort, "COM1");
                EXPECT_EQ(s.m_nBaudRate, 57600);
            } else {
                EXPECT_EQ(reason, "");
                EXPECT_EQ(s.m_strSerialPort, "/dev/ttyUSB7");
                EXPECT_EQ(s.m_nBaudRate, 9600);
                // This value is not in the file, so finding 40 after the second load proves that
                // the save really wrote.
                s.m_nNetworkDelay = 40;
            }
            EXPECT_TRUE(s.SaveIfRead());
        }
        const std::string after = testsupport::ReadFile(ini);
        if (c.refusal) {
            EXPECT_EQ(after, c.bytes) << "left untouched";
            continue;
        }
        EXPECT_EQ(after.rfind(bom + "[ORVEDIT]", 0), 0u) << after;
        // The first header starts at 3, right after the mark, and the search starts at 4, so only
        // a second header can be found. One would be appended if the mark were taken as part of
        // the section name and the section therefore not recognised.
        EXPECT_EQ(after.find("[ORVEDIT]", bom.size() + 1), std::string::npos) << "one section: " << after;
        CPcSettings again;
        ASSERT_TRUE(again.LoadFromIni(Dir(dir), kDesktop));
        again.m_bRead = false;
        EXPECT_EQ(again.m_strSerialPort, "/dev/ttyUSB7");
        EXPECT_EQ(again.m_nNetworkDelay, 40);
    }
}

// A NUL byte in a value would cut it where C strings end (a port of /dev/tty):
// the value takes its default as any other invalid one, and is not written back.
TEST(PcSettings, AValueHoldingANulByteTakesItsDefault) {
    const std::string nul(1, '\0');
    // The values are chosen so that a wrong treatment shows. The delay would be 20 if cut at the
    // NUL and 200 if the NUL were dropped, but the default is 0. The port falls back to COM2, the
    // default for an existing file, and not to COM1.
    const struct {
        std::string line;
        std::function<bool(const CPcSettings&)> isDefault;
    } cases[] = {
        {"Serial Port=/dev/tty" + nul + "USB7", [](const CPcSettings& s) { return s.m_strSerialPort == "COM2"; }},
        {"Baud Rate=9600" + nul, [](const CPcSettings& s) { return s.m_nBaudRate == 57600; }},
        {"Network Delay=20" + nul + "0", [](const CPcSettings& s) { return s.m_nNetworkDelay == 0; }},
        {"Password=" + nul + "OPEN", [](const CPcSettings& s) { return !s.HasPassword(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.substr(0, c.line.find('=')));
        testsupport::TempDir dir;
        testsupport::WriteFile(dir.file("ORVEDIT.INI"), "[ORVEDIT]\n" + c.line + "\n");
        {
            CPcSettings s;
            ASSERT_TRUE(s.LoadFromIni(Dir(dir), kDesktop));
            EXPECT_TRUE(c.isDefault(s));
            ASSERT_TRUE(s.SaveIfRead());
        }
        // Saving must also remove the damaged value from the file, or the next run would meet it
        // again.
        EXPECT_EQ(testsupport::ReadFile(dir.file("ORVEDIT.INI")).find('\0'), std::string::npos);
    }
}

// A file refused at start-up (here UTF-16, as some editors save it) is left
// as the user wrote it, so settings chosen in this run cannot be kept in it:
// the end of the run says so instead of dropping them without a word.
TEST(PcSettings, ChoicesMadeWhileTheIniFileIsRefusedAreSaidToBeLostAndTheFileIsKept) {
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("[ORVEDIT]\r\nSerial Port=/dev/ttyUSB7\r\nBaud Rate=9600\r\n")) utf16 += std::string{c, '\0'};
    // Only choices the user made on purpose are worth a message. A moved sheet also changes a
    // member but is lost silently.
    const struct {
        const char* what;
        std::function<void(CPcSettings&)> change;
        bool told;
    } cases[] = {
        {"nothing changed", [](CPcSettings&) {}, false},
        {"a sheet moved", [](CPcSettings& s) { s.m_nConfigLeft = 12; }, false},
        {"the port chosen in PC Setup", [](CPcSettings& s) { s.m_strSerialPort = "/dev/ttyS3"; }, true},
        {"the rate chosen in PC Setup", [](CPcSettings& s) { s.m_nBaudRate = 9600; }, true},
        {"a password set in PC Setup", [](CPcSettings& s) { s.SetPassword("OPEN"); }, true},
        {"a colour", [](CPcSettings& s) { s.m_crOffLine = 0x654321; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const std::string ini = dir.file("ORVEDIT.INI");
        testsupport::WriteFile(ini, utf16);
        {
            CPcSettings s;
            std::string reason;
            EXPECT_FALSE(s.LoadFromIni(Dir(dir), kDesktop, &reason));
            EXPECT_NE(reason.find("UTF-16"), std::string::npos) << reason;
            c.change(s);
            // SaveAtEnd returns the text to show, and an empty string when there is nothing to
            // tell.
            const std::string message = s.SaveAtEnd();
            if (c.told) {
                EXPECT_EQ(message.rfind("Error: The settings file could not be written!", 0), 0u) << message;
                EXPECT_NE(message.find("PC Setup"), std::string::npos) << message;
                // The reason found by the load, with the path, must reach the final message,
                // though the save itself never opened the file.
                EXPECT_NE(message.find(ini + ": UTF-16"), std::string::npos) << message;
            } else {
                EXPECT_EQ(message, "");
            }
        }
        EXPECT_EQ(testsupport::ReadFile(ini), utf16) << "the user's file is left as it was";
        // Exactly one entry in the folder: a temporary or substitute file left by the save would
        // make it two.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "nothing beside it";
    }
}

// A read-only installation: the settings cannot be written at the end. That
// needs no word unless the user chose settings in this run, now lost.
TEST(PcSettings, ReadOnlyInstallationSaysSoOnlyWhenTheUsersChoicesAreLost) {
    // Root can write in spite of the mode bits, so the save has to run as another user, and only
    // root can switch to one.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make an installation the user cannot write";
    // The last row ends with the value it was loaded with, since 57600 is the default for the
    // missing key. The settings are thus judged by comparing them with what was loaded, not by
    // whether a member was ever assigned.
    const struct {
        const char* what;
        std::function<void(CPcSettings&)> change;
        bool told;
    } cases[] = {
        {"nothing changed", [](CPcSettings&) {}, false},
        {"a sheet moved", [](CPcSettings& s) { s.m_nSetupLeft = 10; }, false},
        {"the port chosen in PC Setup", [](CPcSettings& s) { s.m_strSerialPort = "/dev/ttyS3"; }, true},
        {"the password removed in PC Setup", [](CPcSettings& s) { s.SetPassword(""); }, true},
        {"a colour", [](CPcSettings& s) { s.m_crOnLine = 0x123456; }, true},
        {"changed and changed back", [](CPcSettings& s) { s.m_nBaudRate = 9600; s.m_nBaudRate = 57600; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;   // the installation, kept by root
        testsupport::TempDir home;  // the only thing given to the user
        const std::string ini = dir.file("ORVEDIT.INI");
        // The password is stored as a record already, so loading has nothing to convert and the
        // row without a change really has none.
        const std::string text = "[ORVEDIT]\nSerial Port=COM3\nPassword=" + *app::MakePasswordRecord("OPEN") + "\n";
        testsupport::WriteFile(ini, text);
        // Others may enter the folder and read the file but not create or replace anything in it.
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
        // The callback answers with a number: 0 is as expected, 1 a failed load, 2 a message where
        // none was due, 3 a missing or incomplete message.
        const int result = testsupport::RunAsOrdinaryUser(home.path(), [&] {
            CPcSettings s;
            if (!s.LoadFromIni(Dir(dir), kDesktop)) return 1;
            c.change(s);
            const std::string message = s.SaveAtEnd();
            if (!c.told) return message.empty() ? 0 : 2;
            const bool says = message.rfind("Error: The settings file could not be written!", 0) == 0 &&
                              message.find("PC Setup") != std::string::npos &&
                              message.find("Permission denied") != std::string::npos;
            return says ? 0 : 3;
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(testsupport::ReadFile(ini), text);
        ::chmod(dir.path().c_str(), 0700);
    }
}
