/*
 * Turns a password into a salted one-way record, and checks an entry by deriving the key again
 * with the record's own salt and comparing the two. IsPasswordRecord guards the fixed offsets at
 * which a record is taken apart. The iteration count is not stored in the record, so changing
 * kPasswordIterations makes existing records stop matching.
 */
#include "app/PasswordRecord.h"

#include <cstdint>

#include "platform/Pbkdf2.h"

namespace app {
namespace {

constexpr std::string_view kPrefix = "pbkdf2:";

std::string Hex(const std::uint8_t* bytes, std::size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

bool IsLowerHex(std::string_view text) {
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Expects text that passed IsLowerHex: "a7" gives 10 << 4 | 7 = 167. An odd last digit would be
// dropped.
std::string Unhex(std::string_view hex) {
    auto nibble = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(nibble(hex[i]) << 4 | nibble(hex[i + 1]));
    return out;
}

}  // namespace

// 7 + 32 + 1 + 64 = 104; the length is tested first, which keeps index 39 and the substr calls in
// range.
bool IsPasswordRecord(std::string_view value) {
    return value.size() == kPasswordRecordLength && value.substr(0, kPrefix.size()) == kPrefix &&
           value[39] == ':' && IsLowerHex(value.substr(7, 32)) && IsLowerHex(value.substr(40, 64));
}

std::string MakePasswordRecordWithSalt(std::string_view password, std::string_view salt16) {
    auto key = platform::Pbkdf2HmacSha256(password, salt16, kPasswordIterations, 32);
    return std::string(kPrefix) + Hex(reinterpret_cast<const std::uint8_t*>(salt16.data()), salt16.size()) +
           ":" + Hex(key.data(), key.size());
}

std::optional<std::string> MakePasswordRecord(std::string_view password) {
    std::uint8_t salt[16];
    if (!platform::SystemRandomBytes(salt, sizeof salt)) return std::nullopt;
    return MakePasswordRecordWithSalt(password, std::string_view(reinterpret_cast<const char*>(salt), sizeof salt));
}

bool PasswordMatchesRecord(std::string_view record, std::string_view entered) {
    if (!IsPasswordRecord(record)) return false;
    std::string salt = Unhex(record.substr(7, 32));
    std::string expected = Unhex(record.substr(40, 64));
    auto key = platform::Pbkdf2HmacSha256(entered, salt, kPasswordIterations, 32);
    // Differences are gathered over the whole key instead of returning at the first one, so the
    // time taken does not tell how many leading bytes were right.
    unsigned diff = 0;
    for (std::size_t i = 0; i < key.size(); ++i) diff |= key[i] ^ static_cast<std::uint8_t>(expected[i]);
    return diff == 0;
}

}  // namespace app
