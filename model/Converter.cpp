/*
 * Runs an external converter over an old configuration file in place: the path is checked, the
 * library loaded, its export looked up and called once, and the library closed again. Each failure
 * leaves through Fail, which pairs the result code with a sentence from the string table. The
 * library name is shared by the whole process, so a change applies from the next conversion on.
 */
#include "model/Converter.h"

#include <array>
#include <cstring>

#include "platform/SharedLibrary.h"
#include "res/StringTable.h"

namespace model {

namespace {

constexpr unsigned kReasonUnavailable = 61004;
constexpr unsigned kReasonDeclined = 61005;
constexpr unsigned kReasonPathTooLong = 61008;

// The static inside the function is built on first use, so the name is ready even for a caller
// that runs during static initialisation.
std::string& LibraryName() {
    static std::string name = kDefaultConverterLibrary;
    return name;
}

ConvertResult Fail(ConvertResult result, unsigned reasonId, std::string* error,
                   const std::string& detail = {}) {
    if (error) {
        *error = res::LoadString(reasonId);
        if (!detail.empty()) *error += " (" + detail + ")";
    }
    return result;
}

}  // namespace

void SetConverterLibrary(const std::string& nameOrPath) {
    LibraryName() = nameOrPath.empty() ? kDefaultConverterLibrary : nameOrPath;
}

const std::string& ConverterLibrary() { return LibraryName(); }

ConvertResult ConvertOldConfigFile(const std::string& path, std::string* error) {
    // The converter's ABI is a fixed buffer: a path that does not fit with its
    // NUL must never be cut, or the converter would rewrite another file.
    if (path.size() >= kConverterPathBuffer || path.find('\0') != std::string::npos)
        return Fail(ConvertResult::PathTooLong, kReasonPathTooLong, error);

    platform::SharedLibrary library;
    if (!library.Open(LibraryName()))
        return Fail(ConvertResult::Unavailable, kReasonUnavailable, error, library.Error());
    using ConvertFn = int (*)(char*);
    auto convert = reinterpret_cast<ConvertFn>(library.Symbol(kConverterExport));
    if (!convert)
        return Fail(ConvertResult::Unavailable, kReasonUnavailable, error,
                    std::string("no ") + kConverterExport + " in " + LibraryName());

    // Zero-filled, so the byte after the copied path is already its NUL; the longest accepted
    // path, 519 characters, leaves exactly one.
    std::array<char, kConverterPathBuffer> buffer{};
    std::memcpy(buffer.data(), path.data(), path.size());
    const int converted = convert(buffer.data());
    library.Close();
    if (!converted) return Fail(ConvertResult::Declined, kReasonDeclined, error);
    if (error) error->clear();
    return ConvertResult::Converted;
}

}  // namespace model
