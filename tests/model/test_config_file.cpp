/*
 * Exercises loading and saving of configuration files against real files in a temporary directory.
 * A load checks the file's version first: a current file replaces the stored part of the image, a
 * newer one is refused, and an older one goes through a yes/no question and an external converter
 * library before it is read again. A save has to deliver either the complete new file or the old
 * one untouched. Most tests compare the whole image with a copy taken beforehand, because a
 * refused load or failed save must not change a byte. Message box answers are scripted, so they
 * must be set before the call that asks.
 */
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "model/ConfigImage.h"
#include "model/Converter.h"
#include "platform/MessageBox.h"
#include "res/StringTable.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

// File byte 0 is image byte 1, so the file holds image bytes 1 to kFileSize. Image byte 0 is not
// stored.
constexpr std::size_t kFileSize = model::kFileSize;
// String table id of the question asked before an older file is converted.
constexpr unsigned kAskConvert = 40226;

// An image whose every byte differs from its neighbours, so a shifted or
// partial copy shows.
CConfigImage Patterned(int seed) {
    // Neighbouring bytes differ by 7 modulo 256. Two images with different seeds below 256 differ
    // in every byte except the version, so each byte that a load copies or leaves alone can be
    // recognised.
    CConfigImage image(0);
    for (std::size_t i = 0; i < CConfigImage::Size(); ++i)
        image.Data()[i] = static_cast<std::uint8_t>((i * 7 + static_cast<std::size_t>(seed)) & 0xFF);
    // The pattern would put an arbitrary number into the version byte, and a file saved from it
    // could then be refused or sent to the converter.
    image.SetByte(1, 22);
    return image;
}

// A version-22 file whose bytes (after the version) all hold fill.
std::string CurrentFile(char fill, std::size_t size = kFileSize) {
    std::string bytes(size, fill);
    // The version is the first byte of the file but byte 1 of the image.
    bytes[0] = 22;
    return bytes;
}

std::string Reason(unsigned id) { return res::LoadString(id); }

// Used where a reason may carry extra detail after its fixed text. A text shorter than the prefix
// simply compares unequal.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Gives each test its own directory and message box script. The converter library name is a
// process-wide setting, so TearDown puts the default back even when a test stops at a failed
// assertion.
class ConfigFile : public ::testing::Test {
protected:
    void TearDown() override { model::SetConverterLibrary(model::kDefaultConverterLibrary); }

    // ORVEDIT_TEST_CONVERTER is not defined in this code, so the build has to supply it as the
    // library to load.
    void UseTestConverter() { model::SetConverterLibrary(ORVEDIT_TEST_CONVERTER); }

    testsupport::TempDir dir;
    platform::ScriptedMessageBoxes boxes;
};

// ---- save and load ------------------------------------------------------------------

TEST_F(ConfigFile, SavedFileLoadsBackOverBytesOneToLastFileByteAndLeavesTheTail) {
    const std::string path = dir.file("a.cfg");
    CConfigImage saved = Patterned(1);
    ASSERT_EQ(saved.SaveConfigFile(path), 1);
    // A successful save also changes the image, by recording the path as the template file name.
    EXPECT_EQ(saved.GetTemplateFileName(), path);

    const std::string bytes = ReadFile(path);
    ASSERT_EQ(bytes.size(), kFileSize);
    EXPECT_EQ(bytes[0], 22);
    // Compared with the image as it stands after the save, starting at Data() + 1 because byte 0
    // is left out of the file.
    EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(saved.Data() + 1), kFileSize));

    // Another seed, so that bytes taken from the file and bytes left alone cannot be confused.
    CConfigImage loaded = Patterned(2);
    const CConfigImage before = loaded;
    // A success has to clear the reason, not just leave it as it was.
    std::string reason = "stale";
    ASSERT_EQ(loaded.LoadConfigFile(path, 0, &reason), 1);
    EXPECT_EQ(reason, "");
    EXPECT_TRUE(loaded.SameBytes(saved, 1, kFileSize));
    EXPECT_EQ(loaded.Byte(0), before.Byte(0));
    EXPECT_TRUE(loaded.SameBytes(before, kFileSize + 1, CConfigImage::Size()));
    EXPECT_FALSE(loaded.SameBytes(before, 1, kFileSize));  // the load did change something
}

