"""Counting the frames a running game draws: with the frame time switched on (F2) it prints one
"frametime: " line per frame, so a test can wait for frames instead of seconds, however slow
the software renderer is."""

import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))

from velkor_harness import HarnessError  # noqa: E402


FRAME_TIME = re.compile(r"^frametime: ([0-9.]+)ms")


def frames_drawn(game):
    return len([line for line in game.stdout_lines() if line.startswith("frametime: ")])


def wait_frames(game, count, timeout):
    """Waits until `count` more frames have been drawn; fails after `timeout` seconds or when the
    game ends first."""
    target = frames_drawn(game) + count
    deadline = time.monotonic() + timeout
    while frames_drawn(game) < target:
        if not game.running():
            raise HarnessError("the game ended while waiting for frames\n%s" % game.output())
        if time.monotonic() > deadline:
            raise HarnessError("fewer than %d frames in %.0f s\n%s" % (count, timeout, game.output()))
        time.sleep(0.2)


def show_frame_times(game, timeout):
    """Waits for the window, switches the frame time on and waits for the first frame."""
    game.window(timeout)
    game.key("F2")
    game.wait_for_line("^Display Frame Time: 1$", timeout)
    wait_frames(game, 1, timeout)


def play_for(game, seconds, timeout, frames=3):
    """Waits for at least `frames` frames and at least `seconds` of wall time, for tests that
    listen to the sound the game makes meanwhile (frames alone may pass quickly)."""
    deadline = time.monotonic() + seconds
    wait_frames(game, frames, timeout)
    while time.monotonic() < deadline:
        wait_frames(game, 1, timeout)


def seconds_played(game):
    """The frame times printed so far, added up, in seconds (frames drawn before the frame time
    was switched on are not counted, so at least this much game time has passed)."""
    return sum(float(match.group(1)) for match in map(FRAME_TIME.match, game.stdout_lines()) if match) / 1000.0


def wait_game_seconds(game, seconds, timeout):
    """Waits for frames until the printed frame times add up to `seconds`."""
    while seconds_played(game) < seconds:
        wait_frames(game, 1, timeout)
