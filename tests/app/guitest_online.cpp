// The shell with the real frame link: going on-line, the status poll and the
// link-change notice against the simulated frame over a pseudo-terminal.
#include <QApplication>

#include <cstring>

#include "app/CommProgressDlg.h"
#include "app/FrameSequencesImpl.h"
#include "framelink/MessageTable.h"
#include "model/LinkedFrameDirectory.h"
#include "tests/app/AppFixture.h"
#include "tests/framesim/FrameSimulator.h"
#include "tests/support/EventWait.h"

namespace {

namespace L = model::layout;
using Bytes = std::vector<std::uint8_t>;

// The poll's box shows this text alone, while the failed-send boxes carry it as their last
// paragraph, so both are compared against the one constant.
const std::string kNotResponding = "The Frame is Not Responding!  Check Serial Port Connections.";
const framesim::Fault kSilence {framesim::FaultKind::Silence, 0, {}};

class FrameOnLine : public AppTest {
protected:
    // The sequences are installed between Create and Start, and the serial settings are written
    // after Start. Going on-line has to come later than this call, so that the first exchange uses
    // the simulator's pseudo-terminal. A failed ASSERT in this helper returns from the helper
    // alone; the calling test still goes on.
    void StartWithFrame(std::vector<std::string> args = {}) {
        Create(false);
        app->SetFrameSequences(&sequences);
        ASSERT_TRUE(Start(args));
        app->Settings()->m_strSerialPort = frame.PortPath();
        app->Settings()->m_nBaudRate = 115200;
        app->Settings()->m_nNetworkDelay = 0;
    }
    void SetFrameTemplate(int config, const std::string& path) {
        // The buffer has the full size of the field and starts as zeros. At most size - 1 bytes
        // are copied, so the name always ends in a zero and a longer path is cut short.
        Bytes name(L::TemplateFileName.size, 0);
        std::memcpy(name.data(), path.data(), std::min(path.size(), name.size() - 1));
        frame.SetImageBytes(config, L::TemplateFileName.first, name);
    }
    // Forgets the packets and boxes that going on-line produced, so Wire() and the box checks that
    // follow show just what the test itself causes.
    void GoOnLineWithFrame() {
        ASSERT_TRUE(Frame()->RunCommand(cmd::ToolOnLine));
        ASSERT_TRUE(app->IsOnLine());
        frame.ClearReceived();
        boxes.Clear();
    }
    // "req code/index" of every block request, "blk code/index" of every block sent.
    std::vector<std::string> Wire() const {
        std::vector<std::string> out;
        for (const framesim::ReceivedPacket& p : frame.Received()) {
            // Invalid packets, those whose first byte is not 0xFE and messages under two bytes are
            // left out, so the lists hold neither damaged traffic nor packets without a code and
            // index.
            if (!p.valid || p.bytes.empty() || p.bytes[0] != 0xFE || p.message.size() < 2) continue;
            const Bytes& m = p.message;
            // Byte 3 tells a request from other commands: a message with 2 first, 6 at byte 3,
            // then 50 and 0 is listed as "req 50/0", and with 2 at byte 3 it becomes "cmd 2". A
            // message not starting with 2, such as 11 then 3, is a sent block, "blk 11/3".
            if (m[0] == 2 && m.size() >= 8)
                out.push_back((m[3] == 6 ? "req " + std::to_string(m[4]) + "/" + std::to_string(m[5])
                                         : "cmd " + std::to_string(m[3])));
            else
                out.push_back("blk " + std::to_string(m[0]) + "/" + std::to_string(m[1]));
        }
        return out;
    }
    // Qt lists hidden top-level windows too, so a count of 0 means the progress dialog is gone,
    // not merely hidden.
    static int ProgressWindows() {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<CCommProgressDlg*>(w)) ++n;
        return n;
    }

    framesim::FrameSimulator frame;
    // StartWithFrame hands the application the address of this member, so it must stay alive as
    // long as the application runs exchanges.
    CFrameSequencesImpl sequences;
};

