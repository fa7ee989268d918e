#!/usr/bin/env python3
"""Names the application sources the fuzz targets reach, so the fuzz build
compiles those instead of the whole library.

Starting from fuzz/*.cpp, follows every quoted include; a header brings the
source file of the same name beside it (or, without one, the sources beside
it that include it, maybe through another header there), and that source's includes in turn.
Prints the files relative to the root, one CMake list (";"-separated).

    python3 scripts/fuzz-sources.py [root]
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def resolve(root, name, folder):
    for base in (folder, root):
        path = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(path):
            return path
    return None


def includes(source, header, depth=3):
    """Whether `source` includes `header`, directly or through headers beside it."""
    folder = os.path.dirname(source)
    with open(source, encoding="utf-8", errors="replace") as f:
        names = [os.path.basename(name) for name in INCLUDE.findall(f.read())]
    if header in names:
        return True
    return depth > 0 and any(
        includes(os.path.join(folder, name), header, depth - 1)
        for name in names
        if name.endswith(".h") and os.path.isfile(os.path.join(folder, name)))


def reached(root):
    fuzz = os.path.join(root, "fuzz")
    todo = [os.path.join(fuzz, f) for f in sorted(os.listdir(fuzz)) if f.endswith(".cpp")]
    seen = set()
    while todo:
        path = todo.pop()
        if path in seen:
            continue
        seen.add(path)
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for name in INCLUDE.findall(text):
            found = resolve(root, name, os.path.dirname(path))
            if found:
                todo.append(found)
        if path.endswith(".h"):
            # Its definitions: the source of the same name, or else the
            # sources beside it that include it (maybe through another header).
            source = path[:-2] + ".cpp"
            if os.path.isfile(source):
                todo.append(source)
                continue
            folder = os.path.dirname(path)
            header = os.path.basename(path)
            for name in sorted(os.listdir(folder)):
                source = os.path.join(folder, name)
                if name.endswith(".cpp") and source not in seen and includes(source, header):
                    todo.append(source)
    files = (os.path.relpath(p, root) for p in seen)
    # The targets and their support are built by fuzz/CMakeLists.txt itself;
    # test helpers never enter the fuzz build.
    return sorted(f for f in files if not f.startswith(("fuzz/", "tests/")))


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    print(";".join(reached(root)), end="")


if __name__ == "__main__":
    main()
