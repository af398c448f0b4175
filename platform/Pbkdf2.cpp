/*
 * Derives keys from passwords with PBKDF2 over HMAC-SHA-256, and fetches random bytes from the
 * kernel. Pbkdf2HmacSha256 runs HmacSha256 once per iteration, and that hashes in two passes with
 * Sha256, whose Update gathers input into 64-byte blocks for Block. A Sha256 object takes any
 * number of Update calls and then one Final, whose padding goes into the same state, so it cannot
 * be carried on with afterwards. SystemRandomBytes shares nothing with the rest.
 */
#include "platform/Pbkdf2.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace platform {
namespace {

constexpr std::uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// n must be 1 to 31: at 0 the left shift would be by 32, which is undefined.
constexpr std::uint32_t Rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

}  // namespace

Sha256::Sha256()
    : m_state{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
              0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {}

void Sha256::Block(const std::uint8_t* p) {
    std::uint32_t w[64];
    // Joined byte by byte, most significant first, so the host's byte order and the alignment of p
    // do not matter: 01 02 03 04 gives 0x01020304.
    for (int i = 0; i < 16; ++i)
        w[i] = std::uint32_t(p[4 * i]) << 24 | std::uint32_t(p[4 * i + 1]) << 16 |
               std::uint32_t(p[4 * i + 2]) << 8 | std::uint32_t(p[4 * i + 3]);
    for (int i = 16; i < 64; ++i) {
        std::uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        std::uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    std::uint32_t e = m_state[4], f = m_state[5], g = m_state[6], h = m_state[7];
    for (int i = 0; i < 64; ++i) {
        std::uint32_t t1 = h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) +
                           kRound[i] + w[i];
        std::uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        h = g; g = f; f = e; e = d + t1;
        d = c; c = b; b = a; a = t1 + t2;
    }
    // Added to the old state, not stored over it: this chains each block to those before it.
    m_state[0] += a; m_state[1] += b; m_state[2] += c; m_state[3] += d;
    m_state[4] += e; m_state[5] += f; m_state[6] += g; m_state[7] += h;
}

void Sha256::Update(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    m_length += size;
    while (size > 0) {
        // 100 bytes into an empty buffer go as 64, which are hashed at once, and 36, which wait
        // for more input.
        std::size_t take = std::min(size, m_buffer.size() - m_buffered);
        std::memcpy(m_buffer.data() + m_buffered, p, take);
        m_buffered += take;
        p += take;
        size -= take;
        if (m_buffered == m_buffer.size()) {
            Block(m_buffer.data());
            m_buffered = 0;
        }
    }
}

Sha256Digest Sha256::Final() {
    // Taken before the padding, because Update counts those bytes in m_length too.
    std::uint64_t bits = m_length * 8;
    static const std::uint8_t pad = 0x80;
    static const std::uint8_t zeros[64] = {};
    Update(&pad, 1);
    // Zeros up to 8 bytes short of a block's end. A 3-byte message stands at 4 after the pad byte
    // and gets 52; a 60-byte one stands at 61, too late for the length, and gets 59, running into
    // a second block.
    std::size_t fill = (m_buffered <= 56) ? 56 - m_buffered : 120 - m_buffered;
    Update(zeros, fill);
    std::uint8_t length[8];
    for (int i = 0; i < 8; ++i) length[i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
    // These 8 bytes complete the block, so Block has run and m_state is final before it is read.
    Update(length, 8);
    Sha256Digest out;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j) out[4 * i + j] = static_cast<std::uint8_t>(m_state[i] >> (24 - 8 * j));
    return out;
}

Sha256Digest HmacSha256(std::string_view key, std::string_view message) {
    std::uint8_t block[64] = {};
    // A key over 64 bytes is replaced by its digest; a shorter one keeps the zeros behind it.
    if (key.size() > sizeof block) {
        Sha256 h;
        h.Update(key);
        Sha256Digest d = h.Final();
        std::memcpy(block, d.data(), d.size());
    } else {
        std::memcpy(block, key.data(), key.size());
    }
    std::uint8_t inner[64], outer[64];
    for (int i = 0; i < 64; ++i) {
        inner[i] = block[i] ^ 0x36;
        outer[i] = block[i] ^ 0x5c;
    }
    Sha256 h1;
    h1.Update(inner, sizeof inner);
    h1.Update(message);
    Sha256Digest innerDigest = h1.Final();
    Sha256 h2;
    h2.Update(outer, sizeof outer);
    h2.Update(innerDigest.data(), innerDigest.size());
    return h2.Final();
}

std::vector<std::uint8_t> Pbkdf2HmacSha256(std::string_view password, std::string_view salt,
                                           unsigned iterations, std::size_t keyLength) {
    if (iterations < 1) iterations = 1;
    std::vector<std::uint8_t> key;
    key.reserve(keyLength);
    std::string first(salt);
    first.resize(salt.size() + 4);
    // Each round yields 32 bytes: a keyLength of 40 takes two, the second cut to 8.
    for (std::uint32_t blockIndex = 1; key.size() < keyLength; ++blockIndex) {
        // The block number, from 1 and big-endian, follows the salt, so each block starts from
        // different input.
        for (int i = 0; i < 4; ++i)
            first[salt.size() + i] = static_cast<char>(blockIndex >> (24 - 8 * i));
        Sha256Digest u = HmacSha256(password, first);
        Sha256Digest t = u;
        // Starts at 1 because the HMAC over the salt was the first iteration.
        for (unsigned n = 1; n < iterations; ++n) {
            u = HmacSha256(password, std::string_view(reinterpret_cast<const char*>(u.data()), u.size()));
            for (std::size_t i = 0; i < t.size(); ++i) t[i] ^= u[i];
        }
        for (std::size_t i = 0; i < t.size() && key.size() < keyLength; ++i) key.push_back(t[i]);
    }
    return key;
}

// On false the buffer may already be partly filled.
bool SystemRandomBytes(std::uint8_t* buffer, std::size_t size) {
    while (size > 0) {
        ssize_t got = getrandom(buffer, size, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // getrandom may return fewer bytes than asked, so the loop goes on behind those received.
        buffer += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace platform
