#!/usr/bin/env python3
"""Parses the application's sources once with GCC, which refuses some code
that clang accepts (a braced list inside a co_await expression, for one), so
the start command's GCC build cannot break while the clang-built tests pass.

Takes the compile commands of the `App` library and the `vantelo` program
from a configured and built folder (its generated sources must exist), swaps
the compiler for g++, drops the flags only clang or the sanitizers need and
checks each file with -fsyntax-only, as many at once as asked. Prints every
failing file with GCC's messages and exits 1 when one failed.

Most of a unity file's parse is what every file shares (the standard
library, Qt, QCoro, and the templates they instantiate), so several unity
files of the same flags (GCC_CHECK_MERGE, default 4) are parsed as one
unit, at a fraction of the cost of parsing them apart; a unit that fails is
parsed again in halves down to single files, so what fails and GCC's
messages are those of the file alone. A file whose inputs (flags, its text, every header its unit
read) match a run that passed is not parsed again: the passes are kept
beside the compiler cache (GCC_CHECK_CACHE, default
$CCACHE_DIR/vantelo-gcc-check; "off" keeps none), by paths relative to the
checkout, so a fresh clone reuses them. A failure is never kept.

Two planted files are parsed first with the library's flags, never from
the kept passes: one with a braced list
inside co_await, which must fail, and the same code with the list named,
which must pass; otherwise the check itself is broken and fails.
--self-test parses only those two.

    python3 scripts/gcc-check.py [--self-test] <build folder> [jobs]
"""

import concurrent.futures
import hashlib
import json
import os
import shlex
import shutil
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TARGETS = ("CMakeFiles/App.dir/", "CMakeFiles/vantelo.dir/")
# Generated files that hold no code of ours: Qt's own generators write them.
GENERATED = ("_autogen/", "/.rcc/", "qmltyperegistrations", "qmlcache")
# Unity files parsed as one unit: four as one took a third of their
# processor time apart; eight as one took no less than two fours.
MERGE = 4

# The fault GCC 12 refuses ("array used as initializer") and clang takes, and
# the form GCC takes. Both must stay what the application's code looks like.
PLANTED_SOURCE = """#include <QCoroTask>
#include <QList>
#include <QString>

QCoro::Task<qsizetype> plantedCount(QList<QString> names)
{
    co_return names.size();
}

QCoro::Task<qsizetype> plantedCountTwo()
{
%s
}
"""
PLANTED = {
    "braced-list-in-co-await.cpp": (
        False, '    co_return co_await plantedCount({QStringLiteral("a"), QStringLiteral("b")});'),
    "named-list-in-co-await.cpp": (
        True, '    QList<QString> names{QStringLiteral("a"), QStringLiteral("b")};\n'
              '    co_return co_await plantedCount(names);'),
}


def gcc_flags(command):
    """The clang command as GCC flags and the source file: same defines,
    includes and standard, without output, dependency or sanitizer flags."""
    words = shlex.split(command)
    flags = []
    source = None
    skip = None
    for word in words[1:]:
        if skip:
            if skip == "-c":
                source = word
            skip = None
            continue
        if word in ("-o", "-MF", "-MT", "-MQ", "-c"):
            skip = word
            continue
        if word in ("-MD", "-MMD") or word.startswith(("-fsanitize", "-fno-sanitize", "-g")):
            continue
        flags.append(word)
    return flags, source


def only_generated(path):
    """A unity file (cmake/RelativeUnity.cmake) that batches generated sources only."""
    if "/unity/" not in path or not os.path.isfile(path):
        return False
    with open(path, encoding="utf-8") as f:
        included = [line.split('"')[1] for line in f if line.startswith('#include "')]
    return bool(included) and all(any(part in name for part in GENERATED) for name in included)


def checked_files(build):
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    for entry in entries:
        command = entry["command"]
        if not any(" -o " + target in command for target in TARGETS):
            continue
        if any(part in entry["file"] for part in GENERATED) or only_generated(entry["file"]):
            continue
        flags, source = gcc_flags(command)
        source = os.path.join(entry["directory"], source or entry["file"])
        yield {"file": entry["file"], "directory": entry["directory"], "flags": flags, "source": source}


def compiler():
    return os.environ.get("GCC_CHECK_CXX", "g++")


