// Reading the files beside the program: only regular files, never blocking,
// never more than asked for. Saving them whole: the old file survives every
// failure, keeps its owner, group and mode, and leftovers of an interrupted
// save are cleared by the next one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <functional>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/FileRead.h"
#include "platform/FileSave.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::FileProblem;
using testsupport::ReadFile;
using testsupport::WriteFile;

// A view that owns nothing: the string must outlive it. A temporary passed inside a call's
// argument list lives until that call has returned, which is enough here.
std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Sorted because directory_iterator promises no order. Hidden names are listed too, so a forgotten
// temporary file shows up.
std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(ReadRegularFile, RefusesWhatIsNoRegularFileAndSaysWhatItIs) {
    testsupport::TempDir dir;
    fs::create_directory(dir.path() / "folder");
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);  // nobody writes: a blocking open would hang
    // The link is followed, so the expected answer describes the device behind it and not the
    // link.
    fs::create_symlink("/dev/null", dir.path() / "device");
    const struct {
        std::string path;
        FileProblem problem;
        const char* says;
    } cases[] = {
        {dir.file("missing"), FileProblem::Missing, "No such file"},
        {dir.file("missing/below"), FileProblem::Missing, ""},
        {dir.file("folder"), FileProblem::NotRegular, "a folder"},
        {dir.file("fifo"), FileProblem::NotRegular, "a named pipe"},
        {dir.file("device"), FileProblem::NotRegular, "a character device"},
        {"", FileProblem::Missing, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Starts non-empty to show that a refusal clears the output and does not leave old text
        // for the caller.
        std::string text = "stale";
        const platform::FileReadResult r = platform::ReadRegularFile(c.path, 100, &text);
        EXPECT_EQ(r.problem, c.problem);
        EXPECT_FALSE(r.Ok());
        EXPECT_EQ(text, "");
        // An empty text to look for is found in any string, so those rows check no wording.
        EXPECT_NE(r.what.find(c.says), std::string::npos) << r.what;
        // rfind() with position 0 matches only at the beginning: the reason must start with the
        // path, a colon and a space.
        EXPECT_EQ(r.Reason(c.path).rfind(c.path + ": ", 0), 0u);
    }
}

TEST(ReadRegularFile, ReadsAtMostTheBoundAndTellsALongerFile) {
    testsupport::TempDir dir;
    WriteFile(dir.file("ten"), "0123456789");
    // The file has 10 bytes. A bound of 10 reads it all and is not longer, 9 cuts off the last
    // digit and says so, and 0 reads nothing but still reports that there is more.
    const struct {
        std::size_t bound;
        std::string text;
        bool longer;
    } cases[] = {
        {100, "0123456789", false},
        {10, "0123456789", false},
        {9, "012345678", true},
        {0, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bound);
        std::string text;
        const platform::FileReadResult r = platform::ReadRegularFile(dir.file("ten"), c.bound, &text);
        ASSERT_TRUE(r.Ok()) << r.what;
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(r.size, c.text.size());
        EXPECT_EQ(r.longer, c.longer);
    }
    // A link to an endless device is still no file.
    fs::create_symlink("/dev/zero", dir.path() / "zero");
    std::string text;
    // Judging by the kind of file and not by the bytes read matters here: the device would fill
    // any bound.
    EXPECT_EQ(platform::ReadRegularFile(dir.file("zero"), 1 << 20, &text).problem, FileProblem::NotRegular);
}

TEST(SaveFileReplacing, KeepsOwnerGroupAndModeOfTheReplacedFile) {
    testsupport::TempDir dir;
    const std::string path = dir.file("kept.cfg");
    WriteFile(path, "old");
    // 0640 differs from the 0644 that the common umask of 022 gives a new file, so a mode that was
    // not carried over would be noticed.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    struct stat before {};
    // As root the file can belong to someone else, as it would in a shared folder.
    if (::geteuid() == 0) {
        // Giving a file away needs root. Without it the test still runs, but compares the user's
        // own ids.
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    }
    // Read after the chown, so that the comparison below uses the foreign owner.
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    ASSERT_TRUE(platform::SaveFileReplacing(path, Bytes("new contents")).Ok());
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(ReadFile(path), "new contents");
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"kept.cfg"});
}

