/*
 * Turns four-byte firmware records into readable lines and assembles them into a two-part report.
 * A line comes from a device table lookup plus version, release and location text decoded from the
 * nibbles of the record. The report filters its input, sorts it by device and version to count
 * equal entries, then sorts the same records again by location to list them one by one. Both parts
 * use the same line formatter with a different layout.
 */
#include "diagnostics/FirmwareVersionText.h"

#include <algorithm>
#include <cstdio>

#include "diagnostics/EventDecoder.h"
#include "res/StringTable.h"

namespace {

enum class Place { None, Slot, Port, PortAndPanel };

struct Device {
    const char* text;
    Place place;
    const char* suffix;  // the FPGA number, left out of the by-type layout
};

// An unknown code yields an empty name and no location, so its line still shows the version.
Device LookUpDevice(int code) {
    switch (code) {
    case 1: return {"SCK-9 Firmware ", Place::None, ""};
    case 11: return {"QMC/QVC-H6 Firmware ", Place::Slot, ""};
    case 12: return {"QMC/QVC-G6 Firmware ", Place::Slot, ""};
    case 13: return {"QMC/QVC-K6 Firmware ", Place::Slot, ""};
    case 21: return {"VKS-720 Firmware ", Place::Port, ""};
    case 22: return {"VKS-550 Firmware ", Place::Port, ""};
    case 23: return {"VKS-160 Firmware ", Place::Port, ""};
    case 24: return {"VKS-760 Firmware ", Place::Port, ""};
    case 25: return {"VKS-140 Firmware ", Place::Port, ""};
    case 26: return {"VKS-730 Firmware ", Place::Port, ""};
    case 27: return {"VKS-740 Firmware ", Place::Port, ""};
    case 28: return {"VKS-835/834 Firmware", Place::Port, ""};
    case 29: return {"Panelis Firmware", Place::Port, ""};
    case 30: return {"Panelis Expansion Panel", Place::Port, ""};
    case 31: return {"VKS-720X Firmware ", Place::Port, ""};
    case 32: return {"VKS-550X Firmware ", Place::Port, ""};
    case 33: return {"VKS-160X  Firmware ", Place::Port, ""};
    case 34: return {"VKS-760X Firmware ", Place::Port, ""};
    case 35: return {"VKS-140X Firmware ", Place::Port, ""};
    case 36: return {"VKS-730X Firmware ", Place::Port, ""};
    case 37: return {"VKS-740X Firmware ", Place::Port, ""};
    case 50: return {"ZKM module ", Place::PortAndPanel, ""};
    case 51: return {"BQM module ", Place::PortAndPanel, ""};
    case 52: return {"835 Switch Module", Place::PortAndPanel, ""};
    case 53: return {"Panelis Button Module", Place::Port, ""};
    case 54: return {"Panelis Function Module", Place::Port, ""};
    case 55: return {"Panelis Level Control Module", Place::Port, ""};
    case 56: return {"Panelis Auxiliary Options Module", Place::Port, ""};
    case 57: return {"Panelis Level Key Module", Place::Port, ""};
    case 58: return {"Panelis LCD Smart Key Module", Place::Port, ""};
    case 60: return {"SCK-9 Control FPGA ", Place::None, ""};
    case 61:
    case 64: return {"QMC-H6/G6/K6 Control FPGA ", Place::Slot, ""};
    case 62:
    case 65: return {"QMC-H6/G6/K6 Audio FPGA ", Place::Slot, "(1) "};
    case 63:
    case 66: return {"QMC-H6/G6/K6 Audio FPGA ", Place::Slot, "(2) "};
    case 67: return {"QMC-G6 Framer FPGA ", Place::Slot, "(1) "};
    case 68: return {"QMC-G6 Framer FPGA ", Place::Slot, "(2) "};
    case 69: return {"QMC-G6 Framer FPGA ", Place::Slot, "(3) "};
    case 70: return {"QMC-G6 Framer FPGA ", Place::Slot, "(4) "};
    case 71: return {"FRX-5 Framer FPGA ", Place::Port, ""};
    case 80: return {"VKS-41/43/45 Firmware", Place::Port, ""};
    default: return {"", Place::None, ""};
    }
}

// Output longer than 255 characters is cut off by snprintf. Strings must be passed as c_str(),
// since the arguments go straight to a variadic C function.
template <typename... Args>
std::string Format(const char* format, Args... args) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

// Interim releases are renumbered from 1, so kind 9 reads "(Interim Release 2)". Kind 0 gives no
// text, which marks an ordinary release.
std::string ReleaseText(int kind) {
    if (kind >= 1 && kind <= 7) return Format("(Beta Release %i)", kind);
    if (kind >= 8 && kind <= 13) return Format("(Interim Release %i)", kind - 7);
    if (kind == 14) return "(Under Construction)";
    if (kind == 15) return "(Custom)";
    return {};
}

std::string Rule(char c) { return std::string(78, c); }

std::string DateLine(const std::tm& now) {
    // tm_mon counts from 0 and tm_year from 1900, hence the corrections; a tm_year of 105 prints
    // as 05.
    return Format(" %02i-%02i-%02i / %02i:%02i\r\n\r\n\r\n", now.tm_mon + 1, now.tm_mday, (now.tm_year + 1900) % 100,
                  now.tm_hour, now.tm_min);
}

// Devices whose records count as one kind in the by-type section.
int GroupKind(int device) {
    if (device == 63) return 62;
    if (device >= 68 && device <= 70) return 67;
    return device;
}

}  // namespace

