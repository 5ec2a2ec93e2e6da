"""The game installed as a player gets it. `cmake --install` into a temporary prefix puts the game
in bin/, its data in share/velkor/, the menu entry, its icon and the manual page (written from
--help) in share/. The menu entry's command, run from a folder of the player's, plays: it reaches
its first frame reading its data from share/velkor/ and the file named on its command line from
where it was started, saves a screenshot in the pictures folder that ~/.config/user-dirs.dirs
names, and ends with Escape. A copy of the program with no data beside it and none installed ends
with one ERROR line naming every place it looked in, and plays once VELKOR_DATA_DIR names the
data. The Debian package holds the same files and depends on the runtime packages of the
libraries the game links."""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from frame_counting import show_frame_times  # noqa: E402
from play_support import LINE_TIMEOUT, STARTUP_TIMEOUT, exactly  # noqa: E402
from velkor_harness import Game, build_dir  # noqa: E402

MAPPING = "0300000076656c6b6f72706164000000,Velkor Virtual Pad,a:b0,b:b1,start:b7,leftx:a0,platform:Linux,\n"
# The libraries the game links beside the C++ runtime and GL, each from its own Debian package.
RUNTIME_LIBRARIES = ["libglfw", "libGLEW", "libassimp", "libfreeimage", "libBulletDynamics", "libopenal",
                     "libvorbisfile", "libmeshoptimizer"]
INSTALLED_FILES = ["bin/velkor", "share/velkor/shaders/vertex.vert", "share/velkor/content/tank_chasis.obj",
                   "share/velkor/Models/help.png", "share/applications/velkor.desktop",
                   "share/icons/hicolor/256x256/apps/velkor.png", "share/man/man6/velkor.6"]


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, timeout=600, check=True, **kwargs)


def png_size(path):
    with open(path, "rb") as picture:
        head = picture.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", head[16:24])


def package_of(library):
    """The Debian package that holds a library file (under either name of a merged /usr)."""
    for path in (library, os.path.realpath(library), re.sub("^/lib/", "/usr/lib/", library)):
        found = subprocess.run(["dpkg", "-S", path], capture_output=True, text=True, timeout=60)
        if found.returncode == 0:
            return found.stdout.split(":")[0]
    raise AssertionError("no package holds %s" % library)


def runtime_packages(program):
    """The packages of the RUNTIME_LIBRARIES as the program links them (ldd, then dpkg -S)."""
    linked = dict(re.findall(r"(?m)^\s*(\S+) => (/\S+)", run(["ldd", program]).stdout))
    packages = {}
    for stem in RUNTIME_LIBRARIES:
        paths = [path for name, path in linked.items() if name.startswith(stem + ".") or name.startswith(stem + "-")]
        assert paths, "%s does not link %s:\n%s" % (program, stem, linked)
        packages[stem] = package_of(paths[0])
    return packages


def desktop_entry(path):
    with open(path) as entry:
        return dict(line.rstrip("\n").split("=", 1) for line in entry if "=" in line)


def game_environment(home, **more):
    """A home of its own (the texture cache stays the machine's, so the start is not a cold one)."""
    cache = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    env = {"HOME": home, "XDG_CACHE_HOME": cache, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
           "XDG_PICTURES_DIR": ""}
    env.update(more)
    return env