TEST_F(ConfigFile, UnusedRangeIsCarriedThroughSaveAndLoad) {
    const std::string path = dir.file("unused.cfg");
    CConfigImage saved = Patterned(3);
    // This range has no accessors, so its bytes are written directly. Both save and load must copy
    // the stored bytes as one block, not region by region.
    for (std::size_t i = 16843; i <= 17114; ++i) saved.SetByte(i, 0xA5);
    ASSERT_EQ(saved.SaveConfigFile(path), 1);
    CConfigImage loaded(0);
    ASSERT_EQ(loaded.LoadConfigFile(path), 1);
    // The last argument is a count: 17114 - 16843 + 1 = 272.
    EXPECT_TRUE(loaded.SameBytes(saved, 16843, 272));
}

TEST_F(ConfigFile, BytesBeyondTheConfigurationInTheFileAreIgnored) {
    const std::string path = dir.file("long.cfg");
    // The extra 100 bytes have their own value, so they would be noticed if they reached the image
    // behind the stored part.
    WriteFile(path, CurrentFile('\x11') + std::string(100, '\x77'));
    CConfigImage image = Patterned(4);
    const CConfigImage before = image;
    ASSERT_EQ(image.LoadConfigFile(path), 1);
    EXPECT_EQ(image.Byte(kFileSize), 0x11);
    EXPECT_TRUE(image.SameBytes(before, kFileSize + 1, CConfigImage::Size()));
}

TEST_F(ConfigFile, LongPathsSaveAndLoadAndTheImageKeepsTheFirst99Characters) {
    fs::path folder = dir.path();
    // Six folders of 40 characters, each with a separator, add 246 characters to the temporary
    // path. That is far more than the image's name field holds, while each single component stays
    // short.
    for (int i = 0; i < 6; ++i) folder /= std::string(40, static_cast<char>('a' + i));
    fs::create_directories(folder);
    const std::string path = (folder / "configuration-with-a-long-name.cfg").string();
    ASSERT_GT(path.size(), 250u);

    CConfigImage saved = Patterned(5);
    // The port relation table starts at byte 24916, right behind the 100-byte name field, so an
    // overlong name would damage this byte first.
    const std::uint8_t relation = saved.Byte(model::layout::PortLabelRelation.first);
    ASSERT_EQ(saved.SaveConfigFile(path), 1);
    // The field keeps 99 characters and leaves the last of its 100 bytes for the terminator. The
    // file itself is still written under the full path.
    EXPECT_EQ(saved.GetTemplateFileName(), path.substr(0, 99));
    EXPECT_EQ(saved.Byte(model::layout::PortLabelRelation.first), relation);

    CConfigImage loaded(0);
    ASSERT_EQ(loaded.LoadConfigFile(path), 1);
    EXPECT_TRUE(loaded.SameBytes(saved, 1, kFileSize));
}

TEST_F(ConfigFile, SaveWritesTheVersionHeldAfterARefusedNewerFile) {
    const std::string newer = dir.file("newer.cfg");
    // Full length, so that the version is the one possible ground for refusal.
    WriteFile(newer, std::string(1, 23) + std::string(kFileSize - 1, '\0'));
    CConfigImage image = Patterned(6);
    EXPECT_EQ(image.LoadConfigFile(newer), 0);
    // The refused file's 23 must not reach the image, or the next save would write a file that
    // this program itself refuses.
    EXPECT_EQ(image.Byte(1), 22);
    const std::string path = dir.file("again.cfg");
    ASSERT_EQ(image.SaveConfigFile(path), 1);
    EXPECT_EQ(ReadFile(path)[0], 22);
}

// ---- refused files ------------------------------------------------------------------

