/*
 * Runs the transfer actions over a real serial link against a simulated frame and records what
 * they did. The fixture joins the frame, link, exchange, host and shell in SetUp; a test then
 * opens a session, runs an action and compares the wire, the message boxes and the recorded calls.
 * Host and shell share the on-line state and file path, while the shell works on the global
 * configuration and its snapshot.
 */
#pragma once
// The transfer actions against the simulated frame: a host holding the
// application state they read and write (on-line, transfer flag, operating
// configuration), a shell standing in for the view's commands, and the
// application's link and transaction object pointed at the simulated frame.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framelink/FrameExchange.h"
#include "framelink/Sequences.h"
#include "framelink/SerialLink.h"
#include "framelink/TransferActions.h"
#include "platform/MessageBox.h"
#include "tests/framelink/LinkTestSupport.h"
#include "tests/framelink/SimulatedFrameSupport.h"
#include "tests/framesim/FrameSimulator.h"

namespace transfertest {

using Bytes = std::vector<std::uint8_t>;

inline const std::string kNotResponding = "The Frame is Not Responding!  Check Serial Port Connections.";
inline const std::string kAnswerDamaged = "The frame answered, but none of its answers arrived intact.";
inline const std::string kNowOffLine = "  The program is now Off-Line.";
inline const std::string kDiscard =
    "Warning:  All changes to the Configuration that have not been applied with be discarded.  Continue?";
inline const std::string kOverwrite = "Warning:  This operation overwrites the Selected System Configuration.  Continue?";
inline const std::string kToDefaults =
    "Warning:  This operation sets the selected System Configuration back to factory defaults.  Continue?";
inline const std::string kChangeOperating =
    "Warning:  This operation changes the Operating System Configuration  in the frame and is effective "
    "immediately.  Continue?";
inline const std::string kInvalid = "You have selected an invalid configuration!";
inline const std::string kResetStop =
    "STOP!\n\nYou are about to reset the entire system.\n\nAll configurations will be lost and will get set to "
    "factory defaults!\n\nAre you sure you wish to continue?";
inline const std::string kResetConfirm =
    "Please confirm that you want to reset the entire system to factory defaults!\n\nClick OK to continue.";
inline const std::string kResetFailed = "Error: Could not reset system to factory defaults!";
inline const std::string kBusy = "The frame is busy with a status request.  Please try again.";

class TransferHost : public linktest::RecordingHost {
public:
    // Doubles as a probe: since it runs as a transaction opens the port, it counts the exchanges
    // begun while the busy flag was down and samples the read timeout then in force.
    LinkPortSettings PortSettings() const override {
        // Read by every transaction when it opens the port.
        if (!busy) ++exchangesWithoutFlag;
        if (link) timeouts.push_back(link->ReadTimeout());
        return settings;
    }
    // A negative stored value is reported as 0, so callers get a usable configuration index.
    int OperatingConfig() const override { return operatingConfig < 0 ? 0 : operatingConfig; }
    bool IsOnLine() const override { return onLine; }
    // Calls that don't change the value are recorded too, so onLineCalls shows the full sequence
    // and not just the transitions.
    void SetOnLine(bool on) override {
        onLine = on;
        onLineCalls.push_back(on);
    }
    void UpdateTitle() override { ++titleUpdates; }
    bool IsExchangeBusy() const override { return busy; }
    void SetExchangeBusy(bool b) override { busy = b; }
    bool IsTwoConfigFrame() const override { return twoConfig; }
    void SetTwoConfigFrame(bool two) override { twoConfig = two; }
    std::string FilePath() const override { return filePath; }
    void SetFilePath(const std::string& path) override { filePath = path; }

    // Not owned, and null until the fixture's SetUp, hence the check in PortSettings.
    CSerialLink* link = nullptr;
    bool onLine = false;
    bool busy = false;
    bool twoConfig = false;
    std::string filePath;
    std::vector<bool> onLineCalls;
    int titleUpdates = 0;
    mutable int exchangesWithoutFlag = 0;
    mutable std::vector<int> timeouts;
};

// The view's commands, done the way the view does them.
class FakeShell : public ITransferShell {
public:
    explicit FakeShell(TransferHost& host) : m_host(host) {}

