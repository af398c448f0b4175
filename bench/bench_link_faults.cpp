// What faults on the line cost, over a pseudo-terminal to the simulated frame:
// how long the link takes to give up on a silent frame against the three read
// time-outs it has to wait (goal: at most 1.1x); a file send to a frame that
// falls silent at a chosen command frame against the time of the exchanges
// before it plus those three time-outs (goal: at most 1.1x, one message); and
// a send-all whose every second answer arrives corrupted against the same
// send-all on a clean line at the same pace (goal: at most 2.2x); and how long
// a copy, with its long time-out, waits behind a message whose first answer
// was lost and whose retry was answered at once, against twice the default
// time-out that answer is waited for (goal: at most 1.1x).
#include <benchmark/benchmark.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "framelink/CommandQueue.h"
#include "framelink/FrameExchange.h"
#include "framelink/LinkHost.h"
#include "framelink/MessageTable.h"
#include "framelink/Sequences.h"
#include "framelink/SerialLink.h"
#include "framelink/TransferActions.h"
#include "model/CodeTables.h"
#include "model/ConfigImage.h"
#include "platform/MessageBox.h"
#include "tests/framesim/FrameSimulator.h"
#include "bench/BenchSendSetup.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBaud = 115200;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

void BM_SilentFrameGivesUpAfterThreeTimeOuts(benchmark::State& state) {
    framesim::FrameSimulator frame;
    CSerialLink link;
    const std::uint8_t status[] = {2, 0, 5, 6, 50, 0, 0, 0};
    std::uint8_t reply[wire::kReceiveBufferSize];
    double failing = 0, timeouts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh open forgets the answers the last round still waited for.
        link.ClosePort();
        link.OpenPort(frame.PortPath(), kBaud, 0);
        frame.InjectFault({framesim::FaultKind::Silence, 0, {}}, 3);
        state.ResumeTiming();
        const auto start = Clock::now();
        benchmark::DoNotOptimize(link.Transact(reply, status, sizeof status));
        failing += Seconds(start);
        timeouts += 3 * link.ReadTimeout() / 1000.0;
    }
    state.counters["fail_s"] = failing / static_cast<double>(state.iterations());
    state.counters["ratio_to_3_timeouts"] = failing / timeouts;
}
BENCHMARK(BM_SilentFrameGivesUpAfterThreeTimeOuts)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();


// A file sent to stored configuration #2 of a frame that answers nothing from
// command frame `silentFrom` on.
void BM_FileSendToAFrameFallingSilent(benchmark::State& state) {
    const int silentFrom = static_cast<int>(state.range(0));
    double failing = 0, expected = 0, boxes = 0;
    bool failed = true;
    for (auto _ : state) {
        framesim::FrameSimulator frame;
        frame.SetLinePace(kBaud);
        frame.InjectFaultOnCommands(silentFrom, INT_MAX, {framesim::FaultKind::Silence, 0, {}});
        SendSetup setup(frame, 40, kBaud);
        platform::ScriptedMessageBoxes shown;
        const auto start = Clock::now();
        failed = failed && SendConfiguration(1, SendScope::FileContents) == 0;
        const auto end = Clock::now();
        // When the first unanswered command frame went out.
        auto silentAt = end;
        int commands = 0;
        for (const framesim::ReceivedPacket& p : frame.Received()) {
            if (p.kind == framesim::PacketKind::Command && ++commands == silentFrom) {
                silentAt = p.at;
                break;
            }
        }
        failing += std::chrono::duration<double>(end - start).count();
        expected += std::chrono::duration<double>(silentAt - start).count() + 3 * setup.Link().ReadTimeout() / 1000.0;
        boxes += static_cast<double>(shown.Shown().size());
    }
    if (!failed) state.SkipWithError("a send to a silent frame did not fail");
    const double n = static_cast<double>(state.iterations());
    state.counters["fail_s"] = failing / n;
    state.counters["before_plus_3_timeouts_s"] = expected / n;
    state.counters["ratio"] = failing / expected;
    state.counters["messages"] = boxes / n;
}
BENCHMARK(BM_FileSendToAFrameFallingSilent)->Arg(1)->Arg(5)->Arg(66)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One send-all of a configuration with 40 ports in use over a paced line;
// with corrupt, every second answer comes with a wrong check byte.
double SendAll(bool corrupt, bool* ok) {
    framesim::FrameSimulator frame;
    frame.SetLinePace(kBaud);
    if (corrupt) {
        for (int i = 0; i < 400; ++i) {
            frame.InjectFault({framesim::FaultKind::Late, 0, {}});  // clean
            frame.InjectFault({framesim::FaultKind::BadCheck, 0, {}});
        }
    }
    SendSetup setup(frame, 40, kBaud);

    const auto start = Clock::now();
    *ok = SendConfiguration(1) == 1;
    const double seconds = Seconds(start);
    return seconds;
}

void BM_SendAllEverySecondAnswerCorrupted(benchmark::State& state) {
    double clean = 0, corrupted = 0;
    bool ok = true;
    for (auto _ : state) {
        bool done = false;
        clean += SendAll(false, &done);
        ok = ok && done;
        corrupted += SendAll(true, &done);
        ok = ok && done;
    }
    if (!ok) state.SkipWithError("a send-all failed");
    const double n = static_cast<double>(state.iterations());
    state.counters["clean_s"] = clean / n;
    state.counters["corrupted_s"] = corrupted / n;
    state.counters["ratio"] = corrupted / clean;
}
BENCHMARK(BM_SendAllEverySecondAnswerCorrupted)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A status request, then a copy under the long time-out of copies; with
// lost, the request's first attempt goes unanswered. The gap runs from the
// request's last attempt to the copy.
void BM_LongCommandAfterALostAnswer(benchmark::State& state) {
    const bool lost = state.range(0) != 0;
    const std::uint8_t status[] = {2, 0, 5, 6, 50, 0, 0, 0};
    const std::uint8_t copy[] = {2, 0, 5, 3, 0, 1, 0, 0};
    std::uint8_t reply[wire::kReceiveBufferSize];
    double gaps = 0, twiceDefault = 0;
    bool ok = true;
    for (auto _ : state) {
        framesim::FrameSimulator frame;
        CSerialLink link;
        ok = ok && link.OpenPort(frame.PortPath(), kBaud, 0) == 1;
        if (lost) frame.InjectFaultOnCommands(1, 1, {framesim::FaultKind::Silence, 0, {}});
        ok = ok && link.Transact(reply, status, sizeof status) >= 0;
        twiceDefault += 2 * link.ReadTimeout() / 1000.0;
        link.SetLongReadTimeout(kCopyConfigTimeoutMs);
        ok = ok && link.Transact(reply, copy, sizeof copy) >= 0;
        const std::vector<framesim::ReceivedPacket> got = frame.Received();
        if (got.size() != (lost ? 3u : 2u)) {
            ok = false;
            continue;
        }
        gaps += std::chrono::duration<double>(got[got.size() - 1].at - got[got.size() - 2].at).count();
    }
    if (!ok) state.SkipWithError("an exchange failed or the packets on the wire were not the ones expected");
    const double n = static_cast<double>(state.iterations());
    state.counters["gap_s"] = gaps / n;
    state.counters["twice_default_timeout_s"] = twiceDefault / n;
    state.counters["ratio"] = gaps / twiceDefault;
}
BENCHMARK(BM_LongCommandAfterALostAnswer)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
