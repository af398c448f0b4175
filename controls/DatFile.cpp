#include "controls/DatFile.h"

#include <fstream>
#include <vector>

long ReadInt32File(const std::filesystem::path& file, std::span<std::int32_t> values, std::string* reason) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (reason) *reason = "cannot open " + file.string();
        return -1;
    }
    std::vector<unsigned char> bytes(values.size() * 4);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    const std::size_t got = std::size_t(in.gcount()) / 4;
    for (std::size_t i = 0; i < got; ++i) {
        const unsigned char* b = &bytes[i * 4];
        values[i] = std::int32_t(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                                 std::uint32_t(b[3]) << 24);
    }
    return long(got);
}

bool WriteInt32File(const std::filesystem::path& file, std::span<const std::int32_t> values, std::string* reason) {
    std::vector<unsigned char> bytes;
    bytes.reserve(values.size() * 4);
    for (std::int32_t v : values) {
        const auto u = std::uint32_t(v);
        for (int s = 0; s < 32; s += 8) bytes.push_back(static_cast<unsigned char>(u >> s));
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (out) out.flush();
    if (!out) {
        if (reason) *reason = "cannot write " + file.string();
        return false;
    }
    return true;
}
