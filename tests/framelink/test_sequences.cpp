// The version check, going on-line, reading, sending all and sending the
// changes, against the simulated frame over a pseudo-terminal.
#include "tests/framelink/test_sequences_support.h"

#include <cstring>

#include "framelink/BlockQueuers.h"
#include "framelink/CommandQueue.h"
#include "model/ImageLayout.h"
#include "tests/support/TempDir.h"

namespace {

using namespace seqtest;
namespace L = model::layout;

// The check appends the version and a closing full stop, so a refused 2.5.0 ends in "version
// 2.5.0."; the expected texts in the cases below carry that stop.
const std::string kIncompatible =
    "Error:  This software version is incompatible with the Configuration Card firmware version ";

// The requests of a read of configuration n, from its SelectConfig on.
std::vector<std::string> ReadRequests(int config, const std::vector<int>& ports, bool linking) {
    // Blocks 41 (template file name) and 10 (port functions) are asked twice. The first answers
    // are known before the template is loaded; that load, or the reset to defaults, overwrites the
    // image, so both have to come from the frame again before the other blocks are laid over it.
    std::vector<std::string> r = {"cmd 2/" + std::to_string(config), "req 41/0", "req 10/0", "req 41/0", "req 10/0"};
    Append(r, Series("req", 11, 1, 4));
    Append(r, Series("req", 12, 1, 2));
    r.push_back("req 14/0");
    Append(r, Series("req", 15, 1, 2));
    Append(r, {"req 16/0", "req 17/0"});
    Append(r, Series("req", 34, 1, 4));
    Append(r, {"req 35/0", "req 38/0", "req 40/0", "req 41/0", "req 36/0"});
    // Three blocks are asked per port, and only for ports that have a function in the frame's
    // configuration. The caller lists those ports in ascending order, because the requests are
    // compared in sequence.
    for (int p : ports) Append(r, {"req 20/" + std::to_string(p), "req 21/" + std::to_string(p), "req 22/" + std::to_string(p)});
    if (linking) {
        // With linking, eight more requests follow the per-port ones: four of 42, two of 43, then
        // 44 and 45. A send puts the same blocks before the ports instead, so the two lists can't
        // be derived from each other.
        Append(r, Series("req", 42, 1, 4));
        Append(r, Series("req", 43, 1, 2));
        Append(r, {"req 44/0", "req 45/0"});
    }
    return r;
}

// Writes a path into the stored file name of one simulated configuration. The buffer is
// zero-filled to the full region size and the copy stops one byte short of it, so the name keeps a
// terminating zero and nothing of an earlier, longer name stays behind. A path that doesn't fit is
// cut.
void SetFrameTemplateName(framesim::FrameSimulator& frame, int config, const std::string& path) {
    Bytes name(L::TemplateFileName.size, 0);
    std::memcpy(name.data(), path.data(), std::min(path.size(), name.size() - 1));
    frame.SetImageBytes(config, L::TemplateFileName.first, name);
}

// A port's function is the kind byte of the label with the same number, so setting a single byte
// here is enough to make a read ask for that port's three blocks.
void SetFramePortFunction(framesim::FrameSimulator& frame, int config, int port, std::uint8_t function) {
    frame.SetImageBytes(config, L::LabelKinds.at(static_cast<std::size_t>(port)), {function});
}

// ---- version check ---------------------------------------------------------------------

using VersionCheck = SequenceTest;

// Runs the check against one simulator whose version, configuration count and identify status
// change from case to case. Acceptance needs major 2 with minor 3 or 4 and a status of 0; the last
// case shows an acceptable 2.4.1 still failing on its status, with the same message.
TEST_F(VersionCheck, AcceptsFirmware24And23AndRefusesOthersWithTheVersionInTheMessage) {
    struct Case {
        // The low byte holds the major number in its low nibble and the minor in its high nibble;
        // the high byte is the third number. So 0x0142 reads 2.4.1, 0x0F42 reads 2.4.15 and 0x0043
        // reads 3.4.0.
        std::uint16_t firmware;
        std::uint8_t configs;
        std::uint8_t status;
        int result;
        const char* shown;  // the version text at the end of the message, or null
        bool twoConfig;
    } cases[] = {
        {0x0142, 4, 0, 1, nullptr, false},   // 2.4.1
        {0x0032, 4, 0, 1, nullptr, false},   // 2.3.0
        {0x0F42, 2, 0, 1, nullptr, true},    // 2.4.15, a two-configuration frame
        {0x0052, 4, 0, 0, "2.5.0.", false},
        {0x0043, 4, 0, 0, "3.4.0.", false},
        {0x0041, 4, 0, 0, "1.4.0.", false},
        {0x0052, 2, 0, 0, "2.5.0.", true},   // the flag is set before the version is judged
        {0x0142, 4, 1, 0, "2.4.1.", false},  // the frame refuses the exchange
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.firmware << " status " << int(c.status));
        boxes.Clear();
        // The flag starts as the opposite of what is expected, so a check that leaves it untouched
        // fails, whether the frame has two configurations or four.
        host.twoConfig = !c.twoConfig;
        frame.SetFirmwareVersion(c.firmware);
        frame.SetConfigCount(c.configs);
        frame.SetIdentifyStatus(c.status);
        EXPECT_EQ(CheckFrameVersion(), c.result);
        EXPECT_EQ(host.twoConfig, c.twoConfig);
        if (c.shown) {
            // A fatal assertion, because the lines after it index the first box; with an empty
            // list that access would be undefined.
            ASSERT_EQ(Boxes().size(), 1u);
            EXPECT_EQ(Boxes()[0], kIncompatible + c.shown);
            EXPECT_EQ(boxes.Shown()[0].title, "Error!");
        } else {
            EXPECT_TRUE(Boxes().empty());
        }
    }
    // Only identify packets went out: no command was sent to a refused frame.
    EXPECT_TRUE(Wire().empty());
}

TEST_F(VersionCheck, SilenceAndAPortThatCannotOpenAreReported) {
    frame.InjectFault(kSilence);
    EXPECT_EQ(CheckFrameVersion(), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string> {kNotResponding});

    boxes.Clear();
    // With the port closed, the check has to open it again from the host's settings, which now
    // name a device that does not exist. That is a different failure from silence on an open line
    // and has its own message.
    link.ClosePort();
    host.settings.portName = "/dev/orvedit-no-such-port";
    EXPECT_EQ(CheckFrameVersion(), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string> {"Error:  Specified Serial Comunications Port could not be initialized."});
}

TEST_F(VersionCheck, AGoOnLineToARefusedFrameSendsNothingAndReadsNothing) {
    frame.SetFirmwareVersion(0x0052);
    // The label stands for the image in memory: if the refused frame's data, or the defaults, were
    // laid over the image, the text would be gone.
    Image().SetLabelText(5, "KEEP");
    EXPECT_EQ(GoOnLine(), 0);
    EXPECT_TRUE(Wire().empty());
    EXPECT_EQ(Image().GetLabelText(5), "KEEP");
}

