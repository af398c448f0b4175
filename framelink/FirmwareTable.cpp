/*
 * Turns the text of FIRMWARE.INI into one entry for each known firmware type. Load reads the file
 * and hands the text to Parse, which goes through the fixed list of types and not through the
 * sections of the file, so sections with other names are ignored. For each type the section is cut
 * out, its values are picked by key and checked, and the entry ends with either a refusal or a
 * path. Every Load or Parse starts from Reset, so nothing of an earlier table remains.
 */
#include "framelink/FirmwareTable.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "framelink/FirmwareMessages.h"
#include "platform/FileRead.h"

namespace {

// Row i becomes entry i, so the order here is the index that Entry takes. The rows must fill the
// array: a missing one would have a null name, which Reset cannot turn into a string.
constexpr std::array<FirmwareType, kFirmwareTypeCount> kTypes = {{
    {"SCK-9", 0, 1},     {"QMC-H6", 1, 11},   {"QMC-G6", 1, 12},   {"QMC-K6", 1, 13},
    {"Panelis", 2, 29},  {"VKS-835", 2, 28},  {"VKS-740", 2, 27},  {"VKS-730", 2, 26},
    {"VKS-720", 2, 21},  {"VKS-550", 2, 22},  {"VKS-160", 2, 23},  {"VKS-760", 2, 24},
    {"VKS-140", 2, 25},  {"VKS-720X", 2, 31}, {"VKS-550X", 2, 32}, {"VKS-160X", 2, 33},
    {"VKS-760X", 2, 34}, {"VKS-140X", 2, 35}, {"VKS-730X", 2, 36}, {"VKS-740X", 2, 37},
}};

// The result is a view into the caller's text and lives no longer than that text.
std::string_view Trim(std::string_view s) {
    const char* blanks = " \t\r\n\v\f";
    std::size_t b = s.find_first_not_of(blanks);
    if (b == std::string_view::npos) return {};
    std::size_t e = s.find_last_not_of(blanks);
    return s.substr(b, e - b + 1);
}

// The lines of the section "[name]": from the first line that is exactly its
// header up to the next line that begins with "[". false when there is none.
bool SectionText(std::string_view text, std::string_view name, std::string* body) {
    std::string header(1, '[');  // built piecewise: GCC 12 warns falsely on "[" + s + "]"
    header.append(name);
    header.push_back(']');
    bool inside = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        // Trimmed before the comparison, so indentation and the "\r" of Windows line ends do not
        // hide a header. The whole line must match, so "[VKS-720X]" is not taken for "[VKS-720]".
        std::string_view line = Trim(text.substr(start, end - start));
        if (inside) {
            // Any next header ends the search, so a second section of the same name is never read.
            if (!line.empty() && line.front() == '[') return true;
            // Stored without leading blanks, because KeyValue looks for the key at the very start
            // of a line.
            body->append(line);
            body->push_back('\n');
        } else if (line == header) {
            inside = true;
        }
        start = end + 1;
    }
    // The end of the text closes a section too; a header on the last line gives true with an empty
    // body.
    return inside;
}

// The value of the first line of the section that begins with the key, in
// the key's own case: the text after the first "=", leading blanks removed.
// Empty when no line begins with the key.
std::string KeyValue(std::string_view body, std::string_view key) {
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t end = body.find('\n', start);
        if (end == std::string_view::npos) end = body.size();
        std::string_view line = body.substr(start, end - start);
        if (line.substr(0, key.size()) == key) {
            // The first line that begins with the key decides. Without "=" its value is empty, and
            // later lines are not tried.
            std::size_t eq = line.find('=');
            return eq == std::string_view::npos ? std::string() : std::string(Trim(line.substr(eq + 1)));
        }
        start = end + 1;
    }
    return {};
}

// An empty value is accepted and means 255, the same as the default of an entry. On false, out is
// left as it was.
bool ParseDestination(const std::string& value, std::uint8_t* out) {
    if (value.empty()) {
        *out = 255;
        return true;
    }
    if (value.size() > CFirmwareTable::kMaxNumberLength) return false;
    unsigned n = 0;
    for (char c : value) {
        // Decimal digits only: a sign, an inner blank or "0x" refuses the value.
        if (c < '0' || c > '9') return false;
        n = n * 10 + static_cast<unsigned>(c - '0');
    }
    if (n > 255) return false;
    *out = static_cast<std::uint8_t>(n);
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads hexadecimal with or without "0x": "1F" and "0x1F" both give 31. An empty value gives 0; on
// false, out is left as it was.
bool ParseChecksum(const std::string& value, std::uint16_t* out) {
    if (value.empty()) {
        *out = 0;
        return true;
    }
    if (value.size() > CFirmwareTable::kMaxNumberLength) return false;
    std::string_view digits = value;
    // The prefix is removed only when something follows it. A bare "0x" stays whole and is refused
    // at the "x".
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) digits.remove_prefix(2);
    unsigned long n = 0;
    for (char c : digits) {
        int d = HexDigit(c);
        if (d < 0) return false;
        n = n * 16 + static_cast<unsigned>(d);
        // Tested after each digit, so n cannot overflow however many digits follow. "1FFFF" stands
        // at 0x1FFF after four digits and is refused at the fifth.
        if (n > 0xFFFF) return false;
    }
    *out = static_cast<std::uint16_t>(n);
    return true;
}

