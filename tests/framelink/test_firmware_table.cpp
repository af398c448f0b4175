// FIRMWARE.INI: the 20 types, the keys of a section and the entries refused.
#include <gtest/gtest.h>

#include <string>

#include "framelink/FirmwareTable.h"
#include "tests/support/TempDir.h"

namespace {

// Each test writes a FIRMWARE.INI into a temporary directory, loads it into the table and reads
// the result back through two lookups. FindByName returns an entry only when its type can be used,
// while Lookup returns the entry of a known type in any state, so a test can tell a section that
// was not found from a refused entry or a missing firmware file. A load replaces what the table
// held, which lets several tests load case after case into one table. The array of expected types
// below is compared position by position with the table under test.
struct ExpectedType {
    const char* name;
    int locationClass;
    int typeCode;
};

// The packets' location class and type code of every type, in table order.
constexpr ExpectedType kExpected[] = {
    {"SCK-9", 0, 1},     {"QMC-H6", 1, 11},   {"QMC-G6", 1, 12},   {"QMC-K6", 1, 13},   {"Panelis", 2, 29},
    {"VKS-835", 2, 28},  {"VKS-740", 2, 27},  {"VKS-730", 2, 26},  {"VKS-720", 2, 21},  {"VKS-550", 2, 22},
    {"VKS-160", 2, 23},  {"VKS-760", 2, 24},  {"VKS-140", 2, 25},  {"VKS-720X", 2, 31}, {"VKS-550X", 2, 32},
    {"VKS-160X", 2, 33}, {"VKS-760X", 2, 34}, {"VKS-140X", 2, 35}, {"VKS-730X", 2, 36}, {"VKS-740X", 2, 37},
};

// The fixture is built anew for each test, so no INI text, firmware file or loaded entry carries
// over. Within one test the directory and the table stay, and later loads overwrite the same
// FIRMWARE.INI.
class FirmwareTableTest : public ::testing::Test {
protected:
    // Writes FIRMWARE.INI (lines joined with CR LF) and loads it.
    void LoadIni(const std::string& text) {
        testsupport::WriteFile(dir.file("FIRMWARE.INI"), text);
        std::string reason;
        // A failed ASSERT returns from this helper only, not from the test that called it, so the
        // test's own checks still run afterwards.
        ASSERT_TRUE(table.Load(dir.path().string(), &reason)) << reason;
    }
    // Only the presence of a regular file counts for these tests, so the content is arbitrary.
    // Without this file FindByName returns null even for a well-formed section.
    void Firmware(const std::string& name) { testsupport::WriteFile(dir.file(name), "firmware"); }

