#include "platform/IniFile.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <span>
#include <string_view>

#include "platform/FileRead.h"
#include "platform/FileSave.h"

namespace platform {
namespace {

std::string Trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    std::size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x < 0x80 && y < 0x80 ? std::tolower(x) != std::tolower(y) : x != y) return false;
    }
    return true;
}

// "[name]" -> name; false when the line is no section header.
bool SectionName(const std::string& line, std::string* name) {
    std::string t = Trim(line);
    if (t.size() < 2 || t.front() != '[') return false;
    std::size_t close = t.find(']');
    if (close == std::string::npos) return false;
    *name = Trim(t.substr(1, close - 1));
    return true;
}

bool KeyOf(const std::string& line, std::string* key) {
    std::string t = Trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '[') return false;
    std::size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    *key = Trim(line.substr(0, eq));
    return true;
}

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Text in an encoding other than a single-byte one or UTF-8 cannot be read
// line by line, and writing keys into it would leave a file of two encodings:
// what it is, or null. UTF-16 without a byte-order mark shows as a NUL in its
// first two bytes.
const char* UnreadableEncoding(std::string_view text) {
    if (text.starts_with(std::string_view("\x00\x00\xFE\xFF", 4)) ||
        text.starts_with(std::string_view("\xFF\xFE\x00\x00", 4)))
        return "UTF-32 text";
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) return "UTF-16 text";
    if (text.substr(0, 2).find('\0') != std::string_view::npos) return "UTF-16 text";
    return nullptr;
}

}  // namespace

bool IniFile::Load(const std::string& path, std::string* reason) {
    m_lines.clear();
    m_bom = false;
    std::string text;
    const FileReadResult read = ReadRegularFile(path, kMaxFileSize, &text);
    if (!read.Ok() || read.longer) {
        if (reason)
            *reason = read.Ok() ? path + ": larger than " + std::to_string(kMaxFileSize / 1024) + " KB"
                                : read.Reason(path);
        return false;
    }
    if (const char* encoding = UnreadableEncoding(text)) {
        if (reason) *reason = path + ": " + encoding + ", which this program does not read; save it as plain text (UTF-8)";
        return false;
    }
    Parse(text);
    return true;
}

void IniFile::Parse(const std::string& input) {
    m_lines.clear();
    // Some editors start a UTF-8 file with a byte-order mark: it is no part of
    // the first line, and is written back as it was.
    m_bom = input.compare(0, kUtf8Bom.size(), kUtf8Bom) == 0;
    const std::string_view text = std::string_view(input).substr(m_bom ? kUtf8Bom.size() : 0);
    // CR LF, LF and CR alone all end a line; each line keeps its own end, so
    // the lines we do not touch are written back byte for byte.
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            m_lines.push_back({std::string(text.substr(start)), ""});
            break;
        }
        const std::size_t eolLength = text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        m_lines.push_back({std::string(text.substr(start, end - start)), std::string(text.substr(end, eolLength))});
        start = end + eolLength;
    }
    // New lines take the end of the file's first line.
    m_eol = !m_lines.empty() && !m_lines.front().eol.empty() ? m_lines.front().eol : "\n";
}

int IniFile::FindSection(const std::string& section) const {
    std::string name;
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        if (SectionName(m_lines[i].text, &name) && SameName(name, section)) return static_cast<int>(i);
    return -1;
}

int IniFile::SectionEnd(int header) const {
    std::string name;
    std::size_t i = static_cast<std::size_t>(header) + 1;
    while (i < m_lines.size() && !SectionName(m_lines[i].text, &name)) ++i;
    return static_cast<int>(i);
}

int IniFile::FindKey(int header, const std::string& key) const {
    if (header < 0) return -1;
    std::string name;
    int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (KeyOf(m_lines[i].text, &name) && SameName(name, key)) return i;
    return -1;
}

bool IniFile::HasKey(const std::string& section, const std::string& key) const {
    return FindKey(FindSection(section), key) >= 0;
}

std::string IniFile::GetString(const std::string& section, const std::string& key,
                               const std::string& def) const {
    int line = FindKey(FindSection(section), key);
    if (line < 0) return def;
    const std::string& t = m_lines[line].text;
    // No program writes a NUL into a value, and every reader of it as a C
    // string would cut it there: such a value counts as missing.
    if (t.find('\0') != std::string::npos) return def;
    return Trim(t.substr(t.find('=') + 1));
}

int IniFile::GetInt(const std::string& section, const std::string& key, int def) const {
    if (!HasKey(section, key)) return def;
    std::string v = GetString(section, key, "");
    const char* begin = v.c_str();
    char* end = nullptr;
    errno = 0;
    long n = std::strtol(begin, &end, 10);
    if (end == begin || errno == ERANGE || n < INT_MIN || n > INT_MAX) return def;
    return static_cast<int>(n);
}

void IniFile::PutString(const std::string& section, const std::string& key, const std::string& value) {
    std::string clean = value;
    for (char& c : clean)
        if (c == '\n' || c == '\r') c = ' ';
    int header = FindSection(section);
    if (header < 0) {
        if (!m_lines.empty() && !Trim(m_lines.back().text).empty()) InsertLine(m_lines.size(), "");
        InsertLine(m_lines.size(), "[" + section + "]");
        InsertLine(m_lines.size(), key + "=" + clean);
        return;
    }
    int line = FindKey(header, key);
    if (line >= 0) {
        std::string& t = m_lines[line].text;
        t = t.substr(0, t.find('=') + 1) + clean;
        return;
    }
    // After the section's last non-blank line, so blank separators stay between sections.
    int at = SectionEnd(header);
    while (at > header + 1 && Trim(m_lines[at - 1].text).empty()) --at;
    InsertLine(static_cast<std::size_t>(at), key + "=" + clean);
}

void IniFile::InsertLine(std::size_t at, std::string text) {
    // A file whose last line had no end keeps it that way: the end moves to
    // the line before the new last one.
    std::string eol = m_eol;
    if (at == m_lines.size() && !m_lines.empty() && m_lines.back().eol.empty()) {
        m_lines.back().eol = m_eol;
        eol.clear();
    }
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(text), std::move(eol)});
}

void IniFile::PutInt(const std::string& section, const std::string& key, int value) {
    PutString(section, key, std::to_string(value));
}

std::string IniFile::Text() const {
    std::string out = m_bom ? std::string(kUtf8Bom) : std::string();
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        out += m_lines[i].text;
        out += m_lines[i].eol;
    }
    return out;
}

bool IniFile::Save(const std::string& path, std::string* reason) const {
    const std::string text = Text();
    SaveOptions options;
    options.makeWritable = true;
    const SaveResult saved =
        SaveFileReplacing(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), options);
    if (!saved.Ok() && reason) *reason = saved.what;
    return saved.Ok();
}

}  // namespace platform
