"""The radar in the real game under Xvfb: with a computer tank in the match it shows in the
bottom left corner of the player's region from the start; R hides it (the corner changes, the
rest of the paused picture does not) and R shows it again."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from frame_counting import show_frame_times, wait_frames  # noqa: E402
from play_support import LINE_TIMEOUT, STARTUP_TIMEOUT, changed_pixels, crop, exactly, shots_folder  # noqa: E402
from velkor_harness import Game  # noqa: E402

WIDTH, HEIGHT = 400, 300
# The disc's box in the bottom left corner (x, y, width, height): its radius and its distance
# from the edges are 0.22 and 0.06 of half the region's height (33 and 9 pixels).
RADAR_BOX = (0, HEIGHT - 80, 80, 80)
# As large a box in the bottom right corner, where the radar is not.
OTHER_BOX = (WIDTH - 80, HEIGHT - 80, 80, 80)
# The disc covers about 3400 pixels of its box.
RADAR_PIXELS = 2000


class Radar(unittest.TestCase):
    def setUp(self):
        self.shots = shots_folder(self, "radar")

    def press(self, game, key, pattern):
        """Presses the key, waits for its line and for the frames that show its effect."""
        printed = len(game.stdout_lines())
        game.key(key)
        self.assertIsNotNone(game.stdout.wait_for(pattern, LINE_TIMEOUT, printed), game.output())
        wait_frames(game, 2, LINE_TIMEOUT)

    def boxes(self, game, name):
        shot = game.screenshot(os.path.join(self.shots, name + ".png"))
        return [crop(shot, *box, "%s_%d.png" % (shot[:-4], index)) for index, box in enumerate((RADAR_BOX, OTHER_BOX))]

    def test_with_bots_the_radar_shows_and_r_hides_and_shows_it(self):
        with Game(args=["--bots", "1", str(WIDTH), str(HEIGHT)]) as game:
            game.wait_for_line(exactly("Computer tanks: 1 (normal)"), STARTUP_TIMEOUT)
            show_frame_times(game, STARTUP_TIMEOUT)
            # Paused, the picture stands still but for what the keys change.
            self.press(game, "p", r"^Game paused at \d+\.\d\d s$")
            shown = self.boxes(game, "shown")
            self.press(game, "r", exactly("Radar: off"))
            hidden = self.boxes(game, "hidden")
            self.press(game, "r", exactly("Radar: on"))
            shown_again = self.boxes(game, "shown_again")

            self.assertGreater(changed_pixels(shown[0], hidden[0]), RADAR_PIXELS, shown[0])
            self.assertEqual(changed_pixels(shown[1], hidden[1]), 0, shown[1])
            self.assertEqual(changed_pixels(shown[0], shown_again[0]), 0, shown_again[0])
            self.assertEqual(game.press_escape_until_exit(STARTUP_TIMEOUT), 0, game.output())


if __name__ == "__main__":
    unittest.main()
