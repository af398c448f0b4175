#pragma once
// The program password is kept only as a PBKDF2-HMAC-SHA-256 record:
// "pbkdf2:" + 32 hex digits of salt + ":" + 64 hex digits of key (104 chars).
#include <optional>
#include <string>
#include <string_view>

namespace app {

inline constexpr unsigned kPasswordIterations = 10000;
inline constexpr std::size_t kPasswordRecordLength = 104;

bool IsPasswordRecord(std::string_view value);
// A record with a fresh salt from the system's random source; nothing when
// that source failed.
std::optional<std::string> MakePasswordRecord(std::string_view password);
// The record made with a given 16-byte salt (tests, and the check itself).
std::string MakePasswordRecordWithSalt(std::string_view password, std::string_view salt16);
// True when the key derived from entered with the record's salt equals the
// record's key in all 32 bytes; false for a value that is no record.
bool PasswordMatchesRecord(std::string_view record, std::string_view entered);

}  // namespace app