FirmwareVersionLine FormatFirmwareVersion(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4,
                                          FirmwareLayout layout, bool expert) {
    FirmwareVersionLine line;
    // Bit 7 is the compatibility mark and must be masked off before the table lookup.
    const int code = b2 & 0x7F;
    const Device device = LookUpDevice(code);
    // With b3 = 0x35 and b4 = 0x21 this gives major 1, minor 2 and build 5, and the upper half of
    // b3 gives kind 3: "1.2.5 (Beta Release 3)".
    const int major = b4 & 0x0F, minor = b4 >> 4, build = b3 & 0x0F;
    const bool panelDevice = code == 50 || code == 51 || code == 52;
    // Devices 50 to 52 use the upper half of b3 as a panel number, so it must not be read as a
    // release kind; they get no release text and no severity 1.
    const int kind = panelDevice ? 0 : b3 >> 4;
    const int panel = b3 >> 4;

    std::string version;
    if (major != 0) {
        version = Format("%i.%i", major, minor);
        version += build != 0 ? Format(".%i ", build) : std::string("  ");
    } else if (minor != 0) {
        // With major 0 the minor number becomes a letter: 1 gives A, 2 gives B, up to 15 for O.
        version = Format("%c", 64 + minor);
        version += expert ? Format("(%i) ", build) : std::string("  ");
    } else {
        version = Format("?(%i) ", build);
    }
    version += ReleaseText(kind);
    if (kind != 0) line.severity = 1;

    const bool eventLayout = layout == FirmwareLayout::Event;
    std::string location;
    if (device.place == Place::Slot) {
        location = Format(eventLayout ? "in Card Slot %d" : "Card Slot %d", int(b1));
    } else if (device.place == Place::Port || device.place == Place::PortAndPanel) {
        location = Format(eventLayout ? "connected to Port %d" : "Port %d", int(b1));
    }
    // The front panel is number 15 for devices 50 and 51 but number 0 for device 52.
    if (code == 50 || code == 51) location += panel == 15 ? std::string(" (Front Panel)") : Format(" (Panel %i)", panel);
    else if (code == 52) location += panel == 0 ? " (Front Panel)" : "(Expansion Panel)";

    std::string deviceText = device.text;
    // Without the FPGA number, the records that the by-type section counts together read the same.
    if (layout != FirmwareLayout::ByType) deviceText += device.suffix;

    switch (layout) {
    case FirmwareLayout::Event:
        line.text = Format("%s Version %s %s", deviceText.c_str(), version.c_str(), location.c_str());
        break;
    case FirmwareLayout::ByType: line.text = Format("%-25s %s", deviceText.c_str(), version.c_str()); break;
    case FirmwareLayout::ByLocation:
        line.text = Format("%-25s %-25s  %s", deviceText.c_str(), version.c_str(), location.c_str());
        break;
    }
    // Checked last so that incompatibility overrides the severity 1 of a pre-release.
    if (b2 & 0x80) {
        line.text += " not compatible";
        line.severity = 2;
    }
    return line;
}