TEST(SaveFileReplacing, AFileTheUserMayNotWriteIsRefusedUnlessToBeMadeWritable) {
    testsupport::TempDir dir;
    const std::string path = dir.file("locked.cfg");
    WriteFile(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    // The number returned tells which check failed: 1 the save went through, 2 the error or its
    // text is wrong, 3 the old content changed or another file was left. 0 is a pass.
    const int refused = testsupport::RunAsOrdinaryUser(dir.path(), [&] {
        const platform::SaveResult r = platform::SaveFileReplacing(path, Bytes("new"));
        if (r.Ok()) return 1;
        if (r.error != EACCES || r.what.find("Permission denied") == std::string::npos) return 2;
        return ReadFile(path) == "old" && Entries(dir.path()).size() == 1 ? 0 : 3;
    });
    EXPECT_EQ(refused, 0);

    const int replaced = testsupport::RunAsOrdinaryUser(dir.path(), [&] {
        platform::SaveOptions options;
        options.makeWritable = true;
        if (!platform::SaveFileReplacing(path, Bytes("new"), options).Ok()) return 1;
        struct stat st {};
        ::stat(path.c_str(), &st);
        // Only the owner's write bit is added to the old mode: 0444 with 0200 gives 0644.
        return ReadFile(path) == "new" && (st.st_mode & 07777) == 0644 ? 0 : 2;
    });
    EXPECT_EQ(replaced, 0);
}

TEST(SaveFileReplacing, LeftoversOfAnInterruptedSaveOfTheTargetAreRemoved) {
    testsupport::TempDir dir;
    const std::string marker = platform::kSaveTempMarker;
    // A temporary's name is a dot, the target's name, the marker and six characters.
    const std::vector<std::string> leftovers = {".a.cfg" + marker + "Xy12Zq", ".a.cfg" + marker + "000000"};
    const std::vector<std::string> others = {
        ".b.cfg" + marker + "Xy12Zq",        // another target's
        ".a.cfg" + marker + "Xy12Zq7",       // not the pattern
        "a.cfg" + marker + "Xy12Zq",         // not hidden
    };
    // Another instance's save of the same file, still being written.
    const std::string live = ".a.cfg" + marker + "Live01";
    for (const auto& name : leftovers) WriteFile(dir.file(name), std::string(1000, 'x'));
    for (const auto& name : others) WriteFile(dir.file(name), "keep");
    WriteFile(dir.file(live), "keep");
    // One minute beyond the age at which a temporary counts as stale, so the test does not sit on
    // the limit.
    const auto old = fs::file_time_type::clock::now() -
                     std::chrono::seconds(platform::kStaleTemporaryAgeSeconds + 60);
    // Has to follow the writing, which sets the time to now. The live file is left out and so
    // remains fresh.
    for (const auto& name : leftovers) fs::last_write_time(dir.path() / name, old);
    // The word "folder" has six letters, so this name fits the pattern as well, but it is a
    // directory and must stay.
    fs::create_directory(dir.path() / (".a.cfg" + marker + "folder"));

    ASSERT_TRUE(platform::SaveFileReplacing(dir.file("a.cfg"), Bytes("saved")).Ok());
    EXPECT_EQ(ReadFile(dir.file("a.cfg")), "saved");
    for (const auto& name : leftovers) EXPECT_FALSE(fs::exists(dir.path() / name)) << name;
    for (const auto& name : others) EXPECT_EQ(ReadFile(dir.file(name)), "keep") << name;
    EXPECT_EQ(ReadFile(dir.file(live)), "keep") << "a fresh temporary may be another save in progress";
    EXPECT_TRUE(fs::is_directory(dir.path() / (".a.cfg" + marker + "folder")));
}

TEST(SaveFileReplacing, NeverReplacesAFolderFifoOrDevice) {
    testsupport::TempDir dir;
    fs::create_directory(dir.path() / "folder");
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/null", dir.path() / "device");
    for (const std::string name : {"folder", "fifo", "device"}) {
        SCOPED_TRACE(name);
        const platform::SaveResult r = platform::SaveFileReplacing(dir.file(name), Bytes("x"));
        EXPECT_EQ(r.problem, platform::SaveResult::Problem::NotRegular);
        EXPECT_NE(r.what.find(name), std::string::npos) << r.what;
    }
    // Reporting an error is not enough: a rename would have put a regular file in place of the
    // pipe or the link.
    EXPECT_TRUE(fs::is_fifo(dir.path() / "fifo"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "device"));
}

// ---- the saved file stays the same file ----------------------------------------------------

namespace {

// Follows symbolic links, so it describes the file behind them. The call's result is not checked;
// for a path that does not exist the caller gets the zeroed struct.
struct stat StatOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st;
}

}  // namespace

