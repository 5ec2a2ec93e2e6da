"""The settings file in the real game under Xvfb, with XDG_CONFIG_HOME in a temporary folder:
--save-settings writes this run's options to velkor/settings.ini there, the next start without
options plays with them, and a damaged file gives one warning naming it and the game starts
with the defaults."""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from play_support import LINE_TIMEOUT, STARTUP_TIMEOUT, exactly  # noqa: E402
from velkor_harness import Game  # noqa: E402

SIZE = ["320", "240"]


class SettingsFile(unittest.TestCase):
    def setUp(self):
        self.config = tempfile.mkdtemp(prefix="velkor_config_")
        self.addCleanup(shutil.rmtree, self.config, True)
        self.path = os.path.join(self.config, "velkor", "settings.ini")

    def game(self, args):
        # The level comes from the command line or the file, as a player's would.
        return Game(args=args + SIZE, env={"XDG_CONFIG_HOME": self.config}, quality=None)

    def settings_lines(self, game):
        return [line for line in game.stderr_lines() + game.stdout_lines() if self.path in line]

    def test_saved_options_last_and_a_damaged_file_only_warns(self):
        with self.game(["--save-settings", "--quality", "low", "--volume", "40", "--difficulty=hard"]) as game:
            game.wait_for_line(exactly("Settings saved to " + self.path), LINE_TIMEOUT)
        with open(self.path) as saved:
            text = saved.read()
        for line in ("quality = low", "volume = 40", "difficulty = hard", "fullscreen = false"):
            self.assertIn(line + "\n", text)
        self.assertFalse(os.path.exists(self.path + ".new"))

        with self.game([]) as game:
            game.wait_for_line(exactly("Settings read from " + self.path), LINE_TIMEOUT)
            game.wait_for_line(r"^Quality: low, render scale 0\.50 ", STARTUP_TIMEOUT)
            self.assertEqual(self.settings_lines(game), ["Settings read from " + self.path])

        with open(self.path, "wb") as damaged:
            damaged.write(b"quality = low\n\x00\xff\xfe\x01 no text\n")
        with self.game([]) as game:
            game.wait_for_line("^WARNING: ", LINE_TIMEOUT, stream="stderr")
            game.wait_for_line("^Game starting with 1 Players$", STARTUP_TIMEOUT)
            self.assertEqual(self.settings_lines(game),
                             ["WARNING: %s: not a text file; the defaults are used" % self.path])
            self.assertTrue(game.running())


if __name__ == "__main__":
    unittest.main()