def dependency_paths(depfile, directory):
    """The files a make-style dependency file names (no spaces in our paths)."""
    with open(depfile, encoding="utf-8") as f:
        text = f.read().replace("\\\n", " ")
    _, _, names = text.partition(": ")
    return [os.path.normpath(os.path.join(directory, name)) for name in names.split()]


class Digests:
    """Content hashes of files, each read once per run; paths inside the
    checkout and the build folder are written relative to them, so the same
    inputs give the same key in every clone."""

    def __init__(self, build):
        self.places = sorted({(os.path.realpath(build), "<build>"), (ROOT, "<root>")}, key=lambda p: -len(p[0]))
        self.known = {}
        self.lock = threading.Lock()

    def portable(self, text):
        for place, name in self.places:
            text = text.replace(place, name)
        return text

    def of(self, path):
        path = os.path.realpath(path)
        with self.lock:
            known = self.known.get(path)
        if known is None:
            try:
                with open(path, "rb") as f:
                    known = hashlib.sha256(f.read()).hexdigest()
            except OSError:
                known = "missing"
            with self.lock:
                self.known[path] = known
        return known

    def of_files(self, paths):
        h = hashlib.sha256()
        for path in sorted(paths):
            h.update(f"{self.portable(os.path.realpath(path))}\0{self.of(path)}\n".encode())
        return h.hexdigest()


def compiler_identity():
    done = subprocess.run([compiler(), "--version"], capture_output=True, text=True)
    return (shutil.which(compiler()) or compiler()) + "\0" + done.stdout


class Passes:
    """The inputs of files that passed: per file (its flags and name), the
    files it read and the key of their contents when it passed."""

    def __init__(self, folder, digests, identity):
        self.folder = folder
        self.digests = digests
        self.identity = identity
        if folder:
            os.makedirs(folder, exist_ok=True)

    def _entry(self, unit):
        name = self.digests.portable("\0".join([self.identity, unit["source"], *unit["flags"]]))
        return os.path.join(self.folder, hashlib.sha256(name.encode()).hexdigest() + ".json")

    def passed(self, unit):
        if not self.folder:
            return False
        try:
            with open(self._entry(unit), encoding="utf-8") as f:
                entry = json.load(f)
        except (OSError, ValueError):
            return False
        reads = [self.local(p) for p in entry["reads"]]
        return entry["key"] == self.digests.of_files(reads)

    def record(self, unit, depfile):
        if not self.folder or not os.path.isfile(depfile):
            return
        # A merged unit's own file names the unity files by absolute path
        # (and changes with the batch): what it includes is listed anyway.
        reads = [p for p in dependency_paths(depfile, unit["directory"]) if "/gcc-check/merged/" not in p]
        entry = {"reads": [self.digests.portable(os.path.realpath(p)) for p in reads],
                 "key": self.digests.of_files(reads)}
        path = self._entry(unit)
        partial = f"{path}.{os.getpid()}.{threading.get_ident()}"
        with open(partial, "w", encoding="utf-8") as f:
            json.dump(entry, f)
        os.replace(partial, path)

    def local(self, path):
        for place, name in self.digests.places:
            if path.startswith(name):
                return place + path[len(name):]
        return path


def run_gcc(flags, directory, source, depfile):
    # The GCC build turns this warning off too (CMakeLists.txt): a lambda's
    # type in a coroutine frame sets it off, and it would crowd the messages.
    done = subprocess.run([compiler(), *flags, "-Wno-subobject-linkage", "-fsyntax-only", "-MD", "-MF", depfile,
                           source],
                          cwd=directory, capture_output=True, text=True)
    return done.returncode, done.stderr


def check(job, work, number, passes):
    """Parses one job's files with GCC, several unity files as one unit when
    the job holds more; a unit that fails is parsed again in halves down to
    single files, so a failure names the file with the messages it has
    alone (and two files that only clash with each other pass). Returns
    [(unit, exit code, messages)] and how many units GCC parsed."""
    first = job[0]
    depfile = os.path.join(work, "deps", f"{number}.d")
    if len(job) == 1:
        code, errors = run_gcc(first["flags"], first["directory"], first["source"], depfile)
        if code == 0 and "passes" not in first:
            passes.record(first, depfile)
        return [(first, code, errors)], 1
    merged = os.path.join(work, "merged", f"{number}.cpp")
    with open(merged, "w", encoding="utf-8") as f:
        f.write("".join(f'#include "{unit["source"]}"\n' for unit in job))
    code, errors = run_gcc(first["flags"], first["directory"], merged, depfile)
    if code == 0:
        # Each file is kept with everything the unit read: a change to any
        # of it parses the file again.
        for unit in job:
            passes.record(unit, depfile)
        return [(unit, 0, "") for unit in job], 1
    # Halves, down to single files: two files that only clash with each
    # other (a name both keep in an anonymous namespace) cost two halves.
    results, parsed = [], 1
    middle = len(job) // 2
    for part, half in enumerate((job[:middle], job[middle:])):
        outcome, count = check(half, work, f"{number}-{part}", passes)
        results += outcome
        parsed += count
    return results, parsed