TEST_F(FrameOnLine, GoingOnLineReadsTheFramesConfigurationOverItsFileAndTakesTheFile) {
    StartWithFrame();
    const std::string path = MakeConfigFile("studio.cfg", "Studio B");
    frame.SetOperatingConfig(1);
    SetFrameTemplate(1, path);
    // The name "Studio B" is given to the file alone and this label to the frame alone. The loaded
    // image must show both, so neither source may replace the other completely.
    frame.SetImageBytes(1, L::TalkLabels.at(5), {'F', 'R', 'A', 'M', 'E'});

    ASSERT_TRUE(Frame()->RunCommand(cmd::ToolOnLine));

    EXPECT_TRUE(app->IsOnLine());
    EXPECT_EQ(app->OperatingConfig(), 1);
    EXPECT_EQ(app->FilePath(), path);
    EXPECT_EQ(app->RecentFiles().Entry(1), path);
    EXPECT_EQ(ConfigNameInImage(), "Studio B");
    EXPECT_EQ(g_pConfig->GetLabelText(5), "FRAME");
    // Configurations count from 0 in the code and from 1 in the title, so operating configuration
    // 1 appears as #2.
    EXPECT_EQ(Title(), "Orvanta 3 - studio.cfg - On-Line  Current System Configuration: #2.");
    // Image and snapshot agree and the modified flag is clear, so what was just loaded does not
    // count as an edit.
    EXPECT_TRUE(*g_pConfigSnapshot == *g_pConfig);
    EXPECT_FALSE(app->IsModified());
    EXPECT_FALSE(app->IsExchangeBusy());
    EXPECT_TRUE(boxes.Shown().empty());
    // The refresh after the load asked for the link directory.
    EXPECT_EQ(Wire().back(), "req 48/0");
    EXPECT_EQ(ProgressWindows(), 0);
}

// A lost template does not stop the program from going on-line. One box names the path, and no
// file name is taken over, so the title stays Untitled.
TEST_F(FrameOnLine, AMissingTemplateIsReportedAndTheProgramStaysUntitled) {
    StartWithFrame();
    const std::string missing = dir.file("gone.cfg");
    SetFrameTemplate(0, missing);
    ASSERT_TRUE(Frame()->RunCommand(cmd::ToolOnLine));
    EXPECT_TRUE(app->IsOnLine());
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string> {"Warning: Cannot locate the following template configuration file:" + missing});
    EXPECT_EQ(app->FilePath(), "");
    EXPECT_EQ(Title(), "Orvanta 3 - Untitled - On-Line  Current System Configuration: #1.");
}

TEST_F(FrameOnLine, ARefusedFirmwareLeavesTheProgramOffLine) {
    StartWithFrame();
    frame.SetFirmwareVersion(0x0052);
    frame.SetConfigCount(2);
    View()->OnOnLine();
    EXPECT_FALSE(app->IsOnLine());
    // The number of configurations is taken from the frame even though its firmware is then
    // refused.
    EXPECT_TRUE(app->IsTwoConfigFrame());
    EXPECT_EQ(boxes.Texts(), std::vector<std::string> {
                                 "Error:  This software version is incompatible with the Configuration Card firmware "
                                 "version 2.5.0."});
    EXPECT_EQ(Title(), "Orvanta 3 - Untitled - Off-Line");
}

TEST_F(FrameOnLine, ThePollGoesOffLineWhenTheFrameFallsSilent) {
    StartWithFrame();
    GoOnLineWithFrame();
    // Three faults cover all the tries of one poll, since the request is sent three times before
    // it gives up. With fewer, a later try would get its answer and no box would appear.
    frame.InjectFault(kSilence, 3);
    Frame()->OnTimer();
    // The last try went unanswered: the frame may take it in after the poll gave up.
    EXPECT_TRUE(frame.WaitForPackets(3, testsupport::kEventWaitMs));
    EXPECT_EQ(Wire(), (std::vector<std::string> {"req 50/0", "req 50/0", "req 50/0"}));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string> {kNotResponding});
    EXPECT_FALSE(app->IsOnLine());
    EXPECT_EQ(Title(), "Orvanta 3 - Untitled - Off-Line");
    // Off-line the poll sends nothing.
    frame.ClearReceived();
    Frame()->OnTimer();
    EXPECT_TRUE(Wire().empty());
}

