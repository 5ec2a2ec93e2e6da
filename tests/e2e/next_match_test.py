"""The next match after a won one, in the real game under Xvfb: two players on virtual gamepads
and two computer tanks play until a bot wins (the quickest way a match is won without anyone
at the controls); a third pad plugged in meanwhile joins, so Enter builds the match anew for
three players. The render switches come through as the player left them: those the quality
level set and the one switched off during the match."""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from frame_counting import wait_frames  # noqa: E402
from play_support import LINE_TIMEOUT, STARTUP_TIMEOUT, exactly  # noqa: E402
from velkor_harness import Game, Pad  # noqa: E402

WIDTH, HEIGHT = 160, 120
AT_REST = (0.0, 0.0, 0.0, 0.0, -1.0, -1.0)
# Game time runs with the wall clock; bots need a minute or two for ten kills.
WIN_TIMEOUT = 420


def idle_pad(index):
    return Pad(index, axes=AT_REST, buttons=[0] * 15)


class NextMatch(unittest.TestCase):
    def press_switch(self, game, key, line):
        """Presses a function key and checks the state it reports (the text before the value
        tells the line apart)."""
        printed = len(game.stdout_lines())
        game.key(key)
        found = game.stdout.wait_for("^" + re.escape(line[:-1]), LINE_TIMEOUT, printed)
        self.assertIsNotNone(found, game.output())
        self.assertEqual(found[1], line)

    def test_a_pad_joins_a_won_match_is_rebuilt_and_the_switches_stay(self):
        pads = [idle_pad(0), idle_pad(1)]
        # The low level sets shadows and normal mapping on and bloom off.
        args = ["--bots", "2", "--difficulty", "hard", "--quality", "low", str(WIDTH), str(HEIGHT)]
        with Game(args=args, pads=pads) as game:
            game.wait_for_lines([exactly("Game starting with 2 Players"), exactly("Computer tanks: 2 (hard)"),
                                 r"^Quality: low, "], STARTUP_TIMEOUT)
            game.window(STARTUP_TIMEOUT)
            self.press_switch(game, "F7", "NormalMapping: 0")
            pads.append(idle_pad(2))
            game.set_pads(pads)
            game.wait_for_line(exactly("Gamepad 3 connected: joins at the next match"), LINE_TIMEOUT)

            winner = re.match(r"^(Bot \d) scores: 10$", game.wait_for_line(r"^Bot \d scores: 10$", WIN_TIMEOUT))
            game.wait_for_line(exactly(winner.group(1) + " wins the match."), LINE_TIMEOUT)
            # The win ends the match with the frame after the kill.
            self.press_switch(game, "F2", "Display Frame Time: 1")
            wait_frames(game, 2, LINE_TIMEOUT)
            game.key("Return")
            game.wait_for_line(exactly("Game starting with 3 Players"), STARTUP_TIMEOUT)

            # Shadows still on, normal mapping still off, bloom still off: each key flips it.
            self.press_switch(game, "F6", "Shadows: 0")
            self.press_switch(game, "F7", "NormalMapping: 1")
            self.press_switch(game, "F11", "Bloom: 1")
            self.assertEqual(game.press_escape_until_exit(STARTUP_TIMEOUT), 0, game.output())
            self.assertFalse([line for line in game.stderr_lines() if line.startswith("ERROR")], game.output())
            # The win is told once, not on every frame the match stands ended.
            self.assertEqual([line for line in game.stdout_lines() if "wins the match" in line],
                             [winner.group(1) + " wins the match."], game.output())


if __name__ == "__main__":
    unittest.main(verbosity=2)
