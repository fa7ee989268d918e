#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them (arguments go to Google Benchmark).
set -euo pipefail
source "$(dirname "$0")/build-env.sh"
bash "$ROOT/scripts/setup.sh"
cmake -S "$ROOT" -B "$ROOT/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVANTELO_TESTS=OFF -DVANTELO_BENCH=ON -DVANTELO_UNITY=ON
cmake --build "$ROOT/build/bench" -j "$JOBS" --target vantelo_bench
export QT_QPA_PLATFORM=offscreen
exec "$ROOT/build/bench/bench/vantelo_bench" "$@"
