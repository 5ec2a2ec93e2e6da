"""Computer tanks in the real game under Xvfb: three bots beside a keyboard player drive, fire
and score (their kills named on the console, shots and explosions heard); two bots join two
players on virtual gamepads, who keep their two screen regions; too many tanks end the start
with the error and the usage; the demo plays without bots."""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from frame_counting import show_frame_times, wait_frames  # noqa: E402
from play_support import (LINE_TIMEOUT, STARTUP_TIMEOUT, difference, exactly, halves, loud_moments,  # noqa: E402
                          shots_folder, spread)
from velkor_harness import Game, Pad  # noqa: E402

WIDTH, HEIGHT = 320, 240
# Game time runs with the wall clock; a bot needs a while to find a rival it beats.
SCORE_TIMEOUT = 420
AT_REST = (0.0, 0.0, 0.0, 0.0, -1.0, -1.0)
BOT_SCORES = r"^Bot [123] scores: (\d+)$"
# Fewer than a match's ten for one bot, so the match is still on.
MOST_KILLS_AWAITED = 8


def idle_pads(count):
    return [Pad(i, axes=AT_REST, buttons=[0] * 15) for i in range(count)]


class Bots(unittest.TestCase):
    def test_three_bots_drive_fire_and_score_against_a_keyboard_player(self):
        with Game(args=["--bots", "3", str(WIDTH), str(HEIGHT)], capture_sound=True) as game:
            game.wait_for_lines([exactly("Game starting with 1 Players"), exactly("Computer tanks: 3 (normal)")],
                                STARTUP_TIMEOUT)
            game.window(STARTUP_TIMEOUT)
            # Three kills, each heard as a shot and an explosion. Only those near the player's
            # tank stand out of the hum, and two at nearly the same moment are heard as one, so
            # even three kills were once a single loud moment: while the capture (read as it
            # grows) holds fewer than two, the game plays on to the next kill.
            kills = 3
            game.wait_for_lines([BOT_SCORES] * kills, SCORE_TIMEOUT)
            while len(loud_moments(game.sound())) < 2 and kills < MOST_KILLS_AWAITED:
                kills += 1
                game.wait_for_lines([BOT_SCORES] * kills, SCORE_TIMEOUT)
            self.assertEqual(game.press_escape_until_exit(STARTUP_TIMEOUT), 0, game.output())
            scores = [re.match(BOT_SCORES, line) for line in game.stdout_lines()]
            self.assertTrue(all(int(m.group(1)) >= 1 for m in scores if m), game.output())
            self.assertFalse([line for line in game.stderr_lines() if line.startswith("ERROR")], game.output())
            # Every shot and every explosion stands out of the engines' hum.
            moments = loud_moments(game.sound())
            self.assertGreaterEqual(len(moments), 2, "loud moments at %s" % moments)

    def test_two_bots_join_two_gamepad_players_who_keep_two_regions(self):
        shots = shots_folder(self, "bots")
        with Game(args=["--bots", "2", "--difficulty", "hard", str(WIDTH), str(HEIGHT)],
                  pads=idle_pads(2)) as game:
            game.wait_for_lines([exactly("Game starting with 2 Players"), exactly("Computer tanks: 2 (hard)")],
                                STARTUP_TIMEOUT)
            show_frame_times(game, STARTUP_TIMEOUT)
            wait_frames(game, 3, LINE_TIMEOUT)
            views = halves(game.screenshot(os.path.join(shots, "two.png")), WIDTH, HEIGHT,
                           os.path.join(shots, "two"))
            for view in views:
                self.assertGreater(spread(view), 0.02, "%s is empty" % view)
            self.assertGreater(difference(views[0], views[1]), 0.01, "both regions show the same picture")
            self.assertEqual(game.press_escape_until_exit(STARTUP_TIMEOUT), 0, game.output())

    def test_too_many_tanks_end_the_start_with_the_error_and_the_usage(self):
        with Game(args=["--bots", "3", str(WIDTH), str(HEIGHT)], pads=idle_pads(2)) as game:
            self.assertEqual(game.wait_exit(STARTUP_TIMEOUT), 1, game.output())
            errors = game.stderr_lines()
            self.assertIn("Error: --bots 3: with 2 players at most 2 computer tanks fit "
                          "(players plus bots at most 4).", errors)
            self.assertTrue(any(line.startswith("Usage: velkor") for line in errors), game.output())
            self.assertFalse(any(line.startswith("Game starting") for line in game.stdout_lines()), game.output())

    def test_the_demo_ignores_bots_with_a_line(self):
        with Game(args=["--bots", "2", str(WIDTH), str(HEIGHT), "demo"]) as game:
            game.wait_for_lines([exactly("The demo plays without computer tanks: --bots ignored."),
                                 exactly("Game starting with 1 Players")], STARTUP_TIMEOUT)
            game.window(STARTUP_TIMEOUT)
            self.assertTrue(game.running(), game.output())
            self.assertFalse(any(line.startswith("Computer tanks") for line in game.stdout_lines()), game.output())


if __name__ == "__main__":
    unittest.main()
