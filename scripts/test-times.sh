#!/usr/bin/env bash
# Prints where the test command's time went, from what the last run left in
# its build folders: the phases scripts/test.sh recorded (wall and processor
# time; the header and source checks are the phase "checks" and one line of
# the targets), compile time per target from ninja's log, each test
# program's total and the slowest tests from ctest's own log, the
# screenshots, the fuzz build and each fuzz run.
#   bash scripts/test-times.sh [build-folder] [fuzz-build-folder]
#   bash scripts/test-times.sh --costs [build-folder]   # a new tests/test-costs.txt
# Defaults: build/test and its fuzz/ folder when the fuzz targets ran from
# there, else build/fuzz. Ninja's per-job times are wall times of
# single-threaded compiles: on a machine with spare cores they are its
# processor time, on a crowded one they run long.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
MODE=report
if [ "${1:-}" = "--costs" ]; then
  MODE=costs
  shift
fi
BUILD="${1:-$ROOT/build/test}"
# The fuzz targets of the test build run from its fuzz/ folder.
if [ -f "$BUILD/fuzz/fuzz-times.tsv" ]; then
  FUZZ="${2:-$BUILD/fuzz}"
else
  FUZZ="${2:-$(dirname "$BUILD")/fuzz}"
fi
exec python3 - "$MODE" "$BUILD" "$FUZZ" <<'EOF'
import collections
import os
import re
import sys

mode, build, fuzz = sys.argv[1:4]


def table(title, header, rows):
    print(f"\n## {title}")
    if not rows:
        print("(nothing recorded)")
        return
    rows = [[str(c) for c in r] for r in rows]
    widths = [max(len(h), *(len(r[i]) for r in rows)) for i, h in enumerate(header)]
    line = lambda cells: "  ".join(
        c.ljust(w) if i == 0 else c.rjust(w) for i, (c, w) in enumerate(zip(cells, widths)))
    print(line(header))
    print(line(["-" * w for w in widths]))
    for r in rows:
        print(line(r))


def read_tsv(path):
    if not os.path.isfile(path):
        return []
    with open(path) as f:
        lines = [l.rstrip("\n").split("\t") for l in f if l.strip()]
    return lines[1:]


def minutes(seconds):
    return f"{seconds / 60:.1f}"


TARGET = [
    # The header and source checks (cmake/HeaderCheck.cmake) as one line.
    (re.compile(r"CMakeFiles/(?:HeaderCheck|SourceCheck_|CheckPch)[^/]*\.dir/"), "(header and source checks)"),
    (re.compile(r"CMakeFiles/([^/]+)\.dir/"), None),
    (re.compile(r"(?:^|/)\.rcc/qmlcache/"), "App (QML to C++)"),
    (re.compile(r"(?:^|/)([A-Za-z0-9_]+)_autogen"), None),
]


def target_of(output):
    for pattern, name in TARGET:
        m = pattern.search(output)
        if m:
            return name or m.group(1)
    base = os.path.basename(output)
    # A link step is named after its program or library.
    if "." not in base or re.search(r"\.(so|a)$", base):
        return re.sub(r"^lib|\.(so|a)$", "", base)
    return "(copied and generated files)"


def ninja_jobs(folder):
    """The newest entry per job in .ninja_log: (output, seconds). A job with
    several outputs (a moc step writes four) has a line for each, with the
    same times and command: it counts once, under its first output."""
    path = os.path.join(folder, ".ninja_log")
    if not os.path.isfile(path):
        return {}
    jobs = {}
    with open(path) as f:
        for line in f:
            if line.startswith("#"):
                continue
            parts = line.rstrip("\n").split("\t")
            if len(parts) >= 4:
                jobs[parts[3]] = (parts[0], parts[1], parts[4] if len(parts) > 4 else parts[3])
    first = {}
    for output, (start, end, command) in jobs.items():
        first.setdefault((start, end, command), output)
    return {output: (int(end) - int(start)) / 1000.0 for (start, end, _), output in first.items()}


def build_targets(folder, title):
    jobs = ninja_jobs(folder)
    per = collections.defaultdict(lambda: [0.0, 0, 0.0])
    for output, seconds in jobs.items():
        t = per[target_of(output)]
        t[0] += seconds
        t[1] += 1
        t[2] = max(t[2], seconds)
    rows = sorted(per.items(), key=lambda kv: -kv[1][0])
    total = sum(v[0] for v in per.values())
    table(f"{title}: job time per target (total {minutes(total)} min in {len(jobs)} jobs)",
          ["target", "jobs", "job s", "slowest s"],
          [[k, v[1], f"{v[0]:.0f}", f"{v[2]:.1f}"] for k, v in rows[:25]])


SUITE_TOTAL = re.compile(r"^\[-+\] \d+ tests? from (\S+) \((\d+) ms total\)")
# GoogleTest suites run together in one ctest test (a batch), with the
# seconds each took inside its process.
batch_suites = {}


