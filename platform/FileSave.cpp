#include "platform/FileSave.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

RenameFunction g_renameForTests = nullptr;

int Rename(const char* from, const char* to) { return g_renameForTests ? g_renameForTests(from, to) : ::rename(from, to); }

SaveResult Failure(SaveResult::Problem problem, int error, const std::string& step) {
    SaveResult r;
    r.problem = problem;
    r.error = error;
    r.what = error ? step + ": " + std::strerror(error) : step;
    return r;
}

mode_t CurrentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Temporary files of earlier saves of this target that were cut short. Only
// regular files of this user with exactly the pattern's length are taken, and
// only once untouched for a while: a fresh one may be another instance's save
// still being written.
void RemoveStaleTemporaries(const fs::path& folder, const std::string& prefix) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const std::size_t nameLength = prefix.size() + 6;
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() != nameLength || name.compare(0, prefix.size(), prefix) != 0) continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != ::getuid()) continue;
        if (st.st_mtime > now - kStaleTemporaryAgeSeconds) continue;
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

// Where the bytes of path go: the file at the end of its chain of symbolic
// links, also when that file does not exist yet (a dangling link creates the
// file it points to, as opening it would). Relative links are read from the
// folder of the link. false on a loop or a link that cannot be read.
bool FollowLinks(fs::path path, fs::path* target, std::string* why) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *target = path;
            return true;
        }
        std::error_code ec;
        const fs::path next = fs::read_symlink(path, ec);
        if (ec) {
            *why = "cannot read the link " + path.string() + ": " + ec.message();
            return false;
        }
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    *why = "too many levels of symbolic links at " + path.string();
    return false;
}

// Replacing the file by a new one keeps it only when nothing else knows it by
// its inode (one link), the new file can have its owner and group, and the
// folder takes the rename.
bool RenameKeepsTheFile(const struct stat& old, const fs::path& folder) {
    if (old.st_nlink != 1) return false;
    if (::geteuid() != 0 && old.st_uid != ::geteuid()) return false;
    return ::access(folder.c_str(), W_OK) == 0;
}

// ownerNotKept and renameRefused say, after a failure that left the file as
// it was, that writing into the file itself may still keep it.
SaveResult SaveThroughTemporary(const std::string& path, const fs::path& target, const struct stat* old,
                                std::span<const std::uint8_t> data, const SaveOptions& options,
                                bool* ownerNotKept, bool* renameRefused) {
    using Problem = SaveResult::Problem;
    // The name must fit NAME_MAX with the marker and the six random characters.
    const std::string prefix = "." + target.filename().string().substr(0, 200) + kSaveTempMarker;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    RemoveStaleTemporaries(folder, prefix);
    std::string temp = (folder / (prefix + "XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return Failure(Problem::Failed, errno, "cannot create a file in " + folder.string());

    mode_t mode = old ? (old->st_mode & 07777) : (0666 & ~CurrentUmask());
    if (options.makeWritable) mode |= S_IWUSR;
    if (old) {
        if (::fchown(fd, old->st_uid, old->st_gid) != 0) {
            // Not allowed to give the group: the file would change hands.
            struct stat made {};
            if (::fstat(fd, &made) != 0 || made.st_uid != old->st_uid || made.st_gid != old->st_gid) {
                ::close(fd);
                ::unlink(temp.c_str());
                *ownerNotKept = true;
                return Failure(Problem::Failed, EPERM, "cannot keep the owner of " + path);
            }
        }
    }
    // After the change of owner, which clears the set-id bits.
    bool ok = ::fchmod(fd, mode) == 0;
    std::string step = "cannot set the mode of " + temp;
    if (ok) {
        ok = WriteAll(fd, data.data(), data.size());
        step = "cannot write " + temp;
    }
    if (ok) {
        ok = ::fsync(fd) == 0;
        step = "cannot flush " + temp;
    }
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
        step = "cannot close " + temp;
    }
    if (ok && Rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
        step = "cannot replace " + path;
        // A file that is a mount point of its own (a single file bound into
        // the folder) or lies on another device cannot be renamed over, but
        // can be written.
        if (renameRefused && (error == EBUSY || error == EXDEV)) *renameRefused = true;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return Failure(Problem::Failed, error, step);
    }
    // Make the rename itself durable; the file is complete either way.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

bool WriteAllAt(int fd, const std::uint8_t* data, std::size_t size) {
    return ::lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, data, size);
}

// The new content written into the file itself, which keeps its inode, links,
// owner and rights. Room for it is taken first, so a full disk refuses the
// save before a byte changes; should writing still fail, the old content
// (kept in memory) is put back.
SaveResult SaveInPlace(const std::string& path, const fs::path& target, const struct stat& old,
                       std::span<const std::uint8_t> data, const SaveOptions& options) {
    using Problem = SaveResult::Problem;
    if (options.makeWritable && ::access(target.c_str(), W_OK) != 0 && old.st_uid == ::geteuid())
        ::chmod(target.c_str(), (old.st_mode & 07777) | S_IWUSR);
    // A file that may be written but not read is written without a copy of its old content.
    bool readable = true;
    int fd = ::open(target.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) {
        readable = false;
        fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    }
    if (fd < 0) return Failure(Problem::Failed, errno, "cannot write " + path);
    struct stat now {};
    if (::fstat(fd, &now) != 0 || !S_ISREG(now.st_mode)) {
        ::close(fd);
        return Failure(Problem::NotRegular, 0, path + " is not a regular file");
    }
    // The files saved here are small; a huge one in their place is not copied.
    constexpr off_t kMaxKeptCopy = 64 << 20;
    if (now.st_size > kMaxKeptCopy) readable = false;
    std::vector<std::uint8_t> previous(readable ? static_cast<std::size_t>(now.st_size) : 0);
    errno = 0;
    if (!previous.empty() && ::pread(fd, previous.data(), previous.size(), 0) != now.st_size) {
        const int error = errno ? errno : EIO;
        ::close(fd);
        return Failure(Problem::Failed, error, "cannot read " + path + " before writing it");
    }
    if (data.size() > previous.size()) {
        const int error = ::posix_fallocate(fd, 0, static_cast<off_t>(data.size()));
        if (error != 0 && error != EINVAL && error != EOPNOTSUPP) {
            ::close(fd);
            return Failure(Problem::Failed, error, "no room to write " + path);
        }
    }
    auto put = [fd](std::span<const std::uint8_t> bytes) {
        return WriteAllAt(fd, bytes.data(), bytes.size()) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 &&
               ::fsync(fd) == 0;
    };
    if (!put(data)) {
        const int error = errno;
        const bool restored = readable && put(previous);
        ::close(fd);
        SaveResult r = Failure(Problem::Failed, error, "cannot write " + path);
        r.damaged = !restored;
        return r;
    }
    if (::close(fd) != 0) return Failure(Problem::Failed, errno, "cannot close " + path);
    return {};
}

}  // namespace

