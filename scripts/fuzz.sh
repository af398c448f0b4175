#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS (default 60) on
# its checked-in seeds; new inputs go to build/fuzz/corpus, never into the
# seeds. FUZZ_JOBS targets run side by side (default 1). Exits non-zero when
# a target crashed, leaked or failed one of its checks; the input that did it
# is left in build/fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=${FUZZ_JOBS:-1}
bash scripts/deps.sh
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DORVEDIT_FUZZ=ON -DORVEDIT_TESTS=OFF -DORVEDIT_BENCH=OFF >/dev/null
cmake --build build/fuzz --target fuzz_all -j "${FUZZ_BUILD_JOBS:-$(nproc)}"

# Scratch files of the targets live in memory when they can: a disk makes
# every save wait for it.
scratch=${FUZZ_TMPDIR:-/dev/shm}
[ -d "$scratch" ] && [ -w "$scratch" ] || scratch=${TMPDIR:-/tmp}

targets=()
for src in fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
mkdir -p build/fuzz/logs build/fuzz/findings

run_one() {
  local t=$1 seeds=fuzz/corpus/$1 work=build/fuzz/corpus/$1
  mkdir -p "$work" "$seeds"
  # Qt needs no display here, and leaks are failures.
  TMPDIR="$scratch" QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
    "build/fuzz/fuzz/$t" "$work" "$seeds" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="build/fuzz/findings/$t-" >"build/fuzz/logs/$t.log" 2>&1
}

failed=()
pids=()
names=()
for t in "${targets[@]}"; do
  run_one "$t" &
  pids+=($!)
  names+=("$t")
  if ((${#pids[@]} >= jobs)); then
    wait "${pids[0]}" || failed+=("${names[0]}")
    pids=("${pids[@]:1}")
    names=("${names[@]:1}")
  fi
done
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || failed+=("${names[$i]}")
done

printf '%-22s %12s %8s %8s\n' target executions cov ft
for t in "${targets[@]}"; do
  log=build/fuzz/logs/$t.log
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | awk '{print $2}' | tail -1)
  cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1)
  printf '%-22s %12s %8s %8s\n' "$t" "${runs:-?}" "$(awk '{print $2}' <<<"$cov")" "$(awk '{print $4}' <<<"$cov")"
done
if ((${#failed[@]})); then
  echo "fuzz targets failed: ${failed[*]} (logs in build/fuzz/logs, inputs in build/fuzz/findings)"
  exit 1
fi
echo "every fuzz target ran ${seconds}s without a finding"