    testsupport::TempDir dir;
    CFirmwareTable table;
};

TEST_F(FirmwareTableTest, EveryTypeLoadsWithItsClassCodeAndFile) {
    std::string ini;
    for (const ExpectedType& t : kExpected) {
        Firmware(std::string(t.name) + ".bin");
        // The sections together come to roughly 1 KB, far below the number of bytes the loader
        // reads, so the last types are not cut off.
        ini += "[" + std::string(t.name) + "]\r\nFilename=" + t.name + ".bin\r\nDestination=7\r\n\r\n";
    }
    LoadIni(ini);
    // The sizes must agree before the loop uses one index for both lists. Otherwise a type added
    // on one side would be skipped or read past the end of the array.
    ASSERT_EQ(FirmwareTypes().size(), std::size(kExpected));
    for (int i = 0; i < kFirmwareTypeCount; ++i) {
        const ExpectedType& t = kExpected[i];
        SCOPED_TRACE(t.name);
        EXPECT_STREQ(FirmwareTypes()[i].name, t.name);
        const FirmwareEntry* e = table.FindByName(t.name);
        ASSERT_NE(e, nullptr);
        // The lookup by name and the access by index must give the same object, which also fixes
        // the order of the entries to the order of the types.
        EXPECT_EQ(e, &table.Entry(i));
        EXPECT_EQ(e->locationClass, t.locationClass);
        EXPECT_EQ(e->typeCode, t.typeCode);
        EXPECT_EQ(e->destination, 7);
        EXPECT_EQ(e->path, dir.file(std::string(t.name) + ".bin"));
    }
}

TEST_F(FirmwareTableTest, KeysOfASectionAreReadWithTheirDefaults) {
    Firmware("sck.bin");
    Firmware("qmc.bin");
    // The first section fills in each key, with blanks, mixed-case hex digits and overlong texts.
    // The second leaves Destination empty and omits the rest to show the defaults.
    LoadIni("[SCK-9]\r\n"
            "Filename  =   sck.bin  \r\n"
            "Destination=12\r\n"
            "Checksum=1a2B\r\n"
            "Version=2.4.1-release-candidate\r\n"
            "Date=the fourteenth of February 2003\r\n"
            "[QMC-H6]\r\n"
            "Filename=qmc.bin\r\n"
            "Destination=\r\n");
    const FirmwareEntry* sck = table.FindByName("SCK-9");
    ASSERT_NE(sck, nullptr) << table.Lookup("SCK-9")->refusal;
    EXPECT_EQ(sck->path, dir.file("sck.bin"));  // blanks around "=" are not part of the name
    EXPECT_EQ(sck->destination, 12);
    // The digits are read as hexadecimal without a 0x prefix and in either case: 1a2B is 6699.
    EXPECT_EQ(sck->checksum, 0x1A2B);
    EXPECT_EQ(sck->version, "2.4.1-rele");                // cut to 10 characters
    EXPECT_EQ(sck->date, "the fourteenth of Fe");         // cut to 20 characters

    const FirmwareEntry* qmc = table.FindByName("QMC-H6");
    ASSERT_NE(qmc, nullptr);
    EXPECT_EQ(qmc->destination, 255);  // empty
    EXPECT_EQ(qmc->checksum, 0);       // missing
    EXPECT_EQ(qmc->version, "");
}

TEST_F(FirmwareTableTest, AMissingDestinationLineMeans255) {
    Firmware("p.bin");
    LoadIni("[Panelis]\nFilename=p.bin\n");  // LF alone is accepted too
    ASSERT_NE(table.FindByName("Panelis"), nullptr);
    EXPECT_EQ(table.FindByName("Panelis")->destination, 255);
}

TEST_F(FirmwareTableTest, NamesAndSectionsMatchOnlyInTheirOwnCase) {
    Firmware("a.bin");
    // The first section differs from a known type only in case and must not be taken for VKS-720.
    // The second is spelled correctly and shows that the file itself was readable.
    LoadIni("[vks-720]\r\nFilename=a.bin\r\n[VKS-720X]\r\nFilename=a.bin\r\n");
    EXPECT_EQ(table.FindByName("vks-720x"), nullptr);   // the argument's case
    EXPECT_EQ(table.FindByName("VKS-720"), nullptr);    // the section's case
    EXPECT_FALSE(table.Lookup("VKS-720")->sectionFound);
    EXPECT_NE(table.FindByName("VKS-720X"), nullptr);
    EXPECT_EQ(table.FindByName("VKS-999"), nullptr);
    // An unknown name gives null even from Lookup. A known type without a section gives an entry
    // with sectionFound false, as VKS-720 does above.
    EXPECT_EQ(table.Lookup("VKS-999"), nullptr);
}

TEST_F(FirmwareTableTest, KeysMatchInTheirOwnCaseAndTheFirstLineCounts) {
    struct Case {
        const char* lines;
        const char* wantFile;  // null: no Filename found
        int wantDestination;
    };
    // A line whose key has the wrong case is passed over, not counted as the first one: with
    // FILENAME=a.bin before Filename=b.bin the result is b.bin. Between two correct lines the
    // earlier one wins.
    const Case cases[] = {
        {"filename=a.bin", nullptr, 255},
        {"FILENAME=a.bin\r\nFilename=b.bin", "b.bin", 255},
        {"Filename=a.bin\r\ndestination=7", "a.bin", 255},
        {"Filename=a.bin\r\nDESTINATION=7\r\nDestination=8", "a.bin", 8},
        {"Filename=a.bin\r\nFilename=b.bin", "a.bin", 255},
    };
    Firmware("a.bin");
    Firmware("b.bin");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        // The cases share one table, so this also shows that a load resets the entry: the
        // Destination 8 of the fourth case must be back at 255 in the fifth.
        LoadIni(std::string("[VKS-720]\r\n") + c.lines + "\r\n");
        const FirmwareEntry* e = table.Lookup("VKS-720");
        ASSERT_TRUE(e->sectionFound);
        if (!c.wantFile) {
            EXPECT_FALSE(e->refusal.empty());
            EXPECT_EQ(table.FindByName("VKS-720"), nullptr);
            // Without a file name there is no path or destination worth comparing.
            continue;
        }
        ASSERT_NE(table.FindByName("VKS-720"), nullptr) << e->refusal;
        EXPECT_EQ(e->path, dir.file(c.wantFile));
        EXPECT_EQ(e->destination, c.wantDestination);
    }
}