SaveResult SaveFileReplacing(const std::string& path, std::span<const std::uint8_t> data,
                             const SaveOptions& options) {
    using Problem = SaveResult::Problem;
    if (path.empty() || path.find('\0') != std::string::npos) return Failure(Problem::NotRegular, 0, "no file name");

    fs::path target;
    std::string why;
    if (!FollowLinks(path, &target, &why)) return Failure(Problem::Failed, 0, why);
    if (!target.has_filename()) return Failure(Problem::NotRegular, 0, "no file name");
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists) return SaveThroughTemporary(path, target, nullptr, data, options, nullptr, nullptr);
    if (!S_ISREG(old.st_mode)) return Failure(Problem::NotRegular, 0, path + " is not a regular file");
    // A file the user may not write is refused, as opening it for writing
    // would be, unless it is to be made writable.
    if (!options.makeWritable && ::access(target.c_str(), W_OK) != 0)
        return Failure(Problem::Failed, errno, "cannot write " + path);

    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (RenameKeepsTheFile(old, folder)) {
        bool ownerNotKept = false, renameRefused = false;
        SaveResult r = SaveThroughTemporary(path, target, &old, data, options, &ownerNotKept, &renameRefused);
        if (!ownerNotKept && !renameRefused) return r;
    }
    return SaveInPlace(path, target, old, data, options);
}

RenameFunction SetRenameForTests(RenameFunction rename) {
    const RenameFunction previous = g_renameForTests;
    g_renameForTests = rename;
    return previous;
}

SaveResult AppendToRegularFile(const std::string& path, std::span<const std::uint8_t> data) {
    using Problem = SaveResult::Problem;
    if (path.empty() || path.find('\0') != std::string::npos) return Failure(Problem::NotRegular, 0, "no file name");
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return Failure(errno == ENXIO ? Problem::NotRegular : Problem::Failed, errno, "cannot open " + path);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Failure(Problem::NotRegular, 0, path + " is not a regular file");
    }
    bool ok = WriteAll(fd, data.data(), data.size());
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    return ok ? SaveResult {} : Failure(Problem::Failed, error, "cannot write " + path);
}

}  // namespace platform
