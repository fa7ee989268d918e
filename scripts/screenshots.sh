#!/usr/bin/env bash
# Draws every route (and, as they come, every dialog) with fixture data in
# English and Simplified Chinese, light and dark, into build/screenshots/*.png.
# Uses the test build folder (build/test), building the UI test program first.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/build-env.sh"
BUILD="${BUILD_DIR:-$ROOT/build/test}"
OUT="$ROOT/build/screenshots"
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTELO_TESTS=ON -DVANTELO_SANITIZE=ON -DVANTELO_UNITY=ON
fi
cmake --build "$BUILD" -j"${JOBS:-2}" --target test_ui
rm -rf "$OUT"
mkdir -p "$OUT"
XDG_RUNTIME_DIR="$(mktemp -d)"
export XDG_RUNTIME_DIR
QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software QT_QUICK_CONTROLS_STYLE=Material \
  ASAN_OPTIONS=detect_leaks=0 VANTELO_SCREENSHOTS_DIR="$OUT" \
  "$BUILD/tests/test_ui" --gtest_filter='*Screenshots.*' --gtest_also_run_disabled_tests
rm -rf "$XDG_RUNTIME_DIR"
echo "$(ls "$OUT" | wc -l) screenshots in $OUT"
