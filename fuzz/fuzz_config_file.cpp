// *.cfg load from any bytes: a refused file leaves the image exactly as it
// was; an accepted one is the file's first 190,915 bytes, and saving it and
// loading it again gives the same image.
#include <cstring>
#include <fstream>
#include <memory>

#include "fuzz/FuzzSupport.h"
#include "model/ConfigImage.h"
#include "model/Converter.h"
#include "model/ImageLayout.h"
#include "platform/MessageBox.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The first byte steers the run: bit 0 pads the file to a whole
    // configuration with its last byte, bit 1 answers Yes to the conversion,
    // bit 2 saves an accepted file and loads it again (a save waits for the
    // disk, so not every run takes it).
    const std::uint8_t steer = data[0];
    std::string file(fuzz::Text(data + 1, size - 1));
    if ((steer & 1) && !file.empty() && file.size() < model::kFileSize)
        file.resize(model::kFileSize, file.back());

    static const bool once = [] {
        model::SetConverterLibrary("liborvedit-fuzz-no-converter.so");
        return true;
    }();
    (void)once;
    platform::ScriptedMessageBoxes boxes;
    boxes.SetDefaultAnswer((steer & 2) ? platform::IDYES : platform::IDNO);

    const std::string path = fuzz::Scratch().file("fuzz.cfg");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(file.data(), static_cast<std::streamsize>(file.size()));
    }
    static auto image = std::make_unique<CConfigImage>(1);
    static auto before = std::make_unique<CConfigImage>(1);
    before->CopyFrom(*image);
    std::string reason;
    const int loaded = image->LoadConfigFile(path, 0, &reason);
    if (loaded != 1) {
        FUZZ_CHECK(loaded == 0);
        FUZZ_CHECK(*image == *before);
        FUZZ_CHECK(!reason.empty());
        return 0;
    }
    FUZZ_CHECK(file.size() >= model::kFileSize);
    FUZZ_CHECK(image->Data()[1] == model::kFileVersion);
    // Everything but the file name it carries comes from the file.
    const auto name = model::layout::TemplateFileName;
    FUZZ_CHECK(std::memcmp(image->Data() + 1, file.data(), name.first - 1) == 0);
    FUZZ_CHECK(std::memcmp(image->Data() + name.first + name.size, file.data() + name.first + name.size - 1,
                           model::kFileSize - (name.first + name.size - 1)) == 0);

    if (!(steer & 4)) return 0;
    const std::string again = fuzz::Scratch().file("again.cfg");
    FUZZ_CHECK(image->SaveConfigFile(again, &reason) == 1);
    auto reloaded = std::make_unique<CConfigImage>(*image);
    FUZZ_CHECK(reloaded->LoadConfigFile(again, 0, &reason) == 1);
    FUZZ_CHECK(*reloaded == *image);
    return 0;
}
