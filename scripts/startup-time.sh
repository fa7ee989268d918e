#!/usr/bin/env bash
# Start-up time: the release application launched RUNS times (default 5) on a
# private Xvfb with a fresh profile, each timed from launch to its first frame
# on screen, beside an empty Qt Quick window measured the same way. Prints
# both medians and the machine; saves the application's first frame as
# build/startup/first-frame.png. Goal: 0.4 s.
set -euo pipefail
source "$(dirname "$0")/build-env.sh"
RUNS="${RUNS:-5}"
BUILD="${BUILD_DIR:-$ROOT/build/app}"
OUT="$ROOT/build/startup"
mkdir -p "$OUT"
if [ -z "${VANTELO_BINARY:-}" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTELO_TESTS=OFF -DVANTELO_UNITY=ON >/dev/null
  cmake --build "$BUILD" -j "$JOBS" --target vantelo >/dev/null
  VANTELO_BINARY="$BUILD/vantelo"
fi
EMPTY="$OUT/empty_window"
if [ ! -x "$EMPTY" ] || [ "$ROOT/scripts/startup/empty_window.cpp" -nt "$EMPTY" ]; then
  # shellcheck disable=SC2046
  g++ -std=c++20 -O2 -fPIC "$ROOT/scripts/startup/empty_window.cpp" -o "$EMPTY" \
    $(pkg-config --cflags --libs Qt6Quick Qt6Gui Qt6Core)
fi
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs), load $(cut -d' ' -f1-3 /proc/loadavg)"
python3 "$ROOT/scripts/startup_time.py" --runs "$RUNS" --label "empty Qt Quick window" -- "$EMPTY"
# VANTELO_BINARY may be a command with arguments (env settings first).
# shellcheck disable=SC2086
python3 "$ROOT/scripts/startup_time.py" --runs "$RUNS" --png "$OUT/first-frame.png" --label "vantelo" -- $VANTELO_BINARY
