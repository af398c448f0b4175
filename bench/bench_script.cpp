// A small script that names labels on many lines: Main and thirteen levels
// of functions that each call the next one twice, fifty group commands at the
// bottom, run on-line until the call bound stops it. Every command looks up
// two labels among the 400 ids.
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "app/ScriptFile.h"
#include "model/ConfigImage.h"
#include "platform/MessageBox.h"

namespace {

// On-line from the start; every exchange works and changes nothing.
class QuietFrame : public IScriptFrame {
public:
    bool IsOnLine() const override { return true; }
    bool IsTwoConfigFrame() const override { return false; }
    void GoOnLine() override {}
    int SetOperatingConfiguration(int) override { return 1; }
    int SendConfiguration(int) override { return 1; }
    int SendChanges() override { return 1; }
    int IdentifyFrame() override { return 1; }
    int OperatingConfig() const override { return 0; }
    void ReadOperatingConfigurationAgain() override {}
    bool FrameGone() const override { return false; }
};

constexpr int kLevels = 13;
constexpr int kLabelLines = 50;

std::string Level(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "Level%02d", n);
    return name;
}

std::string LabelHeavyScript() {
    std::string s = "Main()\r\n{\r\n    " + Level(1) + "()\r\n    " + Level(1) + "()\r\n}\r\n";
    for (int n = 1; n < kLevels; ++n)
        s += Level(n) + "()\r\n{\r\n    " + Level(n + 1) + "()\r\n    " + Level(n + 1) + "()\r\n}\r\n";
    s += Level(kLevels) + "()\r\n{\r\n";
    // Stations far down the id range, as in a large frame.
    for (int i = 0; i < kLabelLines; ++i) {
        const char* command = i % 2 ? "RemoveFixedGroupMember" : "AddFixedGroupMember";
        s += "    " + std::string(command) + "(GRP01, S" + std::to_string(150 + i) + ")\r\n";
    }
    return s + "}\r\n";
}

void BM_LabelHeavyScript(benchmark::State& state) {
    CConfigImage image(1);
    for (int port = 1; port <= 200; ++port) {
        image.SetLabelText(port, "S" + std::to_string(port), 1);
        image.SetLabelText(port, "S" + std::to_string(port), 2);
    }
    CConfigImage* const kept = g_pConfig;
    g_pConfig = &image;
    const std::string script = LabelHeavyScript();
    QuietFrame frame;
    platform::ScriptedMessageBoxes boxes;
    for (auto _ : state) {
        boxes.Clear();
        CScriptFile file(frame, ".");
        if (!file.SetText(script) || file.IndexFunctions() != 1) {
            state.SkipWithError("script not indexed");
            break;
        }
        file.RunFunction("Main");
        // Only the call bound's message, and the group touched as told.
        if (!file.Stopped() || boxes.Shown().size() != 1u || image.IsFixedGroupMember(265, 150) != 1 ||
            image.IsFixedGroupMember(265, 151) != 0) {
            const std::string first = boxes.Shown().empty() ? "no message" : boxes.Texts().front();
            state.SkipWithError(("the script did not run as written: " + first).c_str());
            break;
        }
    }
    g_pConfig = kept;
    state.counters["script_bytes"] = static_cast<double>(script.size());
    state.counters["calls"] = CScriptFile::kMaxCalls;
}
BENCHMARK(BM_LabelHeavyScript)->Unit(benchmark::kMillisecond);

}  // namespace
