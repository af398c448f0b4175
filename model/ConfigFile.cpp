// Reading and writing *.cfg files: a version byte and image bytes 2-190,915.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "model/ConfigImage.h"
#include "model/Converter.h"
#include "model/MessageBoxes.h"
#include "platform/MessageBox.h"
#include "res/StringTable.h"

namespace {

constexpr unsigned kAskConvert = 40226;
constexpr unsigned kReasonCannotOpen = 61000;
constexpr unsigned kReasonNewer = 61001;
constexpr unsigned kReasonShort = 61002;
constexpr unsigned kReasonConversionDeclined = 61003;
constexpr unsigned kReasonNotCurrentAfterConversion = 61006;
constexpr unsigned kReasonCannotRead = 61007;
constexpr unsigned kReasonCannotWrite = 61009;
constexpr unsigned kReasonNotRegular = 61014;

int Refuse(std::string* reason, unsigned id, int error = 0) {
    if (reason) {
        *reason = res::LoadString(id);
        if (error) *reason += std::string(" (") + std::strerror(error) + ")";
    }
    return 0;
}

// The file's first kFileSize bytes go to a buffer kept for the thread, so a
// load costs no allocation beyond the first.
std::vector<std::uint8_t>& ScratchBuffer() {
    thread_local std::vector<std::uint8_t> buffer(model::kFileSize);
    return buffer;
}

// Reads at most kFileSize bytes of a regular file; bytes beyond are ignored.
// Returns the number read, or -1 with *reason set.
long ReadFileHead(const std::string& path, std::vector<std::uint8_t>& buffer, std::string* reason) {
    // Non-blocking open so that a FIFO named by mistake cannot hang the program.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        Refuse(reason, kReasonCannotOpen, errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Refuse(reason, kReasonCannotOpen);
        return -1;
    }
    std::size_t total = 0;
    while (total < buffer.size()) {
        const ssize_t n = ::read(fd, buffer.data() + total, buffer.size() - total);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            Refuse(reason, kReasonCannotRead, error);
            return -1;
        }
        total += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return static_cast<long>(total);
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

mode_t CurrentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace

int CConfigImage::LoadConfigFile(const std::string& path, int /*headerFlag*/, std::string* reason) {
    if (path.find('\0') != std::string::npos) return Refuse(reason, kReasonCannotOpen);
    std::vector<std::uint8_t>& buffer = ScratchBuffer();
    long size = ReadFileHead(path, buffer, reason);
    if (size < 0) return 0;
    if (size == 0) return Refuse(reason, kReasonShort);

    std::uint8_t version = buffer[0];
    if (version > model::kFileVersion) return Refuse(reason, kReasonNewer);
    if (version < model::kFileVersion) {
        if (AskQuestion(kAskConvert) != platform::IDYES)
            return Refuse(reason, kReasonConversionDeclined);
        if (model::ConvertOldConfigFile(path, reason) != model::ConvertResult::Converted) return 0;
        // The converter's word is not enough: the file must now be a current one.
        size = ReadFileHead(path, buffer, reason);
        if (size < 0) return 0;
        if (size == 0) return Refuse(reason, kReasonShort);
        version = buffer[0];
        if (version != model::kFileVersion) return Refuse(reason, kReasonNotCurrentAfterConversion);
    }
    if (static_cast<std::size_t>(size) < model::kFileSize) return Refuse(reason, kReasonShort);

    std::memcpy(m_bytes.data() + 1, buffer.data(), model::kFileSize);
    SetTemplateFileName(path);
    if (reason) reason->clear();
    return 1;
}

int CConfigImage::SaveConfigFile(const std::string& path, std::string* reason) {
    namespace fs = std::filesystem;
    if (path.empty() || path.find('\0') != std::string::npos) return Refuse(reason, kReasonNotRegular);

    // Replace what a symbolic link points at, not the link itself.
    fs::path target = path;
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        const fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec) target = resolved;
    }
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) return Refuse(reason, kReasonNotRegular);
    if (!target.has_filename()) return Refuse(reason, kReasonNotRegular);

    // A temporary file beside the target, renamed over it once complete, so
    // the previous file survives every failure. Its name must fit NAME_MAX.
    const std::string base = target.filename().string().substr(0, 200);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string temp = (folder / ("." + base + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return Refuse(reason, kReasonCannotWrite, errno);
    ::fchmod(fd, exists ? (old.st_mode & 07777) : (0666 & ~CurrentUmask()));

    std::array<std::uint8_t, model::layout::TemplateFileName.size> oldName;
    std::memcpy(oldName.data(), m_bytes.data() + model::layout::TemplateFileName.first, oldName.size());
    SetTemplateFileName(path);

    bool ok = WriteAll(fd, m_bytes.data() + 1, model::kFileSize) && ::fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        std::memcpy(m_bytes.data() + model::layout::TemplateFileName.first, oldName.data(), oldName.size());
        return Refuse(reason, kReasonCannotWrite, error);
    }
    // Make the rename itself durable; the file is complete either way.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    if (reason) reason->clear();
    return 1;
}