TEST_F(FrameOnLine, ThePollGoesOffLineQuietlyOnAStatusOtherThanAlive) {
    StartWithFrame();
    GoOnLineWithFrame();
    frame.SetFrameStatus('1');
    Frame()->OnTimer();
    EXPECT_FALSE(app->IsOnLine());
    // The frame does answer here, just not with the alive status, so the not-responding box of the
    // silent case must not appear.
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(Title(), "Orvanta 3 - Untitled - Off-Line");
}

TEST_F(FrameOnLine, BlocksInThePollAnswerAreStoredAndTheirPagesMarkedStale) {
    StartWithFrame();
    RecordingSheet configure;
    app->SetSheet(false, &configure);
    GoOnLineWithFrame();
    // Drops the marks left by going on-line, so the list holds just the pages the poll marks.
    configure.stale.clear();
    // Code 22 and index 5, followed by 30 bytes of contents. The check at offset 29 reads the last
    // of them, so a record stored only in part would fail.
    Bytes record = {22, 5};
    record.insert(record.end(), 30, 0x11);
    frame.AppendToNextStatus(record);
    Frame()->OnTimer();
    EXPECT_TRUE(app->IsOnLine());
    EXPECT_EQ(g_pConfig->Byte(L::PortSettings.at(5) + 29), 0x11);
    EXPECT_EQ(configure.stale, std::vector<int> {5});
    // The sheet is a local object, so it is detached before the test returns and the application
    // is left without a pointer to it.
    app->SetSheet(false, nullptr);
}

TEST_F(FrameOnLine, ALinkChangeNoticeRereadsTheLinkDataOnce) {
    StartWithFrame({"/K"});
    RecordingSheet configure;
    app->SetSheet(false, &configure);
    GoOnLineWithFrame();
    configure.stale.clear();
    Bytes header(116, 0);
    header[8 + 3] = 1;  // frame 2 present
    header[8 + 7] = 1;  // with one label
    std::memcpy(header.data() + 32 + 21, "Remote", 6);
    // The answer to 48/0 announces frame 2 with one label, which is what makes the program go on
    // to ask for 49/16. The name written at 32 + 21 must come back from GetFrameName(2).
    frame.SetLinkAnswer(48, 0, header);
    Bytes block(496, 0);
    block[1] = 7;
    block[2] = 1;
    std::memcpy(block.data() + 4, "REM07", 5);
    frame.SetLinkAnswer(49, 16, block);
    frame.NoticeLinkChange();

    Frame()->OnTimer();

    // Order matters: the status answer brings the notice, the directory is read next, and the
    // labels it announces come last.
    EXPECT_EQ(Wire(), (std::vector<std::string> {"req 50/0", "req 48/0", "req 49/16"}));
    EXPECT_EQ(g_pLinkedFrames->GetFrameName(2), "Remote");
    EXPECT_EQ(g_pLinkedFrames->GetRemoteLabelText(0x2007, 1), "REM07");
    EXPECT_EQ(configure.stale, std::vector<int> {3});
    EXPECT_EQ(g_LinkChanged, 0);
    EXPECT_TRUE(app->IsOnLine());

    frame.ClearReceived();
    // The first tick cleared g_LinkChanged, so the second sends its status request and nothing
    // more.
    Frame()->OnTimer();
    EXPECT_EQ(Wire(), std::vector<std::string> {"req 50/0"});
    app->SetSheet(false, nullptr);
}

TEST_F(FrameOnLine, GoingOffLineWithChangesSavesSendsTheFileNameAndTheChangedBlocks) {
    StartWithFrame();
    const std::string path = MakeConfigFile("studio.cfg", "Studio B");
    SetFrameTemplate(0, path);
    // Going on-line takes studio.cfg as the current file, so the Yes answered below saves into it
    // without asking for a name.
    GoOnLineWithFrame();
    g_pConfig->SetLabelText(5, "EDIT");
    app->SetModified(true);
    boxes.Answer(platform::IDYES);  // save the changes

    ASSERT_TRUE(Frame()->RunCommand(cmd::GoOffLine));

    // Each behind a selection of the operating configuration.
    std::vector<std::string> expected = {"cmd 2", "blk 41/0", "cmd 2", "blk 11/1", "blk 11/2", "blk 11/3", "blk 11/4"};
    EXPECT_EQ(Wire(), expected);
    const Bytes stored = frame.Image(0);
    // In the frame the label is followed by a space, "EDIT ", while GetLabelText gives back "EDIT"
    // without it.
    EXPECT_EQ(std::string(stored.begin() + static_cast<long>(L::TalkLabels.at(5)),
                          stored.begin() + static_cast<long>(L::TalkLabels.at(5)) + 5),
              "EDIT ");
    EXPECT_FALSE(app->IsModified());
    EXPECT_TRUE(*g_pConfigSnapshot == *g_pConfig);
    EXPECT_FALSE(app->IsOnLine());
    // Reading the file into a separate image proves that the edit reached the disk and not just
    // the image in memory.
    CConfigImage saved(0);
    ASSERT_EQ(saved.LoadConfigFile(path), 1);
    EXPECT_EQ(saved.GetLabelText(5), "EDIT");
}

