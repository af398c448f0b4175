// The .Dat tables of any bytes: each is read, written back and compared with
// what was read. Whole integers come back as they were, except the sorted
// column of a sort record the sorter cannot use, which reads as unset.
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "controls/ColumnWidths.h"
#include "controls/GridSorter.h"
#include "diagnostics/EventSelection.h"
#include "fuzz/FuzzSupport.h"

namespace {

void Write(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::int32_t> ReadInts(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    FUZZ_CHECK(bytes.size() % 4 == 0);
    std::vector<std::int32_t> values(bytes.size() / 4);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.data() + 4 * i);
        values[i] = static_cast<std::int32_t>(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 |
                                              std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24);
    }
    return values;
}

// The values a table holds after reading the input over defaults.
std::vector<std::int32_t> Expected(std::string_view input, std::vector<std::int32_t> defaults) {
    const std::size_t whole = std::min(input.size() / 4, defaults.size());
    for (std::size_t i = 0; i < whole; ++i) {
        const auto* b = reinterpret_cast<const std::uint8_t*>(input.data() + 4 * i);
        defaults[i] = static_cast<std::int32_t>(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 |
                                                std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24);
    }
    return defaults;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::Text(data, size);
    const std::filesystem::path dir = fuzz::Scratch().path();

    // Column widths: read over a cleared table.
    for (auto& row : ColumnWidths()) row.fill(0);
    Write((dir / kColumnSizesFileName).string(), input);
    FUZZ_CHECK(LoadColumnSizesFile(dir));
    FUZZ_CHECK(SaveColumnSizesFile(dir));
    FUZZ_CHECK(ReadInts((dir / kColumnSizesFileName).string()) ==
               Expected(input, std::vector<std::int32_t>(kColumnSizesFileSize / 4, 0)));

    // Sort orders: every record starts unset.
    Write((dir / kSortOrdersFileName).string(), input);
    FUZZ_CHECK(LoadSortOrdersFile(dir));
    FUZZ_CHECK(SaveSortOrdersFile(dir));
    constexpr std::size_t kInts = sizeof(GridSortState) / 4;
    std::vector<std::int32_t> unset(kSortOrdersFileSize / 4, 0);
    for (std::size_t r = 0; r < unset.size(); r += kInts) unset[r] = -1;
    std::vector<std::int32_t> sorts = Expected(input, unset);
    for (std::size_t r = 0; r < sorts.size(); r += kInts)
        if (sorts[r] < 0 || sorts[r] >= kMaxSortColumns) sorts[r] = -1;
    FUZZ_CHECK(ReadInts((dir / kSortOrdersFileName).string()) == sorts);

    // Event selection: Alarm alone unless the file says otherwise; any value is kept.
    Write((dir / kEventSelectionFileName).string(), input);
    LoadEventSelection(dir);
    FUZZ_CHECK(SaveEventSelection(dir));
    std::vector<std::int32_t> flags(kEventCategoryCount, 0);
    flags[kEventAlarm] = 1;
    flags = Expected(input, flags);
    FUZZ_CHECK(ReadInts((dir / kEventSelectionFileName).string()) == flags);
    for (int c = 0; c < kEventCategoryCount; ++c)
        FUZZ_CHECK(EventCategoryShown(c) == (flags[static_cast<std::size_t>(c)] != 0));
    return 0;
}
