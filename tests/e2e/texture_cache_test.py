"""The texture cache in the real game: a start with entries whose pictures' bytes were changed
in place (their sizes and headers kept) names each damaged entry once, draws the same sky as the
start that made them, and writes every entry anew, as it was."""

import os
import random
import re
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from frame_counting import show_frame_times, wait_game_seconds  # noqa: E402
from play_support import crop, difference, shots_folder  # noqa: E402
from velkor_harness import Game  # noqa: E402

TIMEOUT = 240
TINY_WINDOW = ["160", "120"]
# The sky above the horizon, left of the score: the same on every start, whatever the world's
# random choices (the tank's kind, the items) are.
SKY = (0, 0, 120, 18)
# Game time by which the tank has dropped onto its spawn point and the camera looks over it (in
# the first frames a small window draws faster than a tick, and the camera still sees the
# underside of the tank, coloured by its random kind).
FIRST_TICKS = 2.0


def entries_in(folder):
    """Every entry's bytes by its path."""
    entries = {}
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as entry:
            entries[os.path.join(folder, name)] = entry.read()
    return entries


class TextureCache(unittest.TestCase):
    def setUp(self):
        self.shots = shots_folder(self, "texture_cache")
        self.cache_home = tempfile.mkdtemp(prefix="velkor_cache_")
        self.addCleanup(shutil.rmtree, self.cache_home, True)

    def start(self, name):
        """Starts the game with the test's cache, takes a picture once the camera looks over the
        tank and ends it; the picture and the lines on the error stream."""
        with Game(args=TINY_WINDOW, env={"XDG_CACHE_HOME": self.cache_home}) as game:
            show_frame_times(game, TIMEOUT)
            wait_game_seconds(game, FIRST_TICKS, TIMEOUT)
            shot = game.screenshot(os.path.join(self.shots, name + ".png"))
            self.assertEqual(game.press_escape_until_exit(TIMEOUT), 0, game.output())
        return shot, game.stderr_lines()

    def test_damaged_entries_are_named_once_and_made_anew(self):
        made_shot, made_errors = self.start("made")
        folder = os.path.join(self.cache_home, "velkor", "textures")
        made = entries_in(folder)
        self.assertGreater(len(made), 10, made_errors)
        # Noise over the second quarter of each entry: inside its largest picture's blocks.
        noise = random.Random(7)
        for path, data in made.items():
            start, end = len(data) // 4, len(data) // 2
            with open(path, "wb") as entry:
                entry.write(data[:start] + noise.randbytes(end - start) + data[end:])

        shot, errors = self.start("damaged")
        warnings = [line for line in errors if line.startswith("WARNING: ")]
        for path in made:
            with self.subTest(entry=os.path.basename(path)):
                line = r"^WARNING: %s: damaged cache entry, rebuilt from content/\S+$" % re.escape(path)
                self.assertEqual(len([w for w in warnings if re.search(line, w)]), 1, "\n".join(errors))
        self.assertEqual(len(warnings), len(made), "\n".join(errors))
        self.assertEqual(entries_in(folder), made, "every entry written anew as it was made")
        skies = [crop(picture, *SKY, picture + ".sky.png") for picture in (made_shot, shot)]
        self.assertLess(difference(*skies), 0.01, "the sky as the pictures show it")


if __name__ == "__main__":
    unittest.main(verbosity=2)
