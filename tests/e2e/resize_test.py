"""Resizing the running game's window: down to a single pixel (Xvfb has no window manager, so
X offers no minimised or 0 x 0 window; one pixel makes the split-screen viewports 0 x 0),
hidden and shown again, and to odd sizes. The game must keep drawing frames, raise no GL error
(Mesa names every error on standard error with MESA_DEBUG set) and show the whole picture again
at the new size."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from frame_counting import show_frame_times, wait_frames  # noqa: E402
from play_support import crop, shots_folder, spread  # noqa: E402
from velkor_harness import Game, Pad, image_mean  # noqa: E402

TIMEOUT = 300
# Mesa reports GL errors the application makes as "Mesa: User error: ..." lines.
GL_ERRORS_ON_STDERR = {"MESA_DEBUG": "1"}


def xdotool(*args):
    subprocess.run(["xdotool"] + list(args), check=True, capture_output=True, timeout=30)


class Resize(unittest.TestCase):
    def setUp(self):
        self.shots = shots_folder(self, "resize")

    def resize(self, game, width, height):
        xdotool("windowsize", game.window(), str(width), str(height))
        wait_frames(game, 2, TIMEOUT)

    def hide_and_show(self, game):
        xdotool("windowunmap", game.window())
        wait_frames(game, 2, TIMEOUT)
        xdotool("windowmap", game.window())
        wait_frames(game, 2, TIMEOUT)

    def assert_regions_drawn(self, game, width, height, columns, rows, name):
        """The window has the size and every viewport of the columns x rows grid shows a
        picture that fills it: no black or one-colour corner left from the old size."""
        self.assertEqual(game.window_size(), (width, height))
        # Frames drawn at the new size: the resize takes effect between two frames.
        wait_frames(game, 2, TIMEOUT)
        shot = game.screenshot(os.path.join(self.shots, name + ".png"))
        region_w, region_h = width // columns, height // rows
        corner = 12
        for row in range(rows):
            for column in range(columns):
                x, y = column * region_w, row * region_h
                view = crop(shot, x, y, region_w, region_h, os.path.join(self.shots, "%s_%d_%d.png" % (name, column, row)))
                self.assertGreater(spread(view), 0.02, "%s is empty" % view)
                for cx, cy in ((x + 2, y + 2), (x + region_w - corner - 2, y + region_h - corner - 2)):
                    patch = crop(shot, cx, cy, corner, corner,
                                 os.path.join(self.shots, "%s_%d_%d_corner.png" % (name, cx, cy)))
                    self.assertGreater(image_mean(patch), 0.05, "a black corner at %d, %d in %s" % (cx, cy, shot))

    def assert_clean_end(self, game):
        self.assertEqual(game.press_escape_until_exit(TIMEOUT), 0, game.output())
        gl_errors = [line for line in game.stderr_lines() if "error" in line.lower()]
        self.assertFalse(gl_errors, game.output())

    def test_one_player_survives_a_pixel_sized_and_hidden_window_and_odd_sizes(self):
        with Game(args=["640", "480"], env=GL_ERRORS_ON_STDERR) as game:
            show_frame_times(game, TIMEOUT)
            self.resize(game, 1, 1)
            self.hide_and_show(game)
            self.resize(game, 1025, 769)
            self.assert_regions_drawn(game, 1025, 769, 1, 1, "one_odd")
            self.resize(game, 333, 97)
            self.assert_regions_drawn(game, 333, 97, 1, 1, "one_thin")
            self.assert_clean_end(game)

    def test_four_players_survive_viewports_of_no_size_and_odd_sizes(self):
        with Game(args=["640", "480"], pads=[Pad(i) for i in range(4)], env=GL_ERRORS_ON_STDERR) as game:
            game.wait_for_line("^Game starting with 4 Players$", TIMEOUT)
            show_frame_times(game, TIMEOUT)
            # Half of one pixel: every viewport is 0 x 0 while the window still has a size.
            self.resize(game, 1, 1)
            self.resize(game, 3, 3)
            self.resize(game, 801, 601)
            self.assert_regions_drawn(game, 801, 601, 2, 2, "four_odd")
            self.assert_clean_end(game)


if __name__ == "__main__":
    unittest.main(verbosity=2)
