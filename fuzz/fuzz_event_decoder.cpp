// Event records of any bytes: decoded in every context, their times and
// firmware versions formatted in every layout, and the Firmware Version
// Report built from them, without a fault and within the text sizes.
#include <ctime>
#include <memory>
#include <vector>

#include "diagnostics/EventDecoder.h"
#include "diagnostics/FirmwareVersionText.h"
#include "fuzz/FuzzSupport.h"
#include "model/ConfigImage.h"

// Cuts the input into nine-byte records and puts each through the decoder, the time formatter and
// the version formatter, which gets the four data bytes whatever the record's type. The checks ask
// only for categories, severities and lengths in range and text that is not empty. The same
// records, in input order, then go into one report.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto image = std::make_unique<CConfigImage>(1);
    constexpr std::size_t kRecordBytes = 9;  // type, four data bytes, four time bytes
    std::vector<EventRecord> records;
    // Bytes short of a whole record are dropped: 20 bytes give two records and leave two over.
    for (std::size_t at = 0; at + kRecordBytes <= size && records.size() < 400; at += kRecordBytes) {
        EventRecord r;
        r.type = data[at];
        for (int i = 0; i < 4; ++i) r.data[i] = data[at + 1 + static_cast<std::size_t>(i)];
        r.time = std::uint32_t(data[at + 5]) << 24 | std::uint32_t(data[at + 6]) << 16 |
                 std::uint32_t(data[at + 7]) << 8 | data[at + 8];
        records.push_back(r);
    }
    for (const EventRecord& r : records) {
        for (int context = 0; context < 4; ++context) {
            const bool onLine = context & 1, expert = context & 2;
            const DecodedEvent e = DecodeEventRecord(r, {onLine, expert, onLine ? image.get() : nullptr});
            FUZZ_CHECK(e.category >= 0 && e.category < kEventCategoryCount);
            FUZZ_CHECK(e.severity >= 0 && e.severity <= 2);
            FUZZ_CHECK(e.text.size() <= kMaxEventText);
            FUZZ_CHECK(!EventCategoryName(e.category).empty());
        }
        FUZZ_CHECK(!FormatEventTime(r.time).empty());
        for (FirmwareLayout layout : {FirmwareLayout::Event, FirmwareLayout::ByType, FirmwareLayout::ByLocation})
            for (bool expert : {false, true}) {
                const FirmwareVersionLine line =
                    FormatFirmwareVersion(r.data[0], r.data[1], r.data[2], r.data[3], layout, expert);
                FUZZ_CHECK(line.severity >= 0 && line.severity <= 2);
            }
    }
    // A fixed clock lets the same input build the same report on every run; tm_year counts from
    // 1900.
    std::tm now {};
    now.tm_year = 126;
    now.tm_mday = 17;
    // The size test comes first because an empty input has no data[0], yet must still give a
    // report.
    const std::string report = BuildFirmwareVersionReport(records, "1.0", now, size > 0 && (data[0] & 1));
    FUZZ_CHECK(!report.empty());
    return 0;
}
