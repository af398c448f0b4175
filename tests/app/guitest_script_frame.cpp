// The /S job against the simulated frame on a pseudo-terminal: what reaches
// the frame's stored configurations and which blocks go on the wire.
#include <array>
#include <functional>

#include "app/ScriptRunner.h"
#include "framelink/CommandQueue.h"
#include "framelink/MessageTable.h"
#include "model/CodeTables.h"
#include "model/ImageLayout.h"
#include "tests/support/FrameAppFixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class ScriptOnFrame : public FrameAppTest {
protected:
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
    EXPECT_TRUE(app->IsOnLine());
    EXPECT_EQ(Writes(), (std::vector<std::pair<int, int>>{{15, 1}, {15, 2}}));
    const CConfigImage stored = Stored(0);
    EXPECT_EQ(stored.IsFixedGroupMember(265, 3), 1);
    EXPECT_EQ(stored.IsFixedGroupMember(265, 7), 1);
    EXPECT_EQ(stored.IsFixedGroupMember(265, 1), 0);
}

TEST_F(ScriptOnFrame, FrameThatCannotBeReachedIsNeitherReadNorWrittenAndToldOnce) {
    app->Settings()->m_strSerialPort = dir.file("no-such-tty");
    EXPECT_EQ(RunScript("  AddFixedGroupMember(GRP01, @003)\n  SetLocalForcedListen(@001, @002)\n"), 1);
    EXPECT_FALSE(app->IsOnLine());
    ASSERT_EQ(boxes.Texts().size(), 1u) << "the script stops at the first command that cannot reach the frame";
    EXPECT_EQ(boxes.Texts()[0], "Error:  Specified Serial Comunications Port could not be initialized.");
    EXPECT_TRUE(frame.Messages().empty());
}

// A frame that answers nothing at all, from the start: the first command
// tells it, and the script ends there with its failure status instead of
// asking the frame again at every later line.
TEST_F(ScriptOnFrame, FrameGoneBeforeTheScriptStartsIsAskedOnceAndToldOnce) {
    frame.InjectFault({framesim::FaultKind::Silence, 0, {}}, 1000);
    for (const std::string& body :
         {std::string("  AddFixedGroupMember(GRP05, @005)\n  SetOperatingConfiguration(2)\n"
                      "  AddFixedGroupMember(GRP06, @006)\n"),
          std::string("  SetOperatingConfiguration(2)\n  AddFixedGroupMember(GRP06, @006)\n"
                      "  SendCfgFileToFrame(3, \"x.cfg\")\n")}) {
        SCOPED_TRACE(body);
        boxes.Clear();
        frame.ClearReceived();
        EXPECT_EQ(RunScript(body), 1);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string> {"The Frame is Not Responding!  Check Serial Port Connections."});
        EXPECT_EQ(frame.Received().size(), 1u) << "one identify packet, nothing after it";
        EXPECT_FALSE(app->IsOnLine());
    }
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
    EXPECT_EQ(app->FilePath(), "");
}

// ---- faults and two-configuration frames ----------------------------------------------------
//
// Each row runs a script against a frame whose four stored configurations are
// told apart (a label text and their linking data), with fault windows on
// chosen command frames (1 is the first BeginSession of the run). The stored
// configurations afterwards are checked byte for byte against what the row
// expects from the ones at the start.

namespace L = model::layout;

const std::string kNotResponding = "The Frame is Not Responding!  Check Serial Port Connections.";
const std::string kNotTransferred = "ERROR: Could not transfer Configuration to frame!";
const std::string kNothingSent = kNotTransferred + "\n\n" + "The Frame is Not Responding!  Check Serial Port Connections.";
const std::string kAnswerDamaged = "The frame answered, but none of its answers arrived intact.";
const std::string kPartOf2 = kNotTransferred + "  Only part of it reached System Configuration #2.\n\n";
const std::string kNoSuchConfig =
    "Error: This frame keeps only two System Configurations.  There is no System Configuration #";
const std::string kChangedNotRead =
    "Error: The frame changed its Operating System Configuration to System Configuration #2, but the program could "
    "not read it.  The program is now Off-Line.\n\n";
