// The firmware download against the simulated frame over a pseudo-terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framelink/FirmwareDownload.h"
#include "framelink/FirmwareTable.h"
#include "framelink/SerialLink.h"
#include "platform/MessageBox.h"
#include "tests/framelink/LinkTestSupport.h"
#include "tests/framesim/FrameSimulator.h"
#include "tests/support/EventWait.h"
#include "tests/support/TempDir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using framesim::Fault;
using framesim::FaultKind;

// The block number that marks the closing block. The largest file uses numbers 0 to 255, so no
// data block can carry it.
constexpr std::uint16_t kClosing = 0xFFFF;

// A file whose every byte tells where it lies, so a block carrying the wrong
// slice shows.
Bytes Pattern(std::size_t size) {
    Bytes b(size);
    // The term i * 7 repeats every 256 bytes, so i / 256 is added to tell the stretches apart:
    // bytes 0, 256 and 512 become 0, 1 and 2. Blocks 0 and 1 of 512 bytes thus differ at every
    // position.
    for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    return b;
}

// Joins a real CSerialLink to the simulated frame: the host's settings name the simulator's port
// and g_pSerialLink names the link. Tests go in by two ways. Download calls DownloadFirmware and
// returns the full outcome, while RunFirmwareDownload runs the whole job, which yields an exit
// status and reports a failure in a message box. Afterwards they compare the blocks that the frame
// recorded.
class FirmwareDownloadTest : public ::testing::Test {
protected:
    FirmwareDownloadTest() {
        host.settings.portName = frame.PortPath();
        host.settings.baudRate = 115200;
        g_pSerialLink = &link;
    }
    // Runs before the members are destroyed, so the global pointer is cleared while the link it
    // names still exists.
    ~FirmwareDownloadTest() override { g_pSerialLink = nullptr; }

    void WriteIni(const std::string& text) { testsupport::WriteFile(dir.file("FIRMWARE.INI"), text); }
    void WriteFirmware(const std::string& name, const Bytes& bytes) {
        // Built from a pair of iterators, so zero bytes in the firmware do not cut the contents
        // short.
        testsupport::WriteFile(dir.file(name), std::string(bytes.begin(), bytes.end()));
    }
    // FIRMWARE.INI naming one VKS-740X file (station, code 37) for destination 5.
    void Station(const Bytes& bytes) {
        WriteIni("[VKS-740X]\r\nFilename=vks.bin\r\nDestination=5\r\n");
        WriteFirmware("vks.bin", bytes);
    }
    FirmwareOutcome Download(const std::string& type = "VKS-740X") {
        // The folder is handed over with its closing slash here, whereas RunFirmwareDownload is
        // given the path without one.
        return DownloadFirmware(type, dir.path().string() + "/", link, host.settings, host.Progress());
    }
    // Lists the blocks in order of arrival with repeats kept, so a retry shows as the same number
    // twice.
    std::vector<std::uint16_t> BlockNumbers() const {
        std::vector<std::uint16_t> numbers;
        for (const auto& b : frame.Blocks()) numbers.push_back(b.block);
        return numbers;
    }
    // Waits for the packets that went out after the last answer was read.
    void Settle(std::size_t packets) { EXPECT_TRUE(frame.WaitForPackets(packets, testsupport::kEventWaitMs)); }

    // Declared first and so destroyed last: the simulated port outlives the link that may still
    // have it open.
    framesim::FrameSimulator frame;
    CSerialLink link;
    linktest::RecordingHost host;
    testsupport::TempDir dir;
    platform::ScriptedMessageBoxes boxes;
};

