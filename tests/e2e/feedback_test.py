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
FEED = (0, 0, WIDTH * 6 // 10, HEIGHT // 5)
HINT = (0, HEIGHT * 20 // 100, WIDTH, HEIGHT * 8 // 100)
BOARD = (WIDTH * 35 // 100, HEIGHT * 42 // 100, WIDTH * 3 // 10, HEIGHT // 6)
# Pixels of a box that differ when words appear in it, and at most when nothing was written.
WRITTEN = 400
UNWRITTEN = 40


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

    def wait_until_cleared(self, written, box, timeout=LINE_TIMEOUT):
        """The next screenshot where the box no longer shows what `written` shows there and
        stands still from one shot to the next: the words are gone, faded out."""
        deadline = time.monotonic() + timeout
        previous = self.shot()
        while time.monotonic() < deadline:
            current = self.shot(frames=5)
            if self.changed(written, current, box) > WRITTEN and self.changed(previous, current, box) < UNWRITTEN:
                return current
            previous = current
        raise HarnessError("the words in %s stayed\n%s" % (box, self.game.output()))


class Feedback(unittest.TestCase):
    def hold_tab_shows_the_scoreboard(self, screen):
        screen.game.key_down("Tab")
        held = screen.shot()
        screen.game.key_up("Tab")
        released = screen.shot()
        self.assertGreater(screen.changed(released, held, BOARD), BOARD[2] * BOARD[3] // 2)
        return released

    def test_a_bot_match_writes_kind_changes_and_shows_the_scoreboard(self):
        args = ["--bots", "1", "--difficulty", "easy", str(WIDTH), str(HEIGHT)]
        with Game(args=args) as game:
            game.wait_for_line(exactly("Computer tanks: 1 (easy)"), STARTUP_TIMEOUT)
            show_frame_times(game, STARTUP_TIMEOUT)
            screen = Screen(self, game, "feedback_bots")
            before = screen.shot(frames=3)
            # Scissors then paper: at least one of them is a change, and says so.
            game.key("1")
            game.key("3")
            written = screen.shot()
            self.assertGreater(screen.changed(before, written, FEED), WRITTEN, game.output())
            cleared = screen.wait_until_cleared(written, FEED)
            self.assertLess(screen.changed(before, cleared, FEED), UNWRITTEN)

            self.hold_tab_shows_the_scoreboard(screen)
            self.assertEqual(game.press_escape_until_exit(STARTUP_TIMEOUT), 0, game.output())

    def test_without_bots_only_the_lone_players_hint_and_the_scoreboard(self):
        with Game(args=[str(WIDTH), str(HEIGHT)]) as game:
            show_frame_times(game, STARTUP_TIMEOUT)
            screen = Screen(self, game, "feedback_alone")
            hinted = screen.shot()
            after_hint = screen.wait_until_cleared(hinted, HINT)

            game.key("1")
            game.key("3")
            kinds_changed = screen.shot()
            self.assertLess(screen.changed(after_hint, kinds_changed, FEED), UNWRITTEN)

            self.hold_tab_shows_the_scoreboard(screen)
            self.assertEqual(game.press_escape_until_exit(STARTUP_TIMEOUT), 0, game.output())


if __name__ == "__main__":
    unittest.main(verbosity=2)
