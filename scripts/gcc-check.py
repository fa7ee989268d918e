#!/usr/bin/env python3
"""Parses the application's sources once with GCC, which refuses some code
that clang accepts (a braced list inside a co_await expression, for one), so
the start command's GCC build cannot break while the clang-built tests pass.

Takes the compile commands of the `App` library and the `vantelo` program
from a configured and built folder (its generated sources must exist), swaps
the compiler for g++, drops the flags only clang or the sanitizers need and
checks each file with -fsyntax-only, as many at once as asked. Prints every
failing file with GCC's messages and exits 1 when one failed.

Most of a file's parse is the system headers (the standard library, Qt,
QCoro): they are precompiled once per build folder (cmake/check-pch/app.h,
the set the header checks use) and stand before each file. A file whose
inputs (flags, its text, every header it read) match a run that passed is
not parsed again: the passes are kept beside the compiler cache
(GCC_CHECK_CACHE, default $CCACHE_DIR/vantelo-gcc-check; "off" keeps none),
by paths relative to the checkout, so a fresh clone reuses them. A failure
is never kept.

Two planted files are parsed first with the library's flags and the same
precompiled header, never from the kept passes: one with a braced list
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
SYSTEM_HEADERS = os.path.join(ROOT, "cmake", "check-pch", "app.h")
# Fewer files than this with the same flags parse the headers themselves:
# precompiling costs about as much as two parses.
PCH_MIN_FILES = 3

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

    def _entry(self, unit, pch):
        name = self.digests.portable("\0".join([self.identity, unit["source"], *unit["flags"], pch["key"] if pch else ""]))
        return os.path.join(self.folder, hashlib.sha256(name.encode()).hexdigest() + ".json")

    def _key(self, reads, pch):
        return self.digests.of_files(reads) + (pch["inputs"] if pch else "")

    def passed(self, unit, pch):
        if not self.folder:
            return False
        try:
            with open(self._entry(unit, pch), encoding="utf-8") as f:
                entry = json.load(f)
        except (OSError, ValueError):
            return False
        reads = [self.local(p) for p in entry["reads"]]
        return entry["key"] == self._key(reads, pch)

    def record(self, unit, pch, depfile):
        if not self.folder or not os.path.isfile(depfile):
            return
        # The precompiled header stands for what it holds (its own inputs).
        reads = [p for p in dependency_paths(depfile, unit["directory"]) if not p.endswith(".gch")]
        entry = {"reads": [self.digests.portable(os.path.realpath(p)) for p in reads], "key": self._key(reads, pch)}
        path = self._entry(unit, pch)
        partial = f"{path}.{os.getpid()}.{threading.get_ident()}"
        with open(partial, "w", encoding="utf-8") as f:
            json.dump(entry, f)
        os.replace(partial, path)

    def local(self, path):
        for place, name in self.digests.places:
            if path.startswith(name):
                return place + path[len(name):]
        return path


def precompile(work, number, flags, directory, digests):
    """The system headers precompiled for one set of flags, in a folder of
    their own: {header to pass with -include (GCC takes the .gch beside it),
    key of the flags and header, key of every file it read}, or None when
    precompiling failed. Kept while the flags, the header and every file it
    read are unchanged."""
    key = hashlib.sha256(digests.portable("\0".join([compiler_identity(), *flags, digests.of(SYSTEM_HEADERS)])).encode())
    key = key.hexdigest()
    folder = os.path.join(work, f"pch-{number}")
    header = os.path.join(folder, "app.h")
    stamp = os.path.join(folder, "inputs.json")
    try:
        with open(stamp, encoding="utf-8") as f:
            kept = json.load(f)
        if kept["key"] == key and all(os.path.isfile(p) and os.stat(p).st_mtime_ns == m
                                      for p, m in kept["mtimes"].items()):
            return {"header": header, "key": key, "inputs": digests.of_files(kept["mtimes"])}
    except (OSError, ValueError, KeyError):
        pass
    os.makedirs(folder, exist_ok=True)
    shutil.copyfile(SYSTEM_HEADERS, header)
    deps = os.path.join(folder, "app.h.d")
    partial = header + ".gch.part"
    done = subprocess.run([compiler(), *flags, "-x", "c++-header", header, "-o", partial, "-MD", "-MF", deps],
                          cwd=directory, capture_output=True, text=True)
    if done.returncode != 0:
        print(f"gcc-check: the system headers do not precompile; each file parses them:\n{done.stderr}",
              file=sys.stderr)
        return None
    os.replace(partial, header + ".gch")
    reads = [p for p in dependency_paths(deps, directory) if os.path.isfile(p)]
    with open(stamp, "w", encoding="utf-8") as f:
        json.dump({"key": key, "mtimes": {p: os.stat(p).st_mtime_ns for p in reads}}, f)
    return {"header": header, "key": key, "inputs": digests.of_files(reads)}


def check(unit, pch, depfile, passes):
    """Parses one file with GCC unless it passed with the same inputs:
    (exit code, messages, parsed)."""
    if "passes" not in unit and passes.passed(unit, pch):
        return 0, "", False
    command = [compiler(), *unit["flags"]]
    if pch:
        command += ["-Winvalid-pch", "-include", pch["header"]]
    command += ["-fsyntax-only", "-MD", "-MF", depfile, unit["source"]]
    done = subprocess.run(command, cwd=unit["directory"], capture_output=True, text=True)
    if done.returncode == 0 and "passes" not in unit:
        passes.record(unit, pch, depfile)
    return done.returncode, done.stderr, True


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
    entries = list(checked_files(build))
    if not entries:
        print(f"gcc-check: no application sources in {build}/compile_commands.json", file=sys.stderr)
        return 1
    start = time.monotonic()
    work = os.path.join(build, "gcc-check")
    os.makedirs(os.path.join(work, "deps"), exist_ok=True)

    groups = {}
    for unit in entries:
        groups.setdefault((unit["directory"], tuple(unit["flags"])), []).append(unit)
    ordered = sorted(groups, key=lambda g: -len(groups[g]))
    # The planted files take the flags of the largest group (the library's).
    library = ordered[0]
    planted = planted_units(work, list(library[1]), library[0])
    if self_test:
        groups = {library: []}
        ordered = [library]
    groups[library] = planted + groups[library]

    digests = Digests(build)
    wanted = [(n, g) for n, g in enumerate(ordered) if len(groups[g]) >= PCH_MIN_FILES or g == library]
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        made = pool.map(lambda item: precompile(work, item[0], list(item[1][1]), item[1][0], digests), wanted)
        headers = {g: pch for (_, g), pch in zip(wanted, made)}
    pch_seconds = time.monotonic() - start

    units = [(unit, headers.get(group)) for group in ordered for unit in groups[group]]
    # The planted files first, then the slowest (unity files hold several
    # sources): a long one never starts last.
    units.sort(key=lambda u: ("passes" not in u[0], "/unity/" not in u[0]["file"]))
    passes = Passes(passes_folder(), digests, compiler_identity())
    failed = parsed = unused_pch = 0
    broken = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        results = pool.map(lambda n: check(units[n][0], units[n][1], os.path.join(work, "deps", f"{n}.d"), passes),
                           range(len(units)))
        for (unit, _), (code, errors, was_parsed) in zip(units, results):
            parsed += was_parsed
            if ".gch: not used because" in errors:
                unused_pch += 1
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
    if unused_pch:
        print(f"gcc-check: {unused_pch} files could not use the precompiled headers", file=sys.stderr)
    checked = len(units) - len(planted)
    files = "" if self_test else (f"{checked} files ({parsed - len(planted)} parsed, the rest passed before "
                                  f"with the same inputs), {failed} failed; ")
    print(f"gcc-check: {files}the planted fault {'was missed' if broken else 'failed as it must'}; "
          f"{time.monotonic() - start:.0f} s with {jobs} at once ({pch_seconds:.0f} s precompiling)")
    return 1 if failed or broken else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