std::string BuildFirmwareVersionReport(const std::vector<EventRecord>& input, const std::string& programVersion,
                                       const std::tm& now, bool expert) {
    // A failed poll or another event can land between the firmware records.
    std::vector<EventRecord> records;
    // The limit counts the firmware records kept, not the records looked at; once it is reached,
    // later ones are dropped.
    for (const EventRecord& r : input) {
        if (records.size() == static_cast<std::size_t>(kMaxFirmwareReportRecords)) break;
        if (r.type == kEventFirmwareVersion) records.push_back(r);
    }
    auto line = [expert](const EventRecord& r, FirmwareLayout layout) {
        return FormatFirmwareVersion(r.data[0], r.data[1], r.data[2], r.data[3], layout, expert).text;
    };
    std::string out;

    // Puts equal device and version bytes next to each other, which the counting loop below relies
    // on. The device byte is compared with bit 7 included, so incompatible devices sort after the
    // compatible ones and are counted apart.
    std::stable_sort(records.begin(), records.end(), [](const EventRecord& a, const EventRecord& b) {
        if (a.data[1] != b.data[1]) return a.data[1] < b.data[1];
        if (a.data[2] != b.data[2]) return a.data[2] < b.data[2];
        return a.data[3] < b.data[3];
    });
    out += "\r\n" + Rule('=') + "\r\n";
    out += res::LoadString(40234);
    out += Rule('=') + "\r\n\r\n";
    out += res::LoadString(40235);
    out += Rule('-') + "\r\n\r\n";
    out += Format(res::LoadString(40236).c_str(), programVersion.c_str());
    // Each pass takes one run of matching records, from i up to but not including j, and prints
    // its length with the text of the first. Three equal records at 0 to 2 print a count of 3, and
    // the loop goes on at 3.
    for (std::size_t i = 0; i < records.size();) {
        const EventRecord& first = records[i];
        const int firstDevice = first.data[1];
        std::size_t j = i + 1;
        for (; j < records.size(); ++j) {
            const EventRecord& r = records[j];
            // A run starting with device 62 also takes 63, and one starting with 67 also takes 68
            // to 70, as long as the version bytes agree. A run starting with 63 takes its own code
            // alone.
            const bool sameDevice = r.data[1] == first.data[1] ||
                                    ((firstDevice == 62 || firstDevice == 67) && GroupKind(r.data[1]) == firstDevice);
            // For devices 50 and 51 the third byte carries the panel number, so a difference there
            // does not end the run; the fourth byte must still match.
            const bool panelDevice = firstDevice == 50 || firstDevice == 51;
            if (!sameDevice || (!panelDevice && r.data[2] != first.data[2]) || r.data[3] != first.data[3]) break;
        }
        out += Format("%3i     %s\r\n", int(j - i), line(first, FirmwareLayout::ByType).c_str());
        i = j;
    }
    out += "\r\n" + Rule('=') + "\r\n" + DateLine(now);

    // Orders by location and then device. Being stable, the sort leaves records that agree in both
    // in the version order of the first sort.
    std::stable_sort(records.begin(), records.end(), [](const EventRecord& a, const EventRecord& b) {
        if (a.data[0] != b.data[0]) return a.data[0] < b.data[0];
        return a.data[1] < b.data[1];
    });
    out += "\r\n" + Rule('=') + "\r\n";
    out += res::LoadString(40237);
    out += Rule('=') + "\r\n\r\n";
    out += res::LoadString(40238);
    out += Rule('-') + "\r\n\r\n";
    out += Format(res::LoadString(40239).c_str(), programVersion.c_str());
    for (const EventRecord& r : records) out += " " + line(r, FirmwareLayout::ByLocation) + "\r\n";
    out += "\r\n" + Rule('=') + "\r\n" + DateLine(now);
    return out;
}
