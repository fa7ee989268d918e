#!/usr/bin/env bash
# Installs what is missing, builds the whole test suite (with AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs it through ctest (the screenshots
# too, into the build folder's screenshots; the application's files are also
# parsed once with GCC, and every header and source file alone), then runs
# every fuzz target for a share of FUZZ_SMOKE_BUDGET seconds (default 240; 0
# skips them).
# Each phase's wall and processor time goes to <build>/phase-times.tsv;
# scripts/test-times.sh prints them with the slowest targets and tests.
set -euo pipefail
source "$(dirname "$0")/build-env.sh"
BUILD="${BUILD_DIR:-$ROOT/build/test}"
PHASES=()

# Processor time (user and system, in clock ticks) of this shell's finished
# children, their own children included.
children_ticks() {
  local stat
  read -r stat </proc/$$/stat
  # Fields after the command name: cutime and cstime are the 14th and 15th.
  read -r -a fields <<<"${stat##*) }"
  echo "${fields[13]} ${fields[14]}"
}

# Runs a phase of the command and records its wall and processor time.
phase() {
  local name="$1" rc=0 start end user0 sys0 user1 sys1
  shift
  start=$(date +%s.%N)
  read -r user0 sys0 < <(children_ticks)
  "$@" || rc=$?
  end=$(date +%s.%N)
  read -r user1 sys1 < <(children_ticks)
  PHASES+=("$(awk -v n="$name" -v s="$start" -v e="$end" -v u=$((user1 - user0)) -v y=$((sys1 - sys0)) \
    -v t="$(getconf CLK_TCK)" 'BEGIN { printf "%s\t%.1f\t%.1f\t%.1f\n", n, e - s, u / t, y / t }')")
  mkdir -p "$BUILD"
  { printf 'phase\twall_s\tuser_s\tsys_s\n'; printf '%s\n' "${PHASES[@]}"; } >"$BUILD/phase-times.tsv"
  return "$rc"
}

run_ctest() {
  export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
  # The screenshot tests render every route and dialog under the sanitizers too,
  # so a screen that crashes fails the suite.
  export VANTELO_SCREENSHOTS_DIR="${VANTELO_SCREENSHOTS_DIR:-$BUILD/screenshots}"
  # Qt's own libraries leak by design at exit; report real errors only.
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
  (cd "$BUILD" && ctest --output-on-failure -j "$JOBS" "$@")
}

# The fuzz smoke run has a fixed wall-time budget: the targets run JOBS at a
# time, each for its share, never less than FUZZ_SMOKE_MIN_SECONDS (5). More
# cores give each target longer; fewer, shorter.
run_fuzz() {
  local budget="$1" targets rounds each
  targets=$(grep -cvE '^\s*(#|$)' "$ROOT/fuzz/targets.txt")
  rounds=$(((targets + JOBS - 1) / JOBS))
  each=$((budget / rounds))
  if ((each < ${FUZZ_SMOKE_MIN_SECONDS:-5})); then each=${FUZZ_SMOKE_MIN_SECONDS:-5}; fi
  echo "Fuzz smoke: $targets targets, $JOBS at a time, ${each}s each (budget ${budget}s)"
  FUZZ_PARALLEL="$JOBS" FUZZ_BUILD_DIR="$BUILD" bash "$ROOT/scripts/fuzz.sh" "$each"
}

# The fuzz targets are built with the tests, from the same application
# objects (which record coverage for them), unless the smoke run is off.
FUZZ_BUDGET="${FUZZ_SMOKE_BUDGET:-240}"
FUZZ_IN_BUILD=$([ "$FUZZ_BUDGET" != "0" ] && echo ON || echo OFF)
phase setup bash "$ROOT/scripts/setup.sh"
# Includes must point down the layers before anything is built; the check's
# own cases run first, so a check that stopped finding anything fails too.
check_layers() {
  python3 "$ROOT/scripts/check-layers.py" --self-test && python3 "$ROOT/scripts/check-layers.py" "$ROOT"
}
phase layers check_layers
# Every header and every source file also compiles on its own, parsed only
# and kept in the compiler cache (cmake/HeaderCheck.cmake), so a unity file
# cannot hide a missing include; HEADER_CHECK=OFF leaves the checks out and
# HEADER_CHECK=ON runs them anywhere. By default they run with four or more
# cores: with a cold compiler cache they cost about 40 processor-minutes,
# which on two cores would take the whole command past CI's 90 minutes.
case "${HEADER_CHECK:-auto}" in
  OFF | off | 0 | NO | no | FALSE | false) CHECKS=OFF ;;
  auto) CHECKS=$([ "$JOBS" -ge 4 ] && echo ON || echo OFF) ;;
  *) CHECKS=ON ;;
esac
# clang compiles the sanitized build in about half of GCC's time (GCC's
# UndefinedBehaviorSanitizer alone nearly doubles a file's compile), and line
# tables are all the sanitizers' stack traces need.
phase configure cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER="${TEST_CXX:-clang++-14}" \
  -DCMAKE_CXX_FLAGS_DEBUG="${TEST_DEBUG_FLAGS:--gline-tables-only}" \
  -DVANTELO_TESTS=ON -DVANTELO_SANITIZE=ON -DVANTELO_UNITY="${VANTELO_UNITY:-ON}" \
  -DVANTELO_HEADER_CHECK="$CHECKS" -DVANTELO_SOURCE_CHECK="$CHECKS" \
  -DVANTELO_CHECK_SYSTEM_PCH="${CHECK_SYSTEM_PCH:-ON}" \
  -DVANTELO_FUZZ="$FUZZ_IN_BUILD"
phase build cmake --build "$BUILD" -j "$JOBS"
if [ "$CHECKS" = ON ]; then
  phase checks cmake --build "$BUILD" -j "$JOBS" --target CompileChecks
fi
# The start command builds with GCC, which refuses some code clang takes (a
# braced list inside co_await): each application file is parsed once with it,
# four unity files to a unit, unless it passed before with the same inputs; a
# planted braced list must fail first.
phase gcc python3 "$ROOT/scripts/gcc-check.py" "$BUILD" "$JOBS"
phase ctest run_ctest "$@"
if [ "$FUZZ_BUDGET" != "0" ]; then
  phase fuzz run_fuzz "$FUZZ_BUDGET"
fi
