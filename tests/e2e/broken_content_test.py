"""Damaged content in the real game: every file that cannot be read gets one line naming it and
why. A broken model, material file, picture or sound leaves the game playing with a stand-in
(a grey box, a grey surface, silence) until Escape ends it with status 0; a broken height image
or shader ends start-up with status 1. Each row damages a copy of the game folder, never the
build or the sources."""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from frame_counting import show_frame_times, wait_frames  # noqa: E402
from game_folder import GameFolder  # noqa: E402
from velkor_harness import Game, image_mean  # noqa: E402

TIMEOUT = 240
TINY_WINDOW = ["160", "120"]


def warning(path, reason=".+"):
    return "^WARNING: %s: %s$" % (re.escape(path), reason)


# Files the game reads while it plays on: (file, damage, the line on the error stream). They
# are independent of each other (no damaged model's material file is damaged too), so one
# start shows them all.
PLAYABLE = [
    # Cut in the middle of a number: the importer's message; the tanks' wheels become boxes.
    ("content/wheel.obj", "truncated", warning("content/wheel.obj", "Cannot parse string .+")),
    ("content/duck.obj", "random", warning("content/duck.obj")),
    # Cut inside a face: the faces before the cut would import as a piece of the turret.
    ("content/tank_turret.obj", "truncated",
     warning("content/tank_turret.obj", "cut short in the middle of its last line")),
    ("content/tank_chasis.obj", "empty", warning("content/tank_chasis.obj", "no triangles to draw")),
    # The model is read without its library; its materials turn grey.
    ("content/tank_gun.mtl", "truncated", warning("content/tank_gun.mtl", "Cannot parse string .+")),
    ("content/rock.mtl", "empty", warning("content/rock.mtl", "no diffuse image for material '.+'")),
    ("content/sign.png", "random", warning("content/sign.png", "not a readable image")),
    # Decoded as far as it goes, the rest grey.
    ("content/ground12.jpg", "truncated", warning("content/ground12.jpg", r"damaged image \(.+\)")),
    ("content/item_papern.png", "empty", warning("content/item_papern.png", "not a readable image")),
    ("content/TropicalSunnyDayUp2048.png", "truncated",
     warning("content/TropicalSunnyDayUp2048.png", "not a readable image")),
    ("content/crosshair.png", "random", warning("content/crosshair.png", "not a readable image")),
    ("content/number0.png", "empty", warning("content/number0.png", "not a readable image")),
    ("content/engine.ogg", "random", warning("content/engine.ogg", "not a readable sound")),
]

# Files start-up cannot do without: (file, damage, stream, lines in this order).
FATAL = [
    ("content/heightmap.png", "truncated", "stderr",
     ["^content/heightmap.png: not a readable image$",
      "^ERROR: Could not load height map: content/heightmap.png$"]),
    ("shaders/fragment.frag", "empty", "stderr",
     ["^ERROR: Could not compile Shader: shaders/fragment.frag$", "error"]),
    ("shaders/particleGeometrie.geom", "folder", "stdout",
     ["^shaders/particleGeometrie.geom: not a regular file$",
      "^ERROR: Could not load Shader: shaders/particleGeometrie.geom$"]),
]


class BrokenContent(unittest.TestCase):
    def test_broken_content_is_named_and_the_game_plays_on_with_stand_ins(self):
        with GameFolder() as folder:
            for path, damage, _ in PLAYABLE:
                folder.damage(path, damage)
            with Game(args=TINY_WINDOW, cwd=folder.path) as game:
                show_frame_times(game, TIMEOUT)
                # The first frame may still be settling; the next one shows the scene.
                wait_frames(game, 1, TIMEOUT)
                # Grey ground and sky, not the black of textures that failed.
                brightness = image_mean(game.screenshot(os.path.join(game.workdir, "frame.png")))
                status = game.press_escape_until_exit(TIMEOUT)
        self.assertEqual(status, 0, game.output())
        warnings = [line for line in game.stderr_lines() if line.startswith("WARNING: ")]
        for path, damage, line in PLAYABLE:
            with self.subTest(path=path, damage=damage):
                self.assertEqual(len([w for w in warnings if re.search(line, w)]), 1, game.output())
        self.assertEqual(len(warnings), len(PLAYABLE), game.output())
        self.assertGreater(brightness, 0.1, game.output())

    def test_a_broken_height_image_or_shader_ends_start_up_naming_the_file(self):
        for path, damage, stream, lines in FATAL:
            with self.subTest(path=path, damage=damage), GameFolder() as folder:
                folder.damage(path, damage)
                with Game(args=TINY_WINDOW, cwd=folder.path) as game:
                    status = game.wait_exit(TIMEOUT)
                    game.wait_for_lines(lines, 1, stream)
                # Status 1 from the fatal path, not a crash's signal.
                self.assertEqual(status, 1, game.output())


if __name__ == "__main__":
    unittest.main(verbosity=2)
