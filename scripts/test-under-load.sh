#!/usr/bin/env bash
# Runs the whole suite RUNS times in a row (default 3) with `ctest -j` at
# twice the cores while one busy loop per core keeps every core busy, as on a
# machine that others' builds share. Builds like scripts/test.sh first (in
# ORVEDIT_BUILD_DIR, default build/test). The busy loops end with the script,
# or by themselves after an hour should it be killed. Each run's output goes to
# <build>/under-load-<n>.log; exits non-zero when any run failed. The
# window-manager tests run on an X server of their own, as in scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-3}
cores=$(nproc)
build=${ORVEDIT_BUILD_DIR:-build/test}
bash scripts/deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVEDIT_SANITIZE=ON -DORVEDIT_BENCH=OFF >/dev/null
cmake --build "$build" -j "$cores"
export QT_QPA_PLATFORM=offscreen
. scripts/x11-display.sh

load=()
stop_load() {
  for pid in "${load[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${load[@]}"; do wait "$pid" 2>/dev/null || true; done
  stop_x11_display
}
trap stop_load EXIT
start_x11_display
for ((i = 0; i < cores; ++i)); do
  timeout 3600 sh -c 'while :; do :; done' &
  load+=($!)
done

failed=()
for ((r = 1; r <= runs; ++r)); do
  log="$build/under-load-$r.log"
  start=$(date +%s)
  if (cd "$build" && ctest -j $((2 * cores)) --timeout 600 --output-on-failure) >"$log" 2>&1; then
    result=passed
  else
    result=FAILED
    failed+=("$r")
  fi
  echo "run $r of $runs under load: $result in $(($(date +%s) - start)) s ($(grep -E 'tests passed' "$log" | tail -1))"
  grep -E '^\s+[0-9]+ - ' "$log" || true
done
if ((${#failed[@]})); then
  echo "runs that failed: ${failed[*]} (logs in $build/under-load-<n>.log)"
  exit 1
fi
echo "all $runs runs passed under load"