// ---- going on-line and reading ---------------------------------------------------------------

using Reading = SequenceTest;

TEST_F(Reading, GoingOnLineReadsTheOperatingConfigurationWithExactlyTheseRequests) {
    // Configuration numbers are zero-based in the code and on the wire, and one higher in messages
    // to the user. Number 2 differs from the simulator's starting value of 0, so the read has to
    // follow what the frame reports.
    frame.SetOperatingConfig(2);
    // Two ports with different functions, far apart in number. They are what makes the expected
    // list hold per-port requests for 3 and 150 and for no port between them.
    SetFramePortFunction(frame, 2, 3, 1);
    SetFramePortFunction(frame, 2, 150, 21);
    frame.SetImageBytes(2, L::StationKeys.at(3), Bytes(400, 0x33));
    frame.SetImageBytes(2, L::PortSettings.at(150), Bytes(30, 0x15));
    frame.SetImageBytes(2, L::TalkLabels.at(5), {'F', 'R', 'A', 'M', 'E'});
    frame.SetImageBytes(2, L::HardwareBlock.first, Bytes(25, 7));
    // Text that the frame doesn't supply and that no template restores. It must have vanished
    // after the read, which shows that the image was reset and not merely overlaid with the
    // frame's blocks.
    Image().SetSlotText(L::ConfigurationName.first, L::ConfigurationName.size, "Previous");

    EXPECT_EQ(GoOnLine(), 1);

    EXPECT_TRUE(FirstPacketIsIdentify());
    // Going on-line puts two messages in front of the plain read, the session command and request
    // 50. ReadConfiguration called directly, as in the tests further down, starts at the
    // SelectConfig.
    std::vector<std::string> expected = {"cmd 1/0", "req 50/0"};
    Append(expected, ReadRequests(2, {3, 150}, false));
    EXPECT_EQ(Wire(), expected);
    EXPECT_EQ(host.operatingConfig, 2);
    // No template: the defaults, with the frame's blocks laid over them.
    EXPECT_EQ(Image().SlotText(L::ConfigurationName.first, L::ConfigurationName.size), "");
    EXPECT_EQ(Image().GetLabelText(5), "FRAME");
    EXPECT_EQ(ImageBytes(L::StationKeys.at(3), 400), Bytes(400, 0x33));
    EXPECT_EQ(ImageBytes(L::PortSettings.at(150), 30), Bytes(30, 0x15));
    EXPECT_EQ(Image().Byte(L::HardwareBlock.first), 7);
    // With no template there is no file behind the image, so the path is emptied and nothing joins
    // the recent files.
    EXPECT_EQ(host.filePath, "");
    EXPECT_TRUE(host.recent.empty());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(g_CommandQueue.HasPending());
    // Nothing is marked stale: the caller refreshes the sheets.
    EXPECT_TRUE(host.configurePages.empty());
}

TEST_F(Reading, TheTemplateFileGivesThePcOnlyPartsAndTheFrameEverythingElse) {
    testsupport::TempDir dir;
    const std::string path = dir.file("studio.cfg");
    {
        // The file gets two sorts of content: a configuration name, a description and an
        // attachment name that must survive the read, and a label text, "FILE", that the frame's
        // own "FRAME" must replace.
        CConfigImage file(1);
        file.SetSlotText(L::ConfigurationName.first, L::ConfigurationName.size, "Studio A");
        file.SetLabelDescription(5, "Director desk");
        file.SetLabelText(5, "FILE");
        file.SetAttachmentName(3, "Door relay");
        ASSERT_EQ(file.SaveConfigFile(path), 1);
    }
    SetFrameTemplateName(frame, 1, path);
    frame.SetImageBytes(1, L::TalkLabels.at(5), {'F', 'R', 'A', 'M', 'E'});

    EXPECT_EQ(ReadConfiguration(1), 1);

    // No port of configuration 1 was given a function, so the list has no per-port requests,
    // although a template was loaded between the first and second requests of blocks 41 and 10.
    EXPECT_EQ(Wire(), ReadRequests(1, {}, false));
    EXPECT_EQ(Image().SlotText(L::ConfigurationName.first, L::ConfigurationName.size), "Studio A");
    EXPECT_EQ(Image().GetLabelDescription(5), "Director desk");
    EXPECT_EQ(Image().GetAttachmentName(3), "Door relay");
    EXPECT_EQ(Image().GetLabelText(5), "FRAME");
    EXPECT_EQ(Image().GetTemplateFileName(), path);
    // The path taken from the frame becomes the current file and enters the recent list, so a
    // later save goes to the template that was loaded.
    EXPECT_EQ(host.filePath, path);
    EXPECT_EQ(host.recent, std::vector<std::string> {path});
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(Reading, ATemplateThatCannotBeUsedGivesDefaultsAndNoFilePath) {
    testsupport::TempDir dir;
    const std::string newer = dir.file("newer.cfg");
    {
        // The file has the full expected size and its first byte alone is set, so it is turned
        // down for its version and not for its length.
        Bytes bytes(model::kFileSize, 0);
        bytes[0] = 23;  // written by a newer program
        testsupport::WriteFile(newer, std::string(bytes.begin(), bytes.end()));
    }
    struct Case {
        std::string path;
        std::string box;  // start of the message shown
    } cases[] = {
        {dir.file("gone.cfg"), "Warning: Cannot locate the following template configuration file:" + dir.file("gone.cfg")},
        {newer, "Warning: The following template configuration file could not be loaded, the defaults are used "
                "instead:" + newer},
    };
    // Both cases share one fixture, so the traffic, boxes, path and two PC-only texts are set anew
    // each time. Otherwise the second case could pass on what the first one left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        boxes.Clear();
        frame.ClearReceived();
        host.filePath = "/old/file.cfg";
        Image().SetSlotText(L::ConfigurationName.first, L::ConfigurationName.size, "Previous");
        Image().SetLabelDescription(9, "Old description");
        SetFrameTemplateName(frame, 0, c.path);

        EXPECT_EQ(ReadConfiguration(0), 1);  // reading goes on with the defaults

        ASSERT_EQ(Boxes().size(), 1u);
        // Only the start is compared, up to and including the path, so the test does not depend on
        // what the message says after it.
        EXPECT_EQ(Boxes()[0].substr(0, c.box.size()), c.box);
        EXPECT_EQ(Image().SlotText(L::ConfigurationName.first, L::ConfigurationName.size), "");
        EXPECT_EQ(Image().GetLabelDescription(9), "");
        EXPECT_EQ(host.filePath, "");  // a later save asks for a name
        EXPECT_TRUE(host.recent.empty());
        // The frame's name is read again after the reset.
        EXPECT_EQ(Image().GetTemplateFileName(), c.path);
        EXPECT_EQ(Wire(), ReadRequests(0, {}, false));
    }
}