TEST_F(FirmwareDownloadTest, TwoFullBlocksThenTheClosingBlockWithTheLastData) {
    const Bytes file = Pattern(1024);
    Station(file);
    FirmwareOutcome r = Download();
    ASSERT_TRUE(r.ok()) << r.message;
    // The totals count data blocks only: 1024 / 512 = 2, although three packets go out.
    EXPECT_EQ(r.blocksTotal, 2);
    EXPECT_EQ(r.blocksAcknowledged, 2);
    Settle(3);

    EXPECT_EQ(BlockNumbers(), (std::vector<std::uint16_t> {0, 1, kClosing}));
    for (const auto& p : frame.Received()) {
        ASSERT_EQ(p.bytes.size(), wire::kFirmwareBlockSize);
        EXPECT_EQ(p.bytes[0], wire::kFirmwareBlockStart);
        EXPECT_TRUE(p.valid);  // both checks right
    }
    const auto blocks = frame.Blocks();
    ASSERT_EQ(blocks.size(), 3u);
    for (const auto& b : blocks) {
        EXPECT_EQ(b.location, 2);
        EXPECT_EQ(b.type, 37);
        EXPECT_EQ(b.destination, 5);
    }
    EXPECT_TRUE(std::equal(blocks[0].data.begin(), blocks[0].data.end(), file.begin()));
    EXPECT_TRUE(std::equal(blocks[1].data.begin(), blocks[1].data.end(), file.begin() + 512));
    // The closing block has no data of its own and repeats that of the last data block.
    EXPECT_EQ(blocks[2].data, blocks[1].data);
    // One step for each data block and none for the closing block, so the steps match the number
    // given to begin.
    EXPECT_EQ(host.progress, (std::vector<std::string> {"begin 2", "step", "step", "end"}));
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(FirmwareDownloadTest, TheLastBlockIsFilledAfterTheEndOfTheFile) {
    const Bytes file = Pattern(1000);
    Station(file);
    ASSERT_TRUE(Download().ok());
    Settle(3);
    const auto blocks = frame.Blocks();
    ASSERT_EQ(BlockNumbers(), (std::vector<std::uint16_t> {0, 1, kClosing}));
    EXPECT_TRUE(std::equal(file.begin() + 512, file.end(), blocks[1].data.begin()));
    // The second block holds the last 1000 - 512 = 488 bytes of the file, and the other 24 must be
    // filler.
    EXPECT_TRUE(std::all_of(blocks[1].data.begin() + 488, blocks[1].data.end(),
                            [](std::uint8_t b) { return b == kFirmwareFiller; }));
    EXPECT_EQ(blocks[2].data, blocks[1].data);
}

TEST_F(FirmwareDownloadTest, TheLargestFileFillsTheLastBlockNumber) {
    Station(Pattern(kMaxFirmwareFileSize));
    FirmwareOutcome r = Download();
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(r.blocksTotal, 256);
    // 256 data blocks and the closing one.
    Settle(257);
    const auto numbers = BlockNumbers();
    ASSERT_EQ(numbers.size(), 257u);
    EXPECT_EQ(numbers[255], 255);
    EXPECT_EQ(numbers[256], kClosing);
}

TEST_F(FirmwareDownloadTest, AMissingOrWrongAcknowledgementIsRetried) {
    struct Case {
        const char* what;
        FaultKind fault;
    };
    for (const Case& c : {Case {"no acknowledgement", FaultKind::Silence},
                          Case {"another block number", FaultKind::BadCheck}}) {
        SCOPED_TRACE(c.what);
        // Both cases share one frame and one host, so the records of the first must go before the
        // second is counted.
        frame.ClearReceived();
        host.progress.clear();
        Station(Pattern(1024));
        // Block 0 goes through; block 1's first answer is spoiled.
        frame.InjectFault({FaultKind::Late, 0, {}});
        // Faults are used up one per answer, in the order injected. The Late fault with no delay
        // before it spends block 0's turn harmlessly, so this one falls on block 1.
        frame.InjectFault({c.fault, 0, {}});
        FirmwareOutcome r = Download();
        ASSERT_TRUE(r.ok()) << r.message;
        Settle(4);
        EXPECT_EQ(BlockNumbers(), (std::vector<std::uint16_t> {0, 1, 1, kClosing}));
        EXPECT_EQ(host.progress.size(), 4u);  // still one step per block
    }
}

TEST_F(FirmwareDownloadTest, ABlockUnacknowledgedThreeTimesStopsTheDownload) {
    Station(Pattern(1536));
    frame.InjectFault({FaultKind::Late, 0, {}});
    // Silence and a wrong number are mixed on purpose: both count towards the same limit of three
    // tries for a block.
    frame.InjectFault({FaultKind::Silence, 0, {}});
    frame.InjectFault({FaultKind::BadCheck, 0, {}});
    frame.InjectFault({FaultKind::Silence, 0, {}});
    FirmwareOutcome r = Download();
    EXPECT_EQ(r.status, FirmwareStatus::BlockNotAcknowledged);
    EXPECT_EQ(r.blocksAcknowledged, 1);
    // Blocks are numbered from 0 in the message too, so block 1 of 3 is the second of 1536 / 512 =
    // 3.
    EXPECT_NE(r.message.find("block 1 of 3"), std::string::npos) << r.message;
    Settle(4);
    // The first data block, then three tries of the second.
    EXPECT_EQ(BlockNumbers(), (std::vector<std::uint16_t> {0, 1, 1, 1}));  // no block 2, no closing block
    // The progress window went away although the bar did not reach its end.
    EXPECT_EQ(host.progress, (std::vector<std::string> {"begin 3", "step", "step", "end"}));
}

TEST_F(FirmwareDownloadTest, TheClosingBlockNeedsNoAcknowledgement) {
    Station(Pattern(100));
    frame.InjectFault({FaultKind::Late, 0, {}});
    // Silence after the closing block counts as success, unlike silence after a data block, and
    // leads to no second try.
    frame.InjectFault({FaultKind::Silence, 0, {}});
    FirmwareOutcome r = Download();
    ASSERT_TRUE(r.ok()) << r.message;
    Settle(2);
    EXPECT_EQ(BlockNumbers(), (std::vector<std::uint16_t> {0, kClosing}));  // sent once
}

TEST_F(FirmwareDownloadTest, AClosingBlockAnsweredWithWrongNumbersFails) {
    Station(Pattern(100));
    frame.InjectFault({FaultKind::Late, 0, {}});
    // The last argument repeats the fault for three answers. A wrong answer, unlike none, makes
    // the closing block go out again, and after the third the job fails although all the data was
    // acknowledged.
    frame.InjectFault({FaultKind::BadCheck, 0, {}}, 3);
    FirmwareOutcome r = Download();
    EXPECT_EQ(r.status, FirmwareStatus::ClosingBlockFailed);
    EXPECT_NE(r.exitStatus(), 0);
    EXPECT_EQ(r.blocksAcknowledged, 1);
    Settle(4);
    EXPECT_EQ(BlockNumbers(), (std::vector<std::uint16_t> {0, kClosing, kClosing, kClosing}));
}

TEST_F(FirmwareDownloadTest, FailuresBeforeTheFirstBlockSendNothingAndSayWhy) {
    struct Case {
        const char* what;
        std::string ini;
        std::string type;
        FirmwareStatus status;
        const char* inMessage;
    };
    // Each row breaks one thing and names the word the message must contain, so the user can tell
    // what to mend. The type must match in letter case, a section must match in full and not just
    // at its start, and a destination of 300 does not fit in a byte.
    const Case cases[] = {
        {"unknown type", "[VKS-740X]\r\nFilename=vks.bin\r\n", "VKS-999", FirmwareStatus::UnknownType, "VKS-999"},
        {"other letter case", "[VKS-740X]\r\nFilename=vks.bin\r\n", "vks-740x", FirmwareStatus::UnknownType,
         "vks-740x"},
        {"no section", "[VKS-740]\r\nFilename=vks.bin\r\n", "VKS-740X", FirmwareStatus::NoSection, "[VKS-740X]"},
        {"bad entry", "[VKS-740X]\r\nFilename=vks.bin\r\nDestination=300\r\n", "VKS-740X",
         FirmwareStatus::BadEntry, "300"},
        {"missing file", "[VKS-740X]\r\nFilename=none.bin\r\n", "VKS-740X", FirmwareStatus::MissingFile,
         "none.bin"},
        {"a folder", "[VKS-740X]\r\nFilename=sub\r\n", "VKS-740X", FirmwareStatus::UnreadableFile, "sub"},
        {"empty file", "[VKS-740X]\r\nFilename=empty.bin\r\n", "VKS-740X", FirmwareStatus::EmptyFile,
         "empty.bin"},
        {"too large", "[VKS-740X]\r\nFilename=big.bin\r\n", "VKS-740X", FirmwareStatus::FileTooLarge, "131071"},
    };
    WriteFirmware("vks.bin", Pattern(10));
    WriteFirmware("empty.bin", {});
    // One byte above the limit; the largest file that is still accepted has its own test.
    WriteFirmware("big.bin", Pattern(kMaxFirmwareFileSize + 1));
    std::filesystem::create_directory(dir.path() / "sub");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteIni(c.ini);
        boxes.Clear();
        const int exitStatus = RunFirmwareDownload(c.type, dir.path().string());
        // The exit status is the numeric value of the status, so whatever started the job can tell
        // the failures apart.
        EXPECT_EQ(exitStatus, static_cast<int>(c.status));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].icon, platform::BoxIcon::Error);
        EXPECT_NE(boxes.Shown()[0].text.find(c.inMessage), std::string::npos) << boxes.Shown()[0].text;
    }
    // Checked once after all the rows: the entry and the file are examined before anything goes to
    // the port or to the progress window.
    EXPECT_EQ(frame.ReceivedCount(), 0u);
    EXPECT_TRUE(host.progress.empty());
}

