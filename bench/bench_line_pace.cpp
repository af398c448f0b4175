// A send-all over a line that keeps to 115,200 baud in both directions, with
// the frame answering after a turnaround of 0, 2 or 10 ms and its answers
// reaching the program a few bytes at a time (8, or 1), as a serial port
// passes them on. The program is set to the line's rate, or left at its
// default of 57,600 as happens with adapters that deliver faster than the rate
// set. Goals: wall time at most 1.05x the line time plus the turnarounds, and
// the sending thread's CPU time at most 1 % of the line time. Also 20 block
// exchanges at 9,600 baud with a frame that answers at once and whole: they
// must finish well inside the 8.4 s their bytes would take on such a line.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framelink/CommandQueue.h"
#include "framelink/FrameExchange.h"
#include "framelink/LinkHost.h"
#include "framelink/MessageTable.h"
#include "framelink/Sequences.h"
#include "framelink/SerialLink.h"
#include "model/CodeTables.h"
#include "model/ConfigImage.h"
#include "tests/framesim/FrameSimulator.h"
#include "bench/BenchSendSetup.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBaud = 115200;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// CPU time of the calling thread alone (the simulated frame has its own).
double ThreadCpuSeconds() {
    rusage usage {};
    ::getrusage(RUSAGE_THREAD, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}


struct SendRun {
    double wall = 0, cpu = 0, line = 0, ideal = 0;
    bool ok = false;
};

// One send-all of a configuration with all 200 ports in use, the program set
// to programBaud.
SendRun SendAll(int turnaroundMs, int programBaud, std::size_t handOver) {
    framesim::FrameSimulator frame;
    frame.SetLinePace(kBaud, turnaroundMs);
    frame.SetHandOver(handOver);
    SendSetup setup(frame, 200, programBaud);

    SendRun run;
    const double cpuBefore = ThreadCpuSeconds();
    const auto start = Clock::now();
    run.ok = SendConfiguration(1) == 1;
    run.wall = Seconds(start);
    run.cpu = ThreadCpuSeconds() - cpuBefore;
    run.line = static_cast<double>(frame.LineBytes()) * 10.0 / kBaud;
    run.ideal = run.line + static_cast<double>(frame.ReceivedCount()) * turnaroundMs / 1000.0;
    return run;
}

void BM_SendAllOnAPacedLine(benchmark::State& state) {
    const int turnaroundMs = static_cast<int>(state.range(0));
    const int programBaud = static_cast<int>(state.range(1));
    const auto handOver = static_cast<std::size_t>(state.range(2));
    SendRun total;
    bool ok = true;
    for (auto _ : state) {
        const SendRun run = SendAll(turnaroundMs, programBaud, handOver);
        ok = ok && run.ok;
        total.wall += run.wall;
        total.cpu += run.cpu;
        total.line += run.line;
        total.ideal += run.ideal;
    }
    if (!ok) state.SkipWithError("a send-all failed");
    const double n = static_cast<double>(state.iterations());
    state.counters["wall_s"] = total.wall / n;
    state.counters["ideal_s"] = total.ideal / n;
    state.counters["wall_to_ideal"] = total.wall / total.ideal;
    state.counters["cpu_to_line_percent"] = 100.0 * total.cpu / total.line;
}
// Arguments: turnaround in ms, the program's baud rate, answer bytes handed over together.
BENCHMARK(BM_SendAllOnAPacedLine)
    ->ArgNames({"turnaround_ms", "program_baud", "hand_over"})
    ->ArgsProduct({{0, 2, 10}, {kBaud, 57600}, {8, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_InstantFrameAtNineThousandSixHundredBaud(benchmark::State& state) {
    constexpr int kSlowBaud = 9600;
    framesim::FrameSimulator frame;  // answers at once and whole
    CSerialLink link;
    link.OpenPort(frame.PortPath(), kSlowBaud, 0);
    std::vector<std::uint8_t> block = {kMsgTalkLabels, 1};
    block.resize(2 + 400, 'A');
    std::uint8_t receive[wire::kReceiveBufferSize];
    double wall = 0, line = 0;
    bool ok = true;
    for (auto _ : state) {
        const std::size_t before = frame.LineBytes();
        const auto start = Clock::now();
        for (int i = 0; i < 20; ++i)
            ok = ok && link.Transact(receive, block.data(), static_cast<int>(block.size())) == 6;
        wall += Seconds(start);
        line += static_cast<double>(frame.LineBytes() - before) * 10.0 / kSlowBaud;
    }
    if (!ok) state.SkipWithError("an exchange failed");
    state.counters["wall_to_line"] = wall / line;
}
BENCHMARK(BM_InstantFrameAtNineThousandSixHundredBaud)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
