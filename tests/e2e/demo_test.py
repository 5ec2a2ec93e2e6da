"""The scripted demo in the real game under Xvfb: started with a third word after the size, it
runs from clock time 0 past 110 with its camera cuts, its tanks driving and firing and the
second tank blowing itself up, all heard, and it keeps running after the script has ended."""

import os
import re
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from play_support import STARTUP_TIMEOUT, difference, loud_moments, shots_folder, spread  # noqa: E402
from velkor_harness import Game  # noqa: E402

WIDTH, HEIGHT = 480, 360
# The last camera cut is at 110 s of game clock; run a little past it.
RUN_PAST = 114.0
FRAME_TIME = re.compile(r"^frametime: ([0-9.e+-]+)ms")


class Demo(unittest.TestCase):
    def setUp(self):
        self.shots = shots_folder(self, "demo")

    def clock_at_least(self, game):
        """Seconds of game clock that have surely passed: the sum of the printed frame times
        (the clock advances by each frame time and only wraps at 200)."""
        total = 0.0
        for line in game.stdout_lines():
            match = FRAME_TIME.match(line)
            if match:
                total += float(match.group(1)) / 1000.0
        return total

    def test_the_demo_plays_past_its_last_cut(self):
        with Game(args=[str(WIDTH), str(HEIGHT), "demo"], capture_sound=True) as game:
            # The frame time is switched on during the set-up, so the very first frame reports.
            game.window(STARTUP_TIMEOUT)
            window_shown = time.monotonic()
            game.tap("F2")
            game.wait_for_lines(["^\\[DEMO\\] you are executing './velkor'$", "^Game starting with 1 Players$",
                                 "^Display Frame Time: 1$"], STARTUP_TIMEOUT)
            first_frame = FRAME_TIME.match(game.wait_for_line(FRAME_TIME.pattern, STARTUP_TIMEOUT))
            set_up = time.monotonic() - window_shown
            # The first step starts when the set-up ends: it holds none of the set-up's seconds.
            self.assertLess(float(first_frame.group(1)) / 1000.0, 0.5 * set_up, game.output())
            # The first frame is on the screen once the second begins.
            game.wait_for_lines([FRAME_TIME.pattern] * 2, STARTUP_TIMEOUT)

            shots = []
            deadline = time.monotonic() + RUN_PAST + STARTUP_TIMEOUT
            while self.clock_at_least(game) < RUN_PAST:
                self.assertTrue(game.running(), game.output())
                self.assertLess(time.monotonic(), deadline, "the demo clock did not reach %.0f s" % RUN_PAST)
                shots.append(game.screenshot(os.path.join(self.shots, "at_%03d.png" % len(shots))))
                time.sleep(8.0)
            shots.append(game.screenshot(os.path.join(self.shots, "end.png")))
            self.assertTrue(game.running(), game.output())
            self.assertEqual(game.press_escape_until_exit(STARTUP_TIMEOUT), 0, game.output())
            self.assertFalse([line for line in game.stderr_lines() if line.startswith("ERROR")], game.output())

            for shot in shots:
                self.assertGreater(spread(shot), 0.02, "%s is empty" % shot)
            # The cameras cut between tanks and the art installation: the views along the way
            # are far from all alike.
            changes = [difference(a, b) for a, b in zip(shots, shots[1:])]
            self.assertGreaterEqual(len([c for c in changes if c > 0.05]), 3, "changes %s" % changes)

            # Engines all along; shots from 50 s on and the explosion at 82 s stand out.
            moments = loud_moments(game.sound())
            self.assertGreaterEqual(len(moments), 5, "loud moments at %s" % moments)


if __name__ == "__main__":
    unittest.main()
