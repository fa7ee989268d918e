#!/usr/bin/env python3
"""Time from launch to the first frame on screen, measured from outside.

Each run starts the program on a private Xvfb whose screen is mapped into a
file (-fbdir), with a private D-Bus session and a fresh profile, and polls
the screen memory until the window has been painted. The median of the runs
is printed; the frame of the last run is saved as a PNG. With --profile, each
fresh profile starts as a copy of that folder (a configured server and its
library, say); the copy is made before the clock starts.

With --warm, all launches share one profile, as a user's launches do: the
first one starts with empty caches (the toolkit's and the GL driver's shader
caches live in the profile's cache folder) and is reported on its own as the
cold launch; the median of the --runs launches after it is the warm figure.

With --versus, a second program (a baseline build, say) is launched in turn
with the first, run for run, so that both see the same machine load; both
medians are printed, and its frame goes beside the PNG with "-versus" added.

  startup_time.py [--runs 5] [--warm] [--png out.png] [--label NAME] [--profile DIR] [--versus "program args"]
                  -- program [args...]
"""

import argparse
import os
import shlex
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import zlib

SCREEN = (1280, 800)
# Seconds one launch may take before the run counts as failed (STARTUP_DEADLINE
# for slow builds or busy machines).
DEADLINE = float(os.environ.get("STARTUP_DEADLINE", "30"))


class Screen:
    """The Xvfb screen as an XWD file of 32-bit pixels, read in place."""

    def __init__(self, path):
        self.file = open(path, "rb")
        header = self.file.read(100)
        (header_size, _, _, depth, width, height, _, _, _, _, _, bits_per_pixel, bytes_per_line, _, _, _, _, _, _,
         ncolors) = struct.unpack(">20I", header[:80])
        if bits_per_pixel != 32:
            raise SystemExit("unexpected screen depth %d" % depth)
        self.width, self.height, self.stride = width, height, bytes_per_line
        self.offset = header_size + ncolors * 12

    def pixels(self):
        self.file.seek(self.offset)
        return self.file.read(self.stride * self.height)

    def painted_share(self, step=97):
        """The share of sampled pixels that are not the black of an empty screen."""
        data = self.pixels()
        samples = data[::step * 4]
        # A sample is one byte of some pixel; any colour but black has one set.
        return sum(1 for b in samples if b) / max(1, len(samples))

    def save_png(self, path):
        data = self.pixels()
        rows = []
        for y in range(self.height):
            row = data[y * self.stride:y * self.stride + self.width * 4]
            # XWD keeps BGRX on little-endian servers.
            rgb = bytearray(self.width * 3)
            rgb[0::3] = row[2::4]
            rgb[1::3] = row[1::4]
            rgb[2::3] = row[0::4]
            rows.append(b"\x00" + bytes(rgb))
        raw = zlib.compress(b"".join(rows), 6)

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n")
            out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            out.write(chunk(b"IDAT", raw))
            out.write(chunk(b"IEND", b""))


def start_xvfb(fbdir):
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-br", "-fbdir", fbdir, "-screen", "0",
         "%dx%dx24" % SCREEN], pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        server.kill()
        raise SystemExit("Xvfb did not start")
    return server, ":" + number


def start_bus(env):
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"], stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, env=env, text=True)
    address = bus.stdout.readline().strip()
    return bus, address


def stop(process):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def cpu_seconds(pid):
    """The processor time the process has used so far (all its threads, user and system)."""
    try:
        with open("/proc/%d/stat" % pid) as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    except OSError:
        return float("nan")


def new_profile(template=None):
    profile = tempfile.mkdtemp(prefix="vantelo-start-")
    if template:
        shutil.copytree(template, profile, dirs_exist_ok=True)
    return profile


