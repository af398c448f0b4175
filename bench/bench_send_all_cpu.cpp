// The program's own CPU time for a send-all of a configuration with all 200
// ports in use, against the time its bytes take on a 115,200-baud line (goal:
// at most 1 %, start-up included), and its wall time against that line time
// plus the frame's turnarounds (goal: at most 1.05x, start-up and shut-down
// left out). The real program runs the send as a /S script against the
// simulated frame on a pseudo-terminal, which keeps to the line rate both ways
// and answers after a turnaround of 0, 2 or 10 ms; the child's CPU time comes
// from the kernel. The program is set to the line's rate, or left at its
// default of 57,600 against the faster line; the frame's answers reach it 8
// bytes at a time, or byte by byte. Start-up varies by a tenth of a second of
// CPU from run to run, more than the send itself costs, so the send's own CPU
// is also read off the running child when its first command frame reaches the
// frame: from then to the end of the program.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "model/CodeTables.h"
#include "model/ConfigImage.h"
#include "tests/framesim/FrameSimulator.h"

namespace {

namespace fs = std::filesystem;
constexpr int kBaud = 115200;

void Write(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

struct Run {
    double cpu = 0;                 // user and system seconds of the program
    double cpuAtFirstCommand = -1;  // the same when its first command frame had arrived
    double wall = 0;                // from start to exit
    bool ok = false;
};

// User and system seconds of a running process (all its threads), to the
// kernel's clock tick; -1 when it cannot be read.
double ProcessCpu(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name in brackets may hold spaces: count fields after it.
    const auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) {
            stime = std::stoull(field);
            return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
        }
    }
    return -1;
}

// Runs the program's /S job for one function of the script in dir. With a
// frame, notes the program's CPU time once the frame has its first packet.
Run RunProgram(const fs::path& dir, const char* function, const framesim::FrameSimulator* frame = nullptr) {
    const fs::path program = dir / "ORVEDIT";
    Run run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(dir.c_str()) != 0) ::_exit(127);
        ::setenv("HOME", dir.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::execl(program.c_str(), program.c_str(), "/S", function, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage {};
    if (child < 0) return run;
    pid_t ended = 0;
    // The watch polls: its own CPU is this process's, not the child's.
    while (frame && (ended = ::wait4(child, &status, WNOHANG, &usage)) == 0) {
        if (frame->ReceivedCount() > 0) {
            run.cpuAtFirstCommand = ProcessCpu(child);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (ended == 0) ended = ::wait4(child, &status, 0, &usage);
    if (ended != child) return run;
    run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
              static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return run;
}

void BM_SendAllCpuAgainstLineTime(benchmark::State& state) {
    const int turnaroundMs = static_cast<int>(state.range(0));
    const int programBaud = static_cast<int>(state.range(1));
    const auto handOver = static_cast<std::size_t>(state.range(2));
    char pattern[] = "/tmp/orvedit-bench-XXXXXX";
    if (!::mkdtemp(pattern)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path dir = pattern;
    fs::copy_file(ORVEDIT_PROGRAM, dir / "ORVEDIT");
    CConfigImage full(1);
    for (int port = 1; port <= 200; ++port) full.SetPortFunction(port, model::portfn::Vks880);
    full.SaveConfigFile((dir / "full.cfg").string());
    // Nothing: start-up and shut-down alone, for comparison.
    Write(dir / "SCRIPT.TXT", "Send()\r\n{\r\n  SendCfgFileToFrame(1, \"" + (dir / "full.cfg").string() +
                                  "\")\r\n}\r\nNothing()\r\n{\r\n}\r\n");

    double cpu = 0, startup = 0, line = 0, wall = 0, startupWall = 0, ideal = 0, fromFirstCommand = 0;
    bool ok = true;
    for (auto _ : state) {
        framesim::FrameSimulator frame;
        frame.SetLinePace(kBaud, turnaroundMs);
        frame.SetHandOver(handOver);
        Write(dir / "ORVEDIT.INI", "[ORVEDIT]\nSerial Port=" + frame.PortPath() + "\nBaud Rate=" +
                                       std::to_string(programBaud) + "\nPassword=\n");
        const Run send = RunProgram(dir, "Send", &frame);
        const Run nothing = RunProgram(dir, "Nothing");
        ok = ok && send.ok && nothing.ok && send.cpuAtFirstCommand >= 0;
        cpu += send.cpu;
        fromFirstCommand += send.cpu - send.cpuAtFirstCommand;
        startup += nothing.cpu;
        wall += send.wall;
        startupWall += nothing.wall;
        const double sendLine = static_cast<double>(frame.LineBytes()) * 10.0 / kBaud;
        line += sendLine;
        ideal += sendLine + static_cast<double>(frame.ReceivedCount()) * turnaroundMs / 1000.0;
    }
    fs::remove_all(dir);
    if (!ok) state.SkipWithError("the program's send-all failed");
    const double n = static_cast<double>(state.iterations());
    state.counters["cpu_s"] = cpu / n;
    state.counters["startup_cpu_s"] = startup / n;
    state.counters["line_s"] = line / n;
    state.counters["cpu_to_line_percent"] = 100.0 * cpu / line;
    state.counters["without_startup_percent"] = 100.0 * (cpu - startup) / line;
    state.counters["from_first_command_percent"] = 100.0 * fromFirstCommand / line;
    state.counters["ideal_s"] = ideal / n;
    state.counters["wall_without_startup_s"] = (wall - startupWall) / n;
    state.counters["wall_to_ideal"] = (wall - startupWall) / ideal;
}
// Arguments: turnaround in ms, the program's baud rate, answer bytes handed over together.
BENCHMARK(BM_SendAllCpuAgainstLineTime)
    ->ArgNames({"turnaround_ms", "program_baud", "hand_over"})
    ->ArgsProduct({{0, 2, 10}, {kBaud, 57600}, {8}})
    ->ArgsProduct({{0, 2, 10}, {57600}, {1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
