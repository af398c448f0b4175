/*
 * Moves arrays of 32-bit integers between memory and disk, building each value from its bytes by
 * shifts, so the file's byte order does not depend on the host's.
 */
#include "controls/DatFile.h"

#include <vector>

#include "platform/FileRead.h"
#include "platform/FileSave.h"

long ReadInt32File(const std::filesystem::path& file, std::span<std::int32_t> values, std::string* reason) {
    std::vector<std::uint8_t> bytes(values.size() * 4);
    const platform::FileReadResult read = platform::ReadRegularFile(file.string(), bytes);
    if (!read.Ok()) {
        if (reason) *reason = read.Reason(file.string());
        return -1;
    }
    // A trailing piece of one to three bytes is dropped: 10 bytes read give 2 values, and the
    // elements after those keep what they held.
    const std::size_t got = read.size / 4;
    for (std::size_t i = 0; i < got; ++i) {
        const std::uint8_t* b = &bytes[i * 4];
        values[i] = std::int32_t(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                                 std::uint32_t(b[3]) << 24);
    }
    return long(got);
}

bool WriteInt32File(const std::filesystem::path& file, std::span<const std::int32_t> values, std::string* reason) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(values.size() * 4);
    for (std::int32_t v : values) {
        const auto u = std::uint32_t(v);
        // Lowest byte first: 0x01020304 goes out as 04 03 02 01.
        for (int s = 0; s < 32; s += 8) bytes.push_back(static_cast<std::uint8_t>(u >> s));
    }
    const platform::SaveResult saved = platform::SaveFileReplacing(file.string(), bytes);
    if (!saved.Ok() && reason) *reason = saved.what;
    return saved.Ok();
}
