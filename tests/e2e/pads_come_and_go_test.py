"""Gamepads that come and go while two players play in the real game under Xvfb (the harness's
virtual pads announce themselves through GLFW's joystick callback), heard through the captured
sound: the engines grow louder with the drive asked of them, so when the second player's pad is
pulled out mid-drive their engine falls back to idle (the tank is no longer driven) and a line
names the player; plugged in again, it drives on. A third pad plugged in mid-match is told it
joins at the next match. A player's Start button pauses (picture, clock and sound stand still)
and resumes the match."""

import os
import re
import statistics
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from frame_counting import play_for, show_frame_times, wait_frames  # noqa: E402
from play_support import LINE_TIMEOUT, STARTUP_TIMEOUT, difference, exactly, halves, shots_folder  # noqa: E402
from velkor_harness import Game, Pad, rms_per_window  # noqa: E402

WIDTH, HEIGHT = 320, 240
# GLFW's gamepad layout: left X, left Y, right X, right Y, triggers (at rest -1).
AT_REST = (0.0, 0.0, 0.0, 0.0, -1.0, -1.0)
# Full ahead on a turn: the tank circles and stays on the field.
FULL_AHEAD = (0.6, -1.0, 0.0, 0.0, -1.0, -1.0)
START = 7
STRETCH = 2.5
WINDOW = 0.05
# Lines reach the test at once, the sound changes with the next frame or two.
SETTLE = 0.8


def pad(index, axes=AT_REST, pressed=()):
    return Pad(index, axes=axes, buttons=[1 if b in pressed else 0 for b in range(15)])


class PadsComeAndGo(unittest.TestCase):
    def setUp(self):
        self.shots = shots_folder(self, "pads")
        self.count = 0

    def second_view(self, game):
        self.count += 1
        shot = game.screenshot(os.path.join(self.shots, "shot_%d.png" % self.count))
        return halves(shot, WIDTH, HEIGHT, shot[:-4])[1]

    def change_pads(self, game, pads, line):
        """Sets the pads, waits for the line they cause and returns when it came."""
        printed = len(game.stdout_lines())
        game.set_pads(pads)
        self.assertIsNotNone(game.stdout.wait_for(exactly(line), LINE_TIMEOUT, printed), game.output())
        return time.monotonic()

    def press_start(self, game, pads, word):
        """Presses and releases player 1's Start; the game clock of the line and when it came."""
        printed = len(game.stdout_lines())
        pads[0] = pad(0, pressed=(START,))
        game.set_pads(pads)
        found = game.stdout.wait_for(r"^Game %s at \d+\.\d\d s$" % word, LINE_TIMEOUT, printed)
        self.assertIsNotNone(found, game.output())
        seen = time.monotonic()
        pads[0] = pad(0)
        game.set_pads(pads)
        return float(re.search(r"at (\S+) s", found[1]).group(1)), seen

    def test_a_pad_leaves_and_comes_back_another_joins_later_start_pauses(self):
        pads = [pad(0), pad(1, FULL_AHEAD)]
        with Game(args=[str(WIDTH), str(HEIGHT)], pads=pads, capture_sound=True) as game:
            game.wait_for_line(exactly("Game starting with 2 Players"), STARTUP_TIMEOUT)
            show_frame_times(game, STARTUP_TIMEOUT)
            play_for(game, STRETCH, LINE_TIMEOUT)

            lost = self.change_pads(game, [pads[0]], "Player 2 lost their gamepad")
            play_for(game, STRETCH, LINE_TIMEOUT)
            back = self.change_pads(game, pads, "Player 2 has their gamepad back")
            play_for(game, STRETCH, LINE_TIMEOUT)
            pads.append(pad(2))
            self.change_pads(game, pads, "Gamepad 3 connected: joins at the next match")

            paused_clock, paused = self.press_start(game, pads, "paused")
            wait_frames(game, 2, LINE_TIMEOUT)
            held = self.second_view(game)
            play_for(game, 1.5, LINE_TIMEOUT)
            self.assertLess(difference(held, self.second_view(game)), 0.002, "the picture moves while paused")
            resumed_clock, _ = self.press_start(game, pads, "resumed")
            self.assertEqual(resumed_clock, paused_clock)
            play_for(game, 1.0, LINE_TIMEOUT)

            self.assertEqual(game.press_escape_until_exit(STARTUP_TIMEOUT), 0, game.output())
            self.assertNotIn("Game starting with 3 Players", game.stdout_lines())
            levels = rms_per_window(game.sound(), WINDOW)

        # The pause is the one silence after sound began: it ties wall time to the recording.
        sounding = [i for i, level in enumerate(levels) if level > 1e-5]
        self.assertTrue(sounding, "no sound at all")
        silence = next(i for i in range(sounding[0], len(levels)) if levels[i] <= 1e-5)
        self.assertTrue(any(level > 1e-5 for level in levels[silence:]), "no sound after the pause")

        def level(start, end):
            first = silence + int((start - paused) / WINDOW)
            last = silence + int((end - paused) / WINDOW)
            self.assertGreater(first, sounding[0])
            return statistics.median(levels[first:last])

        driving = level(lost - STRETCH + SETTLE, lost - 0.3)
        stopped = level(lost + SETTLE, back - 0.3)
        again = level(back + SETTLE, paused - 0.3)
        self.assertLess(stopped, 0.75 * driving, "player 2's engine still drives without a pad")
        self.assertGreater(again, 1.3 * stopped, "player 2 does not drive on with the pad back")


if __name__ == "__main__":
    unittest.main(verbosity=2)
