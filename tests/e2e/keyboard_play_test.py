"""One player on keyboard and mouse, in the real game under Xvfb: the function keys print
their lines, the mouse turns the camera, the left button fires, the number keys change the
kind and K blows the tank up, with the shot, kinds and explosion heard over the engine."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from frame_counting import play_for, wait_frames  # noqa: E402
from play_support import (LINE_TIMEOUT, STARTUP_TIMEOUT, difference, exactly, loud_moments,  # noqa: E402
                          shots_folder)
from velkor_harness import Game  # noqa: E402

WIDTH, HEIGHT = 480, 360
HELP = [
    "--- Help ---",
    "Please open ./Models/help.png for keymapping and game rules information",
    "F1 - Help",
    "F2 - Frame Time on / off",
    "F3 - Wire Frame on / off",
    "F4 - Textur - Sampling - Quality: Nearest Neighbor / Bilinear",
    "F5 - Mip Mapping - Quality : Off / Nearest Neighbor / Linear",
    "F6 - Shadows on / off",
    "F7 - NormalMapping on / off",
    "F8 - Viewfrustum - Culling on / off",
    "F9 - SSAO on / off",
    "F10 - View Frustum Counter on / off",
    "F11 - Bloom on / off",
    "F12 - Depth of Field on / off",
    "Start with --quality low|medium|high|ultra, --render-scale 0.25-1.0 or --target-fps N to trade picture for speed",
]
MIPMAP = "Mip Mapping-Quality - Off(0)/Nearest Neighbor(1)/Linear(2): "



class KeyboardPlay(unittest.TestCase):
    def setUp(self):
        self.shots = shots_folder(self, "keyboard")

    def shot(self, game, name):
        return game.screenshot(os.path.join(self.shots, name + ".png"))

    def test_play_a_match_with_keyboard_and_mouse(self):
        with Game(args=[str(WIDTH), str(HEIGHT)], capture_sound=True) as game:
            game.wait_for_line(exactly("Game starting with 1 Players"), STARTUP_TIMEOUT)
            game.window(STARTUP_TIMEOUT)
            # The mouse stays where the game put it, so the camera starts as set up.
            game.mouse_move(WIDTH // 2, HEIGHT // 2)

            game.key("F1")
            game.wait_for_lines([exactly(line) for line in HELP], LINE_TIMEOUT)
            game.key("F5", "F5", "F5")
            game.wait_for_lines([exactly(MIPMAP + value) for value in "012"], LINE_TIMEOUT)
            game.key("F2")
            game.wait_for_line(exactly("Display Frame Time: 1"), LINE_TIMEOUT)
            # Fixed notation, whatever the lines before (the render scale's) printed.
            game.wait_for_line(r"^frametime: [0-9]+\.[0-9]{3}ms    = ~ [0-9]+\.[0-9]{2} fps$", LINE_TIMEOUT)
            # Drive forward for a few frames (how far is for the tests on the built world: at a
            # frame a second the physics moves a sixth of a second per frame).
            game.key_down("w")
            wait_frames(game, 3, LINE_TIMEOUT)
            game.key_up("w")
            wait_frames(game, 1, LINE_TIMEOUT)
            driven = self.shot(game, "driven")

            # Turn and raise the camera with the mouse (0.2 and 0.16 rad): the horizon moves,
            # far more than the tank's own motion changes the view from one frame to the next.
            game.mouse_move(WIDTH // 2 + 200, HEIGHT // 2 - 160)
            wait_frames(game, 2, LINE_TIMEOUT)
            turned = self.shot(game, "turned")
            wait_frames(game, 2, LINE_TIMEOUT)
            settled = self.shot(game, "settled")
            self.assertGreater(difference(driven, turned), 2.0 * difference(turned, settled),
                               "the mouse did not turn the camera")

            # Fire, change kind twice (rock, then paper) and blow the tank up, at least two frames
            # and a second of wall time apart (the sound plays in wall time) so that the sounds
            # stand apart.
            game.click(1)
            play_for(game, 1.0, LINE_TIMEOUT, frames=2)
            game.key("2")
            play_for(game, 1.0, LINE_TIMEOUT, frames=2)
            game.key("3")
            play_for(game, 1.0, LINE_TIMEOUT, frames=2)
            game.key("k")
            play_for(game, 1.0, LINE_TIMEOUT, frames=3)

            game.key("F2")
            game.wait_for_line(exactly("Display Frame Time: 0"), LINE_TIMEOUT)
            self.assertEqual(game.press_escape_until_exit(STARTUP_TIMEOUT), 0, game.output())
            self.assertFalse([line for line in game.stderr_lines() if line.startswith("ERROR")], game.output())

            # The engine runs all the time; the shot, the two kind sounds and the explosion
            # rise above it.
            moments = loud_moments(game.sound())
            self.assertGreaterEqual(len(moments), 3, "loud moments at %s" % moments)


if __name__ == "__main__":
    unittest.main()
