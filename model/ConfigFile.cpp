// Reading and writing *.cfg files: a version byte and image bytes 2-190,915.
#include <array>
#include <cerrno>
#include <cstring>
#include <span>
#include <vector>

#include "model/ConfigImage.h"
#include "model/Converter.h"
#include "model/MessageBoxes.h"
#include "platform/FileRead.h"
#include "platform/FileSave.h"
#include "platform/MessageBox.h"
#include "res/StringTable.h"

namespace {

constexpr unsigned kAskConvert = 40226;
constexpr unsigned kReasonCannotOpen = 61000;
constexpr unsigned kReasonNewer = 61001;
constexpr unsigned kReasonShort = 61002;
constexpr unsigned kReasonConversionDeclined = 61003;
constexpr unsigned kReasonNotCurrentAfterConversion = 61006;
constexpr unsigned kReasonCannotWrite = 61009;
constexpr unsigned kReasonNotRegular = 61014;
constexpr unsigned kReasonNotAFile = 61015;
constexpr unsigned kReasonWrittenInPart = 61016;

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
    const platform::FileReadResult read = platform::ReadRegularFile(path, buffer);
    switch (read.problem) {
    case platform::FileProblem::None:
        return static_cast<long>(read.size);
    case platform::FileProblem::NotRegular:
        if (reason) {
            *reason = res::LoadString(kReasonNotAFile);
            const std::size_t at = reason->find("%1");
            if (at != std::string::npos) reason->replace(at, 2, read.what);
        }
        return -1;
    case platform::FileProblem::Missing:
    case platform::FileProblem::Unreadable:
        if (reason) *reason = res::LoadString(kReasonCannotOpen) + " (" + read.what + ")";
        return -1;
    }
    return -1;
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
    if (path.empty() || path.find('\0') != std::string::npos) return Refuse(reason, kReasonNotRegular);
    std::array<std::uint8_t, model::layout::TemplateFileName.size> oldName;
    std::memcpy(oldName.data(), m_bytes.data() + model::layout::TemplateFileName.first, oldName.size());
    SetTemplateFileName(path);

    const platform::SaveResult saved =
        platform::SaveFileReplacing(path, std::span(m_bytes.data() + 1, model::kFileSize));
    if (!saved.Ok()) {
        std::memcpy(m_bytes.data() + model::layout::TemplateFileName.first, oldName.data(), oldName.size());
        if (saved.problem == platform::SaveResult::Problem::NotRegular) return Refuse(reason, kReasonNotRegular);
        // The step names what was refused: the file, or the folder it would be made in.
        if (reason) *reason = res::LoadString(saved.damaged ? kReasonWrittenInPart : kReasonCannotWrite) + " (" +
                              saved.what + ")";
        return 0;
    }
    if (reason) reason->clear();
    return 1;
}
