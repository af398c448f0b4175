#pragma once
// The frame sequences against the simulated frame: a host that also holds the
// application state the sequences read and write, the application's link and
// transaction object pointed at the simulated frame, and a snapshot image.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framelink/FrameExchange.h"
#include "framelink/SerialLink.h"
#include "framelink/Sequences.h"
#include "platform/MessageBox.h"
#include "tests/framelink/LinkTestSupport.h"
#include "tests/framelink/SimulatedFrameSupport.h"
#include "tests/framesim/FrameSimulator.h"

namespace seqtest {

using Bytes = std::vector<std::uint8_t>;

class SequenceHost : public linktest::RecordingHost {
public:
    int OperatingConfig() const override { return operatingConfig < 0 ? 0 : operatingConfig; }
    bool IsOnLine() const override { return onLine; }
    void SetOnLine(bool on) override { onLine = on; }
    bool IsTwoConfigFrame() const override { return twoConfig; }
    void SetTwoConfigFrame(bool two) override { twoConfig = two; }
    std::string FilePath() const override { return filePath; }
    void SetFilePath(const std::string& path) override { filePath = path; }
    void AddToRecentFileList(const std::string& path) override { recent.push_back(path); }
    void SyncFrameModel() override {
        ++syncCalls;
        if (onSync) onSync();
    }

    bool twoConfig = false;
    bool onLine = false;
    std::string filePath = "(not set)";
    std::vector<std::string> recent;
    int syncCalls = 0;
    std::function<void()> onSync;
};

// "cmd c/p1" for a short command, "req code/index" for a block request,
// "blk code/index" for a block sent.
inline std::string Describe(const Bytes& m) {
    if (m.size() >= 8 && m[0] == 2) {
        if (m[3] == 6) return "req " + std::to_string(m[4]) + "/" + std::to_string(m[5]);
        return "cmd " + std::to_string(m[3]) + "/" + std::to_string(m[4]);
    }
    if (m.size() < 2) return "?";
    return "blk " + std::to_string(m[0]) + "/" + std::to_string(m[1]);
}

inline void Append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

inline std::vector<std::string> Series(const std::string& kind, int code, int first, int last) {
    std::vector<std::string> out;
    for (int i = first; i <= last; ++i) out.push_back(kind + " " + std::to_string(code) + "/" + std::to_string(i));
    return out;
}

class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.settings = {frame.PortPath(), 115200, 0};
        // Opened here with short waits, which the sequences keep: they only
        // open a port that is closed.
        ASSERT_EQ(link.OpenPort(frame.PortPath(), 115200, 0), 1);
        link.SetReadTimeout(200);
        m_pointed.emplace(link, exchange, snapshot);
        snapshot.CopyFrom(state.Image());
    }
    void TearDown() override { m_pointed.reset(); }

    // The messages of the valid command frames that reached the frame.
    std::vector<std::string> Wire() const {
        std::vector<std::string> out;
        for (const Bytes& m : frame.Messages()) out.push_back(Describe(m));
        return out;
    }
    std::vector<Bytes> WireBytes() const { return frame.Messages(); }
    bool FirstPacketIsIdentify() const {
        auto received = frame.Received();
        return !received.empty() && !received[0].bytes.empty() && received[0].bytes[0] == 0xFC;
    }
    // A case of its own frame: the link talks to sim from now on, with the
    // short read time-out of these tests.
    void UseFrame(framesim::FrameSimulator& sim) {
        host.settings.portName = sim.PortPath();
        link.ClosePort();
        ASSERT_EQ(link.OpenPort(sim.PortPath(), 115200, 0), 1);
        link.SetReadTimeout(150);
    }
    std::vector<std::string> Boxes() const { return boxes.Texts(); }
    CConfigImage& Image() { return state.Image(); }
    // Bytes [first, first + size) of the frame's stored configuration.
    Bytes FrameBytes(int config, std::size_t first, std::size_t size) const {
        Bytes image = frame.Image(config);
        return Bytes(image.begin() + static_cast<long>(first), image.begin() + static_cast<long>(first + size));
    }
    Bytes ImageBytes(std::size_t first, std::size_t size) {
        return Bytes(Image().Data() + first, Image().Data() + first + size);
    }

    framesim::FrameSimulator frame;
    CSerialLink link;
    SequenceHost host;
    linktest::CodecState state;
    CConfigImage snapshot {0};
    platform::ScriptedMessageBoxes boxes;
    CFrameExchange exchange {&link};

private:
    std::optional<simframe::PointedLink> m_pointed;
};

inline const framesim::Fault kNoFault {framesim::FaultKind::Late, 0, {}};
inline const framesim::Fault kSilence {framesim::FaultKind::Silence, 0, {}};
inline const std::string kNotResponding = "The Frame is Not Responding!  Check Serial Port Connections.";
inline const std::string kAnswerDamaged = "The frame answered, but none of its answers arrived intact.";

}  // namespace seqtest
