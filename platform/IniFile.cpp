#include "platform/IniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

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

std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

bool IniFile::Load(const std::string& path, std::string* reason) {
    m_lines.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (reason) *reason = Errno("cannot read " + path);
        return false;
    }
    std::string text((std::istreambuf_iterator<char>(in)), {});
    if (in.bad()) {
        if (reason) *reason = "cannot read " + path;
        return false;
    }
    Parse(text);
    return true;
}

void IniFile::Parse(const std::string& text) {
    m_lines.clear();
    m_eol = "\n";
    std::size_t firstBreak = text.find('\n');
    if (firstBreak != std::string::npos && firstBreak > 0 && text[firstBreak - 1] == '\r') m_eol = "\r\n";
    m_finalEol = text.empty() || text.back() == '\n';
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        m_lines.push_back({line});
        start = end + 1;
    }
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
        if (!m_lines.empty() && !Trim(m_lines.back().text).empty()) m_lines.push_back({""});
        m_lines.push_back({"[" + section + "]"});
        m_lines.push_back({key + "=" + clean});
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
    m_lines.insert(m_lines.begin() + at, {key + "=" + clean});
}

void IniFile::PutInt(const std::string& section, const std::string& key, int value) {
    PutString(section, key, std::to_string(value));
}

std::string IniFile::Text() const {
    std::string out;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        out += m_lines[i].text;
        if (i + 1 < m_lines.size() || m_finalEol) out += m_eol;
    }
    return out;
}

bool IniFile::Save(const std::string& path, std::string* reason) const {
    std::string dir = ".";
    std::size_t slash = path.rfind('/');
    if (slash != std::string::npos) dir = slash == 0 ? "/" : path.substr(0, slash);
    std::string tmpl = path + ".XXXXXX";
    int fd = mkstemp(tmpl.data());
    if (fd < 0) {
        if (reason) *reason = Errno("cannot create a temporary file in " + dir);
        return false;
    }
    mode_t mode = 0644;
    struct stat st;
    if (stat(path.c_str(), &st) == 0) mode = (st.st_mode & 07777) | S_IWUSR;
    std::string text = Text();
    const char* p = text.data();
    std::size_t left = text.size();
    bool ok = true;
    while (ok && left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else { p += n; left -= static_cast<std::size_t>(n); }
    }
    std::string failure;
    if (!ok) failure = Errno("cannot write " + tmpl);
    if (ok && fchmod(fd, mode) != 0) { ok = false; failure = Errno("cannot set the mode of " + tmpl); }
    if (ok && fsync(fd) != 0) { ok = false; failure = Errno("cannot flush " + tmpl); }
    if (close(fd) != 0 && ok) { ok = false; failure = Errno("cannot close " + tmpl); }
    if (ok && rename(tmpl.c_str(), path.c_str()) != 0) { ok = false; failure = Errno("cannot replace " + path); }
    if (!ok) {
        unlink(tmpl.c_str());
        if (reason) *reason = failure;
        return false;
    }
    return true;
}

}  // namespace platform