TEST_F(Reading, WithTheLinkingFeaturesTheLinkingBlocksAreReadLast) {
    host.linking = true;
    SetFramePortFunction(frame, 0, 200, 1);
    // The linking setup begins with the frame ID, followed by the name. The 3 in its first byte is
    // what GetFrameId must return after the read.
    frame.SetImageBytes(0, L::LinkingSetup.first, {3, 'H', 'u', 'b'});
    EXPECT_EQ(ReadConfiguration(0), 1);
    EXPECT_EQ(Wire(), ReadRequests(0, {200}, true));
    EXPECT_EQ(Image().GetFrameId(), 3);
}

TEST_F(Reading, AFailedSelectionEndsTheReadBeforeAnyFileIsTouched) {
    Image().SetLabelText(5, "KEEP");
    // A message is tried three times before it counts as failed, so the fault has to cover three
    // command frames. Here they are the three tries of the SelectConfig, the first message of a
    // read.
    frame.InjectFault(kSilence, 3);
    EXPECT_EQ(ReadConfiguration(0), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string> {kNotResponding});
    EXPECT_EQ(Image().GetLabelText(5), "KEEP");
    // The path still has the value the fixture starts with. An empty string here would mean that
    // the template step had already run.
    EXPECT_EQ(host.filePath, "(not set)");
}

// Any failed transaction fails the whole read, the requests that follow the
// template's load among them: without the frame's port functions the per-port
// blocks would be the template's. The image and path stay as they were.
// Command frames: 1 SelectConfig, 2-3 the first requests of 41 and 10, 4 and 5
// their second requests, 6 on the blocks.
TEST_F(Reading, AnyFailedTransactionFailsTheReadAndLeavesTheImageAndPathAsTheyWere) {
    // Each window spans the three tries of one message. Counting from the SelectConfig as 1, frame
    // 4 is the second request of 41 and frame 5 that of 10. Frames 6 to 9 are blocks 11/1 to 11/4,
    // so 9 to 11 cover the three tries of 11/4.
    struct Case {
        const char* name;
        int first, last;
        framesim::FaultKind kind;
    } cases[] = {
        {"second file name request unanswered", 4, 6, framesim::FaultKind::Silence},
        {"second port function request lost", 5, 7, framesim::FaultKind::Lost},
        {"second port function request with bad checks", 5, 7, framesim::FaultKind::BadCheck},
        {"second port function request cut short", 5, 7, framesim::FaultKind::Short},
        {"a block request unanswered", 9, 11, framesim::FaultKind::Silence},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new simulator per case starts the command count at zero again, which the fixed fault
        // windows rely on.
        framesim::FrameSimulator sim;
        UseFrame(sim);
        // A fatal assertion inside a helper returns from that helper alone. Without this line the
        // test would go on with a simulator that may not be connected.
        if (HasFatalFailure()) return;
        SetFramePortFunction(sim, 1, 3, 1);
        sim.SetImageBytes(1, L::TalkLabels.at(5), {'F', 'R', 'A', 'M', 'E'});
        sim.InjectFaultOnCommands(c.first, c.last, {c.kind, 0, {}});
        Image().SetLabelText(5, "KEEP");
        host.filePath = "/shows/mine.cfg";
        // A full copy of the image, because a check of a few fields would miss a block or a piece
        // of the template left behind by the failed read.
        const CConfigImage before = Image();

        EXPECT_EQ(ReadConfiguration(1), 0);
        EXPECT_TRUE(Image() == before) << "nothing of a failed read stays in the image";
        EXPECT_EQ(host.filePath, "/shows/mine.cfg");
        EXPECT_FALSE(g_CommandQueue.HasPending());
    }
}

// A late answer to an earlier request is not taken for the block asked now.
TEST_F(Reading, AnAnswerCarryingAnotherBlockFailsTheRequest) {
    // The third request (port functions) is answered with the file name block.
    std::vector<std::uint8_t> fileName = {41, 0};
    // The replacement is a complete answer of block 41: code, index, and as many bytes as the file
    // name takes. Nothing but its code tells that it does not belong to the request for block 10.
    fileName.resize(2 + L::TemplateFileName.size, 0);
    fileName[2] = 'X';
    // Frames 3 to 5 are the three tries of the first port function request, after the SelectConfig
    // and the first file name request. A mismatched answer is treated like none, hence the "not
    // responding" text below.
    frame.InjectFaultOnCommands(3, 5, {framesim::FaultKind::Replace, 0, fileName});
    Image().SetLabelText(5, "KEEP");
    EXPECT_EQ(ReadConfiguration(0), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{kNotResponding});
    EXPECT_EQ(Image().GetLabelText(5), "KEEP");
}

TEST_F(Reading, AConfigurationNumberOutsideZeroToThreeIsRefusedWithoutTraffic) {
    // The values just below and just above the valid range, and a large one. All three entry
    // points must refuse them before queueing anything, since a block left pending would go out
    // with the next transaction.
    for (int config : {-1, 4, 255}) {
        EXPECT_EQ(ReadConfiguration(config), 0);
        EXPECT_EQ(SendConfiguration(config), 0);
        EXPECT_EQ(SetOperatingConfiguration(config), 0);
    }
    EXPECT_FALSE(g_CommandQueue.HasPending());
    EXPECT_EQ(frame.ReceivedCount(), 0u);
}

// ---- sending all -----------------------------------------------------------------------------

using SendAll = SequenceTest;

// The blocks of a send in wire order, without the commands around them. With no ports and no
// linking there are 20: 19 fixed ones and the file name. Linking adds 8 and each port 3. Other
// tests compute fault windows from this size, so a change in the order or number of blocks has to
// be made here as well.
std::vector<std::string> SendAllBlocks(const std::vector<int>& ports, bool linking) {
    std::vector<std::string> r = Series("blk", 11, 1, 4);
    Append(r, Series("blk", 12, 1, 2));
    Append(r, {"blk 10/0", "blk 14/0"});
    Append(r, Series("blk", 15, 1, 2));
    r.push_back("blk 16/0");
    Append(r, Series("blk", 34, 1, 4));
    Append(r, {"blk 35/0", "blk 40/0", "blk 36/0", "blk 38/0"});
    if (linking) {
        Append(r, Series("blk", 42, 1, 4));
        Append(r, Series("blk", 43, 1, 2));
        Append(r, {"blk 44/0", "blk 45/0"});
    }
    for (int p : ports) Append(r, {"blk 20/" + std::to_string(p), "blk 21/" + std::to_string(p), "blk 22/" + std::to_string(p)});
    // Last, so that a configuration naming a file holds all of it.
    r.push_back("blk 41/0");
    return r;
}

