/*
 * Checks that a password becomes a salted one-way record and that plain text is told apart from
 * one. A record is built first and then matched against candidate texts. Where exact bytes matter,
 * a fixed salt is passed in so that the result repeats.
 */
#include <gtest/gtest.h>

#include "app/PasswordRecord.h"

using namespace app;

TEST(PasswordRecord, RecordHasTheStoredFormAndChecksTheRightPasswordOnly) {
    auto record = MakePasswordRecord("SECRET");
    ASSERT_TRUE(record);
    // 7 characters of prefix, 32 hex digits of a 16-byte salt, a colon and 64 hex digits of a
    // 32-byte key make 104.
    EXPECT_EQ(record->size(), 104u);
    EXPECT_EQ(record->substr(0, 7), "pbkdf2:");
    EXPECT_TRUE(IsPasswordRecord(*record));
    EXPECT_EQ(record->find("SECRET"), std::string::npos);
    EXPECT_TRUE(PasswordMatchesRecord(*record, "SECRET"));
    EXPECT_FALSE(PasswordMatchesRecord(*record, "secret"));
    EXPECT_FALSE(PasswordMatchesRecord(*record, "SECRET "));
    EXPECT_FALSE(PasswordMatchesRecord(*record, ""));
}

TEST(PasswordRecord, EachRecordGetsItsOwnSalt) {
    auto a = MakePasswordRecord("SAME");
    auto b = MakePasswordRecord("SAME");
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    EXPECT_TRUE(PasswordMatchesRecord(*b, "SAME"));
}

// The key is PBKDF2-HMAC-SHA-256 over the password with the salt, 10,000
// rounds: fixed salt, known key (computed independently).
TEST(PasswordRecord, KnownSaltGivesTheKnownKey) {
    std::string salt = "0123456789abcdef";
    EXPECT_EQ(MakePasswordRecordWithSalt("PASSWORD", salt),
              "pbkdf2:30313233343536373839616263646566:"
              "c181070588f31bba9fe911a2b7f9cafa98a91d0e5de3eb34699e386210e35759");
}

TEST(PasswordRecord, ValuesThatAreNoRecordAreRecognised) {
    std::string good = MakePasswordRecordWithSalt("X", "0123456789abcdef");
    std::string upper = good;
    // Position 10 is a hex digit of the salt: a capital letter there is enough to make the record
    // invalid.
    upper[10] = 'A';
    // Position 39, replaced in the last entry, is the colon between salt and key.
    const std::string notRecords[] = {
        "", "SECRET", good.substr(0, 103), good + "0", "pbkdf3" + good.substr(6), upper,
        good.substr(0, 39) + "-" + good.substr(40),
    };
    for (const auto& v : notRecords) {
        EXPECT_FALSE(IsPasswordRecord(v)) << v;
        EXPECT_FALSE(PasswordMatchesRecord(v, "X")) << v;
    }
}