TEST_F(ConfigFile, RefusedFilesLeaveTheImageExactlyAsItWas) {
    fs::create_directory(dir.path() / "folder.cfg");
    // Reason 61001 stands for a newer version, 61002 for a file that is too short and 61000 for
    // one that cannot be opened. Version 255 is there because as a signed char it is -1: read that
    // way, it would pass for an older file and bring up the conversion question.
    const struct {
        const char* name;
        std::string contents;  // the file is created with these unless it is "missing" or "folder"
        unsigned reason;
    } cases[] = {
        {"v23.cfg", std::string(1, 23) + std::string(kFileSize - 1, '\x33'), 61001},
        {"v255.cfg", std::string(1, '\xFF') + std::string(kFileSize - 1, '\x33'), 61001},
        {"short.cfg", CurrentFile('\x33', 1000), 61002},
        {"one-byte-short.cfg", CurrentFile('\x33', kFileSize - 1), 61002},
        {"only-version.cfg", CurrentFile('\x33', 1), 61002},
        {"empty.cfg", std::string(), 61002},
        {"missing", {}, 61000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        // The case with reason 61000 is the one whose file is deliberately not created.
        if (c.reason != 61000) WriteFile(path, c.contents);
        CConfigImage image = Patterned(7);
        const CConfigImage before = image;
        std::string reason;
        EXPECT_EQ(image.LoadConfigFile(path, 0, &reason), 0);
        EXPECT_TRUE(image == before);
        EXPECT_TRUE(StartsWith(reason, Reason(c.reason))) << reason;
    }
    EXPECT_TRUE(boxes.Shown().empty());  // none of these asks anything
}

// A path that names no file says what it names instead, and never blocks.
TEST_F(ConfigFile, WhatIsNoRegularFileIsRefusedWithWhatItIs) {
    fs::create_directory(dir.path() / "folder.cfg");
    // Opening a pipe for reading normally waits for a writer, and there is none here. The load has
    // to look at the file type first, or this test would hang.
    ASSERT_EQ(mkfifo(dir.file("fifo.cfg").c_str(), 0600), 0);
    // The link is followed, so the message names the type of its target. The device delivers zeros
    // without end and would never turn out too short.
    fs::create_symlink("/dev/zero", dir.path() / "device.cfg");
    const struct {
        const char* name;
        const char* is;
    } cases[] = {{"folder.cfg", "a folder"}, {"fifo.cfg", "a named pipe"}, {"device.cfg", "a character device"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CConfigImage image = Patterned(9);
        const CConfigImage before = image;
        std::string reason;
        EXPECT_EQ(image.LoadConfigFile(dir.file(c.name), 0, &reason), 0);
        EXPECT_TRUE(image == before);
        EXPECT_EQ(reason, "The configuration file could not be opened: the path is not a regular file but " +
                              std::string(c.is) + ".");
    }
}

TEST_F(ConfigFile, RefusalWithoutReasonParameterIsFine) {
    CConfigImage image = Patterned(8);
    EXPECT_EQ(image.LoadConfigFile(dir.file("missing.cfg")), 0);
}

// ---- older versions and the converter ---------------------------------------------------

TEST_F(ConfigFile, OlderFileAsksAndNoLeavesImageAndFileAlone) {
    const std::string path = dir.file("old.cfg");
    // Shorter than a current file on purpose. The version is judged before the length, so an old
    // file leads to the question and not to reason 61002.
    const std::string old = std::string(1, 21) + std::string(5000, '\x44');
    WriteFile(path, old);
    UseTestConverter();
    // The scripted answer must be in place before the load, which asks while it runs.
    boxes.Answer(platform::IDNO);
    CConfigImage image = Patterned(9);
    const CConfigImage before = image;
    std::string reason;
    EXPECT_EQ(image.LoadConfigFile(path, 0, &reason), 0);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].title, "Question?");
    EXPECT_EQ(boxes.Shown()[0].text, res::LoadString(kAskConvert));
    EXPECT_EQ(boxes.Shown()[0].buttons, platform::BoxButtons::YesNo);
    EXPECT_TRUE(image == before);
    EXPECT_EQ(ReadFile(path), old);
    // Declining has a reason of its own, 61003, which callers can tell apart from a failed
    // conversion.
    EXPECT_EQ(reason, Reason(61003));
}