TEST_F(SendAll, TenPortsInUseGoOutInOneTransactionAndTheOperatingConfigurationIsSelectedAgain) {
    const std::vector<int> ports = {1, 2, 3, 4, 5, 6, 7, 8, 9, 150};
    // The second run reuses the frame and the image, so the label text and frame ID differ between
    // the runs; what the frame stored in the first run cannot satisfy the checks of the second.
    for (bool linking : {false, true}) {
        SCOPED_TRACE(linking ? "linking" : "no linking");
        frame.ClearReceived();
        host.progress.clear();
        host.linking = linking;
        host.syncCalls = 0;
        frame.SetOperatingConfig(1);
        for (int p : ports) {
            Image().SetPortFunction(p, 1);
            // Fills each port's 400 key bytes with its own number, so blocks sent under the wrong
            // port show up. The highest number, 150, still fits in a byte.
            std::memset(Image().Data() + L::StationKeys.at(static_cast<std::size_t>(p)), p, 400);
        }
        Image().SetLabelText(7, linking ? "LNK" : "NOLNK");
        Image().SetFrameId(linking ? 2 : 0);

        EXPECT_EQ(SendConfiguration(3), 1);

        // The send goes to configuration 3 while the frame operates 1. The closing "cmd 2/1"
        // matters: without it the frame would go on working on 3, and later blocks could land
        // there.
        std::vector<std::string> expected = {"cmd 1/0", "cmd 2/3"};
        Append(expected, SendAllBlocks(ports, linking));
        expected.push_back("cmd 2/1");
        EXPECT_EQ(Wire(), expected);
        // Ten ports give 50 blocks, or 58 with linking. The progress total is one higher, as it
        // counts one command along with the blocks; the full wire list has three commands, hence
        // the plus 2 below.
        const std::size_t blockMessages = linking ? 59 : 51;
        EXPECT_EQ(expected.size(), blockMessages + 2);
        EXPECT_EQ(host.progress.front(), "begin " + std::to_string(blockMessages));
        EXPECT_EQ(host.syncCalls, 1);
        EXPECT_EQ(frame.SelectedConfig(), 1);
        EXPECT_EQ(FrameBytes(3, L::TalkLabels.first, L::TalkLabels.size), ImageBytes(L::TalkLabels.first, L::TalkLabels.size));
        EXPECT_EQ(FrameBytes(3, L::StationKeys.at(150), 400), Bytes(400, 150));
        EXPECT_EQ(frame.Image(3)[L::LinkFrameId], linking ? 2 : 0);
        EXPECT_TRUE(Boxes().empty());
    }
}

TEST_F(SendAll, TheBlocksGoOutWithTheBytesTheModelChangeLeft) {
    // The frame model is brought in line before the system block is queued.
    host.onSync = [&] { Image().SetFrameModel(2); };
    // The hook changes the model during the send itself. If the system block were copied into the
    // queue before the hook ran, the frame would end up with the model from before the change.
    EXPECT_EQ(SendConfiguration(0), 1);
    EXPECT_EQ(frame.Image(0)[L::FrameModel], 2);
}

