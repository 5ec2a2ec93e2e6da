"""Master volume and pause in the real game under Xvfb, in one start with the sound captured:
--mute starts silent and M lets the --volume 50 level through, = raises it in steps of ten to
twice that level, P holds the picture (with the PAUSED sign over it), the game clock and every
sound, and P again lets them go on; M mutes once more. The captured sound shows each stretch."""

import os
import re
import statistics
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from frame_counting import play_for, show_frame_times, wait_frames  # noqa: E402
from play_support import LINE_TIMEOUT, STARTUP_TIMEOUT, changed_pixels, exactly, shots_folder  # noqa: E402
from velkor_harness import Game, rms_per_window  # noqa: E402

WIDTH, HEIGHT = 320, 240
# Long enough stretches of sound to measure: the game plays on for at least this long.
STRETCH = 2.0
WINDOW = 0.05


def silent(level):
    return level < 1e-5


def stretches(levels):
    """(first, last) window indexes of each run of sounding windows."""
    runs, start = [], None
    for index, level in enumerate(levels + [0.0]):
        if not silent(level) and start is None:
            start = index
        elif silent(level) and start is not None:
            runs.append((start, index - 1))
            start = None
    return runs


class VolumeAndPause(unittest.TestCase):
    def setUp(self):
        self.shots = shots_folder(self, "volume_pause")

    def press(self, game, key, line):
        """Presses the key, waits for its exact line and returns when it was seen."""
        printed = len(game.stdout_lines())
        game.key(key)
        # The same line may have been printed before: only one after the key counts.
        self.assertIsNotNone(game.stdout.wait_for(exactly(line), LINE_TIMEOUT, printed), game.output())
        return time.monotonic()

    def play_on(self, game, seconds=STRETCH):
        play_for(game, seconds, LINE_TIMEOUT)

    def shot(self, game, name):
        wait_frames(game, 2, LINE_TIMEOUT)
        return game.screenshot(os.path.join(self.shots, name + ".png"))

    def pause_line(self, game, word):
        line = game.wait_for_line(r"^Game %s at \d+\.\d\d s$" % word, LINE_TIMEOUT)
        return float(re.search(r"at (\S+) s", line).group(1))

    def test_volume_keys_and_pause(self):
        args = ["--volume", "50", "--mute", str(WIDTH), str(HEIGHT)]
        with Game(args=args, capture_sound=True) as game:
            game.wait_for_line(exactly("Game starting with 1 Players"), STARTUP_TIMEOUT)
            show_frame_times(game, STARTUP_TIMEOUT)
            self.play_on(game)

            unmuted = self.press(game, "m", "Volume: 50%")
            self.play_on(game)
            raising = time.monotonic()
            for percent in range(60, 101, 10):
                self.press(game, "equal", "Volume: %d%%" % percent)
            full = time.monotonic()
            self.play_on(game)

            running = self.shot(game, "running")
            game.key("p")
            paused_at = self.pause_line(game, "paused")
            paused = [self.shot(game, "paused_%d" % i) for i in range(2)]
            self.play_on(game)
            still = self.shot(game, "paused_later")
            game.key("p")
            resumed_at = self.pause_line(game, "resumed")
            self.play_on(game)
            self.press(game, "minus", "Volume: 90%")
            self.press(game, "m", "Volume: muted")
            self.play_on(game, 1.0)
            self.assertEqual(game.press_escape_until_exit(STARTUP_TIMEOUT), 0, game.output())
            levels = rms_per_window(game.sound(), WINDOW)

        # The picture stood still while paused, with the sign over what was there before.
        self.assertEqual(changed_pixels(paused[0], paused[1]), 0)
        self.assertEqual(changed_pixels(paused[0], still), 0)
        self.assertGreater(changed_pixels(running, paused[0]), WIDTH * HEIGHT * 0.05)
        # The clock too: it resumed where it stopped.
        self.assertEqual(paused_at, resumed_at)

        runs = stretches(levels)
        # Muted, then sound until the pause, silence, sound until the mute, silence.
        self.assertEqual(len(runs), 2, [(a * WINDOW, b * WINDOW) for a, b in runs])
        (first, last), (again, end) = runs
        self.assertGreater((last - first) * WINDOW, 2 * STRETCH)
        self.assertGreater((end - again) * WINDOW, STRETCH)
        # The first stretch starts with M at 50 % and reaches 100 % after the = presses.
        half = statistics.median(levels[first + 4:first + int((raising - unmuted) / WINDOW) - 4])
        whole = statistics.median(levels[first + int((full - unmuted) / WINDOW) + 4:last - 4])
        self.assertAlmostEqual(half / whole, 0.5, delta=0.15)


if __name__ == "__main__":
    unittest.main(verbosity=2)