TEST_F(ConfigFile, OlderFileWithNoConverterIsRefusedAfterYes) {
    const std::string path = dir.file("old.cfg");
    WriteFile(path, std::string(1, 21) + std::string(5000, '\x44'));
    model::SetConverterLibrary("liborvedit-no-such-converter.so");
    boxes.Answer(platform::IDYES);
    CConfigImage image = Patterned(10);
    const CConfigImage before = image;
    std::string reason;
    EXPECT_EQ(image.LoadConfigFile(path, 0, &reason), 0);
    // The question comes before the converter is looked for, so it appears once even when no
    // library can be loaded.
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_TRUE(image == before);
    EXPECT_TRUE(StartsWith(reason, Reason(61004))) << reason;
}

TEST_F(ConfigFile, LibraryWithoutTheExportCountsAsNoConverter) {
    const std::string path = dir.file("old.cfg");
    WriteFile(path, std::string(1, 21) + std::string(5000, '\x44'));
    // Covers the second way to have no converter: the library loads but the function is not found
    // in it. Both ways end in reason 61004.
    model::SetConverterLibrary("libm.so.6");  // loads, but has no ConvertConfigFile
    boxes.Answer(platform::IDYES);
    CConfigImage image = Patterned(11);
    std::string reason;
    EXPECT_EQ(image.LoadConfigFile(path, 0, &reason), 0);
    EXPECT_TRUE(StartsWith(reason, Reason(61004))) << reason;
}

TEST_F(ConfigFile, OlderFileIsConvertedInPlaceAndLoaded) {
    const std::string path = dir.file("old.cfg");
    WriteFile(path, std::string(1, 21) + std::string(5000, '\x44'));
    const std::string log = dir.file("converter.log");
    // The test converter takes the log file's name from the environment. It has to be set before
    // the load and is removed afterwards, so that later tests do not write to it.
    setenv("ORVEDIT_TEST_CONVERTER_LOG", log.c_str(), 1);
    UseTestConverter();
    boxes.Answer(platform::IDYES);
    CConfigImage image = Patterned(12);
    const CConfigImage before = image;
    std::string reason;
    ASSERT_EQ(image.LoadConfigFile(path, 0, &reason), 1) << reason;
    unsetenv("ORVEDIT_TEST_CONVERTER_LOG");

    EXPECT_EQ(ReadFile(log), path + "\n");  // called once, with the path
    EXPECT_EQ(ReadFile(path).size(), kFileSize);
    // The file's first byte, now 22, lands in image byte 1. The 5000 old bytes follow in image
    // bytes 2 to 5001, and from 5002 on comes what the converter appended.
    EXPECT_EQ(image.Byte(1), 22);
    EXPECT_EQ(image.Byte(2), 0x44);
    EXPECT_EQ(image.Byte(5001), 0x44);
    EXPECT_EQ(image.Byte(5002), 0xC5);  // the converter's padding
    EXPECT_EQ(image.GetTemplateFileName(), path);
    EXPECT_TRUE(image.SameBytes(before, kFileSize + 1, CConfigImage::Size()));
}

// The converter's word is not enough: after a reported success the version is read again, and a
// file still at 20 gives reason 61006. An open refusal by the converter gives 61005.
TEST_F(ConfigFile, ConverterResultsThatAreNotACurrentFileAreRefused) {
    const struct {
        const char* name;
        char version;
        unsigned reason;
    } cases[] = {
        {"converter says done but leaves version 20", 20, 61006},
        {"converter declines version 19", 19, 61005},
    };
    UseTestConverter();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("old.cfg");
        // The length is already that of a current file, so the version alone decides the outcome.
        WriteFile(path, std::string(1, c.version) + std::string(kFileSize - 1, '\x44'));
        boxes.Answer(platform::IDYES);
        CConfigImage image = Patterned(13);
        const CConfigImage before = image;
        std::string reason;
        EXPECT_EQ(image.LoadConfigFile(path, 0, &reason), 0);
        EXPECT_TRUE(image == before);
        EXPECT_EQ(reason, Reason(c.reason));
    }
}

