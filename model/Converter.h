#pragma once
// The outside converter of configuration files written by older versions of
// the program. It is bound at run time by library name, called once and
// released at once; its export converts the file in place.
#include <cstddef>
#include <string>

namespace model {

// Export: int ConvertConfigFile(char* path) with path in a writable buffer of
// 520 bytes; non-zero when it converted the file to the current layout.
inline constexpr const char* kConverterExport = "ConvertConfigFile";
inline constexpr std::size_t kConverterPathBuffer = 520;
inline constexpr const char* kDefaultConverterLibrary = "libconvert.so";

// The library to load: a bare name is searched on the library path, a name
// with '/' is a path. Default "libconvert.so".
void SetConverterLibrary(const std::string& nameOrPath);
const std::string& ConverterLibrary();

enum class ConvertResult {
    Converted,     // the converter reports the file converted
    Unavailable,   // library or export missing
    PathTooLong,   // the path does not fit the converter's buffer
    Declined,      // the converter answered 0
};

// Runs the converter on the file; *error gets a sentence when it did not convert.
ConvertResult ConvertOldConfigFile(const std::string& path, std::string* error = nullptr);

}  // namespace model
