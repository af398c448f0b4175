// The serial line as a stream, with the frame's side played from the input
// (MemorySerialPort.h): going on-line with its template load, the link data,
// a send of changes, a send of the whole image, a change of the operating
// configuration and a firmware download, one after the other on one line.
// Whatever the frame says, every write is one whole well-formed packet, the
// queue is empty after each sequence, the snapshot is the caller's alone,
// the directory stays within its frames and counts, and blocks of a download
// go out in order.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framelink/CommandQueue.h"
#include "framelink/EventStore.h"
#include "framelink/FirmwareDownload.h"
#include "framelink/FrameExchange.h"
#include "framelink/LinkData.h"
#include "framelink/LinkHost.h"
#include "framelink/MessageTable.h"
#include "framelink/Sequences.h"
#include "framelink/SerialLink.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/MemorySerialPort.h"
#include "model/ConfigImage.h"
#include "model/ImageLayout.h"
#include "model/LinkedFrameDirectory.h"
#include "platform/MessageBox.h"
#include "tests/framelink/LinkTestSupport.h"

namespace {

namespace L = model::layout;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kFirmwareBytes = 1100;  // three blocks, the last one filled up

// The application as the sequences see it.
class Host : public ILinkHost, public ICommProgress {
public:
    LinkPortSettings PortSettings() const override { return {fuzzline::kPortName, 57600, 0}; }
    bool DispatchAlways() const override { return dispatchAlways; }
    bool IsLinking() const override { return linking; }
    bool IsOnLine() const override { return onLine; }
    void SetOnLine(bool on) override { onLine = on; }
    int OperatingConfig() const override { return operating; }
    void SetOperatingConfig(int config) override {
        FUZZ_CHECK(config >= 0 && config <= 3);
        operating = config;
    }
    bool IsTwoConfigFrame() const override { return twoConfig; }
    void SetTwoConfigFrame(bool two) override { twoConfig = two; }
    std::string FilePath() const override { return path; }
    void SetFilePath(const std::string& p) override { path = p; }
    void RefreshSetupPage(int page) override { FUZZ_CHECK(page >= 0 && page <= 3); }
    void RefreshConfigurePage(int page) override { FUZZ_CHECK(page >= 0 && page <= 7); }
    ICommProgress* Progress() override { return this; }

    void Begin(int n) override {
        FUZZ_CHECK(steps < 0 && n >= 0);
        steps = n;
    }
    void Step() override {
        FUZZ_CHECK(steps > 0);
        --steps;
    }
    void End() override {
        FUZZ_CHECK(steps >= 0);
        steps = -1;
    }