    bool IsModified() const override { return modified; }
    void ClearModified() override {
        calls.push_back("clear modified");
        modified = false;
    }
    // An empty openPath plays the cancelled dialog. Only a load result of 1 counts as success;
    // otherwise the host's state and path stay as they were, though "open" is still recorded.
    int OpenFile() override {
        calls.push_back("open");
        if (openPath.empty() || g_pConfig->LoadConfigFile(openPath) != 1) return 0;
        m_host.SetOnLine(false);
        m_host.filePath = openPath;
        RefreshAfterLoad();
        return 1;
    }
    int SaveFileAs() override {
        calls.push_back("save as");
        if (savePath.empty()) return 0;
        m_host.filePath = savePath;
        return g_pConfig->SaveConfigFile(savePath);
    }
    void FileNew() override {
        calls.push_back("new");
        g_pConfig->ResetConfiguration();
        m_host.SetOnLine(false);
    }
    // The exchange runs first and its result decides the state: anything but 1 leaves the host
    // off-line and skips the refresh.
    void OnLineCommand() override {
        calls.push_back("on-line");
        const int r = RunTransferExchange([] { return GoOnLine(); });
        m_host.SetOnLine(r == 1);
        if (r == 1) RefreshAfterLoad();
    }
    // Makes the snapshot equal to the current configuration, so that later comparisons start from
    // what was just loaded.
    void RefreshAfterLoad() override {
        calls.push_back("refresh");
        modified = false;
        if (g_pConfigSnapshot) g_pConfigSnapshot->CopyFrom(*g_pConfig);
    }
    std::string AskFileToDelete() override {
        calls.push_back("ask delete");
        return deletePath;
    }
    // Balanced calls bring the depth back to 0; a positive rest means a wait cursor was left on.
    void ShowWaitCursor(bool on) override { waitDepth += on ? 1 : -1; }

    bool modified = false;
    std::string openPath, savePath, deletePath;
    std::vector<std::string> calls;
    int waitDepth = 0;

private:
    TransferHost& m_host;
};

// "cmd c/p1/p2" for a short command, "req code/index" for a block request,
// "blk code/index" for a block sent.
inline std::string Describe(const Bytes& m) {
    // Byte 3 is the command, and command 6 asks for a block: {2, 0, 5, 6, 11, 3, 0, 0} gives "req
    // 11/3", while {2, 0, 5, 2, 1, 0, 0, 0} gives "cmd 2/1/0". The last two parameters are not
    // shown.
    if (m.size() >= 8 && m[0] == 2) {
        if (m[3] == 6) return "req " + std::to_string(m[4]) + "/" + std::to_string(m[5]);
        return "cmd " + std::to_string(m[3]) + "/" + std::to_string(m[4]) + "/" + std::to_string(m[5]);
    }
    if (m.size() < 2) return "?";
    return "blk " + std::to_string(m[0]) + "/" + std::to_string(m[1]);
}

// The frame still carries out the request and only its answer is withheld, so its state may have
// changed.
inline const framesim::Fault kSilence {framesim::FaultKind::Silence, 0, {}};

class TransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.settings = {frame.PortPath(), 115200, 0};
        host.link = &link;
        m_pointed.emplace(link, exchange, snapshot);
        snapshot.CopyFrom(state.Image());
    }
    void TearDown() override { m_pointed.reset(); }

    // The session the dialog opens with; the wire is cleared afterwards.
    void OpenSession(bool expectAnswer = true) {
        // ASSERT_EQ returns from this helper only: after a mismatch the logs are not cleared and
        // the calling test goes on.
        ASSERT_EQ(OpenTransferSession(), expectAnswer);
        frame.ClearReceived();
        host.timeouts.clear();
    }
    // The command frames that reached the frame (identify packets left out).
    std::vector<std::string> Wire() const {
        std::vector<std::string> out;
        for (const Bytes& m : frame.Messages()) out.push_back(Describe(m));
        return out;
    }
    // Compares the whole text, so "cmd 2/1" does not find "cmd 2/1/0".
    bool WireHas(const std::string& what) const {
        for (const std::string& m : Wire())
            if (m == what) return true;
        return false;
    }
    std::vector<std::string> Boxes() const { return boxes.Texts(); }
    // A stored configuration whose label 1 reads text.
    void StoreLabel(int config, const std::string& text) { simframe::StoreLabel(frame, config, text); }
    std::string StoredLabel(int config) const { return simframe::StoredLabel(frame, config); }
    CConfigImage& Image() { return state.Image(); }

    // Declaration order matters: the exchange and the shell refer to the link and host above them,
    // and destruction runs in reverse.
    framesim::FrameSimulator frame;
    CSerialLink link;
    TransferHost host;
    linktest::CodecState state;
    CConfigImage snapshot {0};
    platform::ScriptedMessageBoxes boxes;
    CFrameExchange exchange {&link};
    FakeShell shell {host};

private:
    std::optional<simframe::PointedLink> m_pointed;
};

}  // namespace transfertest
