#include "platform/FileSave.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace platform {
namespace {

namespace fs = std::filesystem;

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

}  // namespace

SaveResult SaveFileReplacing(const std::string& path, std::span<const std::uint8_t> data,
                             const SaveOptions& options) {
    using Problem = SaveResult::Problem;
    if (path.empty() || path.find('\0') != std::string::npos) return Failure(Problem::NotRegular, 0, "no file name");

    fs::path target = path;
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        const fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec) target = resolved;
    }
    if (!target.has_filename()) return Failure(Problem::NotRegular, 0, "no file name");
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) return Failure(Problem::NotRegular, 0, path + " is not a regular file");
    // The rename would replace a file the user may not write; refuse it as
    // opening it for writing would have done.
    if (exists && !options.makeWritable && ::access(target.c_str(), W_OK) != 0)
        return Failure(Problem::Failed, errno, "cannot write " + path);

    // The name must fit NAME_MAX with the marker and the six random characters.
    const std::string prefix = "." + target.filename().string().substr(0, 200) + kSaveTempMarker;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    RemoveStaleTemporaries(folder, prefix);
    std::string temp = (folder / (prefix + "XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return Failure(Problem::Failed, errno, "cannot create a file in " + folder.string());

    mode_t mode = exists ? (old.st_mode & 07777) : (0666 & ~CurrentUmask());
    if (options.makeWritable) mode |= S_IWUSR;
    if (exists && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Not allowed to give the file away: keep at least the group when we may.
        [[maybe_unused]] int ignored = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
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
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
        step = "cannot replace " + path;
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
