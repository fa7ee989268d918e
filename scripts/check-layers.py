#!/usr/bin/env python3
"""Checks that production code includes only its own layer and the layers
below it. Prints every offending include as file:line: from -> to, and exits
non-zero when there is one. Tests, benchmarks and fuzz targets may include
anything.

Inside ui/ the folders have rows of their own: the composition folder (root)
alone includes the screens; a screen includes only the shared widgets, the
router and the theme, never another screen; the widgets include only the
router and the theme; the router and the theme include nothing of ui/. A
folder of ui/ not named in the table is a screen. Includes between ui folders
must also form no cycle."""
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

# The folders of ui/ with the ui folders they may include (besides
# themselves); ALL means every ui folder. Any other folder is a screen.
ALL = "*"
UI_ALLOWED = {
    "root": ALL,
    "widgets": ["router", "theme"],
    "router": [],
    "theme": [],
}
SCREEN_ALLOWED = ["widgets", "router", "theme"]

# Includes tolerated for now, as "file -> included path"; each one is a
# debt, and the list only shrinks.
BASELINE = set()

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of(path):
    top = path.split("/", 1)[0]
    return top if top in ALLOWED else None


def ui_folder_of(path):
    """The folder of ui/ a path lies in ("ui/songs/X.h" -> "songs"), or None."""
    parts = path.split("/")
    return parts[1] if len(parts) > 2 and parts[0] == "ui" else None


def ui_may_include(folder, target, rows):
    allowed = rows.get(folder, SCREEN_ALLOWED)
    return target == folder or allowed == ALL or target in allowed


def sources(root):
    for layer in ALLOWED:
        base = os.path.join(root, layer)
        for folder, dirs, names in os.walk(base):
            dirs.sort()
            for name in sorted(names):
                if not name.endswith((".h", ".cpp", ".inc")):
                    continue
                path = os.path.join(folder, name)
                yield layer, os.path.relpath(path, root).replace(os.sep, "/"), path


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1)


def find_cycles(edges):
    """The groups of two or more folders that include each other round a
    cycle (strongly connected components), each sorted, in sorted order."""
    nodes = sorted(set(edges) | {t for targets in edges.values() for t in targets})
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for target in sorted(edges.get(node, ())):
            if target not in index:
                visit(target)
                low[node] = min(low[node], low[target])
            elif target in on_stack:
                low[node] = min(low[node], index[target])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for node in nodes:
        if node not in index:
            visit(node)
    return sorted(groups)


def violations(root, ui_rows=None, baseline=None):
    ui_rows = UI_ALLOWED if ui_rows is None else ui_rows
    baseline = BASELINE if baseline is None else baseline
    ui_edges = {}
    for layer, relative, path in sources(root):
        for number, included in includes(path):
            target = layer_of(included)
            if target and target != layer and target not in ALLOWED[layer]:
                yield f"{relative}:{number}: {layer} -> {target} ({included})"
                continue
            folder, target_folder = ui_folder_of(relative), ui_folder_of(included)
            if not folder or not target_folder or folder == target_folder:
                continue
            if f"{relative} -> {included}" in baseline:
                continue
            ui_edges.setdefault(folder, set()).add(target_folder)
            if not ui_may_include(folder, target_folder, ui_rows):
                yield f"{relative}:{number}: ui/{folder} -> ui/{target_folder} ({included})"
    for group in find_cycles(ui_edges):
        yield "include cycle between " + ", ".join(f"ui/{folder}" for folder in group)


