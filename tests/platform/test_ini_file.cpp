/*
 * Checks a settings file class that keeps the text it parsed and edits it line by line. Most tests
 * parse a string, read or put values, and compare the complete text, so that a change to an
 * untouched line or its line end is noticed. The loading and saving tests work in a temporary
 * folder and check the result, the reason given, and what is left on disk. A load that fails must
 * also drop the keys held before.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/IniFile.h"
#include "tests/support/TempDir.h"

using platform::IniFile;

namespace {
IniFile Parsed(const std::string& text) {
    IniFile ini;
    ini.Parse(text);
    return ini;
}
}  // namespace

TEST(IniFileRead, ValuesAreFoundWithoutRegardToCaseAndTrimmed) {
    // The same key stands in an earlier section with another value, so a search that ignored
    // sections would return COM9.
    IniFile ini = Parsed(
        "; comment=not a key\n"
        "[Other]\nSerial Port=COM9\n"
        "[orvedit]\n  serial port =  COM3  \nBaud Rate=-19200\nEmpty=\n");
    EXPECT_EQ(ini.GetString("ORVEDIT", "Serial Port", "x"), "COM3");
    EXPECT_EQ(ini.GetInt("ORVEDIT", "Baud Rate", 1), -19200);
    EXPECT_EQ(ini.GetString("ORVEDIT", "Empty", "x"), "");
    EXPECT_TRUE(ini.HasKey("ORVEDIT", "EMPTY"));
    EXPECT_EQ(ini.GetString("ORVEDIT", "Missing", "dflt"), "dflt");
    EXPECT_EQ(ini.GetString("Nowhere", "Serial Port", "dflt"), "dflt");
    EXPECT_FALSE(ini.HasKey("Other", "comment"));
}

TEST(IniFileRead, IntegersThatAreNotNumbersOrDoNotFitGiveTheDefault) {
    // Leading digits are enough, so "12abc" gives 12. 2147483648 is one more than an int holds and
    // gives the default, while the smallest int is still accepted. It is written as -2147483647 -
    // 1 because 2147483648 alone is no int literal.
    struct Case { const char* value; int expected; } cases[] = {
        {"42", 42}, {"  -1", -1}, {"+7", 7}, {"12abc", 12},
        {"abc", 5}, {"", 5}, {"99999999999999999999", 5}, {"2147483648", 5}, {"-2147483648", -2147483647 - 1},
    };
    for (const auto& c : cases) {
        IniFile ini = Parsed(std::string("[S]\nK=") + c.value + "\n");
        EXPECT_EQ(ini.GetInt("S", "K", 5), c.expected) << '"' << c.value << '"';
    }
}

TEST(IniFileWrite, ChangesInPlaceAndKeepsEverythingElseInOrder) {
    const std::string before =
        "; settings\r\n[First]\r\nA=1\r\n\r\n[ORVEDIT]\r\nBaud Rate=9600\r\nZeta=z\r\n\r\n[Last]\r\nB=2\r\n";
    IniFile ini = Parsed(before);
    // The key is found in spite of its lower case, and the spelling already in the file is kept.
    ini.PutInt("orvedit", "baud rate", 57600);
    // A new key goes after the section's last key and before the blank line that separates the
    // next section. It takes over the CR LF of the file.
    ini.PutString("ORVEDIT", "New Key", "v");
    EXPECT_EQ(ini.Text(),
              "; settings\r\n[First]\r\nA=1\r\n\r\n[ORVEDIT]\r\nBaud Rate=57600\r\nZeta=z\r\nNew Key=v\r\n"
              "\r\n[Last]\r\nB=2\r\n");
}

TEST(IniFileWrite, MissingSectionIsAddedAtTheEnd) {
    // The text has no line end at its close. The last line gets one, a blank line follows, and the
    // added key again ends the text without one.
    IniFile ini = Parsed("[Recent File List]\nFile1=/a.cfg");
    ini.PutInt("ORVEDIT", "Network Delay", -3);
    EXPECT_EQ(ini.Text(), "[Recent File List]\nFile1=/a.cfg\n\n[ORVEDIT]\nNetwork Delay=-3");
    IniFile empty;
    // With no text to follow, there is no blank line in front and the key's line does get an end.
    empty.PutString("ORVEDIT", "Password", "");
    EXPECT_EQ(empty.Text(), "[ORVEDIT]\nPassword=\n");
}

TEST(IniFileWrite, LineBreaksInAValueCannotAddKeys) {
    IniFile ini;
    ini.PutString("ORVEDIT", "Serial Port", "COM1\n[ORVEDIT]\nPassword=");
    // Parsed again because the harm would show only at the next reading: each line break has to
    // become a space, so that everything stays in one value.
    IniFile again = Parsed(ini.Text());
    EXPECT_FALSE(again.HasKey("ORVEDIT", "Password"));
    EXPECT_EQ(again.GetString("ORVEDIT", "Serial Port", ""), "COM1 [ORVEDIT] Password=");
}

TEST(IniFileSave, WritesAtomicallyAndReplacesAReadOnlyFile) {
    testsupport::TempDir dir;
    std::string path = dir.file("ORVEDIT.INI");
    testsupport::WriteFile(path, "[ORVEDIT]\nBaud Rate=1\n");
    // Nobody has write permission now, yet the save must succeed and leave the file writable for
    // its owner, as checked below.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    IniFile ini;
    ASSERT_TRUE(ini.Load(path));
    ini.PutInt("ORVEDIT", "Baud Rate", 2);
    std::string reason;
    ASSERT_TRUE(ini.Save(path, &reason)) << reason;
    EXPECT_EQ(testsupport::ReadFile(path), "[ORVEDIT]\nBaud Rate=2\n");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IWUSR);
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(IniFileSave, FailureIsReportedAndLeavesNoTemporaryFile) {
    testsupport::TempDir dir;
    IniFile ini;
    ini.PutInt("ORVEDIT", "Baud Rate", 2);
    std::string reason;
    // A folder where the file should be: the final rename fails.
    std::filesystem::create_directory(dir.path() / "ORVEDIT.INI");
    // Something inside the folder lets the test see that the failed save left it alone.
    testsupport::WriteFile(dir.file("ORVEDIT.INI/keep"), "x");
    EXPECT_FALSE(ini.Save(dir.file("ORVEDIT.INI"), &reason));
    EXPECT_NE(reason, "");
    EXPECT_EQ(testsupport::ReadFile(dir.file("ORVEDIT.INI/keep")), "x");
    // The one entry is the folder itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    // A folder that does not exist: no temporary file can be made.
    reason.clear();
    EXPECT_FALSE(ini.Save(dir.file("missing/ORVEDIT.INI"), &reason));
    EXPECT_NE(reason, "");
}

TEST(IniFileLoad, MissingFileIsReportedAndLeavesNoKeys) {
    testsupport::TempDir dir;
    // Filled beforehand, so that the last check can tell a cleared object from one that kept its
    // old keys.
    IniFile ini = Parsed("[S]\nK=1\n");
    std::string reason;
    EXPECT_FALSE(ini.Load(dir.file("none.ini"), &reason));
    EXPECT_NE(reason, "");
    EXPECT_FALSE(ini.HasKey("S", "K"));
}

TEST(IniFileLoad, WhatIsNoSmallRegularFileIsRefusedWithTheReason) {
    testsupport::TempDir dir;
    std::filesystem::create_directory(dir.path() / "folder.ini");
    ASSERT_EQ(mkfifo(dir.file("fifo.ini").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.path() / "zero.ini");
    // The first two lines take 8 bytes, so this file is 8 bytes over the limit and the next one
    // meets it exactly. The semicolons form a comment line and add no key.
    testsupport::WriteFile(dir.file("big.ini"), "[S]\nK=1\n" + std::string(IniFile::kMaxFileSize, ';'));
    testsupport::WriteFile(dir.file("fits.ini"), "[S]\nK=1\n" + std::string(IniFile::kMaxFileSize - 8, ';'));
    const struct {
        const char* name;
        const char* says;
    } refused[] = {
        {"folder.ini", "a folder"},
        {"fifo.ini", "a named pipe"},
        {"zero.ini", "a character device"},
        {"big.ini", "larger than 64 KB"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        IniFile ini = Parsed("[S]\nK=1\n");
        std::string reason;
        EXPECT_FALSE(ini.Load(dir.file(c.name), &reason));
        EXPECT_NE(reason.find(c.says), std::string::npos) << reason;
        EXPECT_FALSE(ini.HasKey("S", "K"));
    }
    IniFile ini;
    EXPECT_TRUE(ini.Load(dir.file("fits.ini")));
    EXPECT_EQ(ini.GetInt("S", "K", 0), 1);
}

// Read, written back and read again, a file gives the same values, and the
// lines nobody changed keep their bytes.
TEST(IniFileRoundTrip, EveryLineEndReadsAndComesBackByteForByte) {
    const struct {
        const char* what;
        std::string text;
        std::string port;  // the value of Serial Port as read
        std::string afterPut;  // the text once Baud Rate=2 is written
    } cases[] = {
        {"CR LF", "[S]\r\nSerial Port=COM1\r\nBaud Rate=1\r\n", "COM1", "[S]\r\nSerial Port=COM1\r\nBaud Rate=2\r\n"},
        {"LF", "[S]\nSerial Port=COM1\nBaud Rate=1\n", "COM1", "[S]\nSerial Port=COM1\nBaud Rate=2\n"},
        {"CR alone", "[S]\rSerial Port=COM1\rBaud Rate=1\r", "COM1", "[S]\rSerial Port=COM1\rBaud Rate=2\r"},
        {"mixed", "[S]\rSerial Port=COM1\nBaud Rate=1\r\n", "COM1", "[S]\rSerial Port=COM1\nBaud Rate=2\r\n"},
        {"lone CR in a value", "[S]\nSerial Port=CO\rM1\n", "CO", "[S]\nSerial Port=CO\rM1\nBaud Rate=2\n"},
        {"trailing double CR", "[S]\nSerial Port=COM1\r\r", "COM1", "[S]\nSerial Port=COM1\rBaud Rate=2\n\r"},
        {"no end on the last line", "[S]\r\nSerial Port=COM1", "COM1", "[S]\r\nSerial Port=COM1\r\nBaud Rate=2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IniFile ini = Parsed(c.text);
        EXPECT_EQ(ini.Text(), c.text);
        EXPECT_EQ(ini.GetString("S", "Serial Port", "missing"), c.port);
        // Puts back the value just read, several times over, so that a byte added or lost at each
        // writing would add up and show.
        for (int write = 0; write < 3; ++write) {
            ini.PutString("S", "Serial Port", ini.GetString("S", "Serial Port", ""));
            ini = Parsed(ini.Text());
        }
        EXPECT_EQ(ini.Text(), c.text) << "written back three times";
        ini.PutInt("S", "Baud Rate", 2);
        EXPECT_EQ(ini.Text(), c.afterPut);
    }
}
