// The /S job under the application: going on-line through the view's
// command, the exchanges under the transfer flag, the final send, and a file
// sent to a stored configuration without touching the current file.
#include "app/ScriptRunner.h"
#include "tests/app/AppFixture.h"

namespace {

class ScriptRunner : public AppTest {
protected:
    std::vector<int> operating, sent;
    std::vector<CConfigImage> sentImages;
    bool busyDuringSequences = true;
    std::function<void()> duringSend;

    void SetUp() override { ASSERT_TRUE(Start()); }

    int RunScript(const std::string& script, const std::string& function = "Main") {
        testsupport::WriteFile(dir.file("SCRIPT.TXT"), script);
        auto setOperating = [this](int config) {
            busyDuringSequences &= app->IsExchangeBusy();
            operating.push_back(config);
            return 1;
        };
        auto sendConfiguration = [this](int config) {
            busyDuringSequences &= app->IsExchangeBusy();
            sent.push_back(config);
            if (duringSend) duringSend();
            sentImages.push_back(*g_pConfig);
            return 1;
        };
        return RunScriptFunction(*app, function, setOperating, sendConfiguration);
    }
};

TEST_F(ScriptRunner, GoesOnLineThroughTheViewAndSendsTheChangesAtTheEnd) {
    EXPECT_EQ(RunScript("Main()\n{\n  AddFixedGroupMember(GRP01, @001)\n  SetOperatingConfiguration(2)\n}\n"), 0);
    // The edit goes to configuration #1 before the switch, and #2 is read
    // afterwards; the final send then has nothing of #1 to carry into #2.
    EXPECT_EQ(link.goOnLineCalls, 2);
    EXPECT_TRUE(app->IsOnLine());
    EXPECT_EQ(operating, std::vector<int>{1});
    EXPECT_EQ(link.sendChangesCalls, 2);
    EXPECT_TRUE(link.busyDuringExchange);
    EXPECT_TRUE(busyDuringSequences);
    EXPECT_FALSE(app->IsExchangeBusy());
    EXPECT_TRUE(*g_pConfigSnapshot == *g_pConfig);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(ScriptRunner, FrameThatCannotBeReachedGetsNothingAndTheJobFails) {
    link.goOnLineResult = 0;
    EXPECT_EQ(RunScript("Main()\n{\n  AddFixedGroupMember(GRP01, @001)\n}\n"), 1);
    EXPECT_EQ(link.goOnLineCalls, 1);
    EXPECT_FALSE(app->IsOnLine());
    EXPECT_EQ(link.sendChangesCalls, 0);
}

TEST_F(ScriptRunner, FailedFinalSendFailsTheJob) {
    link.sendChangesResult = 0;
    EXPECT_EQ(RunScript("Main()\n{\n  AddFixedGroupMember(GRP01, @001)\n}\n"), 1);
    EXPECT_EQ(link.sendChangesCalls, 1);
}

TEST_F(ScriptRunner, ScriptIsReadFromTheProgramFolder) {
    EXPECT_EQ(RunScriptFunction(*app, "Main", nullptr, nullptr), 1);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"File does not exist or is in use: SCRIPT.TXT"});
    EXPECT_EQ(link.goOnLineCalls + link.sendChangesCalls, 0);
}

TEST_F(ScriptRunner, SentFileNeverReplacesTheCurrentFileOrSnapshot) {
    // The frame keeps two configurations while the file to send says otherwise:
    // adjusting the model on the way must not save that image as the current file.
    const std::string current = MakeConfigFile("current.cfg", "CURRENT");
    ASSERT_EQ(g_pConfig->LoadConfigFile(current), 1);
    app->SetFilePath(current);
    app->SetTwoConfigFrame(true);
    g_pConfig->SetFrameModel(2);
    g_pConfigSnapshot->CopyFrom(*g_pConfig);
    const std::string currentBytes = testsupport::ReadFile(current);
    const CConfigImage working = *g_pConfig;

    const std::string other = MakeConfigFile("other.cfg", "OTHER");
    duringSend = [this] { app->SyncFrameModel(); };  // as the send-all sequence does
    EXPECT_EQ(RunScript("Main()\n{\n  SendCfgFileToFrame(2, \"" + other + "\")\n}\n"), 0);

    ASSERT_EQ(sentImages.size(), 1u);
    EXPECT_EQ(sent, std::vector<int>{1});
    EXPECT_EQ(sentImages[0].SlotText(model::layout::ConfigurationName.first, model::layout::ConfigurationName.size),
              "OTHER");
    EXPECT_EQ(sentImages[0].GetFrameModel(), 2);
    EXPECT_EQ(testsupport::ReadFile(current), currentBytes);
    EXPECT_EQ(app->FilePath(), current);
    EXPECT_TRUE(*g_pConfig == working);
    EXPECT_TRUE(*g_pConfigSnapshot == working);
    EXPECT_EQ(link.fileNameCalls + link.sendChangesCalls, 0);
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