def self_test():
    """Plants includes in small trees and checks that the offending ones, and
    only they, are named."""
    import tempfile

    base = {
        "core/time/Clock.h": "#pragma once\n#include <QDateTime>\n",
        "server/http/Client.h": '#pragma once\n#include "core/time/Clock.h"\n',
        "store/db/Queries.cpp": '#include "server/http/Client.h"\n#include "model/records/Song.h"\n',
        "ui/theme/Theme.h": "#pragma once\n",
        "ui/router/AppRouter.h": '#pragma once\n#include "core/time/Clock.h"\n',
        "ui/widgets/ConnectionSet.h": '#pragma once\n#include "ui/theme/Theme.h"\n',
        "ui/songs/SongsPageModel.h": '#pragma once\n#include "ui/widgets/ConnectionSet.h"\n#include "ui/router/AppRouter.h"\n',
        "ui/home/HomeViewModel.h": '#pragma once\n#include "ui/widgets/ConnectionSet.h"\n',
        "ui/root/QmlTypes.cpp": '#include "ui/songs/SongsPageModel.h"\n#include "ui/home/HomeViewModel.h"\n',
    }
    # (what the case shows, files added to the tree, ui rows or None, baseline, expected findings)
    cases = [
        ("a tree that keeps its rows passes (root includes screens)", {}, None, set(), []),
        ("an upward include between layers is named",
         {"core/settings/Quality.cpp": '#include "core/time/Clock.h"\n\n  #include "server/http/Client.h"\n'}, None,
         set(), ["core/settings/Quality.cpp:3: core -> server (server/http/Client.h)"]),
        ("a screen including another screen is named",
         {"ui/home/HomeSongMenu.cpp": '#include "ui/songs/SongsPageModel.h"\n'}, None, set(),
         ["ui/home/HomeSongMenu.cpp:1: ui/home -> ui/songs (ui/songs/SongsPageModel.h)"]),
        ("a widget including a screen is named",
         {"ui/widgets/Covers.cpp": '#include "ui/widgets/ConnectionSet.h"\n#include "ui/home/HomeViewModel.h"\n'}, None,
         set(), ["ui/widgets/Covers.cpp:2: ui/widgets -> ui/home (ui/home/HomeViewModel.h)",
                "include cycle between ui/home, ui/widgets"]),
        ("a screen including the composition folder is named",
         {"ui/songs/Opener.cpp": '#include "ui/root/QmlTypes.h"\n'}, None, set(),
         ["ui/songs/Opener.cpp:1: ui/songs -> ui/root (ui/root/QmlTypes.h)", "include cycle between ui/root, ui/songs"]),
        ("the router including a widget is named",
         {"ui/router/RouteMatch.cpp": '#include "ui/widgets/ConnectionSet.h"\n'}, None, set(),
         ["ui/router/RouteMatch.cpp:1: ui/router -> ui/widgets (ui/widgets/ConnectionSet.h)"]),
        ("a listed include is tolerated",
         {"ui/home/HomeSongMenu.cpp": '#include "ui/songs/SongsPageModel.h"\n'}, None,
         {"ui/home/HomeSongMenu.cpp -> ui/songs/SongsPageModel.h"}, []),
        ("a cycle between folders is named even where the rows allow each edge",
         {"ui/home/HomeSongMenu.cpp": '#include "ui/songs/SongsPageModel.h"\n',
          "ui/songs/PersonalPageModel.cpp": '#include "ui/home/HomeViewModel.h"\n'},
         {"root": ALL, "widgets": ["theme"], "router": [], "theme": [], "home": ["songs", "widgets"],
          "songs": ["home", "widgets", "router"]}, set(),
         ["include cycle between ui/home, ui/songs"]),
        ("the same rows with one direction only pass",
         {"ui/home/HomeSongMenu.cpp": '#include "ui/songs/SongsPageModel.h"\n'},
         {"root": ALL, "widgets": ["theme"], "router": [], "theme": [], "home": ["songs", "widgets"],
          "songs": ["home", "widgets", "router"]}, set(), []),
    ]
    failed = 0
    for what, planted, rows, baseline, expected in cases:
        with tempfile.TemporaryDirectory() as root:
            for path, text in {**base, **planted}.items():
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                    out.write(text)
            found = list(violations(root, rows, baseline))
        if found != expected:
            print(f"self-test: {what}: expected {expected}, got {found}", file=sys.stderr)
            failed += 1
    if failed:
        return 1
    print(f"layering check self-test: {len(cases)} cases as expected")
    return 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    found = list(violations(os.path.abspath(root)))
    for line in found:
        print(line)
    if found:
        print(f"layering check: {len(found)} include(s) or cycle(s) break the layers", file=sys.stderr)
        return 1
    print("layering check: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
