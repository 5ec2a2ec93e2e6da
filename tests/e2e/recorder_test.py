"""Recording the real game to video files: the demo for ten seconds of game time, a match until
Escape, a match ended by a signal or by its window destroyed from outside, and the failures (a
name no container fits, a folder that does not exist, a file that exists, no encoder on the path,
a start that fails later, the encoder killed mid-way, a file the encoder cannot write). The files
are checked with ffprobe and decoded with ffmpeg: streams, size, rate and length, pictures that
move and are right side up, and sound that is loud where a shot is fired."""

import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from game_folder import GameFolder  # noqa: E402
from play_support import difference, exactly, loud_moments, spread  # noqa: E402
from velkor_harness import Game, pixel_colors, read_wav, rms_per_window  # noqa: E402

EXIT_TIMEOUT = 600
LINE_TIMEOUT = 300
WIDTH, HEIGHT = 160, 120
FRAME = 1.0 / 60.0


def probe(path):
    """ffprobe's streams and format of a file, with the frames of each stream counted."""
    result = subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-show_streams", "-show_format",
                             "-of", "json", path], capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        raise AssertionError("ffprobe cannot read %s: %s" % (path, result.stderr))
    return json.loads(result.stdout)


def streams_of(info, kind):
    return [stream for stream in info["streams"] if stream["codec_type"] == kind]


def stream_end(stream):
    """Where a stream ends in seconds. An MP4's sound may start before 0 with the encoder's
    lead-in, which players skip; Matroska keeps where a stream ends as an "HH:MM:SS.fraction" tag."""
    if "duration" in stream:
        return float(stream.get("start_time", 0.0)) + float(stream["duration"])
    hours, minutes, seconds = stream["tags"]["DURATION"].split(":")
    return int(hours) * 3600 + int(minutes) * 60 + float(seconds)


def frame_png(video, index, path):
    """Frame number `index` of the video as a PNG."""
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", video, "-vf", "select=eq(n\\,%d)" % index,
                    "-frames:v", "1", path], check=True, capture_output=True, timeout=120)
    return path


def sound_of(video, folder):
    """The video's sound as a mono WAV, read with the harness."""
    wav = os.path.join(folder, "sound.wav")
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", video, "-vn", "-ac", "1", "-c:a", "pcm_s16le", wav],
                   check=True, capture_output=True, timeout=120)
    return read_wav(wav)


def encoder_child(game):
    """The process id of the encoder the game started."""
    pid = game.process.pid
    with open("/proc/%d/task/%d/children" % (pid, pid)) as children:
        ids = [int(child) for child in children.read().split()]
    for child in ids:
        with open("/proc/%d/comm" % child) as name:
            if name.read().strip() == "ffmpeg":
                return child
    raise AssertionError("the game runs no encoder (children %s)" % ids)


def recorded_frames(game):
    """The count of frames in the game's closing "Recorded N frames" line."""
    return int(re.match(r"^Recorded ([0-9]+) frames", game.wait_for_line(r"^Recorded [0-9]+ frames", 1)).group(1))


def incomplete_line(ending, video):
    """The error of a recording whose encoder did not finish, with the count of frames sent."""
    return (r"^ERROR: The video encoder %s after ([0-9]+) frames were sent to it; \"%s\" is incomplete\.$"
            % (ending, re.escape(video)))


def decodes_cleanly(test, video):
    decoded = subprocess.run(["ffmpeg", "-v", "error", "-i", video, "-f", "null", "-"],
                             capture_output=True, text=True, timeout=120)
    test.assertEqual(decoded.returncode, 0, decoded.stderr)
    test.assertEqual(decoded.stderr, "")