// Another name of the file (a hard link, a symbolic link, a chain of them)
// sees the new content, and a link that dangles creates the file it names.
TEST(SaveFileReplacing, LinksToTheFileStayLinksToTheSavedFile) {
    const struct Case {
        const char* name;
        std::function<void(const testsupport::TempDir&)> make;  // makes "saved" and "real"
        bool realExistedBefore;
    } cases[] = {
        {"hard link", [](const testsupport::TempDir& d) {
             WriteFile(d.file("real"), "old");
             fs::create_hard_link(d.path() / "real", d.path() / "saved");
         }, true},
        {"symbolic link", [](const testsupport::TempDir& d) {
             WriteFile(d.file("real"), "old");
             fs::create_symlink(d.path() / "real", d.path() / "saved");
         }, true},
        {"chain of relative links", [](const testsupport::TempDir& d) {
             WriteFile(d.file("real"), "old");
             fs::create_directory(d.path() / "sub");
             // A relative link is resolved from the folder that holds it: "saved" leads to
             // sub/middle, and "../real" from inside sub leads back to "real" beside "saved".
             fs::create_symlink("../real", d.path() / "sub" / "middle");
             fs::create_symlink("sub/middle", d.path() / "saved");
         }, true},
        {"dangling absolute link", [](const testsupport::TempDir& d) {
             // "real" does not exist yet; the save has to create it through the link and leave the
             // link in place.
             fs::create_symlink(d.path() / "real", d.path() / "saved");
         }, false},
        {"dangling relative link", [](const testsupport::TempDir& d) {
             fs::create_symlink("real", d.path() / "saved");
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        c.make(dir);
        // The 0 stands for no earlier file. The number is compared only in the hard link case,
        // where the file did exist.
        const ino_t inode = c.realExistedBefore ? StatOf(dir.file("real")).st_ino : 0;
        // symlink_status() looks at the name itself. The plain status would follow the link and
        // never report one.
        const bool wasLink = fs::is_symlink(fs::symlink_status(dir.path() / "saved"));

        const platform::SaveResult r = platform::SaveFileReplacing(dir.file("saved"), Bytes("new contents"));
        ASSERT_TRUE(r.Ok()) << r.what;
        EXPECT_EQ(ReadFile(dir.file("real")), "new contents");
        EXPECT_EQ(ReadFile(dir.file("saved")), "new contents");
        EXPECT_EQ(fs::is_symlink(fs::symlink_status(dir.path() / "saved")), wasLink);
        if (!wasLink) {  // the two names still share one file
            // A rename would give "saved" a new inode and leave "real" with the old content. The
            // same inode and a link count of 2 show that the shared file was written into.
            EXPECT_EQ(StatOf(dir.file("real")).st_ino, inode);
            EXPECT_EQ(StatOf(dir.file("saved")).st_nlink, 2u);
        }
    }
}

TEST(SaveFileReplacing, ALoopOfLinksIsRefusedAndNamed) {
    testsupport::TempDir dir;
    // a names b and b names a, so following them never reaches a file.
    fs::create_symlink("b", dir.path() / "a");
    fs::create_symlink("a", dir.path() / "b");
    const platform::SaveResult r = platform::SaveFileReplacing(dir.file("a"), Bytes("x"));
    EXPECT_FALSE(r.Ok());
    EXPECT_NE(r.what.find("symbolic links"), std::string::npos) << r.what;
    // The refused save must not have put a regular file in place of the link.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir.path() / "a")));
}

// As an ordinary user: another user's file the user may write keeps its
// owner; a folder the user cannot write still lets a writable file be saved;
// what cannot be done is refused by naming what refused it.
TEST(SaveFileReplacing, AsAnOrdinaryUserTheFileKeepsItsOwnerAndARefusalNamesTheCulprit) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to set up files of another user";
    // Serves as user id and as group id: every file below gets this group, whoever owns it.
    constexpr uid_t kNobody = 65534;
    const struct Case {
        const char* name;
        mode_t folderMode;
        uid_t fileOwner;      // root or nobody; no file when the mode is 0
        mode_t fileMode;
        bool saved;
        const char* names;    // what a refusal names: "folder" or "file"
    } cases[] = {
        {"group-writable file of another user", 0777, 0, 0664, true, ""},
        {"own file in a folder the user cannot write", 0755, kNobody, 0644, true, ""},
        {"another user's file in a folder the user cannot write", 0755, 0, 0666, true, ""},
        {"new file in a folder the user cannot write", 0755, 0, 0, false, "folder"},
        {"read-only file in a folder the user cannot write", 0755, kNobody, 0444, false, "file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;    // the folder of the file, kept by root
        testsupport::TempDir home;   // the only thing given to the ordinary user
        const std::string path = dir.file("kept.cfg");
        if (c.fileMode) {
            WriteFile(path, "old");
            ASSERT_EQ(::chown(path.c_str(), c.fileOwner, kNobody), 0);
            // chmod() ignores the umask, so the file has exactly the mode of the table.
            ASSERT_EQ(::chmod(path.c_str(), c.fileMode), 0);
        }
        ASSERT_EQ(::chmod(dir.path().c_str(), c.folderMode), 0);
        const struct stat before = StatOf(path);

        const int result = testsupport::RunAsOrdinaryUser(home.path(), [&] {
            // The results mean: 1 saved or refused against the table, 2 wrong content after a
            // save, 3 a refusal that lacks the path or the system's reason.
            const platform::SaveResult r = platform::SaveFileReplacing(path, Bytes("new contents"));
            if (r.Ok() != c.saved) return 1;
            if (r.Ok()) return ReadFile(path) == "new contents" ? 0 : 2;
            const std::string named = std::string(c.names) == "folder" ? dir.path().string() : path;
            if (r.what.find(named) == std::string::npos || r.what.find("Permission denied") == std::string::npos)
                return 3;
            return 0;
        });
        EXPECT_EQ(result, 0);
        const struct stat after = StatOf(path);
        if (c.fileMode) {
            // Holds for saves and refusals alike. Even where the folder would allow a replacement,
            // the file must be written into, since a new one would belong to the user who saved.
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_uid, c.fileOwner);
            EXPECT_EQ(after.st_gid, kNobody);
            EXPECT_EQ(after.st_mode & 07777, c.fileMode);
            EXPECT_EQ(ReadFile(path), c.saved ? "new contents" : "old");
        } else {
            // A refused new file must not leave an empty one behind.
            EXPECT_FALSE(fs::exists(path));
        }
        EXPECT_EQ(Entries(dir.path()).size(), c.fileMode ? 1u : 0u) << "no temporary left behind";
        ::chmod(dir.path().c_str(), 0700);
    }
}

// A write into the file itself that cannot be completed leaves the old content.
TEST(SaveFileReplacing, AFailedWriteIntoTheFileItselfLeavesTheOldContent) {
    testsupport::TempDir dir;
    WriteFile(dir.file("real"), "previous contents");
    fs::create_hard_link(dir.path() / "real", dir.path() / "other");  // written in place
    // Writing past the file size limit raises SIGXFSZ, which ends the process by default. Once it
    // is ignored, the write fails with an error that the save can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered. The hard one stays, so the old value can be set again
    // without privileges.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // 100000 bytes cannot fit under the limit of 4096, so the save is bound to fail.
    const platform::SaveResult r = platform::SaveFileReplacing(dir.file("real"), Bytes(std::string(100000, 'n')));
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(r.Ok());
    EXPECT_FALSE(r.damaged);
    EXPECT_NE(r.what.find(dir.file("real")), std::string::npos) << r.what;
    // Read through the second name, which shows the content of the shared file itself.
    EXPECT_EQ(ReadFile(dir.file("other")), "previous contents");
    EXPECT_EQ(StatOf(dir.file("other")).st_nlink, 2u);
}

namespace {

// RefusingRename() is a plain function and can capture nothing, so its error, its count and its
// hook are kept in these globals.
int g_renameRefusal = 0;
int g_renamesRefused = 0;
std::function<void()> g_atRename;  // runs once the new content waits in the temporary

int RefusingRename(const char*, const char*) {
    ++g_renamesRefused;
    if (g_atRename) g_atRename();
    // Set last, because system calls made by the hook could change errno.
    errno = g_renameRefusal;
    return -1;
}

// Stands in for rename(2) while it lives.
struct RenameRefused {
    // The error and the count are set before the function is installed, so its first call already
    // sees them.
    explicit RenameRefused(int error) {
        g_renameRefusal = error;
        g_renamesRefused = 0;
        previous = platform::SetRenameForTests(RefusingRename);
    }
    // Clears the hook as well; otherwise it would run again at the next refused rename of a later
    // test.
    ~RenameRefused() {
        platform::SetRenameForTests(previous);
        g_atRename = nullptr;
    }
    platform::RenameFunction previous;
};

}  // namespace

// A file bound onto its place by a mount (rename gives EBUSY) or on another
// device (EXDEV) cannot be replaced: its new content is written into it. Any
// other refusal of the rename stays a failure that leaves the file as it was.
TEST(SaveFileReplacing, AFileThatCannotBeRenamedOverIsWrittenIntoOnlyWhenItIsAMountOrOnAnotherDevice) {
    // Only the first two errors mean that a rename can never work at this place. The other three
    // are refusals that the save must respect.
    const struct {
        int error;
        bool written;
    } cases[] = {{EBUSY, true}, {EXDEV, true}, {EACCES, false}, {EPERM, false}, {EROFS, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::strerror(c.error));
        testsupport::TempDir dir;
        WriteFile(dir.file("bound.cfg"), "the user's previous contents");
        const ino_t inode = StatOf(dir.file("bound.cfg")).st_ino;
        // Declared outside the scope below so that it can be checked once the real rename is back.
        platform::SaveResult r;
        {
            RenameRefused refused(c.error);
            r = platform::SaveFileReplacing(dir.file("bound.cfg"), Bytes("new"));
            EXPECT_EQ(g_renamesRefused, 1) << "the rename is tried first";
        }
        EXPECT_EQ(r.Ok(), c.written) << r.what;
        EXPECT_EQ(ReadFile(dir.file("bound.cfg")), c.written ? "new" : "the user's previous contents");
        // Unchanged in every row: the file was either written into or not touched at all.
        EXPECT_EQ(StatOf(dir.file("bound.cfg")).st_ino, inode);
        if (!c.written) {
            EXPECT_NE(r.what.find(std::strerror(c.error)), std::string::npos) << r.what;
            EXPECT_FALSE(r.damaged);
        }
        EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"bound.cfg"}) << "no temporary is left";
    }
}

