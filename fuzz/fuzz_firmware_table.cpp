// FIRMWARE.INI of any text and the firmware file it names: every entry is
// usable or refused with a reason, its fields stay within their sizes, the
// file read from disk gives the same table as the text, and the file checks
// of the download accept only what can be sent.
#include <fstream>

#include "framelink/FirmwareDownload.h"
#include "framelink/FirmwareTable.h"
#include "framelink/SerialLink.h"
#include "fuzz/FuzzSupport.h"

namespace {

void Write(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool SameEntry(const FirmwareEntry& a, const FirmwareEntry& b) {
    return a.name == b.name && a.sectionFound == b.sectionFound && a.refusal == b.refusal && a.note == b.note &&
           a.present == b.present && a.path == b.path && a.checksum == b.checksum && a.version == b.version &&
           a.date == b.date && a.destination == b.destination;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    const std::string dir = fuzz::Scratch().path().string();
    // The input is also the firmware file every section may name.
    Write(fuzz::Scratch().file("f.bin"), text);

    CFirmwareTable parsed;
    parsed.Parse(text, dir);
    Write(fuzz::Scratch().file("FIRMWARE.INI"), text);
    CFirmwareTable loaded;
    std::string reason;
    FUZZ_CHECK(loaded.Load(dir, &reason));
    FUZZ_CHECK(loaded.Truncated() == (size > CFirmwareTable::kMaxIniBytes));

    for (int i = 0; i < kFirmwareTypeCount; ++i) {
        const FirmwareEntry& e = parsed.Entry(i);
        FUZZ_CHECK(SameEntry(e, loaded.Entry(i)));
        FUZZ_CHECK(e.version.size() <= CFirmwareTable::kMaxVersionLength);
        FUZZ_CHECK(e.date.size() <= CFirmwareTable::kMaxDateLength);
        if (!e.sectionFound) FUZZ_CHECK(!e.present && e.refusal.empty());
        if (!e.refusal.empty()) FUZZ_CHECK(!e.present && e.destination == 255);
        FUZZ_CHECK((parsed.FindByName(e.name) != nullptr) == e.present);
        if (!e.present) continue;
        FUZZ_CHECK(e.path.size() <= dir.size() + 1 + CFirmwareTable::kMaxFilenameLength);
        FUZZ_CHECK(e.path.find('\0') == std::string::npos);

        std::vector<std::uint8_t> bytes;
        const FirmwareOutcome read = ReadFirmwareFile(e.path, &bytes);
        if (read.ok()) FUZZ_CHECK(!bytes.empty() && bytes.size() <= kMaxFirmwareFileSize);
        else FUZZ_CHECK(!read.message.empty() && bytes.empty());
    }

    // The whole job up to the port, which is not there.
    CSerialLink link;
    LinkPortSettings port;
    port.portName = "orvedit-fuzz-no-port";
    const FirmwareOutcome job = DownloadFirmware("SCK-9", dir, link, port, nullptr);
    FUZZ_CHECK(!job.ok() && !job.message.empty());
    FUZZ_CHECK(job.blocksAcknowledged == 0);
    return 0;
}
