#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVEDIT_TESTS=OFF -DORVEDIT_BENCH=OFF >/dev/null
cmake --build build/release --target ORVEDIT
exec build/release/app/ORVEDIT "$@"
