#!/usr/bin/python3
"""Resident memory of the real program in a real window (run by hand, not a
test): built by scripts/bench.sh's release configuration, under a private
Xvfb with the accessibility bridge on, as tests/tour drives it.

1. An empty Qt Quick window (the benchmark program's --empty-quick-window)
   settles: the baseline.
2. The program signs in to a Subsonic server process with --songs songs,
   syncs them, opens Songs, pages down, goes to the end and filters: its
   resident memory once settled, beside the baseline.
3. --minutes of continuous use: a song plays and is skipped every few
   seconds, seeks, filters typed and cleared, the now-playing page opened
   and closed. Resident memory, threads and descriptors every 10 s, then the
   growth after the first --warmup minutes as MB an hour, and where the
   memory sits (heap, other anonymous mappings, files) at the start and end
   of the run. The largest mappings of the empty window and of the program
   (after the tour, at the end) go to mappings-*.txt in --out.

  bash scripts/bench.sh --benchmark_filter=none   # configures build/bench
  cmake --build build/bench --target vantelo vantelo_bench bench_subsonic_peer
  /usr/bin/python3 bench/memory/tour_memory.py --build build/bench --minutes 30
"""

import argparse
import os
import random
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "tour"))
sys.dont_write_bytecode = True

from session import Session  # noqa: E402

USER = "ann"
PASSWORD = "Tour-s3cret"


def status_of(pid):
    fields = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            fields[key] = value.strip()
    return {
        "rss_mb": int(fields["VmRSS"].split()[0]) / 1024,
        "threads": int(fields["Threads"]),
        "fds": len(os.listdir(f"/proc/{pid}/fd")),
    }


def where_memory_sits(pid):
    """Resident MB by kind of mapping: the heap, other anonymous mappings
    (thread arenas, the JS heap, pixmaps), Qt's and the other libraries,
    other files."""
    kinds = {"heap": 0, "anonymous": 0, "qt libraries": 0, "other libraries": 0, "files and devices": 0}
    current = None
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            parts = line.split()
            if "-" in parts[0] and len(parts) >= 5 and ":" in parts[3]:
                path = parts[5] if len(parts) > 5 else ""
                if path == "[heap]":
                    current = "heap"
                elif path == "" or path.startswith("[anon") or path in ("[stack]",):
                    current = "anonymous"
                elif "libQt6" in path or "/qt6/" in path:
                    current = "qt libraries"
                elif ".so" in path:
                    current = "other libraries"
                else:
                    current = "files and devices"
            elif parts[0] == "Rss:" and current:
                kinds[current] += int(parts[1])
    return {kind: kb / 1024 for kind, kb in kinds.items()}


def write_largest_mappings(pid, path, count=40):
    """The `count` mappings (by file, [heap] or [anon]) holding the most
    resident memory, largest first."""
    sizes = {}
    current = None
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            parts = line.split()
            if "-" in parts[0] and len(parts) >= 5 and ":" in parts[3]:
                current = parts[5] if len(parts) > 5 else "[anon]"
            elif parts[0] == "Rss:" and current:
                sizes[current] = sizes.get(current, 0) + int(parts[1])
    with open(path, "w") as out:
        for name, kb in sorted(sizes.items(), key=lambda item: -item[1])[:count]:
            out.write(f"{kb / 1024:8.1f} MB  {name}\n")


def settled_rss(pid, seconds=3.0, timeout=60.0):
    """Resident memory once it has moved less than 1 MB over `seconds`."""
    deadline = time.monotonic() + timeout
    readings = []
    while time.monotonic() < deadline:
        readings.append((time.monotonic(), status_of(pid)["rss_mb"]))
        window = [mb for t, mb in readings if t >= readings[-1][0] - seconds]
        if readings[-1][0] - readings[0][0] >= seconds and max(window) - min(window) < 1.0:
            return readings[-1][1]
        time.sleep(0.5)
    return readings[-1][1]