std::string JoinPath(const std::string& dir, std::string name) {
    // Firmware tables name their files with Windows paths: a backslash separates folders.
    for (char& c : name)
        if (c == '\\') c = '/';
    // The file is always taken from the program directory.
    std::size_t lead = name.find_first_not_of('/');
    name.erase(0, lead == std::string::npos ? name.size() : lead);
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// stat follows symbolic links, so a link to a regular file counts and a directory does not.
bool IsRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

const std::array<FirmwareType, kFirmwareTypeCount>& FirmwareTypes() { return kTypes; }

CFirmwareTable::CFirmwareTable() { Reset(); }

void CFirmwareTable::Reset() {
    for (std::size_t i = 0; i < kTypes.size(); ++i) {
        m_entries[i] = FirmwareEntry {};
        m_entries[i].name = kTypes[i].name;
        m_entries[i].locationClass = kTypes[i].locationClass;
        m_entries[i].typeCode = kTypes[i].typeCode;
    }
    m_truncated = false;
}

bool CFirmwareTable::Load(const std::string& programDir, std::string* reason) {
    // Cleared before the read, so a failed Load leaves no entries of an earlier one.
    Reset();
    const std::string path = JoinPath(programDir, "FIRMWARE.INI");
    std::string text;
    const platform::FileReadResult read = platform::ReadRegularFile(path, kMaxIniBytes, &text);
    if (!read.Ok()) {
        if (reason) *reason = read.Reason(path);
        return false;
    }
    Parse(text, programDir);
    // Must follow Parse, whose Reset clears the flag. Parse cannot set it here, since the text it
    // gets is already cut to the limit.
    m_truncated = read.longer;
    return true;
}

void CFirmwareTable::Parse(std::string_view text, const std::string& programDir) {
    Reset();
    // Gives text passed in directly the same limit as a file read by Load.
    if (text.size() > kMaxIniBytes) {
        text = text.substr(0, kMaxIniBytes);
        m_truncated = true;
    }
    for (FirmwareEntry& e : m_entries) {
        std::string body;
        if (!SectionText(text, e.name, &body)) continue;
        e.sectionFound = true;

        const std::string filename = KeyValue(body, "Filename");
        const std::string destination = KeyValue(body, "Destination");
        const std::string checksum = KeyValue(body, "Checksum");
        e.version = KeyValue(body, "Version").substr(0, kMaxVersionLength);
        e.date = KeyValue(body, "Date").substr(0, kMaxDateLength);

        // The first failing check gives the refusal; the later ones are not tried.
        if (filename.empty()) {
            e.refusal = fwtext::Text(fwtext::kNoFilename);
        } else if (filename.size() > kMaxFilenameLength) {
            e.refusal = fwtext::Text(fwtext::kFilenameTooLong, {std::to_string(kMaxFilenameLength)});
        } else if (std::any_of(filename.begin(), filename.end(),
                               [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
            // A NUL would make the system open a shorter name than the one shown.
            e.refusal = fwtext::Text(fwtext::kFilenameControlChars);
        } else if (!ParseDestination(destination, &e.destination)) {
            e.refusal = fwtext::Text(fwtext::kBadDestination, {destination});
        }
        // Checksum, Version and Date are kept for the reader only: a value
        // that cannot be taken is noted and never makes the entry unusable.
        if (!ParseChecksum(checksum, &e.checksum)) {
            e.checksum = 0;
            e.note = fwtext::Text(fwtext::kBadChecksum, {checksum});
        }
        // A refused entry gets no path and is not present: FindByName withholds it, while Lookup
        // still returns it with its reason.
        if (!e.refusal.empty()) {
            e.destination = 255;
            continue;
        }
        e.path = JoinPath(programDir, filename);
        // A missing file is no refusal; it only leaves present false.
        e.present = IsRegularFile(e.path);
    }
}

// The pointer leads into this table: it lasts as long as the table, and the next Load or Parse
// changes what it points to.
const FirmwareEntry* CFirmwareTable::Lookup(std::string_view name) const {
    for (const FirmwareEntry& e : m_entries)
        if (e.name == name) return &e;
    return nullptr;
}

const FirmwareEntry* CFirmwareTable::FindByName(std::string_view name) const {
    const FirmwareEntry* e = Lookup(name);
    return e && e->present ? e : nullptr;
}