const std::string kSwitchNotConfirmed =
    "Error: The change of the Operating System Configuration to System Configuration #2 could not be confirmed.";
const std::string kReadAgain2 =
    "  The program has read again the configuration the frame operates, System Configuration #2.";
const std::string kKeptOperating =
    "Error: The frame did not change its Operating System Configuration.  It still operates System Configuration #";
constexpr int kGroup1 = 265, kGroup2 = 266, kGroup5 = 269, kGroup6 = 270;

// The stored configurations a row expects, built from those at the start.
struct Expected {
    std::array<Bytes, 4> stored;
    CConfigImage file {0};  // the file as the program loads it

    // The file went whole to configuration n: every block of a send-all from
    // the file, everything else (the linking data among it) as it was.
    void FileTo(int n) {
        Bytes& b = stored[static_cast<std::size_t>(n)];
        auto take = [&](std::size_t first, std::size_t size) {
            std::copy(file.Data() + first, file.Data() + first + size, b.begin() + static_cast<long>(first));
        };
        for (const model::Region* r : {&L::TalkLabels, &L::ListenLabels, &L::LabelKinds, &L::GlobalLabelOptions,
                                       &L::FixedGroupMembers, &L::SystemBlock, &L::AttachmentTable,
                                       &L::AttachmentFlags, &L::AutoDialSequences, &L::TemplateFileName,
                                       &L::PortPriorities, &L::Routes})
            take(r->first, r->size);
        for (std::size_t port = 1; port <= 200; ++port) {
            if (file.GetPortFunction(static_cast<int>(port)) == 0) continue;
            take(L::PortLabelRelation.at(port), L::PortLabelRelation.elementSize);
            take(L::StationKeys.at(port), L::StationKeys.elementSize);
            take(L::PortSettings.at(port), L::PortSettings.elementSize);
        }
    }
    // Only the first talk label blocks of the file reached configuration n.
    void TalkSlicesTo(int n, int slices) {
        Bytes& b = stored[static_cast<std::size_t>(n)];
        const std::size_t size = 500 * static_cast<std::size_t>(slices);
        std::copy(file.Data() + L::TalkLabels.first, file.Data() + L::TalkLabels.first + size,
                  b.begin() + static_cast<long>(L::TalkLabels.first));
    }
    void Member(int n, int group, int port) {
        Bytes& b = stored[static_cast<std::size_t>(n)];
        CConfigImage image(0);
        std::copy(b.begin(), b.end(), image.Data());
        image.AddFixedGroupMember(group, port);
        b.assign(image.Data(), image.Data() + b.size());
    }
};

