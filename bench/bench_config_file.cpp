// Load and save of a whole configuration file, beside a plain read of the same
// bytes: a load should cost no more than about twice the plain read.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "model/ConfigImage.h"

namespace {

// A saved configuration in a folder of its own, removed at exit.
struct Fixture {
    Fixture() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "orvedit-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        folder = tmpl;
        path = (folder / "bench.cfg").string();
        CConfigImage image;
        for (std::size_t i = 2; i <= model::kFileImageEnd; ++i)
            image.Data()[i] = static_cast<std::uint8_t>(i * 13);
        if (image.SaveConfigFile(path) != 1) std::abort();
    }
    ~Fixture() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::filesystem::path folder;
    std::string path;
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_PlainRead(benchmark::State& state) {
    const std::string& path = Shared().path;
    std::vector<std::uint8_t> buffer(model::kFileSize);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        std::size_t total = 0;
        ssize_t n;
        while (total < buffer.size() && (n = ::read(fd, buffer.data() + total, buffer.size() - total)) > 0)
            total += static_cast<std::size_t>(n);
        ::close(fd);
        benchmark::DoNotOptimize(buffer.data());
        if (total != buffer.size()) state.SkipWithError("short read");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * model::kFileSize));
}
BENCHMARK(BM_PlainRead);

void BM_LoadConfigFile(benchmark::State& state) {
    const std::string& path = Shared().path;
    CConfigImage image(0);
    for (auto _ : state) {
        if (image.LoadConfigFile(path) != 1) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(image.Data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * model::kFileSize));
}
BENCHMARK(BM_LoadConfigFile);

// Includes the flush to the disk that makes a save safe.
void BM_SaveConfigFile(benchmark::State& state) {
    const std::string path = (Shared().folder / "saved.cfg").string();
    CConfigImage image;
    for (auto _ : state)
        if (image.SaveConfigFile(path) != 1) state.SkipWithError("save failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * model::kFileSize));
}
BENCHMARK(BM_SaveConfigFile)->Unit(benchmark::kMicrosecond);

}  // namespace