    bool dispatchAlways = false;
    bool linking = false;
    bool onLine = false;
    bool twoConfig = false;
    int operating = 0;
    std::string path;
    int steps = -1;  // steps left of the open progress window, -1 when none is open
};

bool WellFormed(const Bytes& w) {
    if (w.empty()) return false;
    switch (w[0]) {
    case wire::kCommandFrameStart: {
        if (w.size() < wire::kCommandOverhead || w[1] != 1 || w[2] != 1) return false;
        const std::size_t n = static_cast<std::size_t>(w[3]) << 8 | w[4];
        if (n + wire::kCommandOverhead != w.size() || n > CCommandQueue::kMaxMessageLength) return false;
        return CSerialLink::XorChecksum(w.data() + 1, static_cast<int>(4 + n), 0) == w.back();
    }
    case wire::kControlPacketStart: {
        if (w.size() != wire::kControlPacketSize) return false;
        Bytes p = w;
        p[1] = p[2] = 0;
        return CSerialLink::ByteSum16(p.data(), static_cast<int>(p.size()), 0) == (w[1] << 8 | w[2]);
    }
    case wire::kFirmwareBlockStart: {
        if (w.size() != wire::kFirmwareBlockSize) return false;
        const int checked = static_cast<int>(w.size() - 3);
        const std::uint8_t rot = CSerialLink::AddRotateChecksum(w.data() + 3, checked, 0);
        return w[1] == CSerialLink::XorChecksum(w.data() + 3, checked, 0) && w[2] == (rot == 0 ? 0xFF : rot);
    }
    default: return false;
    }
}

// Firmware blocks written from write number first on: 0, 1, ... each up to
// three times, the closing block only last.
void CheckBlockOrder(std::size_t first, const FirmwareOutcome& outcome) {
    const auto& writes = fuzzline::Writes();
    int previous = -1, repeats = 0, distinct = 0;
    bool closing = false;
    for (std::size_t i = first; i < writes.size(); ++i) {
        const Bytes& w = writes[i];
        FUZZ_CHECK(w.size() == wire::kFirmwareBlockSize);
        const int block = w[6] << 8 | w[7];
        FUZZ_CHECK(!closing || block == wire::kClosingBlock);
        if (block == previous) {
            FUZZ_CHECK(++repeats <= 3);
            continue;
        }
        repeats = 1;
        if (block == wire::kClosingBlock) closing = true;
        else {
            FUZZ_CHECK(block == previous + 1);
            ++distinct;
        }
        previous = block;
    }
    const int total = static_cast<int>((kFirmwareBytes + wire::kFirmwareDataSize - 1) / wire::kFirmwareDataSize);
    FUZZ_CHECK(outcome.blocksTotal == total);
    switch (outcome.status) {
    case FirmwareStatus::Done:
    case FirmwareStatus::ClosingBlockFailed:
        FUZZ_CHECK(closing && distinct == total && outcome.blocksAcknowledged == total);
        break;
    case FirmwareStatus::BlockNotAcknowledged:
        FUZZ_CHECK(!closing && outcome.blocksAcknowledged == distinct - 1);
        break;
    default: FUZZ_CHECK(!"download ended before its blocks");
    }
}

void CheckDirectory(const CLinkedFrameDirectory& directory, int ownFrame) {
    for (int f = 1; f <= CLinkedFrameDirectory::kMaxFrames; ++f) {
        const int count = directory.GetEntryCount(f);
        FUZZ_CHECK(count >= 0 && count <= CLinkedFrameDirectory::kMaxEntries);
        if (f == ownFrame) FUZZ_CHECK(count == 0);
        if (count > 0) FUZZ_CHECK(directory.GetEntry(f, count - 1) != nullptr);
    }
    FUZZ_CHECK(!directory.IsFramePresent(0) && !directory.IsFramePresent(CLinkedFrameDirectory::kMaxFrames + 1));
}

// A program folder with FIRMWARE.INI and the file of one type.
const std::string& ProgramDir() {
    static const std::string dir = [] {
        const std::string d = fuzz::Scratch().path().string() + "/";
        std::ofstream(d + "FIRMWARE.INI", std::ios::binary) << "[SCK-9]\r\nFilename=sck9.bin\r\nDestination=3\r\n";
        std::ofstream out(d + "sck9.bin", std::ios::binary);
        for (std::size_t i = 0; i < kFirmwareBytes; ++i) out.put(static_cast<char>(i * 7));
        return d;
    }();
    return dir;
}


}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    static auto working = std::make_unique<CConfigImage>(1);
    static auto snapshot = std::make_unique<CConfigImage>(0);
    static auto pristine = std::make_unique<CConfigImage>(1);
    static auto directory = std::make_unique<CLinkedFrameDirectory>();
    static auto events = std::make_unique<EventRecordStore>();
    const std::string& dir = ProgramDir();

    // The first byte sets the scene, the rest is the frame's side. Scene bits:
    // 0 linking on, 1 replies dispatched as a diagnostics poll's, 2-3 the
    // configuration sent all to, 4 only the file's contents sent, 5-6 the
    // operating configuration chosen, 7 an Event Log open.
    const std::uint8_t scene = data[0];
    fuzzline::Begin(data + 1, size - 1);
    working->CopyFrom(*pristine);
    snapshot->CopyFrom(*pristine);
    directory->ClearAll();
    g_pConfig = working.get();
    g_pConfigSnapshot = snapshot.get();
    g_pLinkedFrames = directory.get();
    linktest::ResetCodec();
    // With an Event Log open, event answers land in its store.
    events->count = 0;
    if (scene & 0x80) g_pOpenEventStore = events.get();

    Host host;
    host.linking = scene & 0x01;
    host.dispatchAlways = scene & 0x02;
    ILinkHost* previousHost = SetLinkHost(&host);
    platform::ScriptedMessageBoxes boxes;
    CSerialLink link;
    CFrameExchange exchange(&link);
    g_pSerialLink = &link;
    g_pFrameExchange = &exchange;

    const auto queueEmpty = [] { return g_CommandQueue.GetCount() == 0; };

    const int onLine = GoOnLine();
    FUZZ_CHECK(onLine == 0 || onLine == 1);
    FUZZ_CHECK(queueEmpty());
    FUZZ_CHECK(host.steps == -1);
    int linkData = -1;
    if (onLine) {
        snapshot->CopyFrom(*working);
        linkData = ReadLinkData();
        FUZZ_CHECK(linkData == 0 || linkData == 1);
        FUZZ_CHECK(queueEmpty());
        CheckDirectory(*directory, working->GetFrameId());
    }

    // One talk label and one port's settings edited, then sent.
    working->Data()[L::TalkLabels.first] ^= 0x01;
    working->Data()[L::PortSettings.at(1 + scene % 200)] ^= 0x80;
    static auto before = std::make_unique<CConfigImage>(0);
    before->CopyFrom(*snapshot);
    const int sent = SendChanges();
    FUZZ_CHECK(sent == 0 || sent == 1);
    FUZZ_CHECK(queueEmpty());
    FUZZ_CHECK(*snapshot == *before);

    const int config = (scene >> 2) & 0x03;
    const int all = SendConfiguration(config, (scene & 0x10) ? SendScope::FileContents : SendScope::WholeImage);
    FUZZ_CHECK(all == 0 || all == 1);
    FUZZ_CHECK(queueEmpty());
    FUZZ_CHECK(*snapshot == *before);
    FUZZ_CHECK(g_pConfig == working.get());

    const int selected = SetOperatingConfiguration((scene >> 5) & 0x03);
    FUZZ_CHECK(selected == 0 || selected == 1);
    if (selected) FUZZ_CHECK(host.operating == ((scene >> 5) & 0x03));
    FUZZ_CHECK(queueEmpty());
    FUZZ_CHECK(host.steps == -1);

    const std::size_t firstBlock = fuzzline::Writes().size();
    const FirmwareOutcome outcome = DownloadFirmware("SCK-9", dir, link, host.PortSettings(), &host);
    CheckBlockOrder(firstBlock, outcome);
    FUZZ_CHECK(host.steps == -1);

    for (const Bytes& w : fuzzline::Writes()) FUZZ_CHECK(WellFormed(w));
    FUZZ_CHECK(events->count >= 0 && events->count <= EventRecordStore::kCapacity);
    // For making seeds: how far the conversation came.
    if (std::getenv("FUZZ_LINE_TRACE"))
        std::fprintf(stderr, "on-line %d, link data %d, changes %d, send-all %d, select %d, firmware %d (%d of %d), %zu writes, script %s\n",
                     onLine, linkData, sent, all, selected, outcome.exitStatus(), outcome.blocksAcknowledged,
                     outcome.blocksTotal, fuzzline::Writes().size(), fuzzline::ScriptLeft() ? "left over" : "used up");

    g_pOpenEventStore = nullptr;
    g_pFrameExchange = nullptr;
    g_pSerialLink = nullptr;
    g_pLinkedFrames = nullptr;
    g_pConfigSnapshot = nullptr;
    g_pConfig = nullptr;
    SetLinkHost(previousHost);
    return 0;
}
