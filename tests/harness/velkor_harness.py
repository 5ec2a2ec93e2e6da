"""Drives the real game binary headless for end-to-end tests (Python 3, standard library only).

The tests run inside xvfb-run, so DISPLAY is set; the server runs with -noreset, so it never
resets between two games (a game connecting during a reset would find no display). A test
starts the game from the build folder, waits for lines it prints, finds its window, sends keys
and mouse events through xdotool, takes screenshots with ImageMagick's `import`, feeds virtual
gamepads through the preloaded fake-pad library, and can capture the sound it plays with OpenAL
Soft's wave backend.

    with Game(args=["800", "600"], pads=[Pad(0)], capture_sound=True) as game:
        game.wait_for_line("Game starting with")
        assert game.press_escape_until_exit() == 0
        loudness = rms_per_window(game.sound(), 0.05)

Paths come from the environment CTest sets: VELKOR_BUILD_DIR (the folder with the game, its
shaders/ and content/) and VELKOR_FAKE_PADS_LIBRARY (the preload library).
"""

import array
import math
import os
import re
import shutil
import signal
import struct
import subprocess
import tempfile
import threading
import time

DEFAULT_TIMEOUT = 60.0


class HarnessError(AssertionError):
    """Something the test waited for did not happen in time."""


def build_dir():
    return os.environ.get("VELKOR_BUILD_DIR", os.getcwd())


def fake_pads_library():
    default = os.path.join(build_dir(), "libvelkor_fake_pads.so")
    return os.environ.get("VELKOR_FAKE_PADS_LIBRARY", default)


class Pad:
    """One virtual joystick at a GLFW joystick index (0-15)."""

    def __init__(self, index, axes=(0.0,) * 6, buttons=(0,) * 14, hats=(0,), gamepad=True,
                 name="Velkor Virtual Pad"):
        self.index = index
        self.axes = list(axes)
        self.buttons = list(buttons)
        self.hats = list(hats)
        self.gamepad = gamepad
        self.name = name

    def line(self):
        def joined(values):
            return ",".join(str(v) for v in values)
        return "%d gamepad=%d axes=%s buttons=%s hats=%s name=%s" % (
            self.index, 1 if self.gamepad else 0, joined(self.axes), joined(self.buttons),
            joined(self.hats), self.name.replace(" ", "_"))


def write_pads(path, pads):
    """Writes the fake-pad state file atomically, so the game never reads half a file."""
    temporary = path + ".new"
    with open(temporary, "w") as out:
        out.write("# index gamepad=0|1 axes=... buttons=... hats=... name=...\n")
        for pad in pads:
            out.write(pad.line() + "\n")
    os.replace(temporary, path)


class _LineReader:
    """Collects the lines of one output stream on a thread, so pipes never fill up."""

    def __init__(self, stream):
        self.lines = []
        self._condition = threading.Condition()
        self._closed = False
        self._thread = threading.Thread(target=self._run, args=(stream,), daemon=True)
        self._thread.start()

    def _run(self, stream):
        for raw in iter(stream.readline, b""):
            with self._condition:
                self.lines.append(raw.decode("utf-8", "replace").rstrip("\r\n"))
                self._condition.notify_all()
        with self._condition:
            self._closed = True
            self._condition.notify_all()

    def wait_for(self, pattern, timeout, start=0):
        """Index and text of the first line from `start` on that matches the regular expression."""
        regex = re.compile(pattern)
        deadline = time.monotonic() + timeout
        with self._condition:
            index = start
            while True:
                while index < len(self.lines):
                    if regex.search(self.lines[index]):
                        return index, self.lines[index]
                    index += 1
                remaining = deadline - time.monotonic()
                if self._closed or remaining <= 0:
                    return None
                self._condition.wait(remaining)

    def join(self, timeout):
        self._thread.join(timeout)

    def text(self):
        with self._condition:
            return "\n".join(self.lines)


