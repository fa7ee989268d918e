#!/usr/bin/python3
"""A person's first session with the real program, driven over the
accessibility bus with real keys and clicks: log in to a Subsonic server
(its own process on loopback), wait for the sync, open Songs, move through
the list by page and to its end, filter it, play, pause, skip, open the
lyrics, visit the settings pages (the library's alias and lines, storage,
network, about and shortcuts) and the song tools of an artist, and quit
from the menu, which must end the process with status 0 within 2 s.

Each step reads back what the tree shows. A failing step says which it was,
saves the screen and the tree under --out and the tour goes on with the next
step where it can; the status is 1 when any step failed, 77 when the desktop
tools are missing."""

import argparse
import importlib.util
import os
import shutil
import sys
import time
import traceback

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

SKIPPED = 77
USER = "ann"
PASSWORD = "Tour-s3cret"


def missing_tools():
    missing = [tool for tool in ("Xvfb", "xdotool", "dbus-daemon") if shutil.which(tool) is None]
    if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        missing.append("at-spi-bus-launcher")
    if importlib.util.find_spec("pyatspi") is None:
        missing.append("python3-pyatspi")
    return missing


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--peer", required=True)
    parser.add_argument("--radio-peer", help="a Navidrome server with radio stations, for a second library")
    parser.add_argument("--out", required=True, help="folder for screenshots, trees and logs of failed steps")
    parser.add_argument("--songs", type=int, default=3000)
    parser.add_argument("--app-env", action="append", default=[], metavar="NAME=VALUE",
                        help="a variable for the program")
    parser.add_argument("--stop-at-first", action="store_true", help="end the tour at the first failed step")
    parser.add_argument("--sanitizer-exit", type=float, default=0.0, metavar="SECONDS",
                        help="what a sanitized build spends ending after its main returns, allowed on top of "
                             "the 2 s of Quit")
    args = parser.parse_args()
    if args.songs < 2000:
        parser.error("--songs: at least 2000 (the filter looks for songs 1000 to 1999)")

    missing = missing_tools()
    if missing:
        print("skipped: needs " + ", ".join(missing))
        return SKIPPED

    from session import Session

    if os.path.isdir(args.out):
        shutil.rmtree(args.out)
    os.makedirs(args.out)
    session = Session(args.app, args.peer, args.songs, USER, PASSWORD, args.out)
    session.radio_peer_binary = args.radio_peer
    results = []
    started = time.monotonic()
    try:
        session.start_desktop()
        # The screen reader's library finds its buses when first used: only
        # once this desktop's are in the environment.
        from steps import Tour
        session.start_server()
        tour = Tour(session, USER, PASSWORD, args.songs)
        tour.app_env = dict(item.split("=", 1) for item in args.app_env)
        tour.exit_allowance = args.sanitizer_exit
        for step in tour.steps():
            if tour.blocked_by:
                results.append((step.name, "not run", f"after {tour.blocked_by}", 0.0))
                continue
            began = time.monotonic()
            try:
                step()
                results.append((step.name, "pass", "", time.monotonic() - began))
            except Exception as error:
                detail = str(error) or type(error).__name__
                if not isinstance(error, tour.expected_failures):
                    detail += "\n" + traceback.format_exc()
                results.append((step.name, "FAIL", detail, time.monotonic() - began))
                tour.record_failure(step.name, args.out)
                if step.essential or args.stop_at_first:
                    tour.blocked_by = step.name
    finally:
        session.close()

    failed = [r for r in results if r[1] != "pass"]
    print(f"Tour of the real program ({args.songs} songs, {time.monotonic() - started:.1f} s):")
    for step_name, outcome, detail, seconds in results:
        print(f"  {outcome:7} {step_name} ({seconds:.1f} s)" + (f": {detail}" if detail else ""))
    if failed:
        print(f"Screens, trees and logs of the failed steps: {args.out}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
