/*
 * Keeps a newest-first list of paths in memory and mirrors it to numbered INI keys. Load comes
 * first, because without its profile path SaveIfChanged reports success and writes nothing. Add
 * changes memory only and sets the flag that makes the next save write.
 */
#include "app/RecentFileList.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/IniFile.h"

namespace {
const char* const kSection = "Recent File List";
std::string KeyOf(int n) { return "File" + std::to_string(n); }
}  // namespace

void CRecentFileList::Load(const std::string& profilePath) {
    // Kept even when the read below fails, so a later save can still create the file.
    m_strProfilePath = profilePath;
    m_paths.clear();
    m_bChanged = false;
    platform::IniFile ini;
    if (!ini.Load(profilePath)) return;
    for (int n = 1; n <= kSize; ++n) {
        std::string path = ini.GetString(kSection, KeyOf(n), "");
        // Gaps close up: with only File1 and File3 filled, File3 becomes entry 2.
        if (!path.empty()) m_paths.push_back(path);
    }
}

bool CRecentFileList::SaveIfChanged(std::string* reason) {
    if (!m_bChanged || m_strProfilePath.empty()) return true;
    platform::IniFile ini;
    // A missing file is created; one that is there but cannot be read is
    // left alone rather than replaced by our keys only.
    struct stat st {};
    if (!ini.Load(m_strProfilePath, reason) && ::stat(m_strProfilePath.c_str(), &st) == 0) return false;
    // Entry gives "" past the count, which blanks stale keys.
    for (int n = 1; n <= kSize; ++n) ini.PutString(kSection, KeyOf(n), Entry(n));
    if (!ini.Save(m_strProfilePath, reason)) return false;
    m_bChanged = false;
    return true;
}

void CRecentFileList::Add(const std::string& path) {
    if (path.empty()) return;
    auto old = std::find(m_paths.begin(), m_paths.end(), path);
    if (old != m_paths.end()) {
        if (old == m_paths.begin()) return;
        m_paths.erase(old);
    }
    m_paths.insert(m_paths.begin(), path);
    // A seventh path pushes out the oldest.
    if (m_paths.size() > static_cast<std::size_t>(kSize)) m_paths.resize(kSize);
    m_bChanged = true;
}

std::string CRecentFileList::Entry(int number) const {
    if (number < 1 || number > Count()) return {};
    return m_paths[static_cast<std::size_t>(number - 1)];
}