TEST_F(FirmwareDownloadTest, AMissingIniIsReported) {
    const int exitStatus = RunFirmwareDownload("SCK-9", dir.path().string());
    EXPECT_EQ(exitStatus, static_cast<int>(FirmwareStatus::NoTable));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_NE(boxes.Shown()[0].text.find("FIRMWARE.INI"), std::string::npos);
}

TEST_F(FirmwareDownloadTest, ASectionBeyondTheReadPartSaysSo) {
    WriteFirmware("vks.bin", Pattern(10));
    // The line ends fill the whole part of the file that is read, so the section starts just past
    // it.
    WriteIni(std::string(CFirmwareTable::kMaxIniBytes, '\n') + "[VKS-740X]\r\nFilename=vks.bin\r\n");
    FirmwareOutcome r = Download();
    EXPECT_EQ(r.status, FirmwareStatus::NoSection);
    // The status is the same as for a section that does not exist, so the message has to mention
    // the limit to tell the two apart.
    EXPECT_NE(r.message.find("10000"), std::string::npos) << r.message;
}

TEST_F(FirmwareDownloadTest, APortThatCannotBeOpenedFails) {
    // A valid file and entry, so that the port is the only thing left that can fail.
    Station(Pattern(600));
    host.settings.portName = dir.file("no-such-port");
    const int exitStatus = RunFirmwareDownload("VKS-740X", dir.path().string());
    EXPECT_EQ(exitStatus, static_cast<int>(FirmwareStatus::PortFailed));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_NE(boxes.Shown()[0].text.find("no-such-port"), std::string::npos);
    EXPECT_TRUE(host.progress.empty());
}

