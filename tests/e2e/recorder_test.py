"""Recording the real game to video files: the demo for ten seconds of game time, a match until
Escape, and the failures (a name no container fits, a folder that does not exist, no encoder
on the path, the encoder killed mid-way). The files are checked with ffprobe and decoded with
ffmpeg: streams, size, rate and length, pictures that move and are right side up, and sound
that is loud where a shot is fired."""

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
            recorded = game.wait_for_line(r"^Recorded [0-9]+ frames", 1)
        frames = int(re.match(r"^Recorded ([0-9]+) frames", recorded).group(1))
        self.assertGreaterEqual(frames, 180)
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
            self.assertRegex(errors[0], r"^ERROR: The video encoder was killed by signal 9 \(Killed\); \"%s\" "
                             r"holds the [0-9]+ frames written before\.$" % re.escape(video))
        info = probe(video)
        self.assertEqual(len(streams_of(info, "video")), 1, info)
        self.assertGreaterEqual(int(streams_of(info, "video")[0]["nb_read_frames"]), 60)
        decoded = subprocess.run(["ffmpeg", "-v", "error", "-i", video, "-f", "null", "-"],
                                 capture_output=True, text=True, timeout=120)
        self.assertEqual(decoded.returncode, 0, decoded.stderr)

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
