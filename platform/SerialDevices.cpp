/*
 * Collects device paths from two folders by name alone, without opening a device, then sorts them
 * and drops repeats. Folder errors end that scan quietly, so a missing folder adds nothing.
 */
#include "platform/SerialDevices.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// A legacy UART slot with no hardware reports type 0 (unknown port).
bool UartPresent(const std::string& sysRoot, const std::string& name) {
    std::ifstream in(fs::path(sysRoot) / "class" / "tty" / name / "type");
    // Only a readable 0 rules a slot out; a missing or unparsable type file keeps it listed.
    if (!in) return true;
    int type = -1;
    if (!(in >> type)) return true;
    return type != 0;
}

}  // namespace

std::vector<std::string> ListSerialDevices(const std::string& devRoot, const std::string& sysRoot) {
    std::vector<std::string> found;
    std::error_code ec;
    for (fs::directory_iterator it(devRoot, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const bool legacy = StartsWith(name, "ttyS");
        if (!legacy && !StartsWith(name, "ttyUSB") && !StartsWith(name, "ttyACM")) continue;
        if (legacy && !UartPresent(sysRoot, name)) continue;
        found.push_back(it->path().string());
    }
    ec.clear();
    // These paths differ from the tty ones, so one adapter can be listed under both.
    for (fs::directory_iterator it(fs::path(devRoot) / "serial" / "by-id", ec), end; !ec && it != end;
         it.increment(ec))
        found.push_back(it->path().string());
    // unique drops only neighbouring repeats, hence the sort first. Order is by text: ttyS10 comes
    // before ttyS2.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

}  // namespace platform