TEST_F(FirmwareDownloadTest, ASuccessfulJobEndsWithStatusZeroAndNoMessage) {
    WriteIni("[SCK-9]\r\nFilename=sck.bin\r\n");
    // One byte more than a block, which is enough to need a second one.
    WriteFirmware("sck.bin", Pattern(513));
    EXPECT_EQ(RunFirmwareDownload("SCK-9", dir.path().string()), 0);
    EXPECT_TRUE(boxes.Shown().empty());
    Settle(3);
    const auto blocks = frame.Blocks();
    ASSERT_EQ(BlockNumbers(), (std::vector<std::uint16_t> {0, 1, kClosing}));
    EXPECT_EQ(blocks[0].location, 0);
    EXPECT_EQ(blocks[0].type, 1);
    // Without a Destination line the block carries 255.
    EXPECT_EQ(blocks[0].destination, 255);  // no Destination line
}

TEST_F(FirmwareDownloadTest, WithoutAnApplicationLinkTheJobUsesItsOwn) {
    // The job must then make a link for itself, while the port settings still come from the host.
    g_pSerialLink = nullptr;
    Station(Pattern(20));
    EXPECT_EQ(RunFirmwareDownload("VKS-740X", dir.path().string()), 0);
    Settle(2);
    EXPECT_EQ(BlockNumbers(), (std::vector<std::uint16_t> {0, kClosing}));
}

}  // namespace
