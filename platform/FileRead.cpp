#include "platform/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

FileReadResult Refused(FileProblem problem, std::string what) {
    FileReadResult r;
    r.problem = problem;
    r.what = std::move(what);
    return r;
}

}  // namespace

std::string FileKindText(unsigned mode) {
    switch (mode & S_IFMT) {
    case S_IFREG: return "a file";
    case S_IFDIR: return "a folder";
    case S_IFIFO: return "a named pipe";
    case S_IFCHR: return "a character device";
    case S_IFBLK: return "a block device";
    case S_IFSOCK: return "a socket";
    default: return "not a regular file";
    }
}

namespace {

// Opens path when it is a regular file: *fd and its size, or the refusal.
FileReadResult OpenRegular(const std::string& path, int* fd, std::size_t* size) {
    *fd = -1;
    if (path.empty() || path.find('\0') != std::string::npos)
        return Refused(FileProblem::Missing, std::strerror(ENOENT));
    // Looked at before it is opened: opening a device can act on it (a serial
    // line raises its control lines). The fstat after the open still decides,
    // in case the path changed in between.
    struct stat before {};
    if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode))
        return Refused(FileProblem::NotRegular, "not a regular file but " + FileKindText(before.st_mode));
    // Non-blocking, so that opening a FIFO returns at once; fstat then refuses it.
    const int opened = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (opened < 0) {
        const int error = errno;
        return Refused(error == ENOENT || error == ENOTDIR ? FileProblem::Missing : FileProblem::Unreadable,
                       std::strerror(error));
    }
    struct stat st {};
    if (::fstat(opened, &st) != 0) {
        const int error = errno;
        ::close(opened);
        return Refused(FileProblem::Unreadable, std::strerror(error));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(opened);
        return Refused(FileProblem::NotRegular, "not a regular file but " + FileKindText(st.st_mode));
    }
    *fd = opened;
    *size = static_cast<std::size_t>(st.st_size);
    return {};
}

// Reads into [to, to + room) until it is full or the file ends; adds to
// r->size. false (r refused) on a read error.
bool ReadInto(int fd, std::uint8_t* to, std::size_t room, FileReadResult* r, bool* ended) {
    std::size_t got = 0;
    *ended = false;
    while (got < room) {
        const ssize_t n = ::read(fd, to + got, room - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *r = Refused(FileProblem::Unreadable, std::strerror(errno));
            return false;
        }
        if (n == 0) {
            *ended = true;
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    r->size += got;
    return true;
}

// One byte beyond the bound tells a longer file, also one that grew since fstat.
bool ProbeLonger(int fd, FileReadResult* r) {
    std::uint8_t extra = 0;
    bool ended = false;
    FileReadResult probe;
    if (!ReadInto(fd, &extra, 1, &probe, &ended)) {
        *r = probe;
        return false;
    }
    r->longer = !ended;
    return true;
}

}  // namespace

FileReadResult ReadRegularFile(const std::string& path, std::span<std::uint8_t> buffer) {
    int fd = -1;
    std::size_t size = 0;
    FileReadResult r = OpenRegular(path, &fd, &size);
    if (!r.Ok()) return r;
    bool ended = false;
    if (ReadInto(fd, buffer.data(), buffer.size(), &r, &ended) && !ended) ProbeLonger(fd, &r);
    ::close(fd);
    return r;
}

FileReadResult ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string* text) {
    text->clear();
    int fd = -1;
    std::size_t size = 0;
    FileReadResult r = OpenRegular(path, &fd, &size);
    if (!r.Ok()) return r;
    // Room for what fstat saw and a little more; grown up to the bound when
    // the file turns out longer.
    text->resize(std::min(maxBytes, size + 1));
    bool ended = false;
    bool ok = true;
    while (ok) {
        ok = ReadInto(fd, reinterpret_cast<std::uint8_t*>(text->data()) + r.size, text->size() - r.size, &r, &ended);
        if (!ok || ended) break;
        if (text->size() == maxBytes) {
            ok = ProbeLonger(fd, &r);
            break;
        }
        text->resize(std::min(maxBytes, 2 * text->size() + 4096));
    }
    ::close(fd);
    text->resize(ok ? r.size : 0);
    return r;
}

}  // namespace platform