TEST_F(FirmwareTableTest, TheFirstSectionCountsAndEndsAtTheNextBracketLine) {
    Firmware("first.bin");
    Firmware("second.bin");
    // The third line opens with a bracket but never closes it. It still ends the section, so
    // Destination=3 belongs to no type, and the second VKS-160 section is not merged into the
    // first.
    LoadIni("[VKS-160]\r\n"
            "Filename=first.bin\r\n"
            "[not a closed header\r\n"
            "Destination=3\r\n"
            "[VKS-160]\r\n"
            "Filename=second.bin\r\n"
            "Destination=4\r\n");
    const FirmwareEntry* e = table.FindByName("VKS-160");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->path, dir.file("first.bin"));
    EXPECT_EQ(e->destination, 255);  // the Destination line lies after the section's end
}

TEST_F(FirmwareTableTest, KeysOfOtherSectionsAreNotTaken) {
    Firmware("b.bin");
    // VKS-550 is also the beginning of the name VKS-550X, so a search that ran on into the next
    // section, or matched names by prefix, would give VKS-550 the file b.bin.
    LoadIni("[VKS-550]\r\nDestination=9\r\n[VKS-550X]\r\nFilename=b.bin\r\n");
    EXPECT_EQ(table.FindByName("VKS-550"), nullptr);
    EXPECT_TRUE(table.Lookup("VKS-550")->sectionFound);
    EXPECT_FALSE(table.Lookup("VKS-550")->refusal.empty());  // no Filename of its own
    EXPECT_EQ(table.FindByName("VKS-550X")->destination, 255);
}

TEST_F(FirmwareTableTest, FileNamesWithBackslashesOrALeadingSlashStayInTheProgramDirectory) {
    std::filesystem::create_directory(dir.path() / "fw");
    Firmware("fw/k.bin");
    // The doubled backslash is a single one in the INI text. It is treated as a directory
    // separator, and a leading slash is dropped, so both names lead to the same file below the
    // loaded directory.
    LoadIni("[QMC-K6]\r\nFilename=fw\\k.bin\r\n[QMC-G6]\r\nFilename=/fw/k.bin\r\n");
    ASSERT_NE(table.FindByName("QMC-K6"), nullptr);
    EXPECT_EQ(table.FindByName("QMC-K6")->path, dir.file("fw/k.bin"));
    ASSERT_NE(table.FindByName("QMC-G6"), nullptr);
    EXPECT_EQ(table.FindByName("QMC-G6")->path, dir.file("fw/k.bin"));
}