class Installed(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="velkor_install_")
        cls.prefix = os.path.join(cls.root, "prefix")
        run(["cmake", "--install", build_dir(), "--prefix", cls.prefix])

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def folder(self, name):
        path = os.path.join(self.root, name)
        os.makedirs(path)
        return path

    def test_files_go_where_linux_keeps_them(self):
        for relative in INSTALLED_FILES:
            self.assertTrue(os.path.isfile(os.path.join(self.prefix, relative)), relative)
        self.assertTrue(os.access(os.path.join(self.prefix, "bin/velkor"), os.X_OK))
        entry = desktop_entry(os.path.join(self.prefix, "share/applications/velkor.desktop"))
        self.assertEqual((entry["Type"], entry["Name"], entry["Exec"], entry["Icon"]),
                         ("Application", "Velkor", "velkor", "velkor"))
        self.assertIn("Game;", entry["Categories"])
        self.assertEqual(png_size(os.path.join(self.prefix, "share/icons/hicolor/256x256/apps/velkor.png")),
                         (256, 256))

    def test_the_manual_page_is_the_help_text(self):
        help_text = run([os.path.join(self.prefix, "bin/velkor"), "--help"]).stdout
        # Lines long enough for every paragraph, so none is broken or hyphenated.
        page = run(["groff", "-man", "-Tascii", "-P-c", "-ww", "-rLL=400n",
                    os.path.join(self.prefix, "share/man/man6/velkor.6")])
        self.assertEqual(page.stderr, "", "groff warnings")
        text = re.sub(".\b", "", page.stdout)
        for heading in ("NAME", "SYNOPSIS", "ARGUMENTS", "OPTIONS", "ENVIRONMENT", "FILES"):
            self.assertRegex(text, "(?m)^%s$" % heading)
        # Every line of the help text reads the same in the page, its two columns one above the other.
        words = " ".join(text.split())
        usage = help_text.splitlines()
        self.assertIn("velkor " + usage[0].split("velkor ", 1)[1], words)
        for line in usage[1:]:
            if line.startswith("  "):
                self.assertIn(" ".join(line.split()), words)

    def test_the_menu_command_plays_from_the_players_folder(self):
        home = self.folder("home")
        os.makedirs(os.path.join(home, ".config"))
        with open(os.path.join(home, ".config", "user-dirs.dirs"), "w") as out:
            out.write('# written by xdg-user-dirs-update\nXDG_PICTURES_DIR="$HOME/Bilder"\n')
        elsewhere = self.folder("elsewhere")
        with open(os.path.join(elsewhere, "pads.txt"), "w") as out:
            out.write(MAPPING)
        command = desktop_entry(os.path.join(self.prefix, "share/applications/velkor.desktop"))["Exec"].split()
        path = os.path.join(self.prefix, "bin") + os.pathsep + os.environ["PATH"]
        env = game_environment(home, PATH=path)
        with Game(binary=command[0], args=command[1:] + ["--gamepad-mappings", "pads.txt", "320", "240"],
                  cwd=elsewhere, env=env) as game:
            game.wait_for_lines([exactly("Gamepad mappings added from %s/pads.txt" % elsewhere),
                                 exactly("Game starting with 1 Players")], STARTUP_TIMEOUT)
            show_frame_times(game, STARTUP_TIMEOUT)
            game.key("Print")
            line = game.wait_for_line("^Screenshot saved: ", LINE_TIMEOUT)
            self.assertRegex(line, r"^Screenshot saved: %s/Bilder/Velkor/velkor-\d{8}-\d{6}-\d{3}\.png$"
                             % re.escape(home))
            self.assertEqual(png_size(line[len("Screenshot saved: "):]), (320, 240))
            self.assertEqual(game.press_escape_until_exit(STARTUP_TIMEOUT), 0, game.output())
            self.assertFalse([l for l in game.stderr_lines() if l.startswith("ERROR")], game.output())
        self.assertEqual(os.listdir(elsewhere), ["pads.txt"], "the game wrote into the player's folder")

    def test_a_program_without_data_names_the_places_and_plays_with_the_variable(self):
        lonely = self.folder("lonely")
        os.makedirs(os.path.join(lonely, "bin"))
        program = os.path.join(lonely, "bin", "velkor")
        shutil.copy(os.path.join(self.prefix, "bin", "velkor"), program)
        env = game_environment(self.folder("lonely_home"), VELKOR_DATA_DIR="/nowhere/velkor")
        with Game(binary=program, args=["320", "240"], cwd="/", env=env) as game:
            self.assertEqual(game.wait_exit(LINE_TIMEOUT), 1, game.output())
            self.assertEqual(game.stderr_lines(), [
                "ERROR: Could not find the game's data (shaders/ and content/) in %s/bin, %s/share/velkor or "
                "/nowhere/velkor; set VELKOR_DATA_DIR to the folder that holds them." % (lonely, lonely)])
            self.assertNotIn("Game starting with 1 Players", game.stdout_lines())
        # A relative folder is read from where the game was started.
        env["VELKOR_DATA_DIR"] = "share/velkor"
        with Game(binary=program, args=["320", "240"], cwd=self.prefix, env=env) as game:
            game.wait_for_line(exactly("Game starting with 1 Players"), STARTUP_TIMEOUT)
            self.assertEqual(game.press_escape_until_exit(STARTUP_TIMEOUT), 0, game.output())
            self.assertFalse([l for l in game.stderr_lines() if l.startswith("ERROR")], game.output())


class DebianPackage(unittest.TestCase):
    def test_the_package_holds_the_install_and_names_its_dependencies(self):
        packages = tempfile.mkdtemp(prefix="velkor_deb_")
        self.addCleanup(shutil.rmtree, packages, True)
        run(["cpack", "-G", "DEB", "-B", packages], cwd=build_dir())
        debs = [name for name in os.listdir(packages) if name.endswith(".deb")]
        self.assertEqual(len(debs), 1, os.listdir(packages))
        deb = os.path.join(packages, debs[0])
        listed = run(["dpkg-deb", "-c", deb]).stdout
        for relative in INSTALLED_FILES:
            self.assertRegex(listed, r"(?m) \./usr/%s$" % re.escape(relative))
        info = run(["dpkg-deb", "-I", deb]).stdout
        self.assertRegex(info, r"(?m)^ Package: velkor$")
        self.assertRegex(info, r"(?m)^ Section: games$")
        depends = re.search(r"(?m)^ Depends: (.*)$", info).group(1)
        names = {alternative.strip().split(" ")[0] for part in depends.split(",") for alternative in part.split("|")}
        for library, package in runtime_packages(os.path.join(build_dir(), "velkor")).items():
            self.assertIn(package, names, "%s (%s) in %s" % (package, library, depends))


if __name__ == "__main__":
    unittest.main(verbosity=2)
