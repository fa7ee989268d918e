#!/usr/bin/env python3
"""Checks that production code includes only its own layer and the layers
below it. Prints every offending include as file:line: from -> to, and exits
non-zero when there is one. Tests, benchmarks and fuzz targets may include
anything."""
import os
import re
import sys

# Each folder with the folders it may include (besides itself), lowest first.
ALLOWED = {
    "core": [],
    "model": ["core"],
    "server": ["core", "model"],
    "store": ["core", "model", "server"],
    "playback": ["core", "model", "server", "store"],
    "library": ["core", "model", "server", "store", "playback"],
    "app": ["core", "model", "server", "store", "playback", "library"],
    "ui": ["core", "model", "server", "store", "playback", "library", "app"],
    "host": ["core", "model", "server", "store", "playback", "library", "app", "ui"],
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of(path):
    top = path.split("/", 1)[0]
    return top if top in ALLOWED else None


def violations(root):
    for layer in ALLOWED:
        base = os.path.join(root, layer)
        for folder, _, names in os.walk(base):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp", ".inc")):
                    continue
                path = os.path.join(folder, name)
                relative = os.path.relpath(path, root)
                with open(path, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = layer_of(match.group(1))
                        if target and target != layer and target not in ALLOWED[layer]:
                            yield f"{relative}:{number}: {layer} -> {target} ({match.group(1)})"


def self_test():
    """Plants an upward include in a small tree and checks it is named, and
    that the same tree without it passes."""
    import tempfile

    with tempfile.TemporaryDirectory() as root:
        def write(path, text):
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                out.write(text)

        write("core/time/Clock.h", "#pragma once\n#include <QDateTime>\n")
        write("server/http/Client.h", '#pragma once\n#include "core/time/Clock.h"\n')
        write("store/db/Queries.cpp", '#include "server/http/Client.h"\n#include "model/records/Song.h"\n')
        if list(violations(root)):
            print("self-test: a tree without upward includes was refused", file=sys.stderr)
            return 1
        write("core/settings/Quality.cpp", '#include "core/time/Clock.h"\n\n  #include "server/http/Client.h"\n')
        found = list(violations(root))
        expected = ["core/settings/Quality.cpp:3: core -> server (server/http/Client.h)"]
        if found != expected:
            print(f"self-test: expected {expected}, got {found}", file=sys.stderr)
            return 1
    print("layering check self-test: a planted upward include is named")
    return 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    found = list(violations(os.path.abspath(root)))
    for line in found:
        print(line)
    if found:
        print(f"layering check: {len(found)} include(s) reach a layer above their own", file=sys.stderr)
        return 1
    print("layering check: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
