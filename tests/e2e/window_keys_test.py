"""Fullscreen and screenshots in the real game under Xvfb, in one start: --fullscreen fills the
screen (the sizes from the arguments are only kept for the window, with a console line), Alt+Enter
goes to that window and back to fullscreen with every part of the picture drawn at each size, and
PrintScreen saves a PNG of the whole window in Velkor/ of $XDG_PICTURES_DIR (made if missing),
printing its full path, showing what the window shows, or says why it could not. The gamepad
mappings of --gamepad-mappings are read."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from frame_counting import show_frame_times, wait_frames  # noqa: E402
from play_support import LINE_TIMEOUT, STARTUP_TIMEOUT, crop, difference, exactly, shots_folder, spread  # noqa: E402
from velkor_harness import Game, build_dir, image_mean  # noqa: E402

WIDTH, HEIGHT = 320, 240
MAPPING = "0300000076656c6b6f72706164000000,Velkor Virtual Pad,a:b0,b:b1,start:b7,leftx:a0,platform:Linux,\n"


def screen_size():
    result = subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True, text=True, timeout=30, check=True)
    width, height = result.stdout.split()
    return int(width), int(height)


def image_size(path):
    result = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True, timeout=60,
                            check=True)
    width, height = result.stdout.split()
    return int(width), int(height)


class GameFolder:
    """A folder of its own with links to the game and its data, and a pictures folder in it, so
    the screenshots the game saves land there and go with it."""

    def __init__(self, test):
        self.path = tempfile.mkdtemp(prefix="velkor_window_keys_")
        self.pictures = os.path.join(self.path, "pictures")
        for name in ("velkor", "shaders", "content", "Models"):
            source = os.path.join(build_dir(), name)
            if os.path.exists(source):
                os.symlink(os.path.realpath(source), os.path.join(self.path, name))
        test.addCleanup(subprocess.run, ["rm", "-rf", self.path])


class WindowKeys(unittest.TestCase):
    def setUp(self):
        self.shots = shots_folder(self, "window_keys")
        self.folder = GameFolder(self)
        self.mappings = os.path.join(self.folder.path, "mappings.txt")
        with open(self.mappings, "w") as out:
            out.write("# the harness's virtual pad\n" + MAPPING)

    def toggle(self, game, line):
        printed = len(game.stdout_lines())
        game.key("alt+Return")
        # The same line may have been printed before: only one after the key counts.
        self.assertIsNotNone(game.stdout.wait_for(exactly(line), LINE_TIMEOUT, printed), game.output())
        # The new size reaches the game with the window's events at the end of a frame; the
        # frame after that is the first drawn at it.
        wait_frames(game, 4, STARTUP_TIMEOUT)

    def assert_filled(self, game, size, name):
        """The window has the size and its corners and middle show a picture, not black."""
        self.assertEqual(game.window_size(), size)
        shot = game.screenshot(os.path.join(self.shots, name + ".png"))
        width, height = size
        patch = 24
        for x, y in ((2, 2), (width - patch - 2, height - patch - 2), (width // 2, height // 2)):
            part = crop(shot, x, y, patch, patch, os.path.join(self.shots, "%s_%d_%d.png" % (name, x, y)))
            self.assertGreater(image_mean(part), 0.05, "black at %d, %d in %s" % (x, y, shot))
        return shot

    def test_fullscreen_alt_enter_and_screenshots(self):
        screen = screen_size()
        args = ["--fullscreen", "--gamepad-mappings", self.mappings, str(WIDTH), str(HEIGHT)]
        with Game(args=args, cwd=self.folder.path, env={"XDG_PICTURES_DIR": self.folder.pictures}) as game:
            game.wait_for_lines([
                exactly("Fullscreen: the window size %d x %d is only used when Alt+Enter leaves fullscreen"
                        % (WIDTH, HEIGHT)),
                exactly("Gamepad mappings added from %s" % self.mappings),
                exactly("Fullscreen: %d x %d" % screen),
                exactly("Game starting with 1 Players"),
            ], STARTUP_TIMEOUT)
            show_frame_times(game, STARTUP_TIMEOUT)
            wait_frames(game, 3, STARTUP_TIMEOUT)
            self.assert_filled(game, screen, "fullscreen_start")

            self.toggle(game, "Windowed: %d x %d" % (WIDTH, HEIGHT))
            window_shot = self.assert_filled(game, (WIDTH, HEIGHT), "windowed")

            game.key("Print")
            line = game.wait_for_line(r"^Screenshot saved: ", LINE_TIMEOUT)
            saved = line[len("Screenshot saved: "):]
            self.assertRegex(saved, r"^%s/Velkor/velkor-\d{8}-\d{6}-\d{3}\.png$" % re.escape(self.folder.pictures))
            self.assertTrue(os.path.isfile(saved), saved)
            shutil.copy(saved, self.shots)
            self.assertEqual(image_size(saved), (WIDTH, HEIGHT))
            self.assertGreater(spread(saved), 0.02, "the screenshot is empty")
            # The same scene as the window showed a moment before (items spin, nothing else moves).
            self.assertLess(difference(saved, window_shot), 0.05)

            # A folder nobody may write into (not even root may make files in /sys): the line
            # says why the picture is missing.
            shutil.rmtree(os.path.join(self.folder.pictures, "Velkor"))
            os.symlink("/sys", os.path.join(self.folder.pictures, "Velkor"))
            game.key("Print")
            line = game.wait_for_line(r"^Could not save screenshot ", LINE_TIMEOUT)
            self.assertRegex(line, r"^Could not save screenshot %s/Velkor/velkor-\d{8}-\d{6}-\d{3}\.png: "
                                   r"Permission denied$" % re.escape(self.folder.pictures))

            # Back to fullscreen, and to the window once more: its size comes back each time.
            self.toggle(game, "Fullscreen: %d x %d" % screen)
            self.assert_filled(game, screen, "fullscreen_again")
            self.toggle(game, "Windowed: %d x %d" % (WIDTH, HEIGHT))
            self.assert_filled(game, (WIDTH, HEIGHT), "windowed_again")

            self.assertEqual(game.press_escape_until_exit(STARTUP_TIMEOUT), 0, game.output())
            self.assertFalse([l for l in game.stderr_lines() if re.search("error", l, re.I)], game.output())


if __name__ == "__main__":
    unittest.main(verbosity=2)