TEST_F(ConfigFile, PathTooLongForTheConverterIsRefusedWithoutCallingIt) {
    fs::path folder = dir.path();
    // Twelve folders of 45 characters and their separators come to 552 characters, before the
    // temporary path and the file name are added.
    for (int i = 0; i < 12; ++i) folder /= std::string(45, static_cast<char>('a' + i));
    fs::create_directories(folder);
    const std::string path = (folder / "old.cfg").string();
    // A path as long as the buffer is already too long, because the terminator needs a byte as
    // well.
    ASSERT_GE(path.size(), model::kConverterPathBuffer);
    WriteFile(path, std::string(1, 21) + std::string(100, '\x44'));
    const std::string log = dir.file("converter.log");
    setenv("ORVEDIT_TEST_CONVERTER_LOG", log.c_str(), 1);
    UseTestConverter();
    boxes.Answer(platform::IDYES);
    CConfigImage image = Patterned(14);
    std::string reason;
    EXPECT_EQ(image.LoadConfigFile(path, 0, &reason), 0);
    unsetenv("ORVEDIT_TEST_CONVERTER_LOG");
    EXPECT_EQ(reason, Reason(61008));
    // The converter writes the log when it is called, so a missing log shows that it was not.
    EXPECT_FALSE(fs::exists(log));
}

// Runs without the fixture, so it sees the process-wide name directly and depends on the fixture's
// TearDown having restored it after earlier tests.
TEST(Converter, DefaultLibraryNameIsSearchedOnTheLibraryPath) {
    EXPECT_EQ(model::ConverterLibrary(), "libconvert.so");
    model::SetConverterLibrary("");
    EXPECT_EQ(model::ConverterLibrary(), "libconvert.so");
}

// ---- failed saves --------------------------------------------------------------------------

std::size_t EntriesIn(const fs::path& folder) {
    // Counts the direct entries, hidden ones included, so a leftover temporary whose name starts
    // with a dot is counted too.
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST_F(ConfigFile, SaveUnderARegularFileFailsAndChangesNothing) {
    WriteFile(dir.file("plain"), "x");
    // A path component that is a regular file makes the save fail for every user, root included,
    // which a test based on permissions would not.
    const std::string path = dir.file("plain") + "/a.cfg";
    CConfigImage image = Patterned(15);
    const CConfigImage before = image;
    std::string reason;
    EXPECT_EQ(image.SaveConfigFile(path, &reason), 0);
    EXPECT_TRUE(StartsWith(reason, Reason(61009))) << reason;
    EXPECT_TRUE(image == before);  // not even the template name changed
    EXPECT_EQ(ReadFile(dir.file("plain")), "x");
}

TEST_F(ConfigFile, WriteErrorKeepsTheOldFileAndRemovesTheTemporary) {
    const std::string path = dir.file("keep.cfg");
    WriteFile(path, "previous contents");
    CConfigImage image = Patterned(16);
    const CConfigImage before = image;

    // Let the process write no more than 4 KiB per file: the save runs out half way.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // Only the soft limit is lowered. An ordinary process may raise it again up to the hard limit,
    // which makes the restore below possible.
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string reason;
    // The result is kept and checked after the limit is back, because a failing check in between
    // would leave the whole test process with the 4 KiB limit.
    const int result = image.SaveConfigFile(path, &reason);
    setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_EQ(result, 0);
    EXPECT_TRUE(StartsWith(reason, Reason(61009))) << reason;
    EXPECT_EQ(ReadFile(path), "previous contents");
    // The one entry is the old file itself.
    EXPECT_EQ(EntriesIn(dir.path()), 1u);  // no temporary left beside it
    EXPECT_TRUE(image == before);
}

TEST_F(ConfigFile, SaveNeverReplacesADeviceOrFolder) {
    CConfigImage image = Patterned(17);
    std::string reason;
    // Writes to /dev/full fail for lack of space. Moving a finished temporary over the path would
    // succeed for root, though, and replace the device node, so the target's type has to be
    // checked before that.
    EXPECT_EQ(image.SaveConfigFile("/dev/full", &reason), 0);
    EXPECT_EQ(reason, Reason(61014));
    struct stat st {};
    ASSERT_EQ(stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));

    fs::create_directory(dir.path() / "sub");
    EXPECT_EQ(image.SaveConfigFile(dir.file("sub"), &reason), 0);
    EXPECT_TRUE(fs::is_directory(dir.path() / "sub"));
    EXPECT_EQ(image.SaveConfigFile("", &reason), 0);
}