// A failed first run goes again from the block that failed, behind a new
// SelectConfig: no block may reach the frame while it works on another
// configuration. A send the retry completed is a success; a frame that no
// longer answers ends the send at once, with one message. Fault windows count
// command frames: 1 is BeginSession, 2-4 the tries of the SelectConfig, 5 on
// the blocks.
TEST_F(SendAll, AFailedRunIsRetriedUnlessTheFrameIsGoneAndOneMessageTellsTheFailure) {
    // The expected tail of a retried send is cut from the same list. Index 3 is block 11/4, the
    // one that fails in the "fifth message" cases, which count from the SelectConfig; counted from
    // BeginSession it is command frame 6.
    const std::vector<std::string> blocks = SendAllBlocks({}, false);
    auto from = [&](std::size_t i) { return std::vector<std::string>(blocks.begin() + static_cast<long>(i), blocks.end()); };
    const std::string partOf3 = "ERROR: Could not transfer Configuration to frame!  Only part of it reached System "
                                "Configuration #3.\n\n";
    struct Case {
        const char* name;
        int first, last;  // command frames not answered
        framesim::FaultKind kind;
        std::vector<std::string> wire;
        int result;
        std::vector<std::string> boxes;
        int talkSlicesStored;  // of configuration #3
        // The configuration the frame works on at the end: 1 when the send selected the operating
        // one again, 2 when it stopped after the frame went silent, 0 when no SelectConfig got
        // through to the new simulator.
        int selectedAfter;
    };
    // Frames 2 to 4 are the damaged tries of the SelectConfig. The fourth "cmd 2/2" is frame 5,
    // already the second run, and it is answered, so every block follows once.
    std::vector<std::string> badSelect = {"cmd 1/0", "cmd 2/2", "cmd 2/2", "cmd 2/2", "cmd 2/2"};
    Append(badSelect, blocks);
    badSelect.push_back("cmd 2/1");
    // Blocks 11/1 to 11/3 were acknowledged and do not go again. After three tries of 11/4 the
    // second run selects configuration 2 anew and resumes with that same block.
    std::vector<std::string> fifthBad = {"cmd 1/0", "cmd 2/2", "blk 11/1", "blk 11/2", "blk 11/3",
                                         "blk 11/4", "blk 11/4", "blk 11/4", "cmd 2/2"};
    Append(fifthBad, from(3));
    fifthBad.push_back("cmd 2/1");
    const std::vector<std::string> fifthGone = {"cmd 1/0", "cmd 2/2", "blk 11/1", "blk 11/2",
                                                "blk 11/3", "blk 11/4", "blk 11/4", "blk 11/4"};
    // The window 6 to 11 takes the three tries of 11/4 and then the three of the second run's
    // SelectConfig. There is no third run, but the frame did answer, so frame 12 still selects the
    // operating configuration.
    const std::vector<std::string> both = {"cmd 1/0",  "cmd 2/2",  "blk 11/1", "blk 11/2", "blk 11/3", "blk 11/4",
                                           "blk 11/4", "blk 11/4", "cmd 2/2",  "cmd 2/2",  "cmd 2/2",  "cmd 2/1"};
    const std::vector<std::string> selectGone = {"cmd 1/0", "cmd 2/2", "cmd 2/2", "cmd 2/2"};
    const std::string nothingSent = "ERROR: Could not transfer Configuration to frame!\n\n" + kNotResponding;
    const Case cases[] = {
        {"SelectConfig answered with bad checks", 2, 4, framesim::FaultKind::BadCheck, badSelect, 1, {}, 4, 1},
        {"fifth message answered with bad checks", 6, 8, framesim::FaultKind::BadCheck, fifthBad, 1, {}, 4, 1},
        {"the retry fails too", 6, 11, framesim::FaultKind::BadCheck, both, 0, {partOf3 + kAnswerDamaged}, 4, 1},
        {"SelectConfig lost on its way", 2, 4, framesim::FaultKind::Lost, selectGone, 0, {nothingSent}, 0, 0},
        {"fifth message unanswered", 6, 8, framesim::FaultKind::Silence, fifthGone, 0, {partOf3 + kNotResponding}, 4, 2},
        {"fifth message lost", 6, 8, framesim::FaultKind::Lost, fifthGone, 0, {partOf3 + kNotResponding}, 3, 2},
    };
    // The number of stored slices depends on the kind of fault. With Silence or BadCheck the frame
    // took 11/4 and just its answer failed, so four slices are stored; with Lost the block did not
    // arrive and three are.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        framesim::FrameSimulator sim;
        UseFrame(sim);
        if (HasFatalFailure()) return;
        boxes.Clear();
        sim.SetOperatingConfig(1);
        // Marks the operating configuration with bytes that are not being sent, so that a talk
        // label block landing there changes it and fails the comparison with the earlier copy.
        sim.SetImageBytes(1, L::TalkLabels.first, Bytes(5, 'K'));
        sim.InjectFaultOnCommands(c.first, c.last, {c.kind, 0, {}});
        // Bytes the frame's defaults do not hold, so every block sent shows.
        for (int slice = 0; slice < 4; ++slice)
            std::memset(Image().Data() + L::TalkLabels.first + 500 * slice, 'a' + slice, 500);
        std::memset(Image().Data() + L::SystemBlock.first, 0x5C, L::SystemBlock.size);
        Image().SetTemplateFileName("/shows/studio.cfg");
        const Bytes operatingBefore = sim.Image(1);
        const Bytes targetBefore = sim.Image(2);

        EXPECT_EQ(SendConfiguration(2), c.result);

        // The messages are read from the simulator of this case, the one that UseFrame connected.
        std::vector<std::string> wire;
        for (const Bytes& m : sim.Messages()) wire.push_back(Describe(m));
        EXPECT_EQ(wire, c.wire);
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_FALSE(g_CommandQueue.HasPending());
        EXPECT_EQ(sim.SelectedConfig(), c.selectedAfter);
        EXPECT_EQ(sim.Image(1), operatingBefore) << "nothing landed in the operating configuration";
        const Bytes stored = sim.Image(2);
        const std::size_t talk = L::TalkLabels.first;
        for (int slice = 0; slice < 4; ++slice) {
            const std::size_t at = talk + 500 * static_cast<std::size_t>(slice);
            // Slices go out in ascending order, so those stored form an unbroken run from the
            // start. With a count of 3, slices 0 to 2 must match the image and slice 3 must
            // differ; the differing fill letters make either result visible.
            const bool sent = slice < c.talkSlicesStored;
            EXPECT_EQ(std::equal(stored.begin() + static_cast<long>(at), stored.begin() + static_cast<long>(at + 500),
                                 Image().Data() + at),
                      sent)
                << "talk label slice " << slice + 1;
        }
        // The system block and the file name both come after the talk labels, where the failures
        // of these cases lie. They match the image after a complete send and must not match after
        // a failed one.
        const bool complete = c.result == 1;
        for (const model::Region* r : {&L::SystemBlock, &L::TemplateFileName}) {
            EXPECT_EQ(std::equal(stored.begin() + static_cast<long>(r->first),
                                 stored.begin() + static_cast<long>(r->first + r->size), Image().Data() + r->first),
                      complete)
                << r->name;
        }
        if (!complete)
            EXPECT_TRUE(std::equal(stored.begin() + static_cast<long>(L::TemplateFileName.first),
                                   stored.begin() + static_cast<long>(L::TemplateFileName.first + L::TemplateFileName.size),
                                   targetBefore.begin() + static_cast<long>(L::TemplateFileName.first)))
                << "a configuration holding part of a file does not take its name";
    }
}

// Every try at the last block (the file name) unanswered: the frame acted on
// everything before it, and may or may not have taken the last one, so the
// message says just that, never "only part".
TEST_F(SendAll, ALastBlockNeverAnsweredIsNotToldAsAPartialSend) {
    // BeginSession and the SelectConfig are command frames 1 and 2 and the 20 blocks follow, so
    // the file name block is frame 22 and the fault covers its three tries, 22 to 24.
    const int lastBlock = 2 + static_cast<int>(SendAllBlocks({}, false).size());
    const std::string partOrAllOf3 = "ERROR: Could not transfer Configuration to frame!  The frame did not confirm the "
                                     "last block: part or all of it may have reached System Configuration #3.\n\n" +
                                     kNotResponding;
    for (framesim::FaultKind kind : {framesim::FaultKind::Silence, framesim::FaultKind::Lost}) {
        // Silence means that the frame acted on the block and its answer was missing; Lost means
        // that the block did not get there. The program can't tell these apart, so both give the
        // same message while the stored name differs.
        const bool taken = kind == framesim::FaultKind::Silence;
        SCOPED_TRACE(taken ? "taken, answer lost" : "never arrived");
        framesim::FrameSimulator sim;
        UseFrame(sim);
        if (HasFatalFailure()) return;
        boxes.Clear();
        sim.SetOperatingConfig(1);
        Image().SetTemplateFileName("/shows/studio.cfg");
        sim.InjectFaultOnCommands(lastBlock, lastBlock + 2, {kind, 0, {}});
        EXPECT_EQ(SendConfiguration(2), 0);
        EXPECT_EQ(Boxes(), std::vector<std::string> {partOrAllOf3});
        const Bytes stored = sim.Image(2);
        EXPECT_EQ(std::equal(stored.begin() + static_cast<long>(L::TemplateFileName.first),
                             stored.begin() + static_cast<long>(L::TemplateFileName.first + L::TemplateFileName.size),
                             Image().Data() + L::TemplateFileName.first),
                  taken);
    }
}

TEST_F(SendAll, AFileSendLeavesTheLinkingBlocksOfTheDestinationAlone) {
    host.linking = true;
    // The destination's linking region is filled with 7s while the image holds frame ID 3, so a
    // linking block sent by mistake would change the stored bytes.
    frame.SetImageBytes(2, L::LinkingSetup.first, Bytes(L::LinkingSetup.size, 7));
    Image().SetFrameId(3);
    EXPECT_EQ(SendConfiguration(2, SendScope::FileContents), 1);
    for (const std::string& m : Wire()) {
        // Every description has a four-character prefix, and stoi stops at the slash: "blk 42/1"
        // gives 42. Commands parse in the same way and are let through by the test for "blk".
        const int code = std::stoi(m.substr(4));
        EXPECT_FALSE(m.rfind("blk", 0) == 0 && code >= 42 && code <= 45) << m;
    }
    EXPECT_EQ(FrameBytes(2, L::LinkingSetup.first, L::LinkingSetup.size), Bytes(L::LinkingSetup.size, 7));
}

