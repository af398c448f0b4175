// Start-up: the real program, from exec to its main window painted, against a
// bare Qt program that shows an empty QMainWindow, in the same run. Both run
// headless (offscreen platform) in a scratch home and end at once after the
// first paint, so neither writes anything. Reported: the median wall and CPU
// times and their ratios (goal: at most 1.5). The CPU ratio is the steadier
// one on a busy machine. The load average beside them says how busy it was.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

struct Run {
    double wall = -1;  // seconds; negative when the program failed or hung
    double cpu = 0;    // user and system seconds of the process
};

Run RunOnce(const char* program, const std::string& home) {
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        setenv("ORVEDIT_EXIT_WHEN_SHOWN", "1", 1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        alarm(60);  // a program that never shows its window does not hang the run
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    Run run;
    if (pid < 0) return run;
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return run;
    run.wall = wall;
    run.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
              double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return run;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_StartUpAgainstBareMainWindow(benchmark::State& state) {
    const std::filesystem::path home = std::filesystem::temp_directory_path() / ("orvedit-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    std::vector<double> programWall, bareWall, programCpu, bareCpu;
    // Warm both once: the first run of a program pays for the disk.
    if (RunOnce(BARE_PROGRAM_FILE, home).wall < 0 || RunOnce(ORVEDIT_PROGRAM_FILE, home).wall < 0) {
        state.SkipWithError("a program did not start");
        std::filesystem::remove_all(home);
        return;
    }
    for (auto _ : state) {
        const Run b = RunOnce(BARE_PROGRAM_FILE, home);
        const Run p = RunOnce(ORVEDIT_PROGRAM_FILE, home);
        if (b.wall < 0 || p.wall < 0) {
            state.SkipWithError("a program did not start");
            break;
        }
        bareWall.push_back(b.wall);
        programWall.push_back(p.wall);
        bareCpu.push_back(b.cpu);
        programCpu.push_back(p.cpu);
        state.SetIterationTime(p.wall);
    }
    std::filesystem::remove_all(home);
    if (programWall.empty()) return;
    double load[1] = {0};
    if (getloadavg(load, 1) == 1) state.counters["load1"] = load[0];
    const double pw = Median(programWall), bw = Median(bareWall), pc = Median(programCpu), bc = Median(bareCpu);
    state.counters["program_ms"] = pw * 1000;
    state.counters["bare_ms"] = bw * 1000;
    state.counters["ratio"] = bw > 0 ? pw / bw : 0;
    state.counters["program_cpu_ms"] = pc * 1000;
    state.counters["bare_cpu_ms"] = bc * 1000;
    state.counters["cpu_ratio"] = bc > 0 ? pc / bc : 0;
}
BENCHMARK(BM_StartUpAgainstBareMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
