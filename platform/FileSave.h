#pragma once
// Saving a whole file so that no failure leaves it torn: the bytes go to a
// temporary file beside the target, which is renamed over the target once
// complete and flushed. The target keeps its owner, group and mode.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform {

struct SaveOptions {
    // A target the user may not write is refused, as opening it for writing
    // would be; with makeWritable it is replaced by a file the user may write.
    bool makeWritable = false;
};

struct SaveResult {
    enum class Problem { None, NotRegular, Failed } problem = Problem::None;
    int error = 0;     // errno of the failed step
    std::string what;  // the failed step and the system's text

    bool Ok() const { return problem == Problem::None; }
};

// Every temporary file of a save of target is named "." + name + this + six
// characters, so that anyone finding one knows what it is, and the next save
// of the target removes those an interrupted save left behind.
inline constexpr const char* kSaveTempMarker = ".orvedit-save-";
// A temporary left this long untouched belongs to no save still running.
inline constexpr long kStaleTemporaryAgeSeconds = 600;

// Replaces the file at path (what a symbolic link there points at) with data.
SaveResult SaveFileReplacing(const std::string& path, std::span<const std::uint8_t> data,
                             const SaveOptions& options = {});

// Appends data to the file at path, creating it when missing. Only a regular
// file is written: a FIFO, folder or device there is refused at once (the
// open never blocks on a FIFO nobody reads).
SaveResult AppendToRegularFile(const std::string& path, std::span<const std::uint8_t> data);

}  // namespace platform
