"""The two-dash options of the real binary that end before a window opens: usage and version
(status 0), an unknown option or bad value (one error line, then the usage, status 1), and
gamepad mappings from a file or from SDL_GAMECONTROLLERCONFIG that do not parse, and mapping files
that cannot be read or pass the limits (one clear error, status 1). Every run has a timeout, so a game that opens a window instead fails the test."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))

from velkor_harness import build_dir  # noqa: E402

# glfwInit comes before the mappings are read: allow for a busy display.
TIMEOUT = 120
# Every option of the launch table, in the usage as the player sees it.
OPTIONS = ["-h, --help", "--version", "--fullscreen", "--volume 0-100", "--mute", "--gamepad-mappings FILE",
           "--bots 0-3", "--difficulty easy|normal|hard", "--quality low|medium|high|ultra|auto",
           "--render-scale 0.25-1.0", "--target-fps N", "--record FILE", "--record-seconds N", "--save-settings"]
ARGUMENT_TABLE = ["<width> <height>             a match in a window of that size",
                  "<width> <height> <anything>  the demo in a window of that size"]
VALID_MAPPING = "0300000076656c6b6f72706164000000,Velkor Virtual Pad,a:b0,b:b1,start:b7,leftx:a0,platform:Linux,\n"


def run(args, env=None):
    environment = dict(os.environ, ALSOFT_DRIVERS="null")
    environment.pop("SDL_GAMECONTROLLERCONFIG", None)
    environment.update(env or {})
    return subprocess.run(["./velkor"] + args, cwd=build_dir(), env=environment, stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, timeout=TIMEOUT)


class LaunchOptions(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="velkor_options_")

    def tearDown(self):
        for name in os.listdir(self.folder):
            os.remove(os.path.join(self.folder, name))
        os.rmdir(self.folder)

    def file(self, name, text):
        path = os.path.join(self.folder, name)
        with open(path, "w") as out:
            out.write(text)
        return path

    def assert_usage(self, text):
        for expected in OPTIONS + ARGUMENT_TABLE:
            self.assertIn(expected, text)

    def test_help_and_version_print_and_end_with_status_0(self):
        for args in (["--help"], ["-h"], ["640", "480", "--help"]):
            with self.subTest(args=args):
                result = run(args)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assert_usage(result.stdout)
                self.assertNotIn("Game starting", result.stdout)
        result = run(["--version"])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertRegex(result.stdout, r"^Velkor \d+\.\d+\.\d+\n$")

    def test_unknown_options_and_bad_values_print_one_error_and_the_usage(self):
        cases = [
            (["--fulscreen"], "Error: unknown option --fulscreen."),
            (["--volume", "101"], "Error: --volume 101: expected a whole number from 0 to 100."),
            (["--volume=loud"], "Error: --volume loud: expected a whole number from 0 to 100."),
            (["--mute=yes"], "Error: --mute takes no value."),
            (["--gamepad-mappings"], "Error: --gamepad-mappings needs a value (FILE)."),
        ]
        for args, line in cases:
            with self.subTest(args=args):
                result = run(args)
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertEqual(result.stderr.splitlines()[0], line)
                self.assert_usage(result.stderr)

    def test_gamepad_mappings_that_do_not_parse_end_with_a_clear_error(self):
        garbage = self.file("garbage.txt", "this is no mapping\n")
        bad_binding = self.file("bad_binding.txt", "# my pads\n" + VALID_MAPPING +
                                "030000005e0400008e02000010010000,Pad,a:b0,oops,\n")
        comments_only = self.file("comments.txt", "# nothing here\n\n")
        missing = os.path.join(self.folder, "missing.txt")
        cases = [
            (["--gamepad-mappings", garbage], {},
             "ERROR: Gamepad mappings in %s do not parse: line 1: expected a GUID of 32 hexadecimal digits first."
             % garbage),
            (["--gamepad-mappings", bad_binding], {},
             "ERROR: Gamepad mappings in %s do not parse: line 3: \"oops\" is no field:binding pair." % bad_binding),
            (["--gamepad-mappings", comments_only], {},
             "ERROR: Gamepad mappings in %s do not parse: no mapping in it." % comments_only),
            (["--gamepad-mappings", missing], {}, "ERROR: Could not read gamepad mappings %s: no such file." % missing),
            ([], {"SDL_GAMECONTROLLERCONFIG": "xyz,Pad,a:b0"},
             "ERROR: Gamepad mappings in SDL_GAMECONTROLLERCONFIG do not parse: "
             "line 1: expected a GUID of 32 hexadecimal digits first."),
        ]
        for args, env, line in cases:
            with self.subTest(args=args, env=env):
                result = run(args + ["320", "240"], env)
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertIn(line, result.stderr.splitlines())
                self.assertNotIn("Game starting", result.stdout)

    def test_gamepad_mapping_files_that_cannot_be_read_or_are_too_large_end_with_one_error(self):
        too_large = self.file("too_large.txt", "")
        os.truncate(too_large, 17 << 20)
        too_many = self.file("too_many.txt", "".join("%032x,Pad %d,a:b0\n" % (i, i) for i in range(10001)))
        only_refused = self.file("only_refused.txt", "03000000790000000600000010010000,Pad,a:zz9,platform:Linux,\n")
        cases = [
            (self.folder, "ERROR: Could not read gamepad mappings %s: not a regular file." % self.folder),
            # The game's own memory opens but its first page does not read.
            ("/proc/self/mem", "ERROR: Could not read gamepad mappings /proc/self/mem: Input/output error."),
            (too_large, "ERROR: Could not read gamepad mappings %s: larger than the 16 MiB the game reads." % too_large),
            (too_many, "ERROR: Gamepad mappings in %s name 10001 pads, more than the 10000 the game takes." % too_many),
            (only_refused, "ERROR: Gamepad mappings in %s do not parse: line 1: \"a:zz9\" binds no button (b0), "
                           "axis (a0, +a0, -a0, a0~) or hat (h0.1)." % only_refused),
        ]
        for path, line in cases:
            with self.subTest(path=path):
                result = run(["--gamepad-mappings", path, "320", "240"])
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertEqual([l for l in result.stderr.splitlines() if "ERROR" in l], [line])
                self.assertNotIn("terminate", result.stderr)
                self.assertNotIn("Gamepad mappings added", result.stdout)


if __name__ == "__main__":
    unittest.main(verbosity=2)
