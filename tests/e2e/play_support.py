"""Helpers for the end-to-end tests that play the game: comparing screenshots and regions of
them, and finding the loud moments in captured sound."""

import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))

from velkor_harness import rms_per_window  # noqa: E402

# Frames under a software renderer take seconds; give every wait plenty of room.
STARTUP_TIMEOUT = 240
LINE_TIMEOUT = 120


def exactly(text):
    """A regular expression matching exactly this line."""
    return "^%s$" % re.escape(text)


def shots_folder(test, name):
    """A temporary folder for a test's screenshots, removed after the test unless
    VELKOR_KEEP_SHOTS is set (to look at them)."""
    folder = tempfile.mkdtemp(prefix="velkor_%s_" % name)
    if not os.environ.get("VELKOR_KEEP_SHOTS"):
        test.addCleanup(shutil.rmtree, folder, True)
    return folder


def crop(png_path, x, y, width, height, out_path):
    subprocess.run(["convert", png_path, "-crop", "%dx%d+%d+%d" % (width, height, x, y), "+repage", out_path],
                   check=True, capture_output=True, timeout=60)
    return out_path


def changed_pixels(first_png, second_png, fuzz="2%"):
    """How many pixels of two images of the same size differ by more than `fuzz`: broad
    changes of shading, texture grain or glow count many, a spinning item far away few."""
    result = subprocess.run(["compare", "-fuzz", fuzz, "-metric", "AE", first_png, second_png, "null:"],
                            capture_output=True, text=True, timeout=60)
    return float(result.stderr.strip().split()[0])


def difference(first_png, second_png):
    """Root-mean-square difference of two images of the same size, 0 (same) to 1, compared at
    a coarse scale so that the grain of ground textures does not count, only what moved."""
    small = []
    for path in (first_png, second_png):
        target = path + ".coarse.png"
        subprocess.run(["convert", path, "-resize", "32x24!", target], check=True, capture_output=True, timeout=60)
        small.append(target)
    result = subprocess.run(["compare", "-metric", "RMSE", small[0], small[1], "null:"],
                            capture_output=True, text=True, timeout=60)
    # compare prints "absolute (normalised)" on standard error.
    text = result.stderr.strip()
    return float(text[text.index("(") + 1:text.index(")")])


def spread(png_path):
    """Standard deviation of the brightness: near 0 for an empty (one-colour) picture."""
    result = subprocess.run(["convert", png_path, "-colorspace", "Gray", "-format", "%[fx:standard_deviation]",
                             "info:"], capture_output=True, text=True, timeout=60)
    return float(result.stdout.strip())


def quadrants(png_path, width, height, prefix):
    """The four quarter viewports of a window screenshot: top left, top right, bottom left,
    bottom right (players 0 to 3)."""
    half_w, half_h = width // 2, height // 2
    corners = [(0, 0), (half_w, 0), (0, half_h), (half_w, half_h)]
    return [crop(png_path, x, y, half_w, half_h, "%s_%d.png" % (prefix, i)) for i, (x, y) in enumerate(corners)]


def halves(png_path, width, height, prefix):
    """The two viewports of a two-player window: top (player 0) and bottom (player 1)."""
    half_h = height // 2
    return [crop(png_path, 0, 0, width, half_h, prefix + "_0.png"),
            crop(png_path, 0, half_h, width, half_h, prefix + "_1.png")]


def loud_moments(wav, window=0.1, factor=2.0):
    """Start times (s) of the stretches whose loudness rises above `factor` times the usual
    level of the running game (the median of the windows that are not silent)."""
    levels = rms_per_window(wav, window)
    sounding = [level for level in levels if level > 1e-4]
    if not sounding:
        return []
    usual = statistics.median(sounding)
    moments = []
    previous_loud = False
    for index, level in enumerate(levels):
        loud = level > factor * usual
        if loud and not previous_loud:
            moments.append(index * window)
        previous_loud = loud
    return moments
