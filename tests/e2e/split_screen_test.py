"""Two, three and four players on virtual gamepads, in the real game under Xvfb: each sees their own
viewport with their own tank and overlay, the right stick turns only that player's camera, the
right shoulder fires and the left shoulder blows the tank up, and both are heard."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from frame_counting import play_for, wait_frames  # noqa: E402
from play_support import (LINE_TIMEOUT, STARTUP_TIMEOUT, difference, halves, loud_moments,  # noqa: E402
                          quadrants, shots_folder, spread)
from velkor_harness import Game, Pad  # noqa: E402

WIDTH, HEIGHT = 480, 360
# The harness's pads report GLFW's gamepad layout: left X, left Y, right X, right Y, left and
# right trigger (at rest -1); buttons south, east, west, north, left and right shoulder, ...
AT_REST = (0.0, 0.0, 0.0, 0.0, -1.0, -1.0)
# Wall time (s) between two sounds the test tells apart.
SOUNDS_APART = 1.5


def pad(index, axes=AT_REST, pressed=()):
    buttons = [1 if b in pressed else 0 for b in range(15)]
    return Pad(index, axes=axes, buttons=buttons)


class SplitScreen(unittest.TestCase):
    def setUp(self):
        self.shots = shots_folder(self, "split")

    def path(self, name):
        return os.path.join(self.shots, name)

    def start(self, game, players):
        game.wait_for_line("^Game starting with %d Players$" % players, STARTUP_TIMEOUT)
        game.window(STARTUP_TIMEOUT)
        game.key("F2")
        game.wait_for_line("^Display Frame Time: 1$", LINE_TIMEOUT)
        wait_frames(game, 3, LINE_TIMEOUT)

    def assert_distinct_views(self, views):
        for view in views:
            self.assertGreater(spread(view), 0.02, "%s is empty" % view)
        for i in range(len(views)):
            for j in range(i + 1, len(views)):
                self.assertGreater(difference(views[i], views[j]), 0.01,
                                   "viewports %d and %d show the same picture" % (i, j))

    def test_four_players_each_drive_their_own_quarter(self):
        pads = [pad(i) for i in range(4)]
        with Game(args=[str(WIDTH), str(HEIGHT)], pads=pads, capture_sound=True) as game:
            self.start(game, 4)
            before = quadrants(game.screenshot(self.path("before.png")), WIDTH, HEIGHT, self.path("before"))
            self.assert_distinct_views(before)

            # Player 1 raises and turns their camera with the right stick (0.03 rad a frame each
            # way); the others leave theirs.
            pads[1] = pad(1, axes=(0.0, 0.0, 1.0, -1.0, -1.0, -1.0))
            game.set_pads(pads)
            wait_frames(game, 10, LINE_TIMEOUT)
            pads[1] = pad(1)
            game.set_pads(pads)
            wait_frames(game, 1, LINE_TIMEOUT)
            after = quadrants(game.screenshot(self.path("after.png")), WIDTH, HEIGHT, self.path("after"))
            turned = difference(before[1], after[1])
            for other in (0, 2, 3):
                self.assertGreater(turned, 1.5 * difference(before[other], after[other]),
                                   "player 1's stick moved viewport %d as much as its own" % other)

            # Player 2 fires, player 3 blows up their tank. The sound plays in wall time: the shot
            # has faded before the explosion starts however fast the frames come.
            pads[2] = pad(2, pressed=(5,))
            game.set_pads(pads)
            wait_frames(game, 2, LINE_TIMEOUT)
            pads[2] = pad(2)
            game.set_pads(pads)
            play_for(game, SOUNDS_APART, LINE_TIMEOUT, frames=2)
            pads[3] = pad(3, pressed=(4,))
            game.set_pads(pads)
            wait_frames(game, 2, LINE_TIMEOUT)
            pads[3] = pad(3)
            game.set_pads(pads)
            play_for(game, SOUNDS_APART, LINE_TIMEOUT, frames=3)

            self.assertEqual(game.press_escape_until_exit(STARTUP_TIMEOUT), 0, game.output())
            self.assertFalse([line for line in game.stderr_lines() if line.startswith("ERROR")], game.output())
            moments = loud_moments(game.sound())
            self.assertGreaterEqual(len(moments), 2, "loud moments at %s" % moments)

    def test_two_players_share_the_window_top_and_bottom(self):
        with Game(args=[str(WIDTH), str(HEIGHT)], pads=[pad(0), pad(1)]) as game:
            self.start(game, 2)
            views = halves(game.screenshot(self.path("two.png")), WIDTH, HEIGHT, self.path("two"))
            self.assert_distinct_views(views)
            self.assertEqual(game.press_escape_until_exit(STARTUP_TIMEOUT), 0, game.output())

    def test_three_players_take_three_quarters_and_leave_the_fourth_empty(self):
        with Game(args=[str(WIDTH), str(HEIGHT)], pads=[pad(0), pad(1), pad(2)]) as game:
            self.start(game, 3)
            views = quadrants(game.screenshot(self.path("three.png")), WIDTH, HEIGHT, self.path("three"))
            self.assert_distinct_views(views[:3])
            self.assertLess(spread(views[3]), 0.01, "the quarter without a player shows a picture")
            self.assertEqual(game.press_escape_until_exit(STARTUP_TIMEOUT), 0, game.output())


if __name__ == "__main__":
    unittest.main()