struct FrameCase {
    const char* name;
    std::string body;  // FILE stands for the path of the file
    int exitStatus;
    std::vector<std::string> boxes;
    std::function<void(Expected&)> expect;
    int operatingAfter = 0;
    bool linking = false;
    int configs = 4;            // the identify answer; 2 also ignores #3 and #4
    bool ignoresUpper = false;  // ignores #3 and #4 whatever it answers
    int faultFirst = 0, faultLast = -1;
    framesim::FaultKind fault = framesim::FaultKind::Lost;
    int selectedAfter = -1;  // the configuration the frame works on; -1: the operating one
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class ScriptOnFaultyFrame : public ScriptOnFrame, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(ScriptOnFaultyFrame, StoredConfigurationsMessagesAndExitStatus) {
    const FrameCase& c = GetParam();
    Expected expected;
    for (int n = 0; n < 4; ++n) {
        CConfigImage image(1);
        image.SetLabelText(300, "CFG" + std::to_string(n + 1));
        image.SetFrameId(n + 1);
        image.SetFrameName("FRAME" + std::to_string(n + 1));
        frame.SetImage(n, image.Data());
        expected.stored[static_cast<std::size_t>(n)] = frame.Image(n);
    }
    CConfigImage file(1);
    file.SetLabelText(300, "FILE1");
    file.SetPortFunction(1, model::portfn::Vks880);
    file.SetPortFunction(150, model::portfn::Vks880);
    const std::string path = dir.file("other.cfg");
    ASSERT_EQ(file.SaveConfigFile(path), 1);
    ASSERT_EQ(expected.file.LoadConfigFile(path), 1);
    if (c.configs == 2) expected.file.SetFrameModel(2);

    frame.SetConfigCount(static_cast<std::uint8_t>(c.configs));
    if (c.ignoresUpper) frame.SetIgnoresUpperConfigs(true);
    if (c.faultLast >= c.faultFirst) frame.InjectFaultOnCommands(c.faultFirst, c.faultLast, {c.fault, 0, {}});
    app->SetLinking(c.linking);
    app->Settings()->m_nBaudRate = 115200;

    std::string body = c.body;
    for (std::size_t at; (at = body.find("FILE")) != std::string::npos;) body.replace(at, 4, "\"" + path + "\"");
    EXPECT_EQ(RunScript(body), c.exitStatus);

    std::vector<std::string> texts;
    for (const auto& box : boxes.Shown()) texts.push_back(box.text);
    EXPECT_EQ(texts, c.boxes);
    c.expect(expected);
    for (int n = 0; n < 4; ++n) EXPECT_TRUE(frame.Image(n) == expected.stored[static_cast<std::size_t>(n)]) << "#" << n + 1;
    EXPECT_EQ(frame.OperatingConfig(), c.operatingAfter);
    EXPECT_EQ(frame.SelectedConfig(), c.selectedAfter < 0 ? c.operatingAfter : c.selectedAfter);
    EXPECT_FALSE(g_CommandQueue.HasPending());
}

const std::string kFileTo2 = "  SendCfgFileToFrame(2, FILE)\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptOnFaultyFrame,
    ::testing::Values(
        FrameCase {"file_to_2", kFileTo2, 0, {}, [](Expected& e) { e.FileTo(1); }},
        // BeginSession is frame 1, the three tries of the SelectConfig 2-4. A
        // SelectConfig with no answer at all means the frame is gone: the send
        // stops there with one message and nothing reached #2.
        FrameCase {"select_lost", kFileTo2, 1, {kNothingSent}, [](Expected&) {}, 0, false, 4, false, 2, 4,
                   framesim::FaultKind::Lost},
        FrameCase {"select_unanswered", kFileTo2, 1, {kNothingSent}, [](Expected&) {}, 0, false, 4, false, 2, 4,
                   framesim::FaultKind::Silence, 1},
        // Answered, but garbled: the retry completes the send, which is a success.
        FrameCase {"select_garbled_retried", kFileTo2, 0, {}, [](Expected& e) { e.FileTo(1); }, 0, false, 4, false,
                   2, 4, framesim::FaultKind::BadCheck},
        // Talk labels 1-3 go (frames 3-5), the fourth is garbled (6-8), and so
        // is the SelectConfig of the retry (9-11): #2 holds part of the file,
        // without its name, and the script's edit still reaches #1.
        FrameCase {"send_and_retry_fail",
                   kFileTo2 + "  AddFixedGroupMember(GRP01, @003)\n", 1, {kPartOf2 + kAnswerDamaged},
                   [](Expected& e) {
                       e.TalkSlicesTo(1, 4);
                       e.Member(0, kGroup1, 3);
                   },
                   0, false, 4, false, 6, 11, framesim::FaultKind::BadCheck},
        // The fourth talk label block lost: the frame is gone for that
        // message, and the send ends there, and so does the script: its edit
        // is never tried, and the frame is left working on #2.
        FrameCase {"frame_gone_mid_send",
                   kFileTo2 + "  AddFixedGroupMember(GRP01, @003)\n", 1, {kPartOf2 + kNotResponding},
                   [](Expected& e) { e.TalkSlicesTo(1, 3); },
                   0, false, 4, false, 6, 8, framesim::FaultKind::Lost, 1},
        FrameCase {"two_configs_file_to_4", "  SendCfgFileToFrame(4, FILE)\n", 1, {kNoSuchConfig + "4."},
                   [](Expected&) {}, 0, false, 2},
        FrameCase {"two_configs_operating_3", "  SetOperatingConfiguration(3)\n", 1, {kNoSuchConfig + "3."},
                   [](Expected&) {}, 0, false, 2},
        FrameCase {"frame_keeps_operating", "  SetOperatingConfiguration(4)\n", 1, {kKeptOperating + "1."},
                   [](Expected&) {}, 0, false, 4, true},
        FrameCase {"edit_switch_edit",
                   "  AddFixedGroupMember(GRP01, @003)\n  SetOperatingConfiguration(2)\n"
                   "  AddFixedGroupMember(GRP02, @004)\n",
                   0, {},
                   [](Expected& e) {
                       e.Member(0, kGroup1, 3);
                       e.Member(1, kGroup2, 4);
                   },
                   1},
        // The three tries of the BeginSession that starts the read after the
        // switch (frames 34-36; the switch itself is 32-33) go unanswered: the
        // switch was confirmed, the read failed, the frame is gone. One
        // message says so, and the script stops: GRP06 is never tried.
        FrameCase {"switch_confirmed_then_read_unanswered",
                   "  AddFixedGroupMember(GRP05, @005)\n  SetOperatingConfiguration(2)\n"
                   "  AddFixedGroupMember(GRP06, @006)\n",
                   1, {kChangedNotRead + kNotResponding}, [](Expected& e) { e.Member(0, kGroup5, 5); }, 1, false, 4, false, 34, 36,
                   framesim::FaultKind::Silence},
        // The same with garbled answers: the box says the program is now
        // off-line, so the script ends there too rather than going on-line
        // again behind it; its last edit never runs.
        FrameCase {"switch_confirmed_then_read_garbled",
                   "  AddFixedGroupMember(GRP05, @005)\n  SetOperatingConfiguration(2)\n"
                   "  AddFixedGroupMember(GRP06, @006)\n",
                   1, {kChangedNotRead + kAnswerDamaged}, [](Expected& e) { e.Member(0, kGroup5, 5); },
                   1, false, 4, false, 34, 36, framesim::FaultKind::BadCheck},
        // The switch answered with bad checks on every try (frames 32-34), or
        // its BeginSession (33-35): the frame switched, but did not say so.
        // One message says the switch could not be confirmed, that the
        // program read what the frame operates, and why; the frame is still
        // there, so the script goes on and its last edit reaches #2.
        FrameCase {"switch_garbled_on_line",
                   "  AddFixedGroupMember(GRP05, @005)\n  SetOperatingConfiguration(2)\n"
                   "  AddFixedGroupMember(GRP06, @006)\n",
                   1, {kSwitchNotConfirmed + kReadAgain2 + "\n\n" + kAnswerDamaged},
                   [](Expected& e) {
                       e.Member(0, kGroup5, 5);
                       e.Member(1, kGroup6, 6);
                   },
                   1, false, 4, false, 32, 34, framesim::FaultKind::BadCheck},
        FrameCase {"switch_confirmation_garbled_on_line",
                   "  AddFixedGroupMember(GRP05, @005)\n  SetOperatingConfiguration(2)\n"
                   "  AddFixedGroupMember(GRP06, @006)\n",
                   1, {kSwitchNotConfirmed + kReadAgain2 + "\n\n" + kAnswerDamaged},
                   [](Expected& e) {
                       e.Member(0, kGroup5, 5);
                       e.Member(1, kGroup6, 6);
                   },
                   1, false, 4, false, 33, 35, framesim::FaultKind::BadCheck},
        // Off-line nothing is read again: the switch (frames 1-3) could not be
        // confirmed, for the reason the link saw.
        FrameCase {"switch_garbled_off_line", "  SetOperatingConfiguration(2)\n", 1,
                   {kSwitchNotConfirmed + "\n\n" + kAnswerDamaged}, [](Expected&) {}, 1, false, 4, false, 1, 3,
                   framesim::FaultKind::BadCheck},
        FrameCase {"switch_unanswered_off_line", "  SetOperatingConfiguration(2)\n", 1,
                   {kSwitchNotConfirmed + "\n\n" + kNotResponding}, [](Expected&) {}, 1, false, 4, false, 1, 3,
                   framesim::FaultKind::Silence},
        FrameCase {"edit_then_file_into_operating", "  AddFixedGroupMember(GRP05, @003)\n  SendCfgFileToFrame(1, FILE)\n",
                   0, {}, [](Expected& e) { e.FileTo(0); }},
        FrameCase {"edit_file_edit_into_operating",
                   "  AddFixedGroupMember(GRP01, @003)\n  SendCfgFileToFrame(1, FILE)\n"
                   "  AddFixedGroupMember(GRP05, @004)\n",
                   0, {},
                   [](Expected& e) {
                       e.FileTo(0);
                       e.Member(0, kGroup5, 4);
                   }},
        FrameCase {"linking_data_stays", "  AddFixedGroupMember(GRP01, @003)\n" + kFileTo2, 0, {},
                   [](Expected& e) {
                       e.Member(0, kGroup1, 3);
                       e.FileTo(1);
                   },
                   0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The frame confirms every block of a file the script sends, then answers
// nothing more, from the switch back to its operating configuration on. One
// message says the file arrived and the frame then went silent, and the script
// ends there with its failure status: its next line is never tried.
TEST_F(ScriptOnFrame, AFrameSilentAfterTheLastBlockOfAFileIsToldOnceAndEndsTheScript) {
    struct Case {
        const char* name;
        int config;
        std::string before;  // on-line before the send, so that it goes into the operating one
    } cases[] = {
        {"into the operating configuration", 0, "  AddFixedGroupMember(GRP01, @003)\n"},
        {"into another configuration", 1, ""},
    };
    CConfigImage file(1);
    file.SetLabelText(1, "FILE1");
    const std::string path = dir.file("sent.cfg");
    ASSERT_EQ(file.SaveConfigFile(path), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body = c.before + "  SendCfgFileToFrame(" + std::to_string(c.config + 1) + ", \"" + path +
                                 "\")\n  AddFixedGroupMember(GRP05, @004)\n";
        // A clean run first, to find the switch back among its command frames:
        // the one right after the file-name block, the last block of the send.
        frame.ClearReceived();
        ASSERT_EQ(RunScript(body), 0);
        int switchBack = 0, commandFrames = 0;
        bool nameSent = false;
        for (const framesim::ReceivedPacket& p : frame.Received()) {
            if (p.kind != framesim::PacketKind::Command) continue;
            ++commandFrames;
            if (!p.message.empty() && p.message[0] == kMsgTemplateFileName) {
                nameSent = true;
            } else if (nameSent && !switchBack) {
                switchBack = commandFrames;
                ASSERT_TRUE(p.message.size() >= 5 && p.message[0] == 2 && p.message[3] == kCmdSelectConfig &&
                            p.message[4] == 0);
            }
        }
        ASSERT_GT(switchBack, 1);
        for (int n : {0, 1}) frame.SetImage(n, CConfigImage(1).Data());
        app->SetOnLine(false);
        boxes.Clear();

        const int before = frame.CommandFrameCount();
        frame.InjectFaultOnCommands(before + switchBack, before + switchBack + 1000,
                                    {framesim::FaultKind::Silence, 0, {}});
        EXPECT_EQ(RunScript(body), 1);
        // Only a program that was on-line went off-line just now.
        const bool onLine = !c.before.empty();
        EXPECT_EQ(boxes.Texts(), std::vector<std::string> {kNotResponding + "  It confirmed every block sent to System "
                                                           "Configuration #" + std::to_string(c.config + 1) +
                                                           ", then stopped answering." +
                                                           (onLine ? "  The program is now Off-Line." : "")});
        EXPECT_FALSE(app->IsOnLine());
        EXPECT_EQ(Stored(c.config).GetLabelText(1), "FILE1") << "every block reached the frame";
        EXPECT_EQ(frame.CommandFrameCount(), before + switchBack + 2) << "the three tries of the switch back, no more";
        const std::vector<framesim::ReceivedPacket> received = frame.Received();
        ASSERT_FALSE(received.empty());
        EXPECT_EQ(received.back().kind, framesim::PacketKind::Command) << "nothing tried after the switch back";
        EXPECT_EQ(Stored(0).IsFixedGroupMember(kGroup5, 4), 0) << "the line after the send never ran";
        frame.ClearFaults();
    }
}

// A file sent on-line into the operating configuration, every block of it
// confirmed, then the read of that configuration fails: one message says
// that the file reached it, that the program could not read it again and is
// now off-line, and why.
TEST_F(ScriptOnFrame, AFileThatReachedTheOperatingConfigurationButWasNotReadAgainIsToldSo) {
    CConfigImage file(1);
    file.SetLabelText(1, "FILE1");
    const std::string path = dir.file("again.cfg");
    ASSERT_EQ(file.SaveConfigFile(path), 1);
    const std::string body = "  AddFixedGroupMember(GRP01, @003)\n  SendCfgFileToFrame(1, \"" + path + "\")\n";
    // A clean run first, to find the read's BeginSession: the first one after
    // the file-name block, the last block of the send.
    ASSERT_EQ(RunScript(body), 0);
    int reread = 0, commandFrames = 0;
    bool nameSent = false;
    for (const framesim::ReceivedPacket& p : frame.Received()) {
        if (p.kind != framesim::PacketKind::Command) continue;
        ++commandFrames;
        if (!p.message.empty() && p.message[0] == kMsgTemplateFileName) nameSent = true;
        else if (nameSent && !reread && p.message.size() >= 4 && p.message[0] == 2 && p.message[3] == kCmdBeginSession)
            reread = commandFrames;
    }
    ASSERT_GT(reread, 1);
    const std::string reached =
        "Error: The configuration file reached System Configuration #1, which the frame operates, but the program "
        "could not read it again.  The program is now Off-Line.\n\n";
    for (framesim::FaultKind kind : {framesim::FaultKind::BadCheck, framesim::FaultKind::Silence}) {
        const bool gone = kind == framesim::FaultKind::Silence;
        SCOPED_TRACE(gone ? "silent" : "garbled");
        frame.SetImage(0, CConfigImage(1).Data());
        app->SetOnLine(false);
        boxes.Clear();
        frame.ClearReceived();
        const int before = frame.CommandFrameCount();
        frame.InjectFaultOnCommands(before + reread, before + reread + 2, {kind, 0, {}});
        EXPECT_EQ(RunScript(body), 1);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string> {reached + (gone ? kNotResponding : kAnswerDamaged)});
        EXPECT_EQ(Stored(0).GetLabelText(1), "FILE1") << "every block reached the frame";
        EXPECT_FALSE(app->IsOnLine());
        frame.ClearFaults();
    }
}

// A file sent on-line into the operating configuration whose last block is
// not confirmed: the frame may operate a mixture, so the program goes
// off-line, and the send's one message says so; nothing is read again.
TEST_F(ScriptOnFrame, AFileSentInPartIntoTheOperatingConfigurationSaysTheProgramIsNowOffLine) {
    CConfigImage file(1);
    file.SetLabelText(1, "FILE1");
    const std::string path = dir.file("part.cfg");
    ASSERT_EQ(file.SaveConfigFile(path), 1);
    const std::string body = "  AddFixedGroupMember(GRP01, @003)\n  SendCfgFileToFrame(1, \"" + path + "\")\n";
    // A clean run first, to find the file-name block, the last block of the send.
    ASSERT_EQ(RunScript(body), 0);
    int nameBlock = 0, commandFrames = 0;
    for (const framesim::ReceivedPacket& p : frame.Received()) {
        if (p.kind != framesim::PacketKind::Command) continue;
        ++commandFrames;
        if (!nameBlock && !p.message.empty() && p.message[0] == kMsgTemplateFileName) nameBlock = commandFrames;
    }
    ASSERT_GT(nameBlock, 1);
    frame.SetImage(0, CConfigImage(1).Data());
    app->SetOnLine(false);
    boxes.Clear();
    const int before = frame.CommandFrameCount();
    frame.InjectFaultOnCommands(before + nameBlock, before + nameBlock + 1000, {framesim::FaultKind::BadCheck, 0, {}});
    EXPECT_EQ(RunScript(body), 1);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string> {kNotTransferred +
                                                       "  The frame did not confirm the last block: part or all of it "
                                                       "may have reached System Configuration #1.  The program is now "
                                                       "Off-Line.\n\n" +
                                                       kAnswerDamaged});
    EXPECT_FALSE(app->IsOnLine());
    frame.ClearFaults();
}

// Damaged answers to a block of the edits sent before a switch: part of them
// may be in the operating configuration, and the program goes off-line
// keeping them. The script says so once and ends there with its failure
// status: no later line goes on-line again over the kept edits or sends its
// own into the configuration left behind, and nothing is sent at the end.
TEST_F(ScriptOnFrame, EditsThatMayHavePartlyReachedTheFrameEndTheScriptWithOneMessage) {
    const std::string body =
        "  AddFixedGroupMember(GRP01, @003)\n  AddFixedGroupMember(GRP02, @005)\n  SetOperatingConfiguration(2)\n"
        "  AddFixedGroupMember(GRP05, @004)\n";
    const std::string stopped = "  The program is now Off-Line and keeps the changes.  The script has stopped.\n\n";
    struct Case {
        const char* name;
        bool last;  // the last changed block, else the first, comes back damaged
        std::string told;
    } cases[] = {
        {"first block", false,
         kNotTransferred + "  Only part of the changes reached System Configuration #1, which the frame operates." +
             stopped + kAnswerDamaged},
        {"last block", true,
         kNotTransferred + "  The frame did not confirm the last block: part or all of the changes may have reached "
                           "System Configuration #1, which the frame operates." +
             stopped + kAnswerDamaged},
    };
    std::array<Bytes, 4> start;
    for (int n = 0; n < 4; ++n) start[static_cast<std::size_t>(n)] = frame.Image(n);
    // A clean run first, to find the changed blocks sent before the switch
    // among its command frames.
    frame.ClearReceived();
    ASSERT_EQ(RunScript(body), 0);
    std::vector<int> blocks;
    int commandFrames = 0;
    for (const framesim::ReceivedPacket& p : frame.Received()) {
        if (p.kind != framesim::PacketKind::Command) continue;
        ++commandFrames;
        if (p.message.size() >= 4 && p.message[0] == 2 && p.message[3] == kCmdSetOperatingConfig) break;
        if (!p.message.empty() && p.message[0] == 15) blocks.push_back(commandFrames);
    }
    ASSERT_GE(blocks.size(), 2u) << "both groups changed";

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int n = 0; n < 4; ++n) frame.SetImage(n, start[static_cast<std::size_t>(n)].data());
        frame.SetOperatingConfig(0);
        app->SetOnLine(false);
        boxes.Clear();
        frame.ClearReceived();
        const int before = frame.CommandFrameCount();
        const int at = before + (c.last ? blocks.back() : blocks.front());
        frame.InjectFaultOnCommands(at, at + 2, {framesim::FaultKind::BadCheck, 0, {}});

        EXPECT_EQ(RunScript(body), 1);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string> {c.told});
        EXPECT_FALSE(app->IsOnLine());
        EXPECT_EQ(frame.CommandFrameCount(), at + 2) << "the three tries of the block, no more";
        EXPECT_EQ(frame.OperatingConfig(), 0) << "the switch was not tried";
        for (int n = 1; n < 4; ++n) EXPECT_TRUE(frame.Image(n) == start[static_cast<std::size_t>(n)]) << "#" << n + 1;
        EXPECT_EQ(Stored(0).IsFixedGroupMember(kGroup5, 4), 0) << "the line after the switch ran";
        EXPECT_EQ(g_pConfig->IsFixedGroupMember(kGroup1, 3), 1) << "the changes were not kept";
        EXPECT_EQ(g_pConfig->IsFixedGroupMember(kGroup2, 5), 1) << "the changes were not kept";
        frame.ClearFaults();
    }
}

}  // namespace