TEST_F(FirmwareTableTest, AnEntryWhoseFileIsMissingOrAFolderIsAbsent) {
    std::filesystem::create_directory(dir.path() / "folder");
    LoadIni("[VKS-835]\r\nFilename=gone.bin\r\n[VKS-740]\r\nFilename=folder\r\n");
    for (const char* name : {"VKS-835", "VKS-740"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(table.FindByName(name), nullptr);
        EXPECT_TRUE(table.Lookup(name)->sectionFound);
        // A missing file is not a refusal: the section is well formed and the reason stays empty,
        // but FindByName still returns null. Code that reports problems must tell these two states
        // apart.
        EXPECT_TRUE(table.Lookup(name)->refusal.empty());
    }
}

TEST_F(FirmwareTableTest, BadValuesRefuseTheEntryWithAReason) {
    struct Case {
        std::string lines;
        // A fragment the reason must contain: the key, the limit or the rejected value, so the
        // message points at the faulty line.
        const char* inReason;
    };
    // Each case breaks one rule. A name of 260 characters is one over the limit of 259, and
    // 000000000012 is refused for its 12 characters although its value, 12, is in range; 11
    // characters are still accepted.
    const Case cases[] = {
        {"Filename=", "Filename"},
        {"Destination=1", "Filename"},
        {"Filename=" + std::string(260, 'x'), "259"},
        {"Filename=f.bin\r\nDestination=256", "256"},
        {"Filename=f.bin\r\nDestination=-1", "-1"},
        {"Filename=f.bin\r\nDestination=12abc", "12abc"},
        {"Filename=f.bin\r\nDestination=000000000012", "000000000012"},
        {"Filename=f\x01.bin", "control"},
    };
    Firmware("f.bin");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        LoadIni("[VKS-730]\r\n" + c.lines + "\r\n");
        const FirmwareEntry* e = table.Lookup("VKS-730");
        EXPECT_EQ(table.FindByName("VKS-730"), nullptr);
        EXPECT_TRUE(e->sectionFound);
        // The entry keeps sectionFound true while present is false, so a refused section is not
        // mistaken for one that was never written.
        EXPECT_FALSE(e->present);
        EXPECT_NE(e->refusal.find(c.inReason), std::string::npos) << e->refusal;
    }
    // The longest name is still taken.
    LoadIni("[VKS-730]\r\nFilename=" + std::string(259, 'x') + "\r\n");
    // No file of this name is created, so the check looks at the refusal and the path and not at
    // FindByName, which needs the file.
    EXPECT_EQ(table.Lookup("VKS-730")->refusal, "");
    EXPECT_EQ(table.Lookup("VKS-730")->path, dir.file(std::string(259, 'x')));
}

// Checksum, Version and Date are read but never used by the download: a bad
// value there leaves the type usable, with a note on the value not taken.
TEST_F(FirmwareTableTest, FieldsTheDownloadDoesNotUseNeverRefuseTheEntry) {
    const struct {
        std::string lines;
        const char* noted;  // in the note, or empty for none
        int checksum;
    } cases[] = {
        {"Checksum=10000", "10000", 0},
        {"Checksum=0xG1", "0xG1", 0},
        {"Checksum=0x", "0x", 0},
        {"Checksum=" + std::string(40, 'F'), "FFFF", 0},
        {"Version=" + std::string(300, 'v') + "\r\nDate=\x01\x02not a date", "", 0},
        {"Checksum=1A2b\r\nVersion=\r\nDate=", "", 0x1A2B},
    };
    Firmware("f.bin");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        LoadIni("[VKS-730]\r\nFilename=f.bin\r\nDestination=7\r\n" + c.lines + "\r\n");
        const FirmwareEntry* e = table.FindByName("VKS-730");
        ASSERT_NE(e, nullptr) << table.Lookup("VKS-730")->refusal;
        // The refusal must stay empty: what went wrong with these fields is told in the note, and
        // the entry remains usable.
        EXPECT_EQ(e->refusal, "");
        EXPECT_EQ(e->destination, 7);
        EXPECT_EQ(e->checksum, c.checksum);
        EXPECT_LE(e->version.size(), CFirmwareTable::kMaxVersionLength);
        // An empty fragment means that no note may be written, so it is compared with the empty
        // string instead of being searched for, which would succeed in any text.
        if (*c.noted) EXPECT_NE(e->note.find(c.noted), std::string::npos) << e->note;
        else EXPECT_EQ(e->note, "");
    }
}

