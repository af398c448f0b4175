#pragma once
// SHA-256, HMAC-SHA-256 and PBKDF2-HMAC-SHA-256 (FIPS 180-4, RFC 2104,
// RFC 8018), and the system's random source for salts.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

using Sha256Digest = std::array<std::uint8_t, 32>;

class Sha256 {
public:
    Sha256();
    void Update(const void* data, std::size_t size);
    void Update(std::string_view text) { Update(text.data(), text.size()); }
    Sha256Digest Final();

private:
    void Block(const std::uint8_t* block);
    std::array<std::uint32_t, 8> m_state;
    std::array<std::uint8_t, 64> m_buffer{};
    std::size_t m_buffered = 0;
    std::uint64_t m_length = 0;  // bytes hashed so far
};

Sha256Digest HmacSha256(std::string_view key, std::string_view message);

// Derives keyLength bytes; iterations below 1 count as 1.
std::vector<std::uint8_t> Pbkdf2HmacSha256(std::string_view password, std::string_view salt,
                                           unsigned iterations, std::size_t keyLength);

// Fills the buffer from getrandom(); false when the source failed.
bool SystemRandomBytes(std::uint8_t* buffer, std::size_t size);

}  // namespace platform
