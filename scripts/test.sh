#!/usr/bin/env bash
# Installs what is missing, builds the whole test suite (with AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs it through ctest (the screenshots
# too, into the build folder's screenshots), then runs every
# fuzz target for FUZZ_SMOKE_SECONDS (default 20; 0 skips them).
set -euo pipefail
source "$(dirname "$0")/build-env.sh"
bash "$ROOT/scripts/setup.sh"
# Includes must point down the layers before anything is built.
python3 "$ROOT/scripts/check-layers.py" "$ROOT"
BUILD="${BUILD_DIR:-$ROOT/build/test}"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DVANTELO_TESTS=ON -DVANTELO_SANITIZE=ON -DVANTELO_UNITY="${VANTELO_UNITY:-ON}"
cmake --build "$BUILD" -j "$JOBS"
export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
# The screenshot tests render every route and dialog under the sanitizers too,
# so a screen that crashes fails the suite.
export VANTELO_SCREENSHOTS_DIR="${VANTELO_SCREENSHOTS_DIR:-$BUILD/screenshots}"
# Qt's own libraries leak by design at exit; report real errors only.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
(cd "$BUILD" && ctest --output-on-failure -j "$JOBS" "$@")
SMOKE_SECONDS="${FUZZ_SMOKE_SECONDS:-20}"
if [ "$SMOKE_SECONDS" != "0" ]; then
  FUZZ_PARALLEL="${FUZZ_PARALLEL:-3}" bash "$ROOT/scripts/fuzz.sh" "$SMOKE_SECONDS"
fi
