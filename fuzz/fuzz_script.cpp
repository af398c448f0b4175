// SCRIPT.TXT of any text, indexed and run off-line against a working image:
// no fault, the working image is back in place after every command, and the
// snapshot of the frame's configuration is never touched.
#include <memory>

#include "app/ScriptFile.h"
#include "fuzz/FuzzSupport.h"
#include "model/ConfigImage.h"
#include "platform/MessageBox.h"

namespace {

// A frame that is never reached: going on-line and every exchange fail.
class OffLineFrame : public IScriptFrame {
public:
    explicit OffLineFrame(const CConfigImage* working) : m_working(working) {}
    bool IsOnLine() const override { return false; }
    bool IsTwoConfigFrame() const override { return false; }
    void GoOnLine() override {}
    int SetOperatingConfiguration(int config) override {
        FUZZ_CHECK(config >= 0 && config <= 3);
        return 0;
    }
    int SendConfiguration(int config) override {
        FUZZ_CHECK(config >= 0 && config <= 3);
        // A file goes to the frame from an image of its own, never the working one.
        FUZZ_CHECK(g_pConfig != nullptr && g_pConfig != m_working);
        return 0;
    }
    int SendChanges() override {
        FUZZ_CHECK(!"changes sent while off-line");
        return 0;
    }
    // Off-line: the frame never answers an identify, and nothing is re-read.
    int IdentifyFrame() override { return 0; }
    int OperatingConfig() const override { return 0; }
    void ReadOperatingConfigurationAgain() override { FUZZ_CHECK(!"re-read while off-line"); }
    bool FrameGone() const override { return false; }

private:
    const CConfigImage* m_working;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto working = std::make_unique<CConfigImage>(1);
    static auto snapshot = std::make_unique<CConfigImage>(0);
    static auto pristine = std::make_unique<CConfigImage>(1);
    // Each input starts from the same image, so a crash replays alone.
    working->CopyFrom(*pristine);
    snapshot->CopyFrom(*pristine);
    g_pConfig = working.get();
    g_pConfigSnapshot = snapshot.get();
    platform::ScriptedMessageBoxes boxes;
    boxes.SetDefaultAnswer(platform::IDOK);

    OffLineFrame frame(working.get());
    CScriptFile script(frame, fuzz::Scratch().path().string());
    if (!script.SetText(std::string(fuzz::Text(data, size)))) return 0;
    script.IndexFunctions();
    // The first two functions, by their whole header line.
    for (int i = 0; i < script.FunctionCount() && i < 2; ++i)
        script.RunFunction(std::string(script.HeaderLine(i)));
    FUZZ_CHECK(g_pConfig == working.get());
    FUZZ_CHECK(*snapshot == *pristine);
    g_pConfig = nullptr;
    g_pConfigSnapshot = nullptr;
    return 0;
}