def one_launch(program, display, screen, threshold, png, template=None, shared=None):
    profile = shared or new_profile(template)
    env = dict(os.environ)
    for name in ("QT_QPA_PLATFORM", "QT_QUICK_BACKEND", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"):
        env.pop(name, None)
    env.update(DISPLAY=display, HOME=profile, XDG_DATA_HOME=profile + "/data", XDG_CONFIG_HOME=profile + "/config",
               XDG_CACHE_HOME=profile + "/cache", XDG_RUNTIME_DIR=profile + "/run")
    os.makedirs(profile + "/run", mode=0o700, exist_ok=True)
    os.chmod(profile + "/run", 0o700)
    bus, address = start_bus(env)
    env["DBUS_SESSION_BUS_ADDRESS"] = address
    try:
        began = time.monotonic()
        app = subprocess.Popen(program, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            while time.monotonic() - began < DEADLINE:
                if screen.painted_share() >= threshold:
                    took = time.monotonic() - began
                    cpu = cpu_seconds(app.pid)
                    if png:
                        screen.save_png(png)
                    return took, cpu
                if app.poll() is not None:
                    raise SystemExit("%s ended before drawing (exit %s)" % (program[0], app.returncode))
                time.sleep(0.002)
            raise SystemExit("no frame within %.0f s" % DEADLINE)
        finally:
            stop(app)
    finally:
        stop(bus)
        if not shared:
            shutil.rmtree(profile, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--png")
    parser.add_argument("--label", default="program")
    parser.add_argument("--profile", help="a folder each fresh profile starts as a copy of")
    parser.add_argument("--warm", action="store_true",
                        help="one shared profile: a cold first launch, then --runs warm ones")
    # The share of the screen the first frame covers at least: the window
    # opens at its default 1000x600 on an empty 1280x800 screen (0.59), and
    # a frame counts once it is nearly all on screen.
    parser.add_argument("--threshold", type=float, default=0.5)
    parser.add_argument("--versus", help="a second program, launched in turn with the first")
    parser.add_argument("program", nargs="+")
    args = parser.parse_args()

    programs = [(args.label, args.program, args.png)]
    if args.versus:
        versus_png = None
        if args.png:
            stem, ext = os.path.splitext(args.png)
            versus_png = stem + "-versus" + ext
        programs.append((args.label + " [versus]", shlex.split(args.versus), versus_png))

    fbdir = tempfile.mkdtemp(prefix="vantelo-fb-")
    server, display = start_xvfb(fbdir)
    shared = {}
    try:
        screen = Screen(os.path.join(fbdir, "Xvfb_screen0"))
        if args.warm:
            shared = {label: new_profile(args.profile) for label, _, _ in programs}
        times = {label: [] for label, _, _ in programs}
        cpus = {label: [] for label, _, _ in programs}
        for _ in range(args.runs + (1 if args.warm else 0)):
            for label, program, png in programs:
                took, cpu = one_launch(program, display, screen, args.threshold, png, args.profile,
                                       shared.get(label))
                times[label].append(took)
                cpus[label].append(cpu)
                # The next run starts on an empty screen again.
                deadline = time.monotonic() + 5
                while screen.painted_share() > 0 and time.monotonic() < deadline:
                    time.sleep(0.01)
        for label, _, _ in programs:
            report(label, times[label], cpus[label], args.warm)
    finally:
        for profile in shared.values():
            shutil.rmtree(profile, ignore_errors=True)
        stop(server)
        shutil.rmtree(fbdir, ignore_errors=True)


def report(label, times, cpus, warm):
    if warm:
        print("%s, cold first launch: first frame after %.3f s, processor time %.3f s" % (label, times[0], cpus[0]))
        times, cpus = times[1:], cpus[1:]
        label += ", warm"
    print("%s: first frame after %s s; median %.3f s" %
          (label, ", ".join("%.3f" % t for t in times), statistics.median(times)))
    # The processor time spent until then depends far less on the machine's load.
    print("%s: processor time until the first frame: %s s; median %.3f s" %
          (label, ", ".join("%.2f" % c for c in cpus), statistics.median(cpus)))


if __name__ == "__main__":
    sys.exit(main())
