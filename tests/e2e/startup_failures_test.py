"""Start-up failures of the real game binary: each run starts from a temporary game folder that
links to the build's binary, shaders and content, with one file removed or broken. Fatal cases
end with their message and status 1; missing models, textures and sounds are named and leave the
game running until Escape ends it with status 0. Every wait has a timeout, so a hang fails the test."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from frame_counting import show_frame_times, wait_frames  # noqa: E402
from game_folder import GameFolder, png_gray  # noqa: E402
from velkor_harness import Game, HarnessError, image_mean  # noqa: E402

# Start-up (shaders, models, terrain) takes a while under software GL on a loaded machine.
EXIT_TIMEOUT = 240
FRAME_TIMEOUT = 240
USAGE = "Arguments: <width> <height>"
# A size that keeps llvmpipe's frames short.
SMALL_WINDOW = ["320", "240"]


def run_to_exit(folder, args=SMALL_WINDOW):
    """Runs the game in the folder until it ends by itself; the exit status and the game."""
    with Game(args=args, cwd=folder.path) as game:
        status = game.wait_exit(EXIT_TIMEOUT)
    return status, game


def run_and_play(folder, during_frames=None, args=SMALL_WINDOW):
    """Starts the game, switches the frame time on so every frame shows, lets a few frames
    pass (and `during_frames` act between them), then ends it with Escape. The exit status,
    the game, and the mean brightness of the window in the last frames."""
    with Game(args=args, cwd=folder.path) as game:
        show_frame_times(game, FRAME_TIMEOUT)
        wait_frames(game, 1, FRAME_TIMEOUT)
        if during_frames is not None:
            during_frames(game)
        wait_frames(game, 2, FRAME_TIMEOUT)
        brightness = image_mean(game.screenshot(os.path.join(game.workdir, "last.png")))
        status = game.press_escape_until_exit(EXIT_TIMEOUT)
    return status, game, brightness


def lines_naming(game, name):
    return [line for line in game.stdout_lines() + game.stderr_lines() if name in line]


class FatalStartUp(unittest.TestCase):
    def assert_fatal(self, status, game, stream, expected_line):
        self.assertEqual(status, 1, game.output())
        lines = game.stdout_lines() if stream == "stdout" else game.stderr_lines()
        self.assertIn(expected_line, lines, game.output())

    def test_a_missing_shader_file_is_named_on_standard_output(self):
        # The first program of the set-up, a compute program, one built only for the tanks'
        # particles, and the shadow program the first frame builds.
        for shader in ("shaders/edgeDetection.frag", "shaders/ssao.comp", "shaders/particleUpdateGeometrie.geom",
                       "shaders/shadowMappingVert.vert"):
            with self.subTest(shader=shader), GameFolder() as folder:
                folder.remove(shader)
                status, game = run_to_exit(folder)
                self.assert_fatal(status, game, "stdout", "ERROR: Could not load Shader: " + shader)
                self.assertFalse(game.stderr_lines(), game.output())

    def test_a_shader_that_does_not_build_prints_the_info_log_on_standard_error(self):
        broken_fragment = "#version 450 core\nout vec4 color;\nvoid main() { color = velkorUnknownName; }\n"
        broken_compute = "#version 450 core\nlayout(local_size_x = 1) in;\nvoid main() { velkorUnknownName(); }\n"
        # Compiles, but a vertex stage without main cannot be linked.
        unlinkable_vertex = "#version 450 core\nvoid velkorNotMain() {}\n"
        cases = [
            ("shaders/fragment.frag", broken_fragment, "velkorUnknownName"),
            ("shaders/blur_rgb.comp", broken_compute, "velkorUnknownName"),
            ("shaders/uivertex.vert", unlinkable_vertex, "main"),
        ]
        for shader, source, named in cases:
            with self.subTest(shader=shader), GameFolder() as folder:
                folder.replace(shader, source)
                status, game = run_to_exit(folder)
                self.assertEqual(status, 1, game.output())
                log = "\n".join(game.stderr_lines())
                self.assertIn("error", log.lower(), game.output())
                self.assertIn(named, log, game.output())
                self.assertFalse([line for line in game.stdout_lines() if line.startswith("ERROR")], game.output())

    def test_a_missing_or_unreadable_height_image_ends_with_a_clear_message(self):
        path = "content/heightmap.png"
        cases = [
            (None, "ERROR: Could not load height map: " + path),
            (b"this is no picture\n" * 10, "ERROR: Could not load height map: " + path),
            (b"", "ERROR: Could not load height map: " + path),
            # The ground of a 2 x 2 image would end short of where the tanks stand.
            (png_gray(2, 2), "ERROR: Height map needs at least 8 x 8 pixels: " + path),
        ]
        for data, message in cases:
            with self.subTest(data=None if data is None else data[:8]), GameFolder() as folder:
                if data is None:
                    folder.remove(path)
                else:
                    folder.replace(path, data)
                status, game = run_to_exit(folder)
                self.assert_fatal(status, game, "stderr", message)

    def test_a_bad_window_size_ends_with_status_one(self):
        # Sizes that are no number at all (the letters-only cases are in startup_test.py), and
        # numbers no window can have.
        width_message = "Error: First argument should be a integer (width)." + USAGE
        height_message = "Error: Second argument should be a integer (height)." + USAGE
        cases = [
            (["", "600"], "stdout", width_message),
            (["-", "600"], "stdout", width_message),
            (["800", " "], "stdout", height_message),
            (["640", "tall", "demo"], "stdout", height_message),
            (["0", "600"], "stderr", "ERROR: Could not open window."),
            (["-640", "480"], "stderr", "ERROR: Could not open window."),
            (["640", "-480", "demo"], "stderr", "ERROR: Could not open window."),
        ]
        with GameFolder() as folder:
            for args, stream, message in cases:
                with self.subTest(args=args):
                    status, game = run_to_exit(folder, args)
                    self.assert_fatal(status, game, stream, message)
                    self.assertNotIn("Game starting with 1 Players", game.stdout_lines())

    def test_no_display_says_why_and_ends_with_status_one(self):
        with Game(args=SMALL_WINDOW, env={"DISPLAY": ":4711"}) as game:
            with self.assertRaises(HarnessError):
                game.window(EXIT_TIMEOUT)
            status = game.wait_exit(EXIT_TIMEOUT)
        self.assert_fatal(status, game, "stderr", "ERROR: Could not init glfw.")
        self.assertRegex(game.stderr_lines()[0], r"^GLFW error \d+: X11: Failed to open display :4711$")


class GameGoesOn(unittest.TestCase):
    def assert_played_on(self, status, game, brightness):
        self.assertEqual(status, 0, game.output())
        self.assertFalse([line for line in game.stdout_lines() + game.stderr_lines() if "ERROR" in line],
                         game.output())
        # The picture is still drawn: sky and ground, not a black window.
        self.assertGreater(brightness, 0.1, game.output())

    def test_missing_models_are_named_and_stand_as_boxes(self):
        # Signs stand around the arena; the tank's hull is what the player drives.
        models = ("content/sign.obj", "content/tank_chasis.obj", "content/duck.obj")
        with GameFolder() as folder:
            for model in models:
                folder.remove(model)
            status, game, brightness = run_and_play(folder)
        self.assert_played_on(status, game, brightness)
        for model in models:
            self.assertEqual(lines_naming(game, model), ["WARNING: %s: no such file" % model], game.output())

    def test_missing_pictures_and_sounds_are_named_but_missing_companions_are_not(self):
        def shoot_and_explode(game):
            # The left button fires (the shot sound), K blows the tank up (the explosion).
            game.mouse_move(160, 120)
            game.click(1)
            game.key("k")
        # Terrain, a model's diffuse picture, the overlay, particles and sky; the engine loops
        # from the start, shot and explosion play on the keys.
        named = ("content/ground12.jpg", "content/tank_kind1.png", "content/crosshair.png", "content/number0.png",
                 "content/particle_hard.png", "content/TropicalSunnyDayUp2048.png", "content/engine.ogg",
                 "content/shoot.ogg", "content/explosion.ogg")
        # Companion pictures are optional.
        quiet = ("content/signn.png", "content/ground12bump.jpg")
        with GameFolder() as folder:
            for path in named + quiet:
                folder.remove(path)
            status, game, brightness = run_and_play(folder, shoot_and_explode)
        # Grey stands in for the ground and the sky face.
        self.assert_played_on(status, game, brightness)
        for path in named:
            self.assertEqual(lines_naming(game, path), ["WARNING: %s: no such file" % path], game.output())
        for path in quiet:
            self.assertFalse(lines_naming(game, os.path.basename(path)), game.output())


if __name__ == "__main__":
    unittest.main(verbosity=2)
