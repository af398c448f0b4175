// The /S job against the simulated frame on a pseudo-terminal: what reaches
// the frame's stored configurations and which blocks go on the wire.
#include "app/FrameSequencesImpl.h"
#include "app/ScriptRunner.h"
#include "tests/app/AppFixture.h"
#include "tests/framesim/FrameSimulator.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class ScriptOnFrame : public AppTest {
protected:
    framesim::FrameSimulator frame;
    CFrameSequencesImpl sequences;

    void SetUp() override {
        Create(false);
        app->SetFrameSequences(&sequences);
        ASSERT_TRUE(Start({}, false));
        app->m_pSettings->m_strSerialPort = frame.PortPath();
    }

    int RunScript(const std::string& body) {
        testsupport::WriteFile(dir.file("SCRIPT.TXT"), "Main()\n{\n" + body + "}\n");
        return RunScriptFunction(*app, "Main");
    }
    CConfigImage Stored(int config) const {
        CConfigImage image(0);
        const Bytes bytes = frame.Image(config);
        std::copy(bytes.begin(), bytes.end(), image.Data());
        return image;
    }
    // Block writes that reached the frame: (code, index) in order.
    std::vector<std::pair<int, int>> Writes() const {
        std::vector<std::pair<int, int>> writes;
        for (const Bytes& m : frame.Messages())
            if (m.size() >= 2 && m[0] != 1 && m[0] != 2) writes.emplace_back(m[0], m[1]);
        return writes;
    }
};

TEST_F(ScriptOnFrame, ChangedBlocksAloneGoToTheOperatingConfiguration) {
    EXPECT_EQ(RunScript("  AddFixedGroupMember(GRP01, @003)\n  AddFixedGroupMember(\"GRP01\", @007)\n"), 0);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(app->m_bOnLine, 1);
    EXPECT_EQ(Writes(), (std::vector<std::pair<int, int>>{{15, 1}, {15, 2}}));
    const CConfigImage stored = Stored(0);
    EXPECT_EQ(stored.IsFixedGroupMember(265, 3), 1);
    EXPECT_EQ(stored.IsFixedGroupMember(265, 7), 1);
    EXPECT_EQ(stored.IsFixedGroupMember(265, 1), 0);
}

TEST_F(ScriptOnFrame, FrameThatCannotBeReachedIsNeitherReadNorWritten) {
    app->m_pSettings->m_strSerialPort = dir.file("no-such-tty");
    EXPECT_EQ(RunScript("  AddFixedGroupMember(GRP01, @003)\n  SetLocalForcedListen(@001, @002)\n"), 1);
    EXPECT_EQ(app->m_bOnLine, 0);
    EXPECT_GE(boxes.Shown().size(), 2u) << "each command tried to go on-line and said why it could not";
    EXPECT_TRUE(frame.Messages().empty());
}

TEST_F(ScriptOnFrame, FileGoesToTheStoredConfigurationAndTheFrameGoesBackToItsOwn) {
    CConfigImage file(1);
    file.SetLabelText(1, "DESK1");
    file.SetPortFunction(1, model::portfn::Vks880);
    const std::string path = dir.file("desk.cfg");
    ASSERT_EQ(file.SaveConfigFile(path), 1);
    frame.SetOperatingConfig(0);

    EXPECT_EQ(RunScript("  SendCfgFileToFrame(3, \"" + path + "\")\n"), 0);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(Stored(2).GetLabelText(1), "DESK1");
    EXPECT_EQ(Stored(2).GetPortFunction(1), model::portfn::Vks880);
    EXPECT_EQ(Stored(0).GetLabelText(1), CConfigImage(1).GetLabelText(1));
    EXPECT_EQ(frame.SelectedConfig(), 0) << "the frame works on its operating configuration again";
    EXPECT_TRUE(*g_pConfig == CConfigImage(1)) << "the working image is not the file's";
    EXPECT_EQ(app->m_strFilePath, "");
}

}  // namespace
