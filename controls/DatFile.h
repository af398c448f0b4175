#pragma once
// The .Dat tables are plain arrays of little-endian 32-bit integers.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

// Reads whole integers from the start of the file over values, at most
// values.size() of them; returns how many were read, or -1 when the file
// cannot be opened or is no regular file (reason set).
long ReadInt32File(const std::filesystem::path& file, std::span<std::int32_t> values, std::string* reason);
// Writes every value into the file, replacing it whole (the old file stays
// when that fails; a file the user may not write is refused).
bool WriteInt32File(const std::filesystem::path& file, std::span<const std::int32_t> values, std::string* reason);