def ctest_results(folder):
    """(name, program, seconds, passed) per test from LastTest.log, else from the cost data."""
    log = os.path.join(folder, "Testing", "Temporary", "LastTest.log")
    results = []
    if os.path.isfile(log):
        name = program = None
        seconds = None
        with open(log, errors="replace") as f:
            for line in f:
                m = re.match(r"^\d+/\d+ Test: (.+)$", line)
                if m:
                    name, program, seconds = m.group(1).strip(), "?", None
                    batch_suites[name] = {}
                    continue
                m = SUITE_TOTAL.match(line)
                if m and name:
                    batch_suites[name][m.group(1)] = int(m.group(2)) / 1000
                    continue
                m = re.match(r'^Command: "([^"]+)"', line)
                if m and name:
                    program = os.path.basename(m.group(1))
                    if program.startswith("python"):
                        program = "scripts"
                    continue
                m = re.match(r"^Test time =\s*([\d.]+) sec", line)
                if m and name:
                    seconds = float(m.group(1))
                    continue
                m = re.match(r"^Test (Passed|Failed)|^Test \w", line)
                if m and name and seconds is not None:
                    results.append((name, program, seconds, line.startswith("Test Passed")))
                    name = None
        return results
    costs = os.path.join(folder, "Testing", "Temporary", "CTestCostData.txt")
    if os.path.isfile(costs):
        with open(costs) as f:
            for line in f:
                if line.startswith("---"):
                    break
                parts = line.split()
                if len(parts) == 3:
                    results.append((parts[0], "?", float(parts[2]), True))
    return results


results = ctest_results(build)

if mode == "costs":
    print("# Seconds the slowest test suites took in a full run (a batched suite: its")
    print("# share of its batch's process), as ctest's COST: they start first, and the")
    print("# short ones run in batches (bash scripts/test-times.sh --costs > tests/test-costs.txt).")
    # A batch's suites each get their own time plus an even share of what
    # the process spent besides (starting, ending).
    costs = []
    for name, _, seconds, _ in results:
        suites = batch_suites.get(name, {})
        if " " not in name or not suites:
            costs.append((name, seconds))
            continue
        rest = max(seconds - sum(suites.values()), 0.0) / len(suites)
        costs += [(suite, own + rest) for suite, own in suites.items()]
    for name, seconds in sorted(costs, key=lambda r: -r[1]):
        if seconds >= 1.0:
            print(f"{name} {seconds:.1f}")
    sys.exit(0)

print(f"# Test command times: {build}")
phases = read_tsv(os.path.join(build, "phase-times.tsv"))
rows = []
for p in phases:
    wall, user, sys_ = float(p[1]), float(p[2]), float(p[3])
    rows.append([p[0], minutes(wall), minutes(user + sys_), minutes(user), minutes(sys_)])
if phases:
    wall = sum(float(p[1]) for p in phases)
    user = sum(float(p[2]) for p in phases)
    sys_ = sum(float(p[3]) for p in phases)
    rows.append(["total", minutes(wall), minutes(user + sys_), minutes(user), minutes(sys_)])
table("Phases (minutes)", ["phase", "wall", "cpu", "user", "sys"], rows)

build_targets(build, "Build")

per_program = collections.defaultdict(lambda: [0.0, 0, 0])
for name, program, seconds, passed in results:
    p = per_program[program]
    p[0] += seconds
    p[1] += 1
    p[2] += 0 if passed else 1
total = sum(r[2] for r in results)
table(f"Test programs (sum of test times {minutes(total)} min, {len(results)} tests)",
      ["program", "tests", "failed", "seconds", "mean s"],
      [[k, v[1], v[2], f"{v[0]:.0f}", f"{v[0] / v[1]:.2f}"]
       for k, v in sorted(per_program.items(), key=lambda kv: -kv[1][0])])
table("Slowest 30 tests", ["test", "program", "seconds"],
      [[n, p, f"{s:.1f}"] for n, p, s, _ in sorted(results, key=lambda r: -r[2])[:30]])
shots = [r for r in results if "Screenshots" in r[0]]
table(f"Screenshots ({sum(r[2] for r in shots):.0f} s in {len(shots)} tests)", ["test", "seconds"],
      [[n, f"{s:.1f}"] for n, _, s, _ in sorted(shots, key=lambda r: -r[2])])

if os.path.isdir(fuzz):
    # Built with the tests, its compiles are in the build's table above.
    if os.path.isfile(os.path.join(fuzz, ".ninja_log")):
        build_targets(fuzz, "Fuzz build")
    runs = read_tsv(os.path.join(fuzz, "fuzz-times.tsv"))
    table("Fuzz smoke (wall seconds)", ["step", "seconds", "runs"], runs)
EOF