def empty_window_rss(session, bench_binary, out):
    env = dict(session.environment())
    env.update({"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_QUICK_BACKEND": "software"})
    window = subprocess.Popen([bench_binary, "--empty-quick-window"], env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL)
    try:
        line = window.stdout.readline().decode().strip()
        if line != "ready":
            raise RuntimeError("the empty window did not show")
        rss = settled_rss(window.pid)
        write_largest_mappings(window.pid, os.path.join(out, "mappings-empty-window.txt"))
        return rss
    finally:
        window.terminate()
        window.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "bench"))
    parser.add_argument("--songs", type=int, default=10000)
    parser.add_argument("--minutes", type=float, default=5)
    parser.add_argument("--warmup", type=float, default=5,
                        help="minutes of continuous use before the growth is measured")
    parser.add_argument("--out", default="/tmp/vantelo-memory-tour")
    parser.add_argument("--env", action="append", default=[], help="NAME=VALUE for the program (e.g. MALLOC_ARENA_MAX=2)")
    parser.add_argument("--app", help="the program (default: <build>/vantelo)")
    parser.add_argument("--peer", help="the server (default: <build>/bench/bench_subsonic_peer)")
    parser.add_argument("--bench", help="the empty window's program (default: <build>/bench/vantelo_bench)")
    args = parser.parse_args()
    app_binary = args.app or os.path.join(args.build, "vantelo")
    peer_binary = args.peer or os.path.join(args.build, "bench", "bench_subsonic_peer")
    bench_binary = args.bench or os.path.join(args.build, "bench", "vantelo_bench")
    os.makedirs(args.out, exist_ok=True)

    session = Session(app_binary, peer_binary, args.songs, USER, PASSWORD, args.out)
    try:
        session.start_desktop()
        baseline = empty_window_rss(session, bench_binary, args.out)
        print(f"empty Qt Quick window: {baseline:.1f} MB")

        import screen_reader as sr
        import steps
        from steps import Tour, song_title
        # A large library takes its time to sync.
        steps.SYNC_SECONDS = 1200
        session.start_server()
        tour = Tour(session, USER, PASSWORD, args.songs)
        tour.app_env = dict(item.split("=", 1) for item in args.env)
        started = time.monotonic()
        for step in (tour.start, tour.choose_subsonic, tour.fill_form, tour.log_in, tour.open_songs):
            step()
        print(f"signed in and synced {args.songs} songs in {time.monotonic() - started:.0f} s")
        for step in (tour.page_down, tour.end, tour.filter):
            try:
                step()
            except Exception as error:  # a fault of the program, not of the measurement
                print(f"  ({step.__name__} did not work: {error})")
        pid = session.app.pid
        toured = settled_rss(pid)
        print(f"after sign-in, sync and browsing: {toured:.1f} MB "
              f"(empty window + {toured - baseline:.1f} MB)")
        print("  " + ", ".join(f"{k} {v:.0f} MB" for k, v in where_memory_sits(pid).items()))
        write_largest_mappings(pid, os.path.join(args.out, "mappings-after-tour.txt"))

        # Continuous use, in rounds of 20 s: close the now-playing page, type
        # a new filter, play its first row (which opens the page again), then
        # skip and seek every 3 s.
        samples = []
        rng = random.Random(7)
        begin = time.monotonic()
        next_sample = begin
        end = begin + args.minutes * 60
        while time.monotonic() < end:
            close = tour.find(sr.named("Close", ["push button"]))
            if close is not None:
                tour.click(close)
            field = tour.find_search_field()
            listing = None
            if field is not None:
                tour.click(field)
                tour.keys("ctrl+a", "BackSpace")
                tour.type_text(song_title(rng.randrange(1, args.songs))[:9])
                time.sleep(1)
                listing = tour.song_list()
            if listing is not None and listing.childCount:
                rows = [listing.getChildAtIndex(i) for i in range(min(listing.childCount, 3))]
                rows = [row for row in rows if row is not None and sr.role(row) == "list item"]
                if rows:
                    tour.click(rows[0])
            round_end = time.monotonic() + 20
            while time.monotonic() < min(round_end, end):
                now = time.monotonic()
                if now >= next_sample:
                    samples.append((now - begin, status_of(pid)))
                    next_sample += 10
                time.sleep(3)
                nexts = tour.find(sr.named("Next", ["push button"]))
                if nexts is not None:
                    tour.click(nexts)
                progress = tour.find(lambda n: sr.role(n) == "slider" and sr.name(n) in ("Progress", "Seek"))
                if progress is not None:
                    x, y, width, height = sr.extents(progress)
                    session.xdotool("mousemove", str(x + int(width * rng.uniform(0.1, 0.8))),
                                    str(y + height // 2), "click", "1")
        samples.append((time.monotonic() - begin, status_of(pid)))
        print("continuous use: seconds, resident MB, threads, descriptors")
        for seconds, state in samples:
            print(f"  {seconds:6.0f} {state['rss_mb']:7.1f} {state['threads']:4d} {state['fds']:4d}")
        warm = [s for s in samples if s[0] >= args.warmup * 60]
        if len(warm) >= 2:
            hours = (warm[-1][0] - warm[0][0]) / 3600
            growth = warm[-1][1]["rss_mb"] - warm[0][1]["rss_mb"]
            print(f"growth after the first {args.warmup:g} min: {growth:.1f} MB in {hours * 60:.1f} min "
                  f"= {growth / hours:.0f} MB an hour")
        else:
            print(f"no growth figure: the run is not longer than its {args.warmup:g} min warm-up")
        print(f"peak {max(s[1]['rss_mb'] for s in samples):.0f} MB, end {samples[-1][1]['rss_mb']:.0f} MB")
        print("  " + ", ".join(f"{k} {v:.0f} MB" for k, v in where_memory_sits(pid).items()))
        write_largest_mappings(pid, os.path.join(args.out, "mappings-end.txt"))
    finally:
        session.close()


if __name__ == "__main__":
    main()
