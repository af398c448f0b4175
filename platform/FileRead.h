#pragma once
// Reading a file the program keeps beside itself or was pointed at. Only a
// regular file is read: a FIFO, device or folder in its place is refused at
// once (the open never blocks), and never more than the caller's bound is
// read, so a link to /dev/zero or a huge file costs nothing.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform {

enum class FileProblem {
    None,
    Missing,     // no such file (or a folder on the way is missing)
    NotRegular,  // a folder, FIFO, device or socket
    Unreadable,  // open or read failed otherwise
};

struct FileReadResult {
    FileProblem problem = FileProblem::None;
    std::size_t size = 0;   // bytes read
    bool longer = false;    // the file holds more than the bound
    std::string what;       // why it was refused, e.g. "a named pipe" or the system's text

    bool Ok() const { return problem == FileProblem::None; }
    // "<path>: <what>", for messages that name the file.
    std::string Reason(const std::string& path) const { return path + ": " + what; }
};

// The first buffer.size() bytes of the regular file at path.
FileReadResult ReadRegularFile(const std::string& path, std::span<std::uint8_t> buffer);
// The first maxBytes bytes into *text (resized to what was read; empty when refused).
FileReadResult ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string* text);

// What a file of this st_mode is, in words: "a folder", "a named pipe", ...
std::string FileKindText(unsigned mode);

}  // namespace platform
