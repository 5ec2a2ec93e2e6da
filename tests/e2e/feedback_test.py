"""Words on the screen, in the real game under Xvfb, judged by pixels. With a computer opponent
the keyboard player's kind changes write messages in the top left corner, which fade away, and
holding Tab lays the scoreboard over the middle. Without bots (a match as it always was) the
start shows the lone player's hint for a few seconds, and kind changes write nothing; Tab
still shows the scoreboard."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from frame_counting import show_frame_times, wait_frames  # noqa: E402
from play_support import LINE_TIMEOUT, STARTUP_TIMEOUT, changed_pixels, crop, exactly, shots_folder  # noqa: E402
from velkor_harness import Game, HarnessError  # noqa: E402

WIDTH, HEIGHT = 480, 360
# Where the messages stand (top left), where the hint stands (above the middle), and the
# middle the scoreboard covers, as (x, y, width, height) from the top left.
FEED = (0, 0, WIDTH * 6 // 10, HEIGHT * 15 // 100)
HINT = (0, HEIGHT * 20 // 100, WIDTH, HEIGHT * 8 // 100)
BOARD = (WIDTH * 35 // 100, HEIGHT * 42 // 100, WIDTH * 3 // 10, HEIGHT // 6)
# Pixels of a box that differ when words appear in it (a short line makes about 1100), and at
# most from one shot to the next when nothing was written (distant items and signs move).
WRITTEN = 600
STILL = 300


class Screen:
    """Numbered screenshots of one game and the pixels two of them differ by in a box."""

    def __init__(self, test, game, name):
        self.game = game
        self.folder = shots_folder(test, name)
        self.count = 0

    def shot(self, frames=2):
        """A screenshot after `frames` more frames, so what the last input changed is drawn."""
        wait_frames(self.game, frames, LINE_TIMEOUT)
        self.count += 1
        return self.game.screenshot(os.path.join(self.folder, "%02d.png" % self.count))

    def changed(self, first, second, box):
        x, y, width, height = box
        return changed_pixels(crop(first, x, y, width, height, first + ".%d_%d.png" % (x, y)),
                              crop(second, x, y, width, height, second + ".%d_%d.png" % (x, y)))

    def wait_for(self, box, done, timeout=LINE_TIMEOUT):
        """The first screenshot that, with the one before it, makes `done(previous, current)`
        true for the box."""
        deadline = time.monotonic() + timeout
        previous = self.shot()
        while time.monotonic() < deadline:
            current = self.shot(frames=5)
            if done(self.changed(previous, current, box), current):
                return current
            previous = current
        raise HarnessError("the box %s did not come to stand as awaited\n%s" % (box, self.game.output()))

    def settled(self, box):
        """A screenshot once the box stands still (the tank has come to rest after its drop)."""
        return self.wait_for(box, lambda moved, current: moved < STILL)

    def cleared(self, written, box):
        """A screenshot once the box no longer shows the words `written` shows there and stands
        still: they have faded out."""
        return self.wait_for(box, lambda moved, current: moved < STILL and self.changed(written, current, box) > WRITTEN)


class Feedback(unittest.TestCase):
    def hold_tab_shows_the_scoreboard(self, screen):
        screen.game.key_down("Tab")
        held = screen.shot()
        screen.game.key_up("Tab")
        released = screen.shot()
        # The rows change about two fifths of the box.
        self.assertGreater(screen.changed(released, held, BOARD), BOARD[2] * BOARD[3] // 4)
        return released

    def test_a_bot_match_writes_kind_changes_and_shows_the_scoreboard(self):
        args = ["--bots", "1", "--difficulty", "easy", str(WIDTH), str(HEIGHT)]
        with Game(args=args) as game:
            game.wait_for_line(exactly("Computer tanks: 1 (easy)"), STARTUP_TIMEOUT)
            show_frame_times(game, STARTUP_TIMEOUT)
            screen = Screen(self, game, "feedback_bots")
            before = screen.settled(FEED)
            # Scissors then paper: at least one of them is a change, and says so.
            game.key("1")
            game.key("3")
            written = screen.shot()
            self.assertGreater(screen.changed(before, written, FEED), WRITTEN, game.output())
            cleared = screen.cleared(written, FEED)
            self.assertLess(screen.changed(before, cleared, FEED), STILL)

            self.hold_tab_shows_the_scoreboard(screen)
            self.assertEqual(game.press_escape_until_exit(STARTUP_TIMEOUT), 0, game.output())

    def test_without_bots_only_the_lone_players_hint_and_the_scoreboard(self):
        with Game(args=[str(WIDTH), str(HEIGHT)]) as game:
            show_frame_times(game, STARTUP_TIMEOUT)
            screen = Screen(self, game, "feedback_alone")
            hinted = screen.settled(HINT)
            after_hint = screen.cleared(hinted, HINT)

            game.key("1")
            game.key("3")
            kinds_changed = screen.shot()
            self.assertLess(screen.changed(after_hint, kinds_changed, FEED), STILL)

            self.hold_tab_shows_the_scoreboard(screen)
            self.assertEqual(game.press_escape_until_exit(STARTUP_TIMEOUT), 0, game.output())


if __name__ == "__main__":
    unittest.main(verbosity=2)