class Recorder(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="velkor_recorder_")
        if not os.environ.get("VELKOR_KEEP_SHOTS"):
            self.addCleanup(shutil.rmtree, self.folder, True)

    def path(self, name):
        return os.path.join(self.folder, name)

    def check_video(self, video, width, height, seconds, within=FRAME):
        """One H.264 stream of the size at 60 frames a second, with a frame for every 1/60 s
        and `seconds` long (within a frame), and one sound stream of the same length."""
        info = probe(video)
        videos, sounds = streams_of(info, "video"), streams_of(info, "audio")
        self.assertEqual(len(videos), 1, info)
        self.assertEqual(len(sounds), 1, info)
        picture = videos[0]
        self.assertEqual((picture["codec_name"], picture["width"], picture["height"]), ("h264", width, height))
        self.assertEqual(picture["r_frame_rate"], "60/1")
        self.assertEqual(int(picture["nb_read_frames"]), round(seconds * 60))
        self.assertAlmostEqual(stream_end(picture), seconds, delta=within)
        self.assertAlmostEqual(stream_end(sounds[0]), seconds, delta=within)
        return info

    def test_ten_seconds_of_the_demo(self):
        video = self.path("demo.mp4")
        args = ["--record", video, "--record-seconds", "10", str(WIDTH), str(HEIGHT), "demo"]
        with Game(args=args) as game:
            started = time.monotonic()
            status = game.wait_exit(EXIT_TIMEOUT)
            print("recorded 600 frames in %.0f s" % (time.monotonic() - started), file=sys.stderr)
            self.assertEqual(status, 0, game.output())
            # The time left is told once a wall second has gone by, which may come after the first
            # second of video when the frames come fast.
            game.wait_for_lines([r"^Recording: 1\.0 s, [0-9.]+ frames/s(, about .* left)?$",
                                 r"^Recording: [0-9.]+ s, [0-9.]+ frames/s, about .* left$",
                                 exactly('Recorded 600 frames (10 s) to "%s"' % video)], 1)
            told = [line.split(",")[0] for line in game.stdout_lines() if line.startswith("Recording: ")]
            self.assertEqual(len(told), len(set(told)), "a second of progress told twice: %s" % told)
        self.check_video(video, WIDTH, HEIGHT, 10.0)

        shots = [frame_png(video, index, self.path("frame_%03d.png" % index)) for index in (30, 300, 599)]
        for shot in shots:
            self.assertGreater(spread(shot), 0.02, "%s is empty" % shot)
            # Right side up: the sky above is bluer than the grass below.
            top, bottom = pixel_colors(shot, [(WIDTH // 2, 2), (WIDTH // 2, HEIGHT - 3)])
            self.assertGreater(top[2], bottom[2] + 40, "%s: sky %s, ground %s" % (shot, top, bottom))
        # Camera C circles and closes in from the first second.
        changes = [difference(a, b) for a, b in zip(shots, shots[1:])]
        self.assertTrue(all(change > 0.03 for change in changes), changes)

        # The tanks' engines run from the first frame to the last.
        levels = rms_per_window(sound_of(video, self.folder), 1.0)
        self.assertEqual(len(levels), 10)
        self.assertTrue(all(level > 0.005 for level in levels), levels)

    def test_a_match_until_escape_with_a_shot(self):
        video = self.path("match.mkv")
        with Game(args=["--record", video, str(WIDTH), str(HEIGHT)]) as game:
            game.window(LINE_TIMEOUT)
            game.wait_for_line(r"^Recording: 1\.0 s, [0-9.]+ frames/s$", LINE_TIMEOUT)
            game.click(1)
            game.wait_for_line(r"^Recording: 3\.0 s", LINE_TIMEOUT)
            self.assertEqual(game.press_escape_until_exit(EXIT_TIMEOUT), 0, game.output())
            frames = recorded_frames(game)
            told = game.wait_for_line(r"^Recorded [0-9]+ frames", 1)
        self.assertGreaterEqual(frames, 180)
        # The seconds to full precision, whatever the lines before (the render scale's) printed.
        self.assertAlmostEqual(float(re.search(r" \(([0-9.]+) s\)", told).group(1)), frames / 60.0, delta=0.001,
                               msg=told)
        # Matroska keeps times in milliseconds and does not skip the sound encoder's lead-in
        # (1024 samples), so its ends are good to two frames.
        self.check_video(video, WIDTH, HEIGHT, frames / 60.0, within=2 * FRAME)
        # The shot rings out once the click came, after the first second had been recorded;
        # before it only the engine is heard.
        moments = loud_moments(sound_of(video, self.folder))
        self.assertTrue(moments, "no loud moment")
        self.assertGreaterEqual(moments[0], 1.0, moments)

    def test_an_encoder_killed_mid_way_leaves_a_playable_file(self):
        video = self.path("cut.mp4")
        with Game(args=["--record", video, str(WIDTH), str(HEIGHT), "demo"]) as game:
            game.wait_for_line(r"^Recording: 2\.0 s", LINE_TIMEOUT)
            os.kill(encoder_child(game), signal.SIGKILL)
            self.assertEqual(game.wait_exit(EXIT_TIMEOUT), 1, game.output())
            errors = [line for line in game.stderr_lines() if line.startswith("ERROR")]
            self.assertEqual(len(errors), 1, game.output())
            # The frames sent are told, not claimed to be in the file: the encoder holds frames
            # back, and an MP4 keeps only whole fragments of a second.
            sent = re.match(incomplete_line(r"was killed by signal 9 \(Killed\)", video), errors[0])
            self.assertTrue(sent, game.output())
        info = probe(video)
        self.assertEqual(len(streams_of(info, "video")), 1, info)
        held = int(streams_of(info, "video")[0]["nb_read_frames"])
        self.assertGreaterEqual(held, 60)
        self.assertLessEqual(held, int(sent.group(1)))
        decodes_cleanly(self, video)

    def test_a_file_the_encoder_cannot_write_is_an_error(self):
        # A full disk: every write of the encoder fails with "No space left on device".
        video = self.path("full.mp4")
        os.symlink("/dev/full", video)
        with Game(args=["--record", video, "--record-seconds", "1", str(WIDTH), str(HEIGHT), "demo"]) as game:
            self.assertEqual(game.wait_exit(EXIT_TIMEOUT), 1, game.output())
            errors = [line for line in game.stderr_lines() if line.startswith("ERROR")]
            self.assertEqual(len(errors), 1, game.output())
            self.assertRegex(errors[0], incomplete_line("ended with status 1", video))
            self.assertIn("No space left on device", game.stderr.text())
            self.assertFalse([line for line in game.stdout_lines() if line.startswith("Recorded")], game.output())
        self.assertEqual(os.readlink(video), "/dev/full")

    def test_a_recording_never_replaces_a_file_nor_leaves_one_behind(self):
        existing = self.path("earlier.mp4")
        with open(existing, "wb") as old:
            old.write(b"an earlier recording")
        with Game(args=["--record", existing, "--record-seconds", "1", str(WIDTH), str(HEIGHT)]) as game:
            self.assertEqual(game.wait_exit(LINE_TIMEOUT), 1, game.output())
            self.assertIn('ERROR: Cannot record to "%s": it exists, and a recording never replaces a file '
                          '(remove it or choose another name).' % existing, game.stderr_lines(), game.output())
        with open(existing, "rb") as old:
            self.assertEqual(old.read(), b"an earlier recording")

        # Starts that fail after the name was checked: before the window (no display) and after
        # the encoder started (a shader missing from the set-up).
        with GameFolder() as folder:
            folder.remove("shaders/edgeDetection.frag")
            cases = [({"env": {"DISPLAY": ":4711"}}, "ERROR: Could not init glfw.", "stderr"),
                     ({"cwd": folder.path}, "ERROR: Could not load Shader: shaders/edgeDetection.frag", "stdout")]
            for where, message, stream in cases:
                video = self.path("never.mp4")
                with self.subTest(message=message), \
                        Game(args=["--record", video, str(WIDTH), str(HEIGHT)], **where) as game:
                    self.assertEqual(game.wait_exit(LINE_TIMEOUT), 1, game.output())
                    self.assertIn(message, getattr(game, stream + "_lines")(), game.output())
                    self.assertFalse(os.path.lexists(video), "a file was left behind")

    def test_a_stop_signal_finishes_the_recording_and_ends_with_its_status(self):
        # SIGINT goes to the whole process group, as Ctrl+C in a terminal sends it (the encoder
        # must not end with it).
        cases = [(signal.SIGTERM, os.kill, 143), (signal.SIGINT, os.killpg, 130), (signal.SIGHUP, os.kill, 129)]
        for number, send, status in cases:
            video = self.path("stopped_%d.mp4" % number)
            with self.subTest(signal=number.name):
                with Game(args=["--record", video, str(WIDTH), str(HEIGHT)]) as game:
                    game.wait_for_line(r"^Recording: 1\.0 s", LINE_TIMEOUT)
                    send(game.process.pid, number)
                    self.assertEqual(game.wait_exit(EXIT_TIMEOUT), status, game.output())
                    game.wait_for_line(exactly("Ending on signal %d (%s)." % (number, signal.strsignal(number))), 1)
                    frames = recorded_frames(game)
                    self.assertFalse(game.stderr_lines(), game.output())
                self.assertGreaterEqual(frames, 60)
                self.check_video(video, WIDTH, HEIGHT, frames / 60.0)
                decodes_cleanly(self, video)

    def test_a_window_destroyed_from_outside_ends_with_a_clear_line(self):
        video = self.path("killed_window.mp4")
        with Game(args=["--record", video, str(WIDTH), str(HEIGHT)]) as game:
            window = game.window(LINE_TIMEOUT)
            # Two seconds counted: the frames being read back when the display goes (a frame or
            # two) are lost, so the file holds well over one second's 60.
            game.wait_for_line(r"^Recording: 2\.0 s", LINE_TIMEOUT)
            subprocess.run(["xdotool", "windowkill", window], check=True, capture_output=True, timeout=30)
            self.assertEqual(game.wait_exit(EXIT_TIMEOUT), 1, game.output())
            self.assertEqual(game.stderr_lines(), ["ERROR: The connection to the display was lost (the window was "
                                                   "destroyed from outside, or the X server ended)."], game.output())
            frames = recorded_frames(game)
        # The frames still being read back went with the display; the rest is a finished file.
        self.assertGreaterEqual(frames, 60)
        self.assertEqual(int(streams_of(probe(video), "video")[0]["nb_read_frames"]), frames)
        decodes_cleanly(self, video)

    def test_failures_before_recording_name_their_cause(self):
        empty_path = self.path("no_programs")
        os.mkdir(empty_path)
        cases = [
            (["--record", self.path("clip.avi")], {},
             'ERROR: Cannot record to "%s": the name must end in .mp4, .webm or .mkv.' % self.path("clip.avi")),
            (["--record", self.path("missing/clip.mp4")], {},
             'ERROR: Cannot write the recording "%s": No such file or directory.' % self.path("missing/clip.mp4")),
            (["--record", self.path("clip.webm")], {"PATH": empty_path},
             'ERROR: Cannot record: the video encoder could not start "ffmpeg": No such file or directory '
             '(it comes with the ffmpeg package).'),
        ]
        for args, env, message in cases:
            with self.subTest(message=message), Game(args=args + [str(WIDTH), str(HEIGHT)], env=env) as game:
                self.assertEqual(game.wait_exit(LINE_TIMEOUT), 1, game.output())
                self.assertIn(message, game.stderr_lines(), game.output())
                self.assertFalse(os.path.exists(self.path("clip.webm")), "a file was left behind")


if __name__ == "__main__":
    unittest.main()
