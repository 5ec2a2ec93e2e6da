"""Checks the harness itself against a small GLFW program (the pad probe): virtual gamepads
reach GLFW's joystick queries and follow changes of the state file, keys and mouse clicks
reach the window, screenshots show what it drew, the sound capture hears a tone, and a game
that does not end is killed on time."""

import os
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))

from velkor_harness import Game, HarnessError, Pad, pixel_colors, rms_per_window  # noqa: E402

PROBE = os.environ.get("VELKOR_PAD_PROBE",
                       os.path.join(os.environ.get("VELKOR_BUILD_DIR", os.getcwd()), "pad_probe"))


def probe(**options):
    return Game(binary=PROBE, window_name="^Velkor Pad Probe$", **options)


class FakePads(unittest.TestCase):
    def test_pads_from_the_state_file_and_its_changes(self):
        first = [Pad(0, axes=[0.5, -1], buttons=[1, 0, 1], hats=[1], name="Test Pad"),
                 Pad(2, axes=[0], buttons=[], hats=[], gamepad=False)]
        with probe(pads=first) as game:
            game.wait_for_lines([
                r"^pad 0 present=1 axes=0\.5,-1 buttons=1,0,1 hats=1 gamepad=1 name=Test Pad "
                r"state_axes=0\.5,-1,0,0,0,0 state_buttons=1,0,1,0,0,0,0,0,0,0,0,0,0,0,0 gamepad_name=Test Pad$",
                r"^pad 1 present=0$",
                r"^pad 2 present=1 axes=0 buttons= hats= gamepad=0 name=Velkor Virtual Pad$",
                r"^pad 3 present=0$"])
            game.set_pads([Pad(1, axes=[0.25])])
            game.wait_for_line(r"^pad 0 present=0$", 20)
            game.wait_for_line(r"^pad 1 present=1 axes=0\.25 buttons=0,0,0,0,0,0,0,0,0,0,0,0,0,0 hats=0 "
                               r"gamepad=1 .* state_axes=0\.25,0,0,0,0,0 ", 20)
            game.wait_for_line(r"^pad 2 present=0$", 20)
            self.assertEqual(game.press_escape_until_exit(30), 0)

    def test_no_pads_means_no_joysticks(self):
        with probe() as game:
            for jid in range(4):
                game.wait_for_line(r"^pad %d present=0$" % jid)
            self.assertEqual(game.press_escape_until_exit(30), 0)


class WindowInput(unittest.TestCase):
    def test_keys_mouse_screenshot_and_escape(self):
        with probe() as game:
            game.wait_for_line("probe ready")
            game.window()
            game.key("a")
            game.wait_for_lines([r"^key 65 a press$", r"^key 65 a release$"], 20)
            game.key_down("b")
            game.wait_for_line(r"^key 66 b press$", 20)
            game.key_up("b")
            game.wait_for_line(r"^key 66 b release$", 20)
            game.mouse_move(10, 20)
            game.click(1)
            game.wait_for_line(r"^mouse 0 press at 10,20$", 20)
            shot = game.screenshot(os.path.join(game.workdir, "probe.png"))
            self.assertEqual(pixel_colors(shot, [(160, 120)]), [(255, 0, 0)])
            self.assertEqual(game.press_escape_until_exit(30), 0)
            self.assertIn("probe done", game.stdout_lines())

    def test_a_game_that_does_not_end_is_killed(self):
        with probe() as game:
            game.wait_for_line("probe ready")
            with self.assertRaises(HarnessError):
                game.wait_exit(1)
            self.assertFalse(game.running())

    def test_waiting_for_a_line_that_never_comes_fails(self):
        with probe() as game:
            with self.assertRaises(HarnessError):
                game.wait_for_line("never printed", 2)


class SoundCapture(unittest.TestCase):
    def test_a_played_tone_is_heard_and_then_silence(self):
        tone = os.path.join(tempfile.gettempdir(), "velkor_probe_tone_%d.ogg" % os.getpid())
        try:
            with probe(args=["--tone", tone], capture_sound=True) as game:
                game.wait_for_line("tone playing")
                game.wait_for_line("probe ready")
                time.sleep(1.2)
                self.assertEqual(game.press_escape_until_exit(30), 0)
                loudness = rms_per_window(game.sound(), 0.05)
            self.assertGreater(len(loudness), 15)
            self.assertGreater(max(loudness[:12]), 0.1)
            self.assertLess(loudness[-1], 0.001)
        finally:
            if os.path.exists(tone):
                os.remove(tone)


if __name__ == "__main__":
    unittest.main(verbosity=2)
