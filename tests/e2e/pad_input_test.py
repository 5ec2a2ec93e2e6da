"""Four players on virtual pads that misbehave or press together, in the real game under Xvfb:
sticks that report no number (NaN) for a few frames leave their player's view drawn once they
report numbers again, and Start pressed on all four pads in the same frame pauses the match
once, as does pressing it again to resume."""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from frame_counting import show_frame_times, wait_frames  # noqa: E402
from play_support import LINE_TIMEOUT, STARTUP_TIMEOUT, exactly, quadrants, shots_folder, spread  # noqa: E402
from velkor_harness import Game, Pad  # noqa: E402

WIDTH, HEIGHT = 320, 240
# GLFW's gamepad layout: left X, left Y, right X, right Y, triggers (at rest -1).
AT_REST = (0.0, 0.0, 0.0, 0.0, -1.0, -1.0)
NO_NUMBERS = (float("nan"),) * 4 + (-1.0, -1.0)
START = 7
PAUSE_LINE = re.compile(r"^Game (paused|resumed) at \d+\.\d\d s$")


def pad(index, axes=AT_REST, pressed=()):
    return Pad(index, axes=axes, buttons=[1 if b in pressed else 0 for b in range(15)])


class PadInput(unittest.TestCase):
    def setUp(self):
        self.shots = shots_folder(self, "pad_input")

    def views(self, game, name):
        shot = game.screenshot(os.path.join(self.shots, name + ".png"))
        return quadrants(shot, WIDTH, HEIGHT, os.path.join(self.shots, name))

    def pause_lines(self, game):
        return [line for line in game.stdout_lines() if PAUSE_LINE.match(line)]

    def press_start_on_every_pad(self, game, word):
        """All four Starts go down in one change of the pads (so in one frame), stay down for two
        frames and come up together."""
        game.set_pads([pad(i, pressed=(START,)) for i in range(4)])
        game.wait_for_line(r"^Game %s at " % word, LINE_TIMEOUT)
        wait_frames(game, 2, LINE_TIMEOUT)
        game.set_pads([pad(i) for i in range(4)])
        wait_frames(game, 2, LINE_TIMEOUT)

    def test_sticks_without_numbers_and_four_starts_at_once(self):
        pads = [pad(i) for i in range(4)]
        with Game(args=[str(WIDTH), str(HEIGHT)], pads=pads) as game:
            game.wait_for_line(exactly("Game starting with 4 Players"), STARTUP_TIMEOUT)
            show_frame_times(game, STARTUP_TIMEOUT)

            # Player 2's sticks report NaN for three frames, then rest again.
            pads[1] = pad(1, axes=NO_NUMBERS)
            game.set_pads(pads)
            wait_frames(game, 3, LINE_TIMEOUT)
            pads[1] = pad(1)
            game.set_pads(pads)
            wait_frames(game, 2, LINE_TIMEOUT)
            for i, view in enumerate(self.views(game, "after_nan")):
                self.assertGreater(spread(view), 0.02, "viewport %d is empty (%s)" % (i, view))

            self.press_start_on_every_pad(game, "paused")
            self.assertEqual([PAUSE_LINE.match(line).group(1) for line in self.pause_lines(game)], ["paused"],
                             game.output())
            self.press_start_on_every_pad(game, "resumed")
            self.assertEqual([PAUSE_LINE.match(line).group(1) for line in self.pause_lines(game)],
                             ["paused", "resumed"], game.output())
            self.assertEqual(game.press_escape_until_exit(STARTUP_TIMEOUT), 0, game.output())


if __name__ == "__main__":
    unittest.main(verbosity=2)
