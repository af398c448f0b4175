#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test through CTest, runs every fuzz
# target a few seconds on its seeds, then builds the benchmarks optimised and
# runs each of their cases once (the whole-send cases take their line time,
# a few minutes in all). The window-manager tests (label x11) run on an X
# server of their own with openbox, the others offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
. scripts/x11-display.sh
trap stop_x11_display EXIT
jobs=$(nproc)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVEDIT_SANITIZE=ON -DORVEDIT_BENCH=OFF >/dev/null
cmake --build build/test -j "$jobs"
export QT_QPA_PLATFORM=offscreen
start_x11_display
(cd build/test && ctest --output-on-failure -j "$jobs" --timeout 600 -LE x11)
# The window-manager tests after the others, on a machine no longer busy with
# them: under heavy load openbox can still be caught between two steps of a
# move (a known race in some of these tests), so a failed one runs once more.
(cd build/test && ctest --output-on-failure --timeout 600 -L x11 --repeat until-pass:2)
stop_x11_display
if [ "${ORVEDIT_SKIP_FUZZ:-0}" != 1 ]; then
  FUZZ_JOBS=$jobs bash scripts/fuzz.sh "${ORVEDIT_FUZZ_SECONDS:-5}"
fi
if [ "${ORVEDIT_SKIP_BENCH:-0}" != 1 ]; then
  cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVEDIT_TESTS=OFF -DORVEDIT_BENCH=ON >/dev/null
  cmake --build build/bench -j "$jobs"
  for b in build/bench/bench/bench_*; do
    [ -x "$b" ] || continue
    "$b" --benchmark_min_time=0.05 >/dev/null || { echo "benchmark failed: $b"; exit 1; }
  done
fi
