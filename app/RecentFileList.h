#pragma once
// The list of the last 6 configuration files opened, newest first, kept in
// the user's profile file (section "Recent File List", keys File1-File6), not
// in the program's own INI file.
#include <string>
#include <vector>

class CRecentFileList {
public:
    static constexpr int kSize = 6;

    // Reads the list; a missing file gives an empty list.
    void Load(const std::string& profilePath);
    // Writes the list back when it changed since Load; false with a reason
    // when that failed.
    bool SaveIfChanged(std::string* reason = nullptr);
    // Puts the path at the top, removing an equal entry further down.
    void Add(const std::string& path);
    // Entry 1-6; empty when there is none.
    std::string Entry(int number) const;
    int Count() const { return static_cast<int>(m_paths.size()); }

private:
    std::vector<std::string> m_paths;
    std::string m_strProfilePath;
    bool m_bChanged = false;
};
