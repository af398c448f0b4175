#pragma once
// FIRMWARE.INI: which file holds the firmware of each of the 20 card and
// station types, and where the frame is to send it. The table only reads;
// every entry it cannot use keeps a reason a person can read.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// One firmware type as the packets name it.
struct FirmwareType {
    const char* name;   // section name in FIRMWARE.INI and the argument of /F
    int locationClass;  // 0 configuration card, 1 matrix card, 2 station
    int typeCode;
};

inline constexpr int kFirmwareTypeCount = 20;
const std::array<FirmwareType, kFirmwareTypeCount>& FirmwareTypes();

struct FirmwareEntry {
    std::string name;
    bool sectionFound = false;
    // Why a section that was found cannot be used; empty when it can.
    std::string refusal;
    // A value of a field the download does not use that was not taken.
    std::string note;
    // The section was found, its values are sound and the file exists.
    bool present = false;
    std::string path;  // program directory + Filename
    int locationClass = 0;
    int typeCode = 0;
    std::uint16_t checksum = 0;
    std::string version;  // at most 10 characters
    std::string date;     // at most 20 characters
    std::uint8_t destination = 255;
};

class CFirmwareTable {
public:
    static constexpr std::size_t kMaxIniBytes = 10000;
    static constexpr std::size_t kMaxFilenameLength = 259;
    static constexpr std::size_t kMaxVersionLength = 10;
    static constexpr std::size_t kMaxDateLength = 20;
    static constexpr std::size_t kMaxNumberLength = 11;

    // All entries absent.
    CFirmwareTable();

    // Reads the first 10,000 bytes of programDir/FIRMWARE.INI and fills the
    // entries. false with a reason when the file cannot be read; every entry
    // stays absent then.
    bool Load(const std::string& programDir, std::string* reason = nullptr);
    // Fills the entries from text as if it were the file's contents; file
    // names are taken relative to programDir.
    void Parse(std::string_view text, const std::string& programDir);

    // The entry of a type that can be downloaded: exact, case-sensitive name;
    // null for another name or an absent entry.
    const FirmwareEntry* FindByName(std::string_view name) const;
    // The entry of a known type whether or not it is present; null for a name
    // that is no firmware type.
    const FirmwareEntry* Lookup(std::string_view name) const;
    const FirmwareEntry& Entry(int index) const { return m_entries.at(static_cast<std::size_t>(index)); }
    // FIRMWARE.INI was longer than the part that is read.
    bool Truncated() const { return m_truncated; }

private:
    void Reset();

    std::array<FirmwareEntry, kFirmwareTypeCount> m_entries;
    bool m_truncated = false;
};
