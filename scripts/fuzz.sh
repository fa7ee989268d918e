#!/usr/bin/env bash
# Builds the fuzz targets (clang) and runs each for a given time, a few at
# once; fails when any target reports a crash, a sanitizer error, a time-out or
# running out of memory.
#   bash scripts/fuzz.sh [seconds-each] [Target ...]
# FUZZ_SECONDS (default 20) and FUZZ_PARALLEL (default: the number of cores)
# set the same from the environment. FUZZ_BUILD_DIR (default build/fuzz) is
# the build folder: a test build folder (VANTELO_TESTS on, as scripts/test.sh
# makes) builds the targets there against the application library the tests
# link, so nothing is compiled twice; any other is a fuzz build of its own.
# The corpus each target grows is kept in <out>/corpus/<Target>; inputs that
# fail are written to <out>/crashes/<Target>/. The build's and each run's
# times go to <out>/fuzz-times.tsv (scripts/test-times.sh prints them). <out>
# is the build folder of its own, or the test build folder's fuzz/.
set -euo pipefail
source "$(dirname "$0")/build-env.sh"
SECONDS_EACH="${1:-${FUZZ_SECONDS:-20}}"
shift || true
PARALLEL="${FUZZ_PARALLEL:-$JOBS}"
BUILD="${FUZZ_BUILD_DIR:-$ROOT/build/fuzz}"

if grep -qs '^VANTELO_TESTS:BOOL=ON' "$BUILD/CMakeCache.txt"; then
  OUT="$BUILD/fuzz"
  # Its own settings stay; the application library gains coverage.
  if ! grep -qs '^VANTELO_FUZZ:BOOL=ON' "$BUILD/CMakeCache.txt"; then
    cmake -S "$ROOT" -B "$BUILD" -DVANTELO_FUZZ=ON >/dev/null
  fi
else
  OUT="$BUILD"
  CC=clang-14 CXX=clang++-14 cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" \
    -DVANTELO_FUZZ=ON -DVANTELO_TESTS=OFF -DVANTELO_UNITY=ON >/dev/null
fi
mkdir -p "$OUT"
build_start=$(date +%s.%N)
# Only the targets: they link the part of the application they reach.
cmake --build "$BUILD" -j "$JOBS" --target fuzz_targets
TIMES="$OUT/fuzz-times.tsv"
printf 'step\twall_s\truns\n' >"$TIMES"
awk -v s="$build_start" -v e="$(date +%s.%N)" 'BEGIN { printf "build\t%.1f\t-\n", e - s }' >>"$TIMES"

export QT_QPA_PLATFORM=offscreen
# Qt's own libraries leak by design at exit; report real errors only.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

run_target() {
  local target="$1" dict="$2"; shift 2
  local corpus="$OUT/corpus/$target" crashes="$OUT/crashes/$target"
  mkdir -p "$corpus" "$crashes"
  local seeds=() options=()
  for folder in "$@"; do seeds+=("$ROOT/$folder"); done
  if [ "$dict" != "-" ]; then options+=("-dict=$ROOT/fuzz/$dict"); fi
  # Standard output and error are closed: the settings target logs every
  # unreadable section. Sanitizer reports still reach the log.
  local start status=0
  start=$(date +%s.%N)
  "$BUILD/fuzz/$target" "${options[@]}" -max_total_time="$SECONDS_EACH" -max_len=65536 -timeout=20 \
    -detect_leaks=0 -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$crashes/" \
    "$corpus" "${seeds[@]}" >"$OUT/$target.log" 2>&1 || status=$?
  awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f\n", e - s }' >"$OUT/$target.seconds"
  return "$status"
}

# Targets with their dictionaries and seeds, as fuzz/targets.txt lists them.
mapfile -t lines < <(grep -v '^#' "$ROOT/fuzz/targets.txt" | grep -v '^\s*$')
selected=()
for line in "${lines[@]}"; do
  read -r target _ <<<"$line"
  if (($# == 0)) || [[ " $* " == *" $target "* ]]; then selected+=("$line"); fi
done

failed=()
pids=() names=()
finish() {
  local i
  for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then failed+=("${names[$i]}"); fi
    local log="$OUT/${names[$i]}.log"
    local runs per_second
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    per_second=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    printf '%-18s %10s runs  %7s/s\n' "${names[$i]}" "$runs" "$per_second"
    printf '%s\t%s\t%s\n' "${names[$i]}" "$(cat "$OUT/${names[$i]}.seconds")" "$runs" >>"$TIMES"
  done
  pids=() names=()
}
for line in "${selected[@]}"; do
  read -r target dict folders <<<"$line"
  # shellcheck disable=SC2086
  run_target "$target" "$dict" $folders &
  pids+=($!) names+=("$target")
  if ((${#pids[@]} >= PARALLEL)); then finish; fi
done
finish

if ((${#failed[@]})); then
  for target in "${failed[@]}"; do
    echo "FUZZ FAILURE in $target (log $OUT/$target.log, inputs in $OUT/crashes/$target/):"
    grep -E 'ERROR|runtime error|deadly signal|Test unit written' "$OUT/$target.log" | head -5 || true
  done
  exit 1
fi
echo "Fuzz targets: ${#selected[@]} ran ${SECONDS_EACH}s each without a report."
