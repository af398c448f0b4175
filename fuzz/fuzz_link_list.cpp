// link.ini of any bytes: the names it lists are read from its first 1,000
// bytes only, each a whole non-empty line, and the off-line fill asks only
// for those files.
#include <fstream>
#include <memory>
#include <vector>

#include "framelink/LinkData.h"
#include "fuzz/FuzzSupport.h"
#include "model/ConfigImage.h"
#include "model/LinkedFrameDirectory.h"

// Parses the list directly to check its names, then writes the same text to a file and runs the
// directory fill on it. The callback loads nothing: it notes each path asked for and returns 0.
// The global pointers are set for that call and cleared afterwards.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::Text(data, size));
    const std::vector<std::string> names = ParseLinkList(text);
    std::size_t total = 0;
    for (const std::string& name : names) {
        FUZZ_CHECK(!name.empty());
        FUZZ_CHECK(name.find('\n') == std::string::npos);
        // The added one counts the line end. The last name may have none, hence the spare byte in
        // the limit: "A\nBC" is 4 bytes but adds up to 2 + 3 = 5.
        total += name.size() + 1;
    }
    FUZZ_CHECK(total <= kLinkListBytes + 1);

    const std::string dir = fuzz::Scratch().path().string() + "/";
    {
        std::ofstream out(dir + kLinkListFile, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    static auto directory = std::make_unique<CLinkedFrameDirectory>();
    static auto working = std::make_unique<CConfigImage>(1);
    g_pLinkedFrames = directory.get();
    g_pConfig = working.get();
    std::vector<std::string> asked;
    LoadLinkDirectoryFromFiles(dir, dir + "current.cfg", [&](CConfigImage&, const std::string& path) {
        asked.push_back(path);
        return 0;
    });
    FUZZ_CHECK(asked.size() <= names.size());
    for (const std::string& path : asked) FUZZ_CHECK(path.compare(0, dir.size(), dir) == 0);
    g_pLinkedFrames = nullptr;
    g_pConfig = nullptr;
    return 0;
}
