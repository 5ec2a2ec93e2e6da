"""Resizing the running game's window: down to a single pixel (Xvfb has no window manager, so
X offers no minimised or 0 x 0 window; one pixel makes the split-screen viewports 0 x 0),
hidden and shown again, and to odd sizes. The game must keep drawing frames, raise no GL error
(Mesa names every error on standard error with MESA_DEBUG set) and show the whole picture again
at the new size. A window that changes shape shows what a window started at its new size shows:
nothing stretched, neither the scene nor the score digit and crosshair."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from frame_counting import show_frame_times, wait_frames  # noqa: E402
from play_support import crop, difference, shots_folder, spread  # noqa: E402
from velkor_harness import Game, Pad, image_mean  # noqa: E402

TIMEOUT = 300
# GLFW's gamepad layout: left X, left Y, right X, right Y, triggers (at rest -1). A pad at rest
# keeps the mouse out of play, so the camera stays behind the tank.
AT_REST = (0.0, 0.0, 0.0, 0.0, -1.0, -1.0)
# Much wider than the window it starts as: a stretched picture is far from the right one.
WIDE = (1200, 300)
# Mesa reports GL errors the application makes as "Mesa: User error: ..." lines.
GL_ERRORS_ON_STDERR = {"MESA_DEBUG": "1"}


def xdotool(*args):
    subprocess.run(["xdotool"] + list(args), check=True, capture_output=True, timeout=30)


def grey_extent(png_path):
    """Width and height of the part of a picture that is grey (of little saturation)."""
    result = subprocess.run(["convert", png_path, "-colorspace", "HSL", "-channel", "G", "-separate", "+channel",
                             "-threshold", "35%", "-negate", "-trim", "-format", "%w %h", "info:"],
                            capture_output=True, text=True, timeout=60, check=True)
    width, height = result.stdout.split()
    return int(width), int(height)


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

    def settled_view(self, args, name, resize_to=None):
        """A screenshot of one player's view at WIDE once the tank rests on the ground, from a
        game started with `args` and resized to WIDE if `resize_to` is given."""
        with Game(args=args, pads=[Pad(0, axes=AT_REST, buttons=[0] * 15)]) as game:
            game.wait_for_line("^Game starting with 1 Players$", TIMEOUT)
            show_frame_times(game, TIMEOUT)
            if resize_to:
                self.resize(game, *resize_to)
            self.assertEqual(game.window_size(), WIDE)
            # The tank drops onto the ground in the first frames; then only items spin.
            wait_frames(game, 6, TIMEOUT)
            shot = game.screenshot(os.path.join(self.shots, name + ".png"))
            self.assert_clean_end(game)
        return shot

    def assert_alike(self, resized, started, box, name, most):
        """The part `box` (x, y, width, height) of the two screenshots differs by less than `most`."""
        parts = [crop(shot, *box, out_path=os.path.join(self.shots, "%s_%s.png" % (name, which)))
                 for shot, which in ((resized, "resized"), (started, "started"))]
        self.assertLess(difference(*parts), most, "the %s differs: %s %s" % (name, parts[0], parts[1]))

    def test_a_window_changed_in_shape_shows_what_one_started_so_shows(self):
        resized = self.settled_view(["640", "480"], "resized", resize_to=WIDE)
        started = self.settled_view([str(WIDE[0]), str(WIDE[1])], "started")
        width, height = WIDE
        # Two worlds differ only in their random choices (the tank's colour, the signs, the
        # items: about 0.02 apart); the 640 x 480 picture stretched to this window is 0.1 apart.
        self.assert_alike(resized, started, (0, 0, width, height), "picture", 0.05)
        # The score digit sits in the top right corner, round (stretched, it is an oval 0.18
        # apart); the crosshair in the middle.
        digit_x, digit_y = int(0.9 * width), int(0.1 * height)
        self.assert_alike(resized, started, (digit_x - 60, digit_y - 30, 120, 60), "score digit", 0.05)
        # The grey crosshair on the green ground: as wide as high (stretched, three times as wide).
        for shot in (resized, started):
            box = crop(shot, width // 2 - 40, height // 2 - 20, 80, 40, shot[:-4] + "_crosshair.png")
            across, high = grey_extent(box)
            self.assertLessEqual(abs(across - high), 2, "the crosshair is %d x %d in %s" % (across, high, box))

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