TEST_F(FirmwareTableTest, BoundaryValuesAreAccepted) {
    struct Case {
        const char* destination;
        const char* checksum;
        int wantDestination;
        int wantChecksum;
    };
    // The last case shows that leading zeros are allowed up to 11 characters, and that an 0x
    // prefix counts towards them: 0x00000FFFF is two characters of prefix and nine digits.
    const Case cases[] = {
        {"0", "0", 0, 0},
        {"255", "FFFF", 255, 0xFFFF},
        {"00000000255", "0x00000FFFF", 255, 0xFFFF},  // 11 characters each
    };
    Firmware("f.bin");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        LoadIni(std::string("[VKS-140]\r\nFilename=f.bin\r\nDestination=") + c.destination + "\r\nChecksum=" +
                c.checksum + "\r\n");
        const FirmwareEntry* e = table.FindByName("VKS-140");
        ASSERT_NE(e, nullptr) << table.Lookup("VKS-140")->refusal;
        EXPECT_EQ(e->destination, c.wantDestination);
        EXPECT_EQ(e->checksum, c.wantChecksum);
    }
}

TEST_F(FirmwareTableTest, OnlyTheFirst10000BytesAreRead) {
    Firmware("f.bin");
    std::string ini = "[VKS-760]\r\nFilename=f.bin\r\n";
    // The comment line fills the text exactly to the limit. The 4 stands for "; " and the closing
    // CR LF; with 27 bytes before it and a limit of 10000, that makes 9969 dashes.
    ini += "; " + std::string(CFirmwareTable::kMaxIniBytes - ini.size() - 4, '-') + "\r\n";
    ASSERT_EQ(ini.size(), CFirmwareTable::kMaxIniBytes);
    // This section starts at the first byte beyond the limit, so nothing of it may be seen.
    ini += "[VKS-760X]\r\nFilename=f.bin\r\n";
    LoadIni(ini);
    EXPECT_NE(table.FindByName("VKS-760"), nullptr);
    EXPECT_EQ(table.FindByName("VKS-760X"), nullptr);
    EXPECT_FALSE(table.Lookup("VKS-760X")->sectionFound);
    // Reading stops at the limit without failing the load. This flag is how a caller learns that
    // the rest was left out.
    EXPECT_TRUE(table.Truncated());
}

TEST_F(FirmwareTableTest, AMissingIniLeavesEveryEntryAbsent) {
    Firmware("f.bin");
    // The table is filled first, so the failed load below has old entries it must clear.
    LoadIni("[SCK-9]\r\nFilename=f.bin\r\n");
    ASSERT_NE(table.FindByName("SCK-9"), nullptr);
    std::filesystem::remove(dir.file("FIRMWARE.INI"));
    std::string reason;
    EXPECT_FALSE(table.Load(dir.path().string(), &reason));
    EXPECT_NE(reason.find("FIRMWARE.INI"), std::string::npos);
    for (int i = 0; i < kFirmwareTypeCount; ++i) EXPECT_FALSE(table.Entry(i).sectionFound);
    EXPECT_EQ(table.FindByName("SCK-9"), nullptr);
}

TEST_F(FirmwareTableTest, AnIniThatIsNotARegularFileIsRefused) {
    // The path exists but names a directory, so a test for mere existence would let it through.
    std::filesystem::create_directory(dir.path() / "FIRMWARE.INI");
    std::string reason;
    EXPECT_FALSE(table.Load(dir.path().string(), &reason));
    EXPECT_FALSE(reason.empty());
}

}  // namespace
