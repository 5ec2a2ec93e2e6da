"""The real game on a machine that cannot give what is asked: no sound device, a window larger
than OpenGL can draw, a height image larger than the terrain can hold. The first plays on
silently; the others end with their message and status 1 without taking gigabytes first."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from frame_counting import show_frame_times  # noqa: E402
from game_folder import GameFolder, png_gray  # noqa: E402
from play_support import exactly  # noqa: E402
from velkor_harness import Game  # noqa: E402

TIMEOUT = 240
TINY_WINDOW = ["160", "120"]
NO_SOUND_DEVICE = ("WARNING: No sound device could be opened, the game plays without sound. ALSOFT_DRIVERS picks "
                   "OpenAL Soft's output (e.g. ALSOFT_DRIVERS=pulse, alsa or null).")
# What the game takes before it refuses: GL, shaders and the first resources, far from the
# gigabytes a 4096 x 4096 terrain or a 100000 x 100000 window would take.
MEMORY_BEFORE_REFUSING_MB = 1024


class MachineLimits(unittest.TestCase):
    def test_without_a_sound_device_the_game_plays_silently_and_ends_normally(self):
        with tempfile.TemporaryDirectory() as scratch:
            # OpenAL Soft's wave output cannot open a file in a folder that does not exist.
            config = os.path.join(scratch, "alsoft.conf")
            with open(config, "w") as out:
                out.write("[wave]\nfile = %s\n" % os.path.join(scratch, "no_such_folder", "out.wav"))
            with Game(args=TINY_WINDOW, env={"ALSOFT_DRIVERS": "wave", "ALSOFT_CONF": config}) as game:
                show_frame_times(game, TIMEOUT)
                status = game.press_escape_until_exit(TIMEOUT)
        self.assertEqual(status, 0, game.output())
        self.assertEqual([line for line in game.stderr_lines() if "WARNING" in line or "ERROR" in line],
                         [NO_SOUND_DEVICE], game.output())

    def test_sizes_beyond_the_limits_end_with_their_message_before_taking_gigabytes(self):
        with GameFolder() as folder:
            folder.replace("content/heightmap.png", png_gray(4096, 4096))
            cases = [
                (["100000", "100000"],
                 [r"^Window size 100000 x 100000 is larger than OpenGL can draw here \(at most \d+ x \d+\)\.$",
                  exactly("ERROR: Could not open window.")]),
                (TINY_WINDOW, [exactly("ERROR: Height map of 4096 x 4096 pixels is larger than the 1025 x 1025 the "
                                       "terrain can hold: content/heightmap.png")]),
            ]
            for args, lines in cases:
                with self.subTest(args=args):
                    with Game(args=args, cwd=folder.path) as game:
                        status = game.wait_exit(TIMEOUT)
                        game.wait_for_lines(lines, 1, "stderr")
                    self.assertEqual(status, 1, game.output())
                    self.assertLess(game.peak_memory_mb, MEMORY_BEFORE_REFUSING_MB, game.output())


if __name__ == "__main__":
    unittest.main(verbosity=2)
