#!/usr/bin/env python3
"""Parses the application's sources once with GCC, which refuses some code
that clang accepts (a braced list inside a co_await expression, for one), so
the start command's GCC build cannot break while the clang-built tests pass.

Takes the compile commands of the `App` library and the `vantelo` program
from a configured and built folder (its generated sources must exist), swaps
the compiler for g++, drops the flags only clang or the sanitizers need and
checks each file with -fsyntax-only, as many at once as asked. Prints every
failing file with GCC's messages and exits 1 when one failed.

    python3 scripts/gcc-check.py <build folder> [jobs]
"""

import concurrent.futures
import json
import os
import shlex
import subprocess
import sys
import time

TARGETS = ("CMakeFiles/App.dir/", "CMakeFiles/vantelo.dir/")
# Generated files that hold no code of ours: Qt's own generators write them.
GENERATED = ("_autogen/", "/.rcc/", "qmltyperegistrations", "qmlcache")


def gcc_command(command):
    """The clang command as a GCC syntax check: same defines, includes and standard."""
    words = shlex.split(command)
    out = [os.environ.get("GCC_CHECK_CXX", "g++")]
    skip = False
    for word in words[1:]:
        if skip:
            skip = False
            continue
        if word in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if word in ("-c", "-MD", "-MMD") or word.startswith(("-fsanitize", "-fno-sanitize", "-g")):
            continue
        out.append(word)
    return out + ["-fsyntax-only"]


def checked_files(build):
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    for entry in entries:
        command = entry["command"]
        if not any(" -o " + target in command for target in TARGETS):
            continue
        if any(part in entry["file"] for part in GENERATED):
            continue
        yield entry


def check(entry):
    start = time.monotonic()
    done = subprocess.run(gcc_command(entry["command"]), cwd=entry["directory"], capture_output=True, text=True)
    return entry["file"], done.returncode, done.stderr, time.monotonic() - start


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    build = sys.argv[1]
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else os.cpu_count()
    entries = list(checked_files(build))
    if not entries:
        print(f"gcc-check: no application sources in {build}/compile_commands.json", file=sys.stderr)
        return 1
    start = time.monotonic()
    failed = 0
    # The slowest first (unity files hold several sources): a long one never starts last.
    entries.sort(key=lambda e: "/unity/" not in e["file"])
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for name, code, errors, _ in pool.map(check, entries):
            if code != 0:
                failed += 1
                print(f"gcc-check: {name} does not compile with GCC:\n{errors}", file=sys.stderr)
    print(f"gcc-check: {len(entries)} files, {failed} failed, {time.monotonic() - start:.0f} s with {jobs} at once")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
