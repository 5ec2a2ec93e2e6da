"""The render scale in the real game under Xvfb: a quality level draws the scene below the
window's size and scales it up (the picture loses detail, the overlay keeps its sharp edges),
--target-fps steps the scale down on this slow machine and prints every step (and, once, that the
rate is out of reach at the smallest scale), the F-keys still work on top of a level, split
screen and a window resize work at a reduced scale, and the default level says what it chose
for the software rasteriser."""

import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from frame_counting import wait_frames  # noqa: E402
from play_support import (LINE_TIMEOUT, STARTUP_TIMEOUT, crop, difference, exactly, quadrants,  # noqa: E402
                          shots_folder, spread)
from velkor_harness import Game, Pad  # noqa: E402

WIDTH, HEIGHT = 320, 240
SCALE_LINE = re.compile(r"^Render scale: (\d\.\d\d) \((\d+)x(\d+) per view\) to hold 240 fps$")
OUT_OF_REACH = r"^Target 240 fps cannot be reached: \d+\.\d ms a frame at the lowest render scale 0\.50$"
# The frames the scale controller measures before each decision.
WINDOW_FRAMES = 20
AT_REST = (0.0, 0.0, 0.0, 0.0, -1.0, -1.0)


def brightness_steps(png_path, statistic):
    """`statistic` (an ImageMagick fx expression: mean, maxima) of the brightness steps between
    horizontally neighbouring pixels."""
    result = subprocess.run(["convert", png_path, "-colorspace", "Gray", "(", "+clone", "-roll", "+1+0", ")",
                             "-compose", "difference", "-composite", "-crop", "-1+0", "-format",
                             "%%[fx:%s]" % statistic, "info:"], capture_output=True, text=True, timeout=60, check=True)
    return float(result.stdout.strip())


def detail(png_path):
    """Mean brightness step between horizontally neighbouring pixels: what a blurrier
    (scaled-up) picture has less of."""
    return brightness_steps(png_path, "mean")


def hardest_step(png_path):
    """The largest brightness step between horizontally neighbouring pixels: an outline drawn at
    the window's size keeps it, one scaled up from half the size has about a third of it left.
    The ground's grain around it hardly counts."""
    return brightness_steps(png_path, "maxima")


def scale_steps(game):
    return [SCALE_LINE.match(line) for line in game.stdout_lines() if SCALE_LINE.match(line)]