class Game:
    """The game binary running under the current DISPLAY. Use it as a context manager: the
    process is killed on leaving the block if it still runs, and the temporary files go."""

    def __init__(self, args=(), pads=None, capture_sound=False, binary=None, window_name="^Velkor$",
                 env=None, cwd=None, quality="ultra"):
        # The game sees itself started as "./velkor" from its folder, as a player would.
        self.binary = binary or "./velkor"
        # The game is played at `quality` (the full picture the tests' pictures are judged by)
        # unless the arguments name a level; None leaves the game its own default (auto).
        asked = any(arg == "--quality" or arg.startswith("--quality=") for arg in args)
        game = os.path.basename(self.binary) == "velkor"
        self.args = (["--quality", quality] if quality and game and not asked else []) + list(args)
        self.cwd = cwd or build_dir()
        self.window_name = window_name
        self.capture_sound = capture_sound
        self.extra_env = dict(env or {})
        self.workdir = tempfile.mkdtemp(prefix="velkor_e2e_")
        self.pads_file = os.path.join(self.workdir, "pads.txt")
        self.wav_file = os.path.join(self.workdir, "sound.wav")
        write_pads(self.pads_file, pads or [])
        self.process = None
        self.stdout = None
        self.stderr = None
        self._window = None
        self.peak_memory_mb = None

    # Life cycle

    def start(self):
        env = dict(os.environ)
        env["VELKOR_FAKE_PADS"] = self.pads_file
        env["LD_PRELOAD"] = fake_pads_library()
        if self.capture_sound:
            config = os.path.join(self.workdir, "alsoft.conf")
            with open(config, "w") as out:
                out.write("[wave]\nfile = %s\n" % self.wav_file)
            env["ALSOFT_DRIVERS"] = "wave"
            env["ALSOFT_CONF"] = config
        else:
            env.setdefault("ALSOFT_DRIVERS", "null")
        # No settings file of the player's: a test that wants one passes XDG_CONFIG_HOME.
        env["XDG_CONFIG_HOME"] = os.path.join(self.workdir, "config")
        env.update(self.extra_env)
        self.process = subprocess.Popen([self.binary] + self.args, cwd=self.cwd, env=env,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, start_new_session=True)
        self.stdout = _LineReader(self.process.stdout)
        self.stderr = _LineReader(self.process.stderr)
        return self

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.kill()
        if self.process is not None:
            self.process.stdout.close()
            self.process.stderr.close()
        shutil.rmtree(self.workdir, ignore_errors=True)
        return False

    def running(self):
        return self.process is not None and self.process.poll() is None

    def kill(self):
        """Ends the game and everything it started, if it still runs."""
        if self.running():
            try:
                os.killpg(self.process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        if self.process is not None:
            self.process.wait(10)
            self.stdout.join(5)
            self.stderr.join(5)

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        """The exit status; kills the game and fails when it does not end in time. When this
        call is what sees the game end, `peak_memory_mb` then holds its peak resident memory."""
        deadline = time.monotonic() + timeout
        while self.process.returncode is None:
            if not self._reap_with_usage():
                if time.monotonic() > deadline:
                    self.kill()
                    raise HarnessError("the game did not end within %.0f s\n%s" % (timeout, self.output()))
                time.sleep(0.05)
        self.stdout.join(5)
        self.stderr.join(5)
        return self.process.returncode

    def _reap_with_usage(self):
        """Collects the ended game with its resource usage; False while it still runs."""
        try:
            pid, status, usage = os.wait4(self.process.pid, os.WNOHANG)
        except ChildProcessError:
            # Reaped already (by a poll): the status is known, the usage is not.
            self.process.wait()
            return True
        if pid == 0:
            return False
        self.process.returncode = os.waitstatus_to_exitcode(status)
        # Linux gives the peak in kilobytes.
        self.peak_memory_mb = usage.ru_maxrss / 1024.0
        return True

    # What the game printed

    def wait_for_line(self, pattern, timeout=DEFAULT_TIMEOUT, stream="stdout"):
        """The first printed line matching the regular expression; fails after `timeout`."""
        found = self._reader(stream).wait_for(pattern, timeout)
        if found is None:
            raise HarnessError("no line matching %r on %s within %.0f s\n%s" % (
                pattern, stream, timeout, self.output()))
        return found[1]

    def wait_for_lines(self, patterns, timeout=DEFAULT_TIMEOUT, stream="stdout"):
        """Waits for lines matching each pattern, in this order."""
        reader = self._reader(stream)
        deadline = time.monotonic() + timeout
        start = 0
        lines = []
        for pattern in patterns:
            found = reader.wait_for(pattern, max(0.0, deadline - time.monotonic()), start)
            if found is None:
                raise HarnessError("no line matching %r (in order) on %s\n%s" % (
                    pattern, stream, self.output()))
            start = found[0] + 1
            lines.append(found[1])
        return lines

    def stdout_lines(self):
        return list(self.stdout.lines)

    def stderr_lines(self):
        return list(self.stderr.lines)

    def output(self):
        return "--- stdout ---\n%s\n--- stderr ---\n%s" % (self.stdout.text(), self.stderr.text())

    def _reader(self, stream):
        return self.stdout if stream == "stdout" else self.stderr

    # Window, keyboard and mouse

    def window(self, timeout=DEFAULT_TIMEOUT):
        """The X window id of the game's window, once it is mapped."""
        if self._window is not None:
            return self._window
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            result = _xdotool("search", "--onlyvisible", "--name", self.window_name)
            ids = result.stdout.split()
            if ids:
                self._window = ids[0]
                return self._window
            if not self.running():
                break
            time.sleep(0.1)
        raise HarnessError("no window named %r\n%s" % (self.window_name, self.output()))

    def window_size(self):
        """(width, height) of the game's window."""
        result = _xdotool("getwindowgeometry", "--shell", self.window())
        values = dict(line.split("=", 1) for line in result.stdout.split() if "=" in line)
        return int(values["WIDTH"]), int(values["HEIGHT"])

    def key(self, *keys, hold=0.1):
        """Presses each key (xdotool key names: Escape, Return, F2, w, ...) and releases it
        `hold` seconds later."""
        sent = True
        for key in keys:
            sent = self.key_down(key) and sent
            time.sleep(hold)
            sent = self.key_up(key) and sent
        return sent

    def press_escape_until_exit(self, timeout=DEFAULT_TIMEOUT):
        """Taps Escape once, pressed and released well within one frame as a player would,
        and waits for the game to end; the exit status."""
        self.tap("Escape")
        return self.wait_exit(timeout)

    def tap(self, key):
        """Presses and releases a key at once (a dozen milliseconds apart). When the game closed
        its window on the press, the release finds no window: the key is then let go on the
        whole display, or the X server would hold it down for the next window it shows."""
        if self._send("key", key):
            return True
        _xdotool("keyup", key)
        return False

    def key_down(self, key):
        return self._send("keydown", key)

    def key_up(self, key):
        return self._send("keyup", key)

    def hold_key(self, key, seconds):
        self.key_down(key)
        time.sleep(seconds)
        self.key_up(key)

    def mouse_move(self, x, y):
        """Moves the pointer to window coordinates."""
        return _xdotool("mousemove", "--window", self.window(), str(x), str(y)).returncode == 0

    def click(self, button=1):
        """Clicks a mouse button (1 left, 2 middle, 3 right, 4/5 scroll) where the pointer is."""
        return _xdotool("click", "--window", self.window(), str(button)).returncode == 0

    def _send(self, command, *keys):
        # Events go straight to the window; an error after the game closed it is no failure.
        return _xdotool(command, "--window", self.window(), *keys).returncode == 0

    # Screenshots and sound

    def screenshot(self, path, whole_screen=False):
        """Writes a PNG of the game's window (or the whole screen) and returns its path."""
        target = "root" if whole_screen else self.window()
        result = subprocess.run(["import", "-window", target, path], capture_output=True, timeout=60)
        if result.returncode != 0:
            raise HarnessError("screenshot failed: %s" % result.stderr.decode("utf-8", "replace"))
        return path

    def set_pads(self, pads):
        """Changes the virtual gamepads while the game runs."""
        write_pads(self.pads_file, pads)

    def sound(self):
        """The captured sound (read after the game ended, when the file is complete)."""
        if not self.capture_sound:
            raise HarnessError("the game was started without capture_sound=True")
        return read_wav(self.wav_file)


def _xdotool(*args):
    return subprocess.run(["xdotool"] + list(args), capture_output=True, text=True, timeout=30)


# Images

def pixel_colors(png_path, points):
    """The (r, g, b) colours at the given (x, y) points of an image, read through ImageMagick."""
    colors = []
    for x, y in points:
        result = subprocess.run(["convert", png_path, "-format", "%[fx:int(255*r)],%[fx:int(255*g)],"
                                 "%[fx:int(255*b)]", "-crop", "1x1+%d+%d" % (x, y), "info:"],
                                capture_output=True, text=True, timeout=60)
        colors.append(tuple(int(v) for v in result.stdout.strip().split(",")))
    return colors


def image_mean(png_path):
    """The mean brightness of an image, 0 (black) to 1 (white)."""
    result = subprocess.run(["convert", png_path, "-colorspace", "Gray", "-format", "%[fx:mean]", "info:"],
                            capture_output=True, text=True, timeout=60)
    return float(result.stdout.strip())


# Sound

class Wav:
    """Mono samples (first channel) scaled to -1..1, and their rate."""

    def __init__(self, sample_rate, channels, samples):
        self.sample_rate = sample_rate
        self.channels = channels
        self.samples = samples

    def seconds(self):
        return len(self.samples) / float(self.sample_rate) if self.sample_rate else 0.0


def _decode_samples(data, tag, bits, channels):
    if tag == 3 and bits == 32:
        values = array.array("f", data[:len(data) // 4 * 4])
    elif bits == 16:
        values = [v / 32768.0 for v in array.array("h", data[:len(data) // 2 * 2])]
    elif bits == 32:
        values = [v / 2147483648.0 for v in array.array("i", data[:len(data) // 4 * 4])]
    elif bits == 8:
        values = [(v - 128) / 128.0 for v in data]
    else:
        raise HarnessError("unsupported WAV sample size %d" % bits)
    return list(values[::channels])


def read_wav(path):
    """Reads the WAV the wave backend wrote: PCM 8/16/32-bit or float, plain or extensible.
    A data chunk whose size was never filled in is read to the end of the file."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 12 or data[0:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise HarnessError("%s is no WAV file" % path)
    fmt = None
    at = 12
    while at + 8 <= len(data):
        chunk, size = data[at:at + 4], struct.unpack_from("<I", data, at + 4)[0]
        body = at + 8
        if chunk == b"fmt ":
            tag, channels, rate = struct.unpack_from("<HHI", data, body)
            bits = struct.unpack_from("<H", data, body + 14)[0]
            if tag == 0xFFFE and size >= 26:
                tag = struct.unpack_from("<H", data, body + 24)[0]
            fmt = (tag, channels, rate, bits)
        elif chunk == b"data" and fmt is not None:
            end = body + size if size and body + size <= len(data) else len(data)
            tag, channels, rate, bits = fmt
            frame = channels * bits // 8
            usable = (end - body) // frame * frame
            return Wav(rate, channels, _decode_samples(data[body:body + usable], tag, bits, channels))
        at = body + size + (size % 2)
    raise HarnessError("%s has no sound data" % path)


def rms_per_window(wav, seconds):
    """Root mean square of each consecutive window of `seconds` length."""
    window = max(1, int(seconds * wav.sample_rate))
    result = []
    for start in range(0, len(wav.samples) - window + 1, window):
        part = wav.samples[start:start + window]
        result.append(math.sqrt(sum(v * v for v in part) / window))
    return result