def planted_units(work, flags, directory):
    folder = os.path.join(work, "planted")
    os.makedirs(folder, exist_ok=True)
    units = []
    for name, (passes, body) in PLANTED.items():
        path = os.path.join(folder, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(PLANTED_SOURCE % body)
        units.append({"file": path, "directory": directory, "flags": flags, "source": path, "passes": passes})
    return units


def passes_folder():
    chosen = os.environ.get("GCC_CHECK_CACHE")
    if chosen == "off":
        return None
    if chosen:
        return chosen
    ccache = os.environ.get("CCACHE_DIR") or os.path.join(os.path.expanduser("~"), ".cache", "ccache")
    return os.path.join(ccache, "vantelo-gcc-check")


def main(argv):
    self_test = "--self-test" in argv
    args = [a for a in argv if a != "--self-test"]
    if not args:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    build = os.path.abspath(args[0])
    jobs = int(args[1]) if len(args) > 1 else os.cpu_count()
    merge = max(1, int(os.environ.get("GCC_CHECK_MERGE", MERGE)))
    entries = list(checked_files(build))
    if not entries:
        print(f"gcc-check: no application sources in {build}/compile_commands.json", file=sys.stderr)
        return 1
    start = time.monotonic()
    work = os.path.join(build, "gcc-check")
    for folder in ("deps", "merged"):
        os.makedirs(os.path.join(work, folder), exist_ok=True)

    groups = {}
    for unit in entries:
        groups.setdefault((unit["directory"], tuple(unit["flags"])), []).append(unit)
    # The planted files take the flags of the largest group (the library's).
    library = max(groups, key=lambda g: len(groups[g]))
    planted = planted_units(work, list(library[1]), library[0])
    if self_test:
        groups = {}
    digests = Digests(build)
    passes = Passes(passes_folder(), digests, compiler_identity())

    # The planted files alone and first, then the unity files of each set of
    # flags, `merge` to a unit, then the rest one by one.
    work_list = [[unit] for unit in planted]
    kept = 0
    for members in groups.values():
        pending = [unit for unit in members if not passes.passed(unit)]
        kept += len(members) - len(pending)
        unity = [unit for unit in pending if "/unity/" in unit["file"]]
        work_list += [unity[i:i + merge] for i in range(0, len(unity), merge)]
        work_list += [[unit] for unit in pending if "/unity/" not in unit["file"]]
    planted_first = work_list[:len(planted)]
    work_list = planted_first + sorted(work_list[len(planted):], key=len, reverse=True)

    failed = units_parsed = 0
    broken = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        results = pool.map(lambda n: check(work_list[n], work, n, passes), range(len(work_list)))
        for outcome, parsed in results:
            units_parsed += parsed
            for unit, code, errors in outcome:
                if "passes" in unit:
                    if (code == 0) != unit["passes"]:
                        broken.append(f"gcc-check: the planted {os.path.basename(unit['file'])} should "
                                      f"{'pass' if unit['passes'] else 'fail'} but did not:\n{errors}")
                    continue
                if code != 0:
                    failed += 1
                    print(f"gcc-check: {unit['file']} does not compile with GCC:\n{errors}", file=sys.stderr)
    for message in broken:
        print(message, file=sys.stderr)
    checked = sum(len(members) for members in groups.values())
    files = "" if self_test else (f"{checked} files ({kept} passed before with the same inputs, the rest in "
                                  f"{units_parsed - len(planted)} units), {failed} failed; ")
    print(f"gcc-check: {files}the planted fault {'was missed' if broken else 'failed as it must'}; "
          f"{time.monotonic() - start:.0f} s with {jobs} at once")
    return 1 if failed or broken else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