class RenderScale(unittest.TestCase):
    def setUp(self):
        self.shots = shots_folder(self, "render_scale")

    def path(self, name):
        return os.path.join(self.shots, name)

    def shot(self, game, name):
        wait_frames(game, 2, LINE_TIMEOUT)
        return game.screenshot(self.path(name + ".png"))

    def test_target_fps_steps_the_scale_down_and_the_overlay_stays_sharp(self):
        with Game(args=["--target-fps", "240", str(WIDTH), str(HEIGHT)]) as game:
            game.wait_for_line(exactly("Quality: ultra, render scale 1.00 (320x240 per view)"), STARTUP_TIMEOUT)
            game.wait_for_line(exactly("Target 240 fps: render scale adapts from 0.5 to 1"), STARTUP_TIMEOUT)
            game.window(STARTUP_TIMEOUT)
            game.mouse_move(WIDTH // 2, HEIGHT // 2)
            game.key("F2")
            game.wait_for_line(exactly("Display Frame Time: 1"), LINE_TIMEOUT)
            steps_before = len(scale_steps(game))
            sharp = self.shot(game, "start")
            steps_at_shot = scale_steps(game)
            # The start picture must be one drawn at (nearly) the window's size.
            self.assertLessEqual(len(steps_at_shot), 2, game.output())
            self.assertLessEqual(len(steps_at_shot) - steps_before, 1, game.output())

            # No machine here draws 240 frames a second: the scale walks down to its floor.
            game.wait_for_line(r"^Render scale: 0\.50 \(160x120 per view\) to hold 240 fps$", STARTUP_TIMEOUT)
            steps = scale_steps(game)
            scales = [float(step.group(1)) for step in steps]
            self.assertEqual(scales, [round(1.0 - 0.05 * i, 2) for i in range(1, len(scales) + 1)], game.output())
            for step in steps:
                scale = float(step.group(1))
                self.assertEqual((int(step.group(2)), int(step.group(3))),
                                 (round(WIDTH * scale), round(HEIGHT * scale)), step.group(0))
            soft = self.shot(game, "half")
            self.assertGreater(spread(soft), 0.02, "the scaled-up picture is empty")
            self.assertLess(difference(sharp, soft), 0.15, "the half-size scene shows something else")
            self.assertLess(detail(soft), 0.8 * detail(sharp),
                            "drawing at half size did not soften the picture (%s, %s)" % (sharp, soft))

            # The crosshair is drawn at the window's size: its neighbourhood keeps its hard steps.
            box = 24
            x, y = WIDTH // 2 - box // 2, HEIGHT // 2 - box // 2
            cross_sharp = crop(sharp, x, y, box, box, self.path("cross_start.png"))
            cross_soft = crop(soft, x, y, box, box, self.path("cross_half.png"))
            self.assertGreater(hardest_step(cross_soft), 0.7 * hardest_step(cross_sharp),
                               "the crosshair got blurred (%s, %s)" % (cross_sharp, cross_soft))

            # A resize at the reduced scale: the picture fills the new window.
            subprocess.run(["xdotool", "windowsize", game.window(), "400", "300"], check=True, capture_output=True,
                           timeout=30)
            wait_frames(game, 3, LINE_TIMEOUT)
            self.assertEqual(game.window_size(), (400, 300))
            resized = self.shot(game, "resized")
            self.assertGreater(spread(resized), 0.02, "nothing drawn after the resize")

            # At the floor the target is out of reach: said once, however many windows follow.
            game.wait_for_line(OUT_OF_REACH, LINE_TIMEOUT)
            wait_frames(game, 2 * WINDOW_FRAMES, LINE_TIMEOUT)
            told = [line for line in game.stdout_lines() if re.match(OUT_OF_REACH, line)]
            self.assertEqual(len(told), 1, game.output())
            self.assertEqual(game.press_escape_until_exit(STARTUP_TIMEOUT), 0, game.output())
            self.assertFalse([line for line in game.stderr_lines() if line.startswith("ERROR")], game.output())

    def test_low_quality_in_four_viewports_with_a_function_key_on_top(self):
        pads = [Pad(i, axes=AT_REST, buttons=[0] * 15) for i in range(4)]
        with Game(args=["--quality", "low", str(WIDTH), str(HEIGHT)], pads=pads) as game:
            game.wait_for_line(exactly("Game starting with 4 Players"), STARTUP_TIMEOUT)
            game.wait_for_line(exactly("Quality: low, render scale 0.50 (80x60 per view)"), STARTUP_TIMEOUT)
            game.window(STARTUP_TIMEOUT)
            game.key("F2")
            game.wait_for_line(exactly("Display Frame Time: 1"), LINE_TIMEOUT)
            views = quadrants(self.shot(game, "low"), WIDTH, HEIGHT, self.path("low"))
            for i, view in enumerate(views):
                self.assertGreater(spread(view), 0.02, "viewport %d is empty" % i)
            for i in range(1, 4):
                self.assertGreater(difference(views[0], views[i]), 0.01, "viewports 0 and %d are alike" % i)

            # The level switched ambient occlusion off; its key switches it back on.
            game.key("F9")
            game.wait_for_line(exactly("SSAO: 1"), LINE_TIMEOUT)
            occluded = quadrants(self.shot(game, "low_ssao"), WIDTH, HEIGHT, self.path("low_ssao"))
            self.assertGreater(spread(occluded[0]), 0.02)
            self.assertEqual(game.press_escape_until_exit(STARTUP_TIMEOUT), 0, game.output())

    def test_the_default_follows_a_frame_rate_on_the_software_rasteriser(self):
        # Started as a player would, with no level asked for, on this machine's Mesa llvmpipe.
        with Game(args=[str(WIDTH), str(HEIGHT)], quality=None) as game:
            game.wait_for_line(r"^Quality: auto, render scale 0\.40 \(128x96 per view\): llvmpipe .* draws on the "
                               r"processor, so every effect is on with the faster passes and the scale follows the "
                               r"frame rate; --quality ultra draws the full picture$", STARTUP_TIMEOUT)
            game.wait_for_line(exactly("Target 25 fps: render scale adapts from 0.25 to 1"), STARTUP_TIMEOUT)
            game.window(STARTUP_TIMEOUT)
            # Every effect is on: each key switches its effect off.
            for key, line in (("F6", "Shadows: 0"), ("F7", "NormalMapping: 0"), ("F9", "SSAO: 0"), ("F11", "Bloom: 0"),
                              ("F12", "Depth of Field: 0")):
                game.key(key)
                game.wait_for_line(exactly(line), LINE_TIMEOUT)
            self.assertEqual(game.press_escape_until_exit(STARTUP_TIMEOUT), 0, game.output())


if __name__ == "__main__":
    unittest.main()
