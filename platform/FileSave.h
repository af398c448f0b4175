#pragma once
// Saving a whole file without losing it or what it is. Where replacing the
// file keeps it (one link, owner and group can be kept, the folder takes a
// new file) the bytes go to a temporary file beside it, which is renamed over
// it once complete and flushed: no failure or kill leaves it torn. Otherwise
// (a hard link, another user's file, a folder the user cannot write) the
// bytes are written into the file itself, so its links, owner and rights stay.
// A file that cannot be renamed over (a mount point of its own, another
// device) is written into as well.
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
    std::string what;  // the failed step, what it was refused on, and the system's text
    // A write into the file itself failed and its old content could not be
    // put back: the file on disk is incomplete.
    bool damaged = false;

    bool Ok() const { return problem == Problem::None; }
};

// Every temporary file of a save of target is named "." + name + this + six
// characters, so that anyone finding one knows what it is, and the next save
// of the target removes those an interrupted save left behind.
inline constexpr const char* kSaveTempMarker = ".orvedit-save-";
// A temporary left this long untouched belongs to no save still running.
inline constexpr long kStaleTemporaryAgeSeconds = 600;

// Replaces the content of the file at path with data. A symbolic link there
// is followed to its file, which is created when the link dangles.
SaveResult SaveFileReplacing(const std::string& path, std::span<const std::uint8_t> data,
                             const SaveOptions& options = {});

// Tests stand in for rename(2) of the saves, to refuse a rename as a file
// bound onto another (EBUSY) or another device (EXDEV) does; null restores
// it. Returns the previous one.
using RenameFunction = int (*)(const char* from, const char* to);
RenameFunction SetRenameForTests(RenameFunction rename);

// Appends data to the file at path, creating it when missing. Only a regular
// file is written: a FIFO, folder or device there is refused at once (the
// open never blocks on a FIFO nobody reads).
SaveResult AppendToRegularFile(const std::string& path, std::span<const std::uint8_t> data);

}  // namespace platform
