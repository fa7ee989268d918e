"""The processes of a tour of the real program: a private X display whose
screen is read from its frame-buffer file, a private session bus with the
accessibility bus on it, the Subsonic server process and the program itself,
each with a fresh profile. Everything started here ends when the session
closes."""

import os
import signal
import struct
import subprocess
import tempfile
import time
import zlib

SCREEN_WIDTH = 1280
SCREEN_HEIGHT = 800


def _read_line(process, timeout, what):
    """The first line a child prints, within `timeout` seconds."""
    deadline = time.monotonic() + timeout
    fd = process.stdout.fileno()
    os.set_blocking(fd, False)
    data = b""
    while b"\n" not in data:
        if process.poll() is not None:
            raise RuntimeError(f"{what} ended with status {process.returncode}")
        if time.monotonic() > deadline:
            raise RuntimeError(f"{what} printed nothing within {timeout} s")
        try:
            chunk = os.read(fd, 4096)
        except BlockingIOError:
            chunk = None
        if chunk:
            data += chunk
        else:
            # Waiting for a child to print: a short pause between reads.
            time.sleep(0.02)
    return data.split(b"\n", 1)[0].decode().strip()


def _png(width, height, rgb_rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in rgb_rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


class Session:
    def __init__(self, app_binary, peer_binary, songs, user, password, log_dir):
        self.app_binary = app_binary
        self.peer_binary = peer_binary
        self.songs = songs
        self.user = user
        self.password = password
        self.log_dir = log_dir
        self._temp = tempfile.TemporaryDirectory(prefix="vantelo-tour-")
        self.root = self._temp.name
        self.profile = os.path.join(self.root, "profile")
        self.screen_dir = os.path.join(self.root, "screen")
        os.makedirs(self.screen_dir)
        self.display = None
        self.bus_address = None
        self.server_url = None
        self.radio_peer_binary = None
        self.radio_server_url = None
        self.app = None
        self._children = []
        self._env = None

    # ---- start-up

    def _spawn(self, args, env, log_name=None, stdout=None):
        stderr = subprocess.DEVNULL
        if log_name:
            stderr = open(os.path.join(self.log_dir, log_name), "wb")
        process = subprocess.Popen(args, env=env, stdin=subprocess.DEVNULL, stdout=stdout or subprocess.DEVNULL,
                                   stderr=stderr, start_new_session=True)
        self._children.append(process)
        return process

    def start_desktop(self):
        base = dict(os.environ)
        for name in ("QT_QPA_PLATFORM", "QT_QUICK_CONTROLS_STYLE", "AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS",
                     "WAYLAND_DISPLAY", "QML_IMPORT_PATH", "PULSE_SERVER"):
            base.pop(name, None)
        runtime = os.path.join(self.root, "runtime")
        os.makedirs(runtime, mode=0o700)
        base.update({"HOME": self.profile, "XDG_DATA_HOME": os.path.join(self.profile, "data"),
                     "XDG_CONFIG_HOME": os.path.join(self.profile, "config"),
                     "XDG_CACHE_HOME": os.path.join(self.profile, "cache"), "XDG_RUNTIME_DIR": runtime,
                     "TMPDIR": self.root})
        xvfb = self._spawn(["Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-br", "-fbdir", self.screen_dir,
                            "-screen", "0", f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}x24"], base, stdout=subprocess.PIPE)
        self.display = ":" + _read_line(xvfb, 20, "Xvfb")
        base["DISPLAY"] = self.display
        bus = self._spawn(["dbus-daemon", "--session", "--nofork", "--print-address"], base,
                          stdout=subprocess.PIPE)
        self.bus_address = _read_line(bus, 10, "dbus-daemon")
        base["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address
        # The accessibility bus of this session, found by clients through the
        # session bus (an exported AT_SPI_BUS_ADDRESS keeps the program off it).
        self._spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], base, "at-spi.log")
        self._env = base
        self._start_keyring()
        # This process is the screen reader: it talks to the same buses.
        os.environ["DISPLAY"] = self.display
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)

    def _start_keyring(self):
        """An unlocked login keyring, as a signed-in desktop has: without it
        the bus starts one that asks for a new keyring's password in a
        window over the program."""
        keyring = subprocess.Popen(["gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"],
                                   env=self._env, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                   stderr=open(os.path.join(self.log_dir, "keyring.log"), "wb"),
                                   start_new_session=True)
        self._children.append(keyring)
        keyring.stdin.write(b"tour-keyring")
        keyring.stdin.close()
        deadline = time.monotonic() + 20
        while not self._bus_has("org.freedesktop.secrets"):
            if keyring.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("the keyring did not come up on the session bus")
            time.sleep(0.05)

    def _bus_has(self, name):
        reply = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                                "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", f"string:{name}"],
                               env=self._env, capture_output=True, text=True, timeout=10)
        return "boolean true" in reply.stdout

    def environment(self):
        """The variables of a program on this desktop."""
        return dict(self._env)

    def start_server(self):
        peer = self._spawn([self.peer_binary, str(self.songs), self.user, self.password], self._env,
                           "subsonic.log", stdout=subprocess.PIPE)
        self.server_url = _read_line(peer, 60, "the Subsonic server")
        return self.server_url

    def start_radio_server(self):
        """The second library's server, a Navidrome with internet radio
        stations, started once when a step first needs it."""
        if self.radio_server_url is None:
            if not self.radio_peer_binary:
                raise RuntimeError("no Navidrome server program given (--radio-peer)")
            peer = self._spawn([self.radio_peer_binary, self.user, self.password], self._env, "navidrome.log",
                               stdout=subprocess.PIPE)
            self.radio_server_url = _read_line(peer, 60, "the Navidrome server")
        return self.radio_server_url

    def radio_server_log(self):
        """What the Navidrome server was asked, a request a line."""
        with open(os.path.join(self.log_dir, "navidrome.log"), errors="replace") as f:
            return f.read()

    def start_app(self, extra_env=None):
        env = dict(self._env)
        env.update({"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_QUICK_BACKEND": "software",
                    "VANTELO_AUDIO_OUTPUT": "null",
                    "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "detect_leaks=0")})
        env.update(extra_env or {})
        self.app = self._spawn([self.app_binary], env, "vantelo.log")
        return self.app

    # ---- looking and typing

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self._env, check=True, timeout=30,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def _frame(self):
        """Xvfb's XWD frame buffer as it is now: data, pixel offset, width, height, stride."""
        with open(os.path.join(self.screen_dir, "Xvfb_screen0"), "rb") as f:
            data = f.read()
        field = lambda i: struct.unpack_from(">I", data, 4 * i)[0]
        return data, field(0) + field(19) * 12, field(4), field(5), field(12)

    def pixel(self, x, y):
        """The (r, g, b) of one point of the screen as it is now."""
        data, offset, _, _, stride = self._frame()
        at = offset + y * stride + x * 4
        return data[at + 2], data[at + 1], data[at]

    def screen_png(self, path):
        """Saves the screen as it is now as a PNG."""
        data, offset, width, height, stride = self._frame()
        rows = []
        for y in range(height):
            line = data[offset + y * stride: offset + y * stride + width * 4]
            # 32-bit pixels stored B, G, R, x.
            rgb = bytearray(width * 3)
            rgb[0::3] = line[2::4]
            rgb[1::3] = line[1::4]
            rgb[2::3] = line[0::4]
            rows.append(bytes(rgb))
        with open(path, "wb") as f:
            f.write(_png(width, height, rows))

    def server_log(self):
        """What the Subsonic server was asked, a request a line."""
        with open(os.path.join(self.log_dir, "subsonic.log"), errors="replace") as f:
            return f.read()

    def app_log(self, tail=4000):
        text = ""
        for folder, _, files in os.walk(self.profile):
            for name in files:
                if name.endswith(".log"):
                    with open(os.path.join(folder, name), errors="replace") as f:
                        text += f.read()
        return text[-tail:]

    # ---- the end

    def close(self):
        for process in reversed(self._children):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for process in reversed(self._children):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
        self._temp.cleanup()
