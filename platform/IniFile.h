#pragma once
// A profile file (Windows INI form) read and written by section and key.
// Section and key names match without regard to case; every line that is not
// touched, other sections and the order of keys stay as they were, so a file
// edited by hand or shared with other programs survives our writes.
#include <cstddef>
#include <string>
#include <vector>

namespace platform {

class IniFile {
public:
    // Settings files are small: a larger one is refused rather than read in
    // part, so that writing it back cannot lose its end.
    static constexpr std::size_t kMaxFileSize = 64 * 1024;

    // Reads the whole file. false when it cannot be read, is no regular file,
    // is larger than kMaxFileSize or is UTF-16 or UTF-32 text (reason says
    // why); the object is then empty. A UTF-8 byte-order mark is kept.
    bool Load(const std::string& path, std::string* reason = nullptr);
    // Replaces the contents with text, as if read from a file.
    void Parse(const std::string& text);

    bool HasKey(const std::string& section, const std::string& key) const;
    // The value with blanks and tabs trimmed from both ends; def when the key
    // is missing or its line holds a NUL byte.
    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& def) const;
    // A decimal number with an optional sign; def when the key is missing or
    // its value does not start with a number or does not fit an int.
    int GetInt(const std::string& section, const std::string& key, int def) const;

    // Changes the value in place when the key exists, otherwise adds the key at
    // the end of its section (the section is added at the end of the file).
    // Line breaks in the value are replaced by blanks: one key, one line.
    void PutString(const std::string& section, const std::string& key, const std::string& value);
    void PutInt(const std::string& section, const std::string& key, int value);

    std::string Text() const;

    // Writes the text to a temporary file in the same folder and renames it over
    // path, so a failure leaves the old file whole. A read-only file is
    // replaced by a writable one. false with a reason when anything failed.
    // Lines that were not changed keep their bytes, line ends included.
    bool Save(const std::string& path, std::string* reason = nullptr) const;

private:
    struct Line {
        std::string text;  // without the line break
        std::string eol;   // "\r\n", "\n", "\r", or empty for a last line without one
    };
    int FindSection(const std::string& section) const;         // header line or -1
    int FindKey(int header, const std::string& key) const;      // key line or -1
    int SectionEnd(int header) const;                           // first line after the section
    void InsertLine(std::size_t at, std::string text);          // with the file's line end

    std::vector<Line> m_lines;
    std::string m_eol = "\n";  // for lines we add
    bool m_bom = false;        // the text began with a UTF-8 byte-order mark
};

}  // namespace platform
