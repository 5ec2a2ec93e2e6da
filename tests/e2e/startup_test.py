"""The real game binary under Xvfb: command line, player detection from (virtual) gamepads,
the window, Escape to end with status 0, a large gamepad mappings database, and the argument
errors that end with status 1."""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))

from play_support import exactly  # noqa: E402
from velkor_harness import Game, Pad  # noqa: E402

STARTUP_TIMEOUT = 180
NO_GAMEPAD = ("No Gamepad detected: Use WASD and Mouse input for singleplayer test mode. "
              "To play multiplayer please plug in 2-4 XBox like gamepads.")
ONE_GAMEPAD = "Only one gamepad detected. To play multiplayer please plug in 2-4 XBox like gamepads."
USAGE = "Arguments: <width> <height>"



class StartUp(unittest.TestCase):
    def run_until_escape(self, args, pads, expected_lines, size):
        """Starts the game, checks the start-up lines in order and the window size, then ends it
        with Escape; returns the game for further checks."""
        with Game(args=args, pads=pads) as game:
            game.wait_for_lines([exactly(line) for line in expected_lines], STARTUP_TIMEOUT)
            game.window(STARTUP_TIMEOUT)
            self.assertEqual(game.window_size(), size)
            self.assertEqual(game.press_escape_until_exit(STARTUP_TIMEOUT), 0, game.output())
            self.assertFalse([line for line in game.stderr_lines() if line.startswith("ERROR")], game.output())
            return game

    def test_without_arguments_the_default_window_and_keyboard_mode(self):
        game = self.run_until_escape([], [], [
            "Argument 0 : ./velkor",
            "Wrong count of command line arguments! Default settings are used.",
            USAGE,
            "Starting a match in a 1024 x 768 window; --help lists the options.",
            NO_GAMEPAD,
            "Game starting with 1 Players"], (1024, 768))
        self.assertNotIn("Gamepad detected: Use Gamepad input", game.stdout_lines())

    def test_one_argument_starts_the_demo_and_says_so(self):
        game = self.run_until_escape(["-v"], [], [
            "Argument 1 : -v",
            "[DEMO] Using default settings for height and width defined. ",
            USAGE,
            "Starting the demo in a 1024 x 768 window; --help lists the options.",
            "Game starting with 1 Players"], (1024, 768))
        lines = game.stdout_lines()
        # The line that says what starts follows the usage at once.
        self.assertEqual(lines[lines.index(USAGE) + 1],
                         "Starting the demo in a 1024 x 768 window; --help lists the options.")

    def test_width_and_height_arguments(self):
        self.run_until_escape(["800", "600"], [], [
            "Argument 0 : ./velkor", "Argument 1 : 800", "Argument 2 : 600",
            "you are executing './velkor'",
            "Game starting with 1 Players"], (800, 600))

    def test_one_gamepad(self):
        game = self.run_until_escape(["800", "600"], [Pad(0)], [
            "Gamepad detected: Use Gamepad input",
            ONE_GAMEPAD,
            "Game starting with 1 Players"], (800, 600))
        self.assertNotIn(NO_GAMEPAD, game.stdout_lines())

    def test_joysticks_zero_and_two_make_two_players(self):
        game = self.run_until_escape(["800", "600"], [Pad(0), Pad(2)], [
            "Gamepad detected: Use Gamepad input",
            "Game starting with 2 Players"], (800, 600))
        self.assertNotIn(ONE_GAMEPAD, game.stdout_lines())

    def test_a_joystick_without_joystick_zero_is_ignored(self):
        self.run_until_escape(["800", "600"], [Pad(1)], [NO_GAMEPAD, "Game starting with 1 Players"], (800, 600))

    def test_escape_tapped_during_the_set_up_ends_the_game_before_its_first_frame(self):
        with Game(args=["320", "240"]) as game:
            game.window(STARTUP_TIMEOUT)
            game.tap("F2")
            self.assertEqual(game.press_escape_until_exit(STARTUP_TIMEOUT), 0, game.output())
            # The frame-time key tapped with it was heard too, and no frame ran after the Escape.
            self.assertIn("Display Frame Time: 1", game.stdout_lines(), game.output())
            self.assertFalse([line for line in game.stdout_lines() if line.startswith("frametime: ")], game.output())

    def test_three_arguments_start_the_demo_with_the_given_size(self):
        self.run_until_escape(["640", "480", "demo"], [], [
            "[DEMO] you are executing './velkor'",
            "Game starting with 1 Players"], (640, 480))

    def test_a_large_mappings_database_starts_the_game_and_names_the_lines_glfw_cannot_use(self):
        folder = tempfile.mkdtemp(prefix="velkor_mappings_")
        self.addCleanup(shutil.rmtree, folder)
        database = os.path.join(folder, "gamecontrollerdb.txt")
        # About 6 MB: 2000 pads for Linux named ten times each, and twice as many lines for Windows.
        with open(database, "w") as out:
            out.write("# Game controller database\n")
            for i in range(60000):
                out.write("03000000%024x,Pad %d,a:b0,b:b1,leftx:a0,lefty:a1,dpup:h0.1,platform:%s,\n"
                          % (i % 2000, i, "Windows" if i % 3 else "Linux"))
            out.write("03000000790000000600000010010000,Generic Pad,a:zz9,b:b1,platform:Linux,\n")
        game = self.run_until_escape(["--gamepad-mappings", database, "320", "240"], [], [
            "Gamepad mappings added from " + database,
            "Game starting with 1 Players"], (320, 240))
        self.assertIn("WARNING: %s: left out 1 of 20001 mapping lines GLFW cannot use, the first at line 60002: "
                      "\"a:zz9\" binds no button (b0), axis (a0, +a0, -a0, a0~) or hat (h0.1)" % database,
                      game.stderr_lines(), game.output())


class ArgumentErrors(unittest.TestCase):
    CASES = [
        (["abc", "600"], "Error: First argument should be a integer (width)." + USAGE),
        (["800", "abc"], "Error: Second argument should be a integer (height)." + USAGE),
    ]

    def test_a_size_that_is_no_number_ends_with_status_one(self):
        for args, message in self.CASES:
            with self.subTest(args=args), Game(args=args) as game:
                self.assertEqual(game.wait_exit(60), 1, game.output())
                self.assertIn(message, game.stdout_lines(), game.output())
                self.assertNotIn("Game starting with 1 Players", game.stdout_lines())


if __name__ == "__main__":
    unittest.main(verbosity=2)