// A send of changes that fails once the frame took its selection may have left
// part of them in the configuration the frame operates: the program goes
// off-line with the changes still marked, and one message says so. Failing
// before anything went out, it stays on-line with the changes pending.
TEST_F(FrameOnLine, AChangeSentOnlyInPartIsToldOnceAndKeptOffLine) {
    const std::string partOf1 = "ERROR: Could not transfer Configuration to frame!  Only part of the changes reached "
                                "System Configuration #1, which the frame operates.  The program is now Off-Line and "
                                "keeps the changes: save them, or send Computer Memory to the frame with "
                                "Transfers.\n\n" + kNotResponding;
    // Nothing reached the frame, but it is gone: the program does not wait
    // for the status poll to tell it again.
    const std::string nothingSent =
        "ERROR: Could not transfer Configuration to frame!  The program is now Off-Line.\n\n" + kNotResponding;
    const struct {
        const char* name;
        int first;  // of the send's command frames: 1 the selection, 2-5 the talk label slices
        bool onLineAfter;
        std::string box;
        int slicesStored;
    } cases[] = {
        {"selection lost", 1, false, nothingSent, 0},
        {"third slice lost", 4, false, partOf1, 2},
    };
    StartWithFrame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass has to start off-line, because going on-line while already on-line first asks
        // whether to reload.
        app->SetOnLine(false);
        GoOnLineWithFrame();
        const Bytes before = frame.Image(0);
        // The labels lie 126 apart (5, 131, 257, 383), one for each slice, so counting the changed
        // ones in the frame counts the slices that arrived.
        g_pConfig->SetLabelText(5, "EDIT");
        g_pConfig->SetLabelText(131, "EDIT");
        g_pConfig->SetLabelText(257, "EDIT");
        g_pConfig->SetLabelText(383, "EDIT");
        app->SetModified(true);
        const CConfigImage edited = *g_pConfig;
        const int base = frame.CommandFrameCount();
        // The range spans three command frames, the first send and its two repeats. For "third
        // slice lost" these are 4, 5 and 6 after base: frame 1 was the selection, and 2 and 3
        // delivered two slices, which gives slicesStored = 2.
        frame.InjectFaultOnCommands(base + c.first, base + c.first + 2, {framesim::FaultKind::Lost, 0, {}});

        EXPECT_EQ(app->SendChangesToFrame(), 0);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string> {c.box});
        EXPECT_EQ(app->IsOnLine(), c.onLineAfter);
        EXPECT_TRUE(app->IsModified());
        EXPECT_TRUE(*g_pConfig == edited) << "the changes are kept";
        if (!c.onLineAfter) EXPECT_EQ(Title(), "Orvanta 3 - Untitled - Off-Line");
        int stored = 0;
        for (int label : {5, 131, 257, 383}) {
            const Bytes now = frame.Image(0);
            const auto at = static_cast<long>(L::TalkLabels.at(static_cast<std::size_t>(label)));
            if (!std::equal(now.begin() + at, now.begin() + at + 5, before.begin() + at)) ++stored;
        }
        EXPECT_EQ(stored, c.slicesStored);
        // Prepares the next pass: no pending changes that would raise a question, no faults left,
        // and the old labels back in the frame. A label still reading EDIT would not be counted as
        // stored again.
        app->SetModified(false);
        frame.ClearFaults();
        frame.SetImage(0, before.data());
    }
}

}  // namespace
