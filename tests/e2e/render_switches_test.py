"""The function keys in the real game under Xvfb: each prints its exact line with the new
state, the render switches change the picture (compared with the frame-to-frame change of the
idle scene: spinning items, the engine's shake), pressing again prints the old state and
brings the picture back, and the counter switch prints the culled meshes every frame."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from frame_counting import wait_frames, wait_game_seconds  # noqa: E402
from play_support import LINE_TIMEOUT, STARTUP_TIMEOUT, changed_pixels, exactly, shots_folder  # noqa: E402
from velkor_harness import Game  # noqa: E402

WIDTH, HEIGHT = 480, 360

# Key, the line's text before the state, the state after the first press, and whether the
# picture changes with it. Culling only leaves out what is not seen anyway.
SWITCHES = [
    ("F3", "Wire Frame Mode: ", "1", True),
    ("F4", "Texture Sampling Quality - Nearest Neighbor(0)/Bilinear(1): ", "0", True),
    ("F6", "Shadows: ", "0", True),
    ("F7", "NormalMapping: ", "0", True),
    ("F8", "Viewfrustum-Culling: ", "0", False),
    ("F9", "SSAO: ", "0", True),
    ("F11", "Bloom: ", "0", True),
    ("F12", "Depth of Field: ", "0", True),
]
# A switch must change several times more pixels than the idle scene changes in the same
# frames (at least this many: the idle count may be 0).
OVER_IDLE = 3.0
IDLE_FLOOR = 50
# Fewer pixels than this change between two shots once the tank has come to rest.
SETTLED = 2000
SETTLE_TRIES = 20
# The lone player's hint has faded after this much of the match (it shows for six seconds).
HINT_SECONDS = 6.5



class RenderSwitches(unittest.TestCase):
    def setUp(self):
        self.shots = shots_folder(self, "switches")

    def shot(self, game, name):
        # A frame passes first, so the picture is one drawn after the last key.
        wait_frames(game, 2, LINE_TIMEOUT)
        return game.screenshot(os.path.join(self.shots, name + ".png"))

    def press(self, game, key, line):
        """Presses the key and waits for its line, which must come after every line so far."""
        printed = len(game.stdout_lines())
        game.key(key)
        game.wait_for_line(exactly(line), LINE_TIMEOUT)
        self.assertIn(line, game.stdout_lines()[printed:], game.output())

    def test_every_switch_prints_its_line_and_changes_the_picture(self):
        with Game(args=[str(WIDTH), str(HEIGHT)]) as game:
            game.wait_for_line(exactly("Game starting with 1 Players"), STARTUP_TIMEOUT)
            game.window(STARTUP_TIMEOUT)
            game.mouse_move(WIDTH // 2, HEIGHT // 2)
            self.press(game, "F2", "Display Frame Time: 1")
            # The lone player's hint fades over the first seconds of the match: let it go, or
            # its fading counts as what a switch changed or failed to bring back.
            wait_game_seconds(game, HINT_SECONDS, LINE_TIMEOUT)
            # Let the tank settle on its wheels: the physics follows the clock, so how many frames
            # that takes depends on the machine's speed. Settled, a few hundred pixels change
            # between frames (the spinning items, the engine's shake).
            wait_frames(game, 12, LINE_TIMEOUT)
            for _ in range(SETTLE_TRIES):
                if changed_pixels(self.shot(game, "settle_a"), self.shot(game, "settle_b")) < SETTLED:
                    break

            for key, label, state, changes_picture in SWITCHES:
                with self.subTest(key=key):
                    before = self.shot(game, key + "_before")
                    idle = changed_pixels(before, self.shot(game, key + "_idle"))
                    self.press(game, key, label + state)
                    switched = changed_pixels(before, self.shot(game, key + "_on"))
                    self.press(game, key, label + ("0" if state == "1" else "1"))
                    restored = changed_pixels(before, self.shot(game, key + "_back"))
                    if changes_picture:
                        self.assertGreater(switched, OVER_IDLE * max(idle, IDLE_FLOOR),
                                           "%s: %d pixels changed idle, %d switched" % (key, idle, switched))
                        # Not exactly back: the textures of the tank's current kind, which no
                        # mesh used when the model loaded, keep GL's default filters until F4
                        # or F5 sets them, so the tank may come back a little smoother.
                        self.assertLess(restored, switched / 3,
                                        "%s did not bring the picture back: %d pixels switched, %d back"
                                        % (key, switched, restored))

            self.press(game, "F10", "View Frustum Counter: 1")
            game.wait_for_line(r"^FrustumCounter: \d+$", LINE_TIMEOUT)
            self.press(game, "F10", "View Frustum Counter: 0")

            self.assertEqual(game.press_escape_until_exit(STARTUP_TIMEOUT), 0, game.output())
            self.assertFalse([line for line in game.stderr_lines() if line.startswith("ERROR")], game.output())


if __name__ == "__main__":
    unittest.main()
