// The program's own work for a full send-all (every message built, framed and
// checked, and parsed back as a reply) against the time the same bytes take
// on the wire at 115,200 baud. The ratio must stay below 1 %.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "framelink/CommandQueue.h"
#include "framelink/MessageTable.h"
#include "framelink/SerialLink.h"
#include "model/ConfigImage.h"

namespace {

constexpr double kBaud = 115200.0;

struct Entry {
    std::uint8_t code, index;
};

// The blocks of a send-all with every port in use and the linking features on.
std::vector<Entry> SendAllBlocks() {
    std::vector<Entry> e;
    for (int i = 1; i <= 4; ++i) e.push_back({kMsgTalkLabels, static_cast<std::uint8_t>(i)});
    for (int i = 1; i <= 2; ++i) e.push_back({kMsgListenLabels, static_cast<std::uint8_t>(i)});
    e.push_back({kMsgLabelKinds, 0});
    e.push_back({kMsgGlobalLabelOptions, 0});
    for (int i = 1; i <= 2; ++i) e.push_back({kMsgFixedGroupMembers, static_cast<std::uint8_t>(i)});
    e.push_back({kMsgSystemBlock, 0});
    for (int i = 1; i <= 4; ++i) e.push_back({kMsgAttachmentLists, static_cast<std::uint8_t>(i)});
    for (std::uint8_t code : {kMsgAttachmentFlags, kMsgAutoDialSequences, kMsgTemplateFileName,
                              kMsgPortPriorities, kMsgRoutes})
        e.push_back({code, 0});
    for (int i = 1; i <= 4; ++i) e.push_back({kMsgAliasTalkLabels, static_cast<std::uint8_t>(i)});
    for (int i = 1; i <= 2; ++i) e.push_back({kMsgAliasListenLabels, static_cast<std::uint8_t>(i)});
    e.push_back({kMsgLinkAvailability, 0});
    e.push_back({kMsgLinkingSetup, 0});
    for (int p = 1; p <= 200; ++p) {
        e.push_back({kMsgPortRelations, static_cast<std::uint8_t>(p)});
        e.push_back({kMsgPortKeys, static_cast<std::uint8_t>(p)});
        e.push_back({kMsgPortSettings, static_cast<std::uint8_t>(p)});
    }
    return e;
}

void BM_SendAllBuildAndParse(benchmark::State& state) {
    auto image = std::make_unique<CConfigImage>(1);
    CConfigImage* previous = g_pConfig;
    g_pConfig = image.get();
    InitMessageTable();
    const std::vector<Entry> blocks = SendAllBlocks();

    std::uint8_t message[600];
    std::size_t wireBytes = 0;
    double cpuSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::size_t bytes = 0;
        QueueCommand(kCmdSelectConfig, 0);
        for (const Entry& b : blocks) g_CommandQueue.Enqueue(b.code, b.index, nullptr);
        int length;
        while ((length = g_CommandQueue.BuildNextMessage(message, sizeof message)) > 0) {
            std::vector<std::uint8_t> frame = CSerialLink::BuildCommandFrame(message, length);
            // The receiving side's check and the store of the record.
            std::uint8_t check = CSerialLink::XorChecksum(frame.data() + 1, static_cast<int>(frame.size()) - 2, 0);
            benchmark::DoNotOptimize(check);
            g_CommandQueue.ParseReply(frame.data() + 5, static_cast<std::size_t>(length));
            // The frame's empty answer travels too.
            bytes += frame.size() + wire::kCommandOverhead;
        }
        cpuSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        wireBytes = bytes;
    }
    const double wireSeconds = static_cast<double>(wireBytes) * 10.0 / kBaud;
    const double perIteration = cpuSeconds / static_cast<double>(state.iterations());
    state.counters["messages"] = static_cast<double>(blocks.size() + 1);
    state.counters["wire_s"] = wireSeconds;
    state.counters["cpu_to_wire_percent"] = 100.0 * perIteration / wireSeconds;
    g_pConfig = previous;
}

BENCHMARK(BM_SendAllBuildAndParse)->Unit(benchmark::kMicrosecond);

}  // namespace
