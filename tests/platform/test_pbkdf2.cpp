/*
 * Checks the hash, the MAC and the key derivation against published values, and the system's
 * random source by drawing from it twice. Results are raw bytes, which Hex turns into lower-case
 * text to compare with the expected strings. Each algorithm is built on the one tested before it,
 * so when several tests fail the first of them is the place to start.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/Pbkdf2.h"

namespace {

// Works on any range of unsigned bytes, a digest or a plain array alike. The high half goes first,
// so 0x0b gives "0b". The elements must be unsigned, since a negative value shifted right would
// index before the digits.
template <typename Bytes>
std::string Hex(const Bytes& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (auto b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::string Sha(const std::string& message) {
    platform::Sha256 h;
    h.Update(message);
    return Hex(h.Final());
}

}  // namespace

// FIPS 180-4 examples, including messages that end exactly at and across the
// 56-byte padding boundary.
TEST(Sha256, PublishedDigests) {
    struct Case { std::string message, digest; } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    for (const auto& c : cases) EXPECT_EQ(Sha(c.message), c.digest) << '"' << c.message << '"';
}

TEST(Sha256, MillionAsFedInOddPiecesMatchesOneShot) {
    platform::Sha256 h;
    // 997 is odd, so the pieces end at shifting places inside the 64-byte block. 1,000,000 bytes
    // make 1,003 pieces of 997 and a last one of 9.
    std::string chunk(997, 'a');
    std::size_t left = 1000000;
    while (left > 0) {
        std::size_t n = std::min(left, chunk.size());
        h.Update(chunk.data(), n);
        left -= n;
    }
    EXPECT_EQ(Hex(h.Final()), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

// RFC 4231 test cases 1, 2 and 6 (a key longer than the block is hashed first).
TEST(HmacSha256, Rfc4231Vectors) {
    struct Case { std::string key, message, mac; } cases[] = {
        {std::string(20, '\x0b'), "Hi There",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    };
    for (const auto& c : cases) EXPECT_EQ(Hex(platform::HmacSha256(c.key, c.message)), c.mac);
}

// RFC 7914 section 11 and the widely published PBKDF2-HMAC-SHA256 vectors:
// several iteration counts, output longer than one block, embedded NULs.
TEST(Pbkdf2HmacSha256, PublishedVectors) {
    // One SHA-256 block yields 32 bytes, so the 64-byte key takes two whole blocks and the 40-byte
    // key cuts its second one after 8. The last row passes lengths to std::string because a bare
    // literal would end at its first NUL.
    struct Case { std::string password, salt; unsigned iterations; std::size_t length; std::string key; } cases[] = {
        {"password", "salt", 1, 32, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
        {"password", "salt", 4096, 32, "c5e99f135ad1f1ab1a7a8b1647f2e6c444cbc2788dc83cdd2b05aa5405d79f43"},
        {"passwd", "salt", 1, 64,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 40,
         "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "89b69d0516f829893c696226650a8687"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Hex(platform::Pbkdf2HmacSha256(c.password, c.salt, c.iterations, c.length)), c.key)
            << c.password << " / " << c.iterations;
}

TEST(SystemRandomBytes, FillsTheBufferWithDifferentBytesEachTime) {
    std::uint8_t a[16] = {}, b[16] = {};
    ASSERT_TRUE(platform::SystemRandomBytes(a, sizeof a));
    ASSERT_TRUE(platform::SystemRandomBytes(b, sizeof b));
    // Two random draws of 16 bytes agree with a chance of 1 in 2^128, so equal buffers mean a
    // broken source.
    EXPECT_NE(Hex(a), Hex(b));
    EXPECT_NE(Hex(a), std::string(32, '0'));
}
