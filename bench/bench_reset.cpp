// Resetting a whole image: start-up, File > New and a missing template file.
#include <memory>

#include <benchmark/benchmark.h>

#include "model/ConfigImage.h"

static void BM_ResetConfiguration(benchmark::State& state) {
    auto image = std::make_unique<CConfigImage>(0);
    for (auto _ : state) {
        image->ResetConfiguration();
        benchmark::DoNotOptimize(image->Data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(CConfigImage::Size()));
}
BENCHMARK(BM_ResetConfiguration)->Unit(benchmark::kMillisecond);

// One label, as the Hardware and Labels page resets a port on a change of function.
static void BM_ResetPortLabel(benchmark::State& state) {
    auto image = std::make_unique<CConfigImage>(1);
    for (auto _ : state) {
        image->ResetLabel(100);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ResetPortLabel);