TEST(SaveFileReplacing, AFailedWriteIntoAFileThatCannotBeRenamedOverKeepsTheOldContent) {
    testsupport::TempDir dir;
    WriteFile(dir.file("bound.cfg"), "previous contents");
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    platform::SaveResult r;
    {
        // EBUSY sends the save down the path that writes into the file itself.
        RenameRefused refused(EBUSY);
        // The temporary is complete; the file itself takes no more than 4 KB.
        g_atRename = [old] {
            // Lowering the limit any earlier would already stop the temporary's 100000 bytes, and
            // the write into the file itself would not be reached.
            rlimit small = old;
            small.rlim_cur = 4096;
            ::setrlimit(RLIMIT_FSIZE, &small);
        };
        r = platform::SaveFileReplacing(dir.file("bound.cfg"), Bytes(std::string(100000, 'n')));
        ::setrlimit(RLIMIT_FSIZE, &old);
        // Shows that the hook ran, so that the failure comes from the write that follows the
        // rename.
        EXPECT_EQ(g_renamesRefused, 1);
    }
    EXPECT_FALSE(r.Ok());
    EXPECT_FALSE(r.damaged);
    EXPECT_NE(r.what.find(dir.file("bound.cfg")), std::string::npos) << r.what;
    // The write may have got as far as 4096 bytes, more than the old text holds, so the old
    // content has to be complete again at its old length.
    EXPECT_EQ(ReadFile(dir.file("bound.cfg")), "previous contents");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"bound.cfg"});
}