TEST_F(ConfigFile, SaveKeepsTheOldFilesPermissionsAndSymbolicLinks) {
    const std::string target = dir.file("real.cfg");
    WriteFile(target, "old");
    // Mode 0640 is unlikely to come about by default, so finding it again shows that it was copied
    // from the old file.
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    const std::string link = dir.file("link.cfg");
    fs::create_symlink(target, link);

    CConfigImage image = Patterned(18);
    ASSERT_EQ(image.SaveConfigFile(link), 1);
    // Renaming a temporary over the link would turn the link into a regular file. The save has to
    // resolve the link and replace its target.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(target).size(), kFileSize);
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // The image records the path it was given, not the resolved target.
    EXPECT_EQ(image.GetTemplateFileName(), link);
}

TEST_F(ConfigFile, SaveReplacesAnExistingFileCompletely) {
    const std::string path = dir.file("over.cfg");
    // If the save wrote over the old file without cutting it, 500 bytes of 'z' would remain at the
    // end.
    WriteFile(path, std::string(kFileSize + 500, 'z'));  // a longer old file
    CConfigImage image = Patterned(19);
    ASSERT_EQ(image.SaveConfigFile(path), 1);
    EXPECT_EQ(ReadFile(path), std::string(reinterpret_cast<const char*>(image.Data() + 1), kFileSize));
    EXPECT_EQ(EntriesIn(dir.path()), 1u);
}

}  // namespace

TEST_F(ConfigFile, AWriteProtectedFileIsNotReplaced) {
    const std::string path = dir.file("protected.cfg");
    WriteFile(path, "protected");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // Root may write despite mode 0444, so the save runs as an ordinary user. A rename needs write
    // permission on the folder and not on the file, which is why the save has to check the file
    // itself. The lambda reports by number: 1 means the save went through, 2 that the reason was
    // wrong.
    const int refused = testsupport::RunAsOrdinaryUser(dir.path(), [&] {
        CConfigImage image = Patterned(21);
        std::string reason;
        if (image.SaveConfigFile(path, &reason) != 0) return 1;
        return reason == Reason(61009) + " (cannot write " + path + ": Permission denied)" ? 0 : 2;
    });
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(ReadFile(path), "protected");
    EXPECT_EQ(EntriesIn(dir.path()), 1u);
}

TEST_F(ConfigFile, SaveClearsWhatAnInterruptedSaveOfTheSameFileLeft) {
    // The temporary's name is a dot, the target's file name, a fixed marker and a random-looking
    // suffix. Cleaning up matches on the target's name, so the similar file of other.cfg must
    // survive.
    const std::string leftover = dir.file(".job.cfg.orvedit-save-Ab12Cd");
    const std::string another = dir.file(".other.cfg.orvedit-save-Ab12Cd");
    WriteFile(leftover, std::string(kFileSize / 2, 'x'));
    WriteFile(another, "x");
    // Left by a save that ended long ago; a fresh one may still be in progress.
    fs::last_write_time(leftover, fs::file_time_type::clock::now() - std::chrono::hours(1));
    CConfigImage image = Patterned(22);
    ASSERT_EQ(image.SaveConfigFile(dir.file("job.cfg")), 1);
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::exists(another));
    // What remains is the new job.cfg and the other file's temporary.
    EXPECT_EQ(EntriesIn(dir.path()), 2u);
}
