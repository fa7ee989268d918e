#!/usr/bin/env bash
# Start-up time: the release application launched RUNS times (default 5) on a
# private Xvfb with a fresh profile, each timed from launch to its first frame
# on screen, beside an empty Qt Quick window measured the same way. Prints
# both medians and the machine; saves the application's first frame as
# build/startup/first-frame.png. Goal: 0.4 s.
# Then the same with a library of LIBRARY_SONGS songs (default 100,000; 0
# skips it) on one configured server, its first frame saved as
# build/startup/first-frame-library.png. The library profile is written once
# by the benchmark program (VANTELO_BENCH_BINARY, else built here).
# Each launch of those gets a fresh profile, so its caches are cold (every
# launch as a first launch); the library case is then measured again as a
# user's launches go: one profile, a cold first launch and RUNS warm ones.
# VANTELO_VERSUS (a command, e.g. a copy of an earlier build) is launched in
# turn with VANTELO_BINARY in every vantelo row: an A/B comparison under the
# same machine load.
set -euo pipefail
source "$(dirname "$0")/build-env.sh"
RUNS="${RUNS:-5}"
LIBRARY_SONGS="${LIBRARY_SONGS:-100000}"
BUILD="${BUILD_DIR:-$ROOT/build/app}"
OUT="$ROOT/build/startup"
mkdir -p "$OUT"
configure() {
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTELO_TESTS=OFF -DVANTELO_UNITY=ON \
    -DVANTELO_BENCH=ON >/dev/null
}
if [ -z "${VANTELO_BINARY:-}" ]; then
  configure
  cmake --build "$BUILD" -j "$JOBS" --target vantelo >/dev/null
  VANTELO_BINARY="$BUILD/vantelo"
fi
# The profile is made by the current schema: an older one would be upgraded
# (and its search index rebuilt) on every launch, which no user's second
# launch does.
SCHEMA_VERSION="$(sed -n 's/.*kCurrentVersion = \([0-9]*\);.*/\1/p' "$ROOT/store/db/LibrarySchema.h")"
LIBRARY="$OUT/library-$LIBRARY_SONGS-v$SCHEMA_VERSION"
if [ "$LIBRARY_SONGS" -gt 0 ] && [ ! -d "$LIBRARY" ]; then
  if [ -z "${VANTELO_BENCH_BINARY:-}" ]; then
    configure
    cmake --build "$BUILD" -j "$JOBS" --target vantelo_bench >/dev/null
    VANTELO_BENCH_BINARY="$BUILD/bench/vantelo_bench"
  fi
  rm -rf "$LIBRARY.new"
  mkdir -p "$LIBRARY.new"
  HOME="$LIBRARY.new" XDG_DATA_HOME="$LIBRARY.new/data" XDG_CONFIG_HOME="$LIBRARY.new/config" \
    XDG_CACHE_HOME="$LIBRARY.new/cache" QT_QPA_PLATFORM=offscreen VANTELO_BENCH_SONGS="$LIBRARY_SONGS" \
    "$VANTELO_BENCH_BINARY" --startup-profile
  mv "$LIBRARY.new" "$LIBRARY"
fi
EMPTY="$OUT/empty_window"
if [ ! -x "$EMPTY" ] || [ "$ROOT/scripts/startup/empty_window.cpp" -nt "$EMPTY" ]; then
  # shellcheck disable=SC2046
  g++ -std=c++20 -O2 -fPIC "$ROOT/scripts/startup/empty_window.cpp" -o "$EMPTY" \
    $(pkg-config --cflags --libs Qt6Quick Qt6Gui Qt6Core)
fi
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs), load $(cut -d' ' -f1-3 /proc/loadavg)"
python3 "$ROOT/scripts/startup_time.py" --runs "$RUNS" --label "empty Qt Quick window" -- "$EMPTY"
# Without a GPU device the application draws with the software scene graph:
# the same yardstick in that backend.
if ! ls /dev/dri/card* /dev/dri/renderD* >/dev/null 2>&1; then
  python3 "$ROOT/scripts/startup_time.py" --runs "$RUNS" --label "empty Qt Quick window, software scene graph" \
    -- env QT_QUICK_BACKEND=software "$EMPTY"
fi
# VANTELO_BINARY may be a command with arguments (env settings first).
VERSUS=()
if [ -n "${VANTELO_VERSUS:-}" ]; then
  VERSUS=(--versus "$VANTELO_VERSUS")
fi
# shellcheck disable=SC2086
python3 "$ROOT/scripts/startup_time.py" --runs "$RUNS" --png "$OUT/first-frame.png" --label "vantelo" "${VERSUS[@]}" -- $VANTELO_BINARY
if [ "$LIBRARY_SONGS" -gt 0 ]; then
  # shellcheck disable=SC2086
  python3 "$ROOT/scripts/startup_time.py" --runs "$RUNS" --png "$OUT/first-frame-library.png" \
    --label "vantelo, $LIBRARY_SONGS songs" --profile "$LIBRARY" "${VERSUS[@]}" -- $VANTELO_BINARY
  # shellcheck disable=SC2086
  python3 "$ROOT/scripts/startup_time.py" --runs "$RUNS" --warm \
    --label "vantelo, $LIBRARY_SONGS songs, one profile" --profile "$LIBRARY" "${VERSUS[@]}" \
    -- $VANTELO_BINARY
fi