TEST_F(SendAll, ATwoConfigurationFrameHasNoThirdOrFourth) {
    // The frame is told to report two configurations, but the host's flag is not set by hand. It
    // must be true at the end, so the send learns the count from the frame before it refuses.
    frame.SetConfigCount(2);
    for (int config : {2, 3}) {
        boxes.Clear();
        EXPECT_EQ(SendConfiguration(config), 0);
        EXPECT_EQ(Boxes(), std::vector<std::string> {
                               "Error: This frame keeps only two System Configurations.  There is no System "
                               "Configuration #" + std::to_string(config + 1) + "."});
    }
    EXPECT_TRUE(frame.Messages().empty());
    EXPECT_TRUE(host.twoConfig);
}

// ---- sending the changes ---------------------------------------------------------------------

using SendChangesTest = SequenceTest;

TEST_F(SendChangesTest, OnlyTheBlocksThatDifferFromTheSnapshotGoOutInTheirOrder) {
    struct Case {
        const char* what;
        bool linking;
        // Makes the change under test on the live image, after the snapshot was taken. The
        // expected blocks follow from the difference between the two.
        std::function<void(CConfigImage&)> edit;
        std::vector<std::string> wire;
    } cases[] = {
        {"nothing", false, [](CConfigImage&) {}, {}},
        {"one talk label", false, [](CConfigImage& i) { i.SetLabelText(5, "NEWLB"); }, Series("blk", 11, 1, 4)},
        {"the system block", false, [](CConfigImage& i) { i.SetIfbInterruptsTalks(); }, {"blk 16/0"}},
        {"the file name only", false, [](CConfigImage& i) { i.SetTemplateFileName("/tmp/other.cfg"); }, {}},
        {"the hardware only", false, [](CConfigImage& i) { i.SetCardType(1, 3); }, {}},
        {"a description only", false, [](CConfigImage& i) { i.SetLabelDescription(5, "Desk"); }, {}},
        {"port blocks", false,
         [](CConfigImage& i) {
             // The edits are deliberately not in wire order. The general block 36 comes first,
             // then the ports in ascending order, so both blocks of port 7 precede that of port 9
             // although port 9 was edited first.
             i.SetPriority(9, 5);
             i.SetRowKeyTalkLabel(7, 0, 0, 1, 12);
             i.SetNetworkDelay(7, 250);
             i.SetForceListen(9, 3);
         },
         {"blk 36/0", "blk 21/7", "blk 22/7", "blk 20/9"}},
        {"kinds, labels and flags", false,
         [](CConfigImage& i) {
             i.SetAttachmentAvailable(5);
             i.SetLabelText(250, "PLX");
             i.SetPortFunction(3, 1);
         },
         [] {
             // One changed label sends all four slices of block 11, as it does in the talk label
             // case above. Within a port the order is 21, 20, 22, which is neither numeric nor the
             // order in which a send-all lists them.
             std::vector<std::string> w = {"blk 10/0"};
             Append(w, Series("blk", 11, 1, 4));
             w.push_back("blk 35/0");
             // Port 3 had no function: its blocks go with it.
             Append(w, {"blk 21/3", "blk 20/3", "blk 22/3"});
             return w;
         }()},
        {"an alias without linking", false, [](CConfigImage& i) { i.SetAliasText(5, "ALIAS"); }, {}},
        {"an alias with linking", true, [](CConfigImage& i) { i.SetAliasText(6, "ALIAS"); }, Series("blk", 42, 1, 4)},
        {"the frame id with linking", true, [](CConfigImage& i) { i.SetFrameId(2); }, {"blk 45/0"}},
        {"groups and attachments", false,
         [](CConfigImage& i) {
             i.AddFixedGroupMember(265, 4);
             i.AddAttachment(5, 201);
         },
         [] {
             std::vector<std::string> w = Series("blk", 15, 1, 2);
             Append(w, Series("blk", 34, 1, 4));
             return w;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame.ClearReceived();
        host.linking = c.linking;
        // Edits pile up in the image from case to case. Taking the snapshot again each time leaves
        // this case's edit as the sole difference, so the expected list need not repeat earlier
        // blocks.
        snapshot.CopyFrom(Image());
        c.edit(Image());
        // Having nothing to send counts as success: the cases with an empty list also return 1.
        EXPECT_EQ(SendChanges(), 1);
        // Anything sent goes behind a selection of the operating configuration.
        std::vector<std::string> wire;
        // The selection is expected only together with blocks. A call that finds no difference to
        // send must leave the line quiet, without even a "cmd 2/0".
        if (!c.wire.empty()) wire.push_back("cmd 2/0");
        Append(wire, c.wire);
        EXPECT_EQ(Wire(), wire);
        // What went out is what the image holds.
        for (const auto& region : {L::TalkLabels, L::SystemBlock, L::StationKeys, L::PortSettings,
                                   L::PortLabelRelation, L::LabelKinds, L::AttachmentFlags, L::FixedGroupMembers,
                                   L::AttachmentTable, L::PortPriorities})
            EXPECT_EQ(FrameBytes(0, region.first, region.size), ImageBytes(region.first, region.size)) << region.name;
    }
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(host.syncCalls, 0);  // sending the changes never starts another send
}

// A send of changes that fails once the frame took its SelectConfig may have
// left part of them in the operating configuration, which then holds neither
// the snapshot nor the image: the program goes off-line with the image as it
// is, and the one message says so. A failure before anything went out leaves
// it on-line with the changes pending. Command frames: 1 the SelectConfig, 2
// the system block, 3-6 the four talk label slices; a fault holds for all
// three tries of a message.
TEST_F(SendChangesTest, AFailureAfterTheSelectionLeavesTheProgramOffLineWithTheChangesAndSaysSo) {
    const std::string failed = "ERROR: Could not transfer Configuration to frame!";
    const std::string partOf2 = failed + "  Only part of the changes reached System Configuration #2, which the "
                                "frame operates.  The program is now Off-Line and keeps the changes: save them, or "
                                "send Computer Memory to the frame with Transfers.\n\n";
    // The last block unanswered: the frame may have taken it or not.
    const std::string partOrAllOf2 =
        failed + "  The frame did not confirm the last block: part or all of the changes may have reached System "
                 "Configuration #2, which the frame operates.  The program is now Off-Line and keeps the changes: "
                 "save them, or send Computer Memory to the frame with Transfers.\n\n" + kNotResponding;
    const std::string goneBeforeAnything = failed + "  The program is now Off-Line.\n\n" + kNotResponding;
    struct Case {
        const char* name;
        // A first frame of 0 stands for no fault at all and makes the loop skip the injection;
        // command frames themselves count from 1.
        int first, last;  // command frames not answered
        framesim::FaultKind kind;
        int result;
        bool onLineAfter;
        std::string box;
        int talkSlicesStored;
    };
    // Changes get no second run, unlike a send-all: three damaged answers to the SelectConfig are
    // enough to fail. Frame 4 is the second talk slice, so its three tries are 4 to 6, and as the
    // frame took the block, two slices are stored. For the last slice, frame 6, Lost leaves three
    // stored and Silence four.
    const Case cases[] = {
        {"no fault", 0, 0, framesim::FaultKind::Silence, 1, true, "", 4},
        // Nothing reached the frame, but it is gone: staying on-line would
        // have the status poll tell it again.
        {"SelectConfig unanswered", 1, 3, framesim::FaultKind::Silence, 0, false, goneBeforeAnything, 0},
        {"SelectConfig lost on its way", 1, 3, framesim::FaultKind::Lost, 0, false, goneBeforeAnything, 0},
        {"SelectConfig answered with bad checks", 1, 3, framesim::FaultKind::BadCheck, 0, true,
         failed + "\n\n" + kAnswerDamaged, 0},
        {"system block unanswered", 2, 4, framesim::FaultKind::Silence, 0, false, partOf2 + kNotResponding, 0},
        {"second talk slice answered with bad checks", 4, 6, framesim::FaultKind::BadCheck, 0, false,
         partOf2 + kAnswerDamaged, 2},
        {"last talk slice lost", 6, 8, framesim::FaultKind::Lost, 0, false, partOrAllOf2, 3},
        {"last talk slice unanswered", 6, 8, framesim::FaultKind::Silence, 0, false, partOrAllOf2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        framesim::FrameSimulator sim;
        UseFrame(sim);
        if (HasFatalFailure()) return;
        boxes.Clear();
        sim.SetOperatingConfig(1);
        // Host and simulator must agree on the operating configuration, since changes go to the
        // one the host believes in; the message then calls it #2.
        host.operatingConfig = 1;
        host.onLine = true;
        if (c.first) sim.InjectFaultOnCommands(c.first, c.last, {c.kind, 0, {}});
        snapshot.CopyFrom(Image());
        for (int slice = 0; slice < 4; ++slice)
            std::memset(Image().Data() + L::TalkLabels.first + 500 * slice, 'a' + slice, 500);
        Image().SetIfbInterruptsTalks();
        const CConfigImage edited = Image(), snapshotBefore = snapshot;
        // The three configurations that are not operated. They must stay byte for byte the same
        // however the send ends.
        const Bytes othersBefore[] = {sim.Image(0), sim.Image(2), sim.Image(3)};

        EXPECT_EQ(SendChanges(), c.result);
        EXPECT_EQ(host.onLine, c.onLineAfter);
        // An empty text in the case stands for no box at all, not for a box without text.
        EXPECT_EQ(Boxes(), c.box.empty() ? std::vector<std::string> {} : std::vector<std::string> {c.box});
        EXPECT_TRUE(Image() == edited) << "the changes are kept";
        EXPECT_TRUE(snapshot == snapshotBefore) << "the snapshot is the caller's";
        EXPECT_FALSE(g_CommandQueue.HasPending());
        EXPECT_EQ(sim.Image(0), othersBefore[0]);
        EXPECT_EQ(sim.Image(2), othersBefore[1]);
        EXPECT_EQ(sim.Image(3), othersBefore[2]);
        const Bytes stored = sim.Image(1);
        for (int slice = 0; slice < 4; ++slice) {
            const std::size_t at = L::TalkLabels.first + 500 * static_cast<std::size_t>(slice);
            EXPECT_EQ(std::equal(stored.begin() + static_cast<long>(at), stored.begin() + static_cast<long>(at + 500),
                                 Image().Data() + at),
                      slice < c.talkSlicesStored)
                << "talk label slice " << slice + 1;
        }
        // Puts the image back to its state before the edits. The next case writes the same bytes
        // again; without this line they would equal its snapshot, no block would be sent and the
        // faults would hit nothing.
        Image().CopyFrom(snapshotBefore);
    }
}

// Going on-line reads nothing of a port without a function, so its blocks in
// the image are the file's. Once the port gets a function the frame must
// operate it with what the program shows, changed since or not.
TEST_F(SendChangesTest, APortTakenIntoUseSendsItsBlocksTheFrameWasNeverAskedFor) {
    constexpr int kPort = 19;
    Image().SetPortFunction(kPort, 0);
    // Gives the unused port settings in the image, while the frame's three blocks for it are
    // zeroed below. This is the state after going on-line with a port that has no function: the
    // two sides differ and nobody has been told.
    Image().SetExpansionPanelCount(kPort, 2);
    Image().SetRowKeyTalkLabel(kPort, 0, 0, 1, 12);
    Image().SetForceListen(kPort, 3);
    for (const auto& region : {L::PortSettings, L::StationKeys, L::PortLabelRelation})
        frame.SetImageBytes(0, region.at(kPort), Bytes(region.elementSize, 0));
    SetFramePortFunction(frame, 0, kPort, 0);
    // Taken after the settings were made, so the port's blocks are equal in image and snapshot.
    // What makes them go out is the change of function from 0, not a difference in their bytes.
    snapshot.CopyFrom(Image());

    Image().SetPortFunction(kPort, 1);
    EXPECT_EQ(SendChanges(), 1);
    std::vector<std::string> wire = {"cmd 2/0", "blk 10/0"};
    Append(wire, {"blk 21/19", "blk 20/19", "blk 22/19"});
    EXPECT_EQ(Wire(), wire);
    for (const auto& region : {L::PortSettings, L::StationKeys, L::PortLabelRelation})
        EXPECT_EQ(FrameBytes(0, region.at(kPort), region.elementSize), ImageBytes(region.at(kPort), region.elementSize))
            << region.name;

    // A port leaving use, or changing from one function to another, sends
    // only what changed: its blocks were read while it was in use.
    frame.ClearReceived();
    snapshot.CopyFrom(Image());
    // From function 1 to 2, and later from 2 to 0, the kinds block alone changes. The three port
    // blocks follow only when the function in the snapshot was 0 and the new one is not.
    Image().SetPortFunction(kPort, 2);
    EXPECT_EQ(SendChanges(), 1);
    EXPECT_EQ(Wire(), (std::vector<std::string> {"cmd 2/0", "blk 10/0"}));
    frame.ClearReceived();
    snapshot.CopyFrom(Image());
    Image().SetPortFunction(kPort, 0);
    EXPECT_EQ(SendChanges(), 1);
    EXPECT_EQ(Wire(), (std::vector<std::string> {"cmd 2/0", "blk 10/0"}));
    EXPECT_TRUE(Boxes().empty());
}

// A send-all whose last SelectConfig went unanswered leaves the frame working
// on the configuration it sent to; changes and the file name sent afterwards
// must still reach the operating one.
TEST_F(SendChangesTest, BlocksReachTheOperatingConfigurationWhateverTheFrameWorksOn) {
    link.SetReadTimeout(120);
    frame.SetOperatingConfig(0);
    host.operatingConfig = 0;
    // BeginSession, the SelectConfig and 20 blocks make 22 messages, so the selection that closes
    // the send is the 23rd.
    const int allMessages = 2 + static_cast<int>(SendAllBlocks({}, false).size());
    struct Case {
        const char* name;
        std::function<void()> edit;
        // The same scenario is run through two senders, SendChanges and SendFileNameBlock, as both
        // must select the operating configuration themselves before their first block.
        std::function<int()> send;
        std::vector<std::string> blocks;
        model::Region region;  // what they change
    } cases[] = {
        {"changes", [&] { Image().SetLabelText(5, "NEWLB"); }, SendChanges, Series("blk", 11, 1, 4), L::TalkLabels},
        {"file name", [&] { Image().SetTemplateFileName("/tmp/studio.cfg"); }, SendFileNameBlock, {"blk 41/0"},
         L::TemplateFileName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window is relative to the frames counted so far, because one simulator serves both
        // cases. With 22 messages in the send it covers tries 23 to 25, the closing selection, and
        // leaves the blocks untouched.
        frame.InjectFaultOnCommands(frame.CommandFrameCount() + allMessages + 1,
                                    frame.CommandFrameCount() + allMessages + 3, {framesim::FaultKind::Lost, 0, {}});
        EXPECT_EQ(SendConfiguration(1), 1) << "every block was acknowledged: the lost reselection undoes nothing";
        // The starting point for what follows: the frame still works on configuration 1 while it
        // operates 0. If this did not hold, the checks below would pass without proving anything,
        // so the test stops here.
        ASSERT_EQ(frame.SelectedConfig(), 1);
        const Bytes otherBefore = frame.Image(1);

        frame.ClearReceived();
        boxes.Clear();
        snapshot.CopyFrom(Image());
        c.edit();
        EXPECT_EQ(c.send(), 1);
        std::vector<std::string> expected = {"cmd 2/0"};
        Append(expected, c.blocks);
        EXPECT_EQ(Wire(), expected);
        EXPECT_EQ(FrameBytes(0, c.region.first, c.region.size), ImageBytes(c.region.first, c.region.size));
        // Configuration 1 is where the blocks would land if the sender relied on the frame's
        // current selection.
        EXPECT_EQ(frame.Image(1), otherBefore);
        EXPECT_TRUE(Boxes().empty());

        // A SelectConfig that is not answered sends none of them.
        frame.ClearReceived();
        snapshot.CopyFrom(Image());
        c.edit();
        // Repeating the edit changes nothing, since the image already holds its result and the
        // snapshot was just taken. These two new values give SendChanges a difference to send and
        // SendFileNameBlock a name the frame does not have.
        Image().SetLabelText(6, "LOST");
        Image().SetTemplateFileName("/tmp/lost.cfg");
        const Bytes operatingBefore = frame.Image(0);
        frame.InjectFaultOnCommands(frame.CommandFrameCount() + 1, frame.CommandFrameCount() + 3,
                                    {framesim::FaultKind::Lost, 0, {}});
        EXPECT_EQ(c.send(), 0);
        // Three tries of the selection and no block behind them: sent anyway, a block would go to
        // whatever configuration the frame was working on.
        EXPECT_EQ(Wire(), std::vector<std::string>(3, "cmd 2/0"));
        EXPECT_EQ(frame.Image(0), operatingBefore);
        EXPECT_FALSE(g_CommandQueue.HasPending());
        // Takes the unsent label and file name out of the image again, so the next case does not
        // send them to configuration 1 as part of its opening send-all.
        Image().CopyFrom(snapshot);
    }
}

// ---- the operating configuration -------------------------------------------------------

TEST_F(SequenceTest, SettingTheOperatingConfigurationChecksWhatTheFrameReportsAfterwards) {
    const std::string noSuch = "Error: This frame keeps only two System Configurations.  There is no System Configuration #";
    const std::string kept = "Error: The frame did not change its Operating System Configuration.  It still operates System Configuration #";
    struct Case {
        const char* name;
        int configs;
        // Makes the simulator acknowledge an upper configuration number without switching to it.
        // The command itself then looks successful, and only the report asked for afterwards
        // reveals that the frame kept its own.
        bool ignoresUpper;
        int config;
        int result;
        // "cmd 0/n" sets the operating configuration and "cmd 1/0" asks the frame what it operates
        // now. The list is empty where the number is refused on the identify answer alone, as for
        // #3 on a frame with two.
        std::vector<std::string> wire;
        int operatingAfter;
        std::vector<std::string> boxes;
    } cases[] = {
        {"four configurations", 4, false, 3, 1, {"cmd 0/3", "cmd 1/0"}, 3, {}},
        {"two configurations, #2", 2, true, 1, 1, {"cmd 0/1", "cmd 1/0"}, 1, {}},
        {"two configurations, #3 refused", 2, true, 2, 0, {}, 0, {noSuch + "3."}},
        {"frame that keeps its own", 4, true, 3, 0, {"cmd 0/3", "cmd 1/0"}, 0, {kept + "1."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame.ClearReceived();
        boxes.Clear();
        frame.SetConfigCount(static_cast<std::uint8_t>(c.configs));
        frame.SetIgnoresUpperConfigs(c.ignoresUpper);
        // Frame and host both start from 0, so a result of 3 or 1 must come from the call under
        // test, and a refused or ignored change must leave both at 0.
        frame.SetOperatingConfig(0);
        host.operatingConfig = 0;
        EXPECT_EQ(SetOperatingConfiguration(c.config), c.result);
        EXPECT_TRUE(FirstPacketIsIdentify());
        EXPECT_EQ(Wire(), c.wire);
        EXPECT_EQ(frame.OperatingConfig(), c.operatingAfter);
        // The host takes over what the frame reports and not what was asked for. When the frame
        // ignores the change to 3, both stay at 0, and the message names #1, the same
        // configuration counted from one.
        EXPECT_EQ(host.operatingConfig, c.operatingAfter);
        EXPECT_EQ(Boxes(), c.boxes);
    }
}

}  // namespace
