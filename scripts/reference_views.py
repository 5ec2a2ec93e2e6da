#!/usr/bin/env python3
"""The reference views check. Renders the 18 reference views (one player, four players and the
demo; every effect on and each switch off) with frame_bench from the build folder, under the
current display, and holds each view to two standards:

- its structural similarity to the picture of the same name in bench/reference/ (the
  full-quality path before the faster passes) is at least the lowest the quality level is
  held to (SSIM_MIN);
- its full-colour picture is the stored one, pixel for pixel. bench/reference/
  full_colour_views.txt holds a fingerprint of every view's pixels; the pictures themselves are
  too large for the repository and are kept in a store outside it (VELKOR_VIEW_STORE, by
  default ~/.cache/velkor/reference_views), one file per fingerprint. Every run that draws a
  view exactly puts its picture in the store, so once the check has passed on a machine, a
  later change is shown by how many pixels differ, by how many levels at most and where, with
  a picture of the difference next to the build (reference_views/CONFIG_VIEW_diff.png).

Prints a table of the views and a line for every view that fails, and ends with status 1 when
any does.
  --update-full   make the views of this build the stored full-colour set (a change that means
                  to alter the picture does this and commits full_colour_views.txt with it)
  --update        write the luminance pictures into bench/reference/ instead of comparing (only
                  from a commit whose picture is the one later changes are judged by)
  VELKOR_BUILD_DIR  build folder (default build/); the views land in its reference_views/
  VELKOR_SSIM_MIN   lowest similarity accepted instead of the level's
"""

import os
import shutil
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
REFERENCE = os.path.join(ROOT, "bench", "reference")
FULL_SET = os.path.join(REFERENCE, "full_colour_views.txt")
CONFIGURATIONS = [["--players", "1"], ["--players", "4"], ["--demo"]]
VIEWS = ["all", "shadows_off", "normal_mapping_off", "ssao_off", "bloom_off", "depth_of_field_off"]

# The quality level the views are drawn at, and the lowest similarity to bench/reference/ each
# level is held to: ultra draws every pass the full way and scores 0.992-0.998.
LEVEL = "ultra"
SSIM_MIN = {"ultra": 0.99}

# How far a view may stray from the stored full-colour set: none. Two renders of the same build
# are identical to the byte, also with one, two or four rasteriser threads (LP_NUM_THREADS).
NOISE_PIXELS = 0
NOISE_LEVELS = 0


def build_folder():
    return os.path.abspath(os.environ.get("VELKOR_BUILD_DIR", os.path.join(ROOT, "build")))


def view_store():
    default = os.path.join(os.path.expanduser("~"), ".cache", "velkor", "reference_views")
    return os.environ.get("VELKOR_VIEW_STORE", default)


def read_full_set():
    """The stored fingerprint of every view ("1p_all": "0123456789abcdef")."""
    stored = {}
    if os.path.exists(FULL_SET):
        with open(FULL_SET) as lines:
            for line in lines:
                if line.strip() and not line.startswith("#"):
                    stem, fingerprint = line.split()
                    stored[stem] = fingerprint
    return stored


def write_full_set(views):
    with open(FULL_SET, "w") as out:
        out.write("# The full-colour reference views of the current picture: a fingerprint of each\n"
                  "# view's pixels (scripts/reference_views.py --update-full writes it).\n")
        for stem, fields in views.items():
            out.write(f"{stem} {fields['full_hash']}\n")


def link_stored_pictures(stored, expected_folder):
    """Fills `expected_folder` with the stored pictures the store holds, by view name."""
    shutil.rmtree(expected_folder, ignore_errors=True)
    os.makedirs(expected_folder)
    for stem, fingerprint in stored.items():
        picture = os.path.join(view_store(), fingerprint + ".png")
        if os.path.exists(picture):
            os.symlink(picture, os.path.join(expected_folder, stem + "_full.png"))


def render(views_folder, expected_folder):
    """The fields of every VIEW line frame_bench prints, by view name ("1p_all")."""
    views = {}
    for configuration in CONFIGURATIONS:
        command = ["./frame_bench", *configuration, "--quality", LEVEL, "--views", views_folder,
                   "--reference", REFERENCE, "--full-reference", expected_folder]
        result = subprocess.run(command, cwd=build_folder(), capture_output=True, text=True)
        if result.returncode != 0:
            sys.stdout.write(result.stdout + result.stderr)
            print(f"frame_bench {' '.join(configuration)} ended with status {result.returncode}")
        for line in result.stdout.splitlines():
            if line.startswith("VIEW "):
                fields = dict(item.split("=", 1) for item in line.split()[1:])
                views[f"{fields['config']}_{fields['view']}"] = fields
    return views


def similarity_failure(stem, fields, threshold):
    ssim = fields["ssim"]
    if ssim == "none":
        return f"{stem}: no reference picture bench/reference/{stem}.png"
    if float(ssim) < threshold:
        return f"{stem}: SSIM {ssim} to bench/reference/{stem}.png, below the {threshold} {LEVEL} is held to"
    return None


def exact_failure(stem, fields, fingerprint, views_folder):
    if fields["full_hash"] == fingerprint:
        return None
    if fingerprint is None:
        return f"{stem}: no stored full-colour view (make this build's the set with --update-full)"
    if "changed_pixels" not in fields:
        return (f"{stem}: the full-colour view differs from the stored one (fingerprint {fields['full_hash']}, "
                f"stored {fingerprint}); the store {view_store()} lacks the stored picture to say where: run the "
                f"check once on the commit that stored the set to fill it")
    pixels = int(fields["changed_pixels"])
    levels = int(fields["largest_change"])
    if pixels <= NOISE_PIXELS and levels <= NOISE_LEVELS:
        return None
    left, top, right, bottom = fields["changed_box"].split(",")
    return (f"{stem}: {pixels} pixels differ from the stored full-colour view, by up to {levels} levels, "
            f"within x {left}-{right}, y {top}-{bottom} (from the top left); see "
            f"{os.path.join(views_folder, stem + '_diff.png')}")


def full_colour_cell(fields, fingerprint):
    if fields["full_hash"] == fingerprint:
        return "same"
    if "changed_pixels" in fields:
        return f"{fields['changed_pixels']} px differ, up to {fields['largest_change']} levels"
    return "differs" if fingerprint else "not stored"


def store_exact_pictures(views, stored, views_folder):
    """Puts every view that matches its stored fingerprint into the store, if not there yet.
    The store only serves later failures' details: one that cannot be written is said, not fatal."""
    try:
        os.makedirs(view_store(), exist_ok=True)
        for stem, fields in views.items():
            picture = os.path.join(view_store(), fields["full_hash"] + ".png")
            if stored.get(stem) == fields["full_hash"] and not os.path.exists(picture):
                shutil.copyfile(os.path.join(views_folder, stem + "_full.png"), picture)
    except OSError as error:
        print(f"note: the view store {view_store()} could not be filled: {error}")


def judge(views, stored, views_folder):
    """Prints the table and the failures; returns whether every view passed."""
    threshold = float(os.environ.get("VELKOR_SSIM_MIN", SSIM_MIN[LEVEL]))
    failures = []
    print("| configuration | view | SSIM to reference | switch changes the picture by (now / reference) | full colour |")
    print("|---|---|---|---|---|")
    for configuration in ["1p", "4p", "demo"]:
        for view in VIEWS:
            stem = f"{configuration}_{view}"
            fields = views.get(stem)
            if fields is None:
                failures.append(f"{stem}: not drawn")
                continue
            effect = ""
            if "switch_effect" in fields:
                effect = f"{float(fields['switch_effect']):.4f} / {float(fields['reference_switch_effect']):.4f}"
            print(f"| {configuration} | {view} | {fields['ssim']} | {effect} | "
                  f"{full_colour_cell(fields, stored.get(stem))} |")
            for failure in (similarity_failure(stem, fields, threshold),
                            exact_failure(stem, fields, stored.get(stem), views_folder)):
                if failure:
                    failures.append(failure)
    for failure in failures:
        print("FAILED " + failure)
    return not failures


def main():
    arguments = sys.argv[1:]
    views_folder = os.path.join(build_folder(), "reference_views")
    expected_folder = os.path.join(views_folder, "stored")
    os.makedirs(views_folder, exist_ok=True)
    stored = read_full_set()
    link_stored_pictures(stored, expected_folder)
    start = time.monotonic()
    views = render(views_folder, expected_folder)
    print(f"{len(views)} views drawn in {time.monotonic() - start:.0f} s")
    if "--update" in arguments:
        for stem in views:
            shutil.copyfile(os.path.join(views_folder, stem + ".png"), os.path.join(REFERENCE, stem + ".png"))
        print(f"reference views written to {REFERENCE}")
        return 0
    if "--update-full" in arguments:
        write_full_set(views)
        stored = read_full_set()
        print(f"full-colour views stored: {FULL_SET} (commit it with the change), pictures in {view_store()}")
    store_exact_pictures(views, stored, views_folder)
    return 0 if judge(views, stored, views_folder) else 1


if __name__ == "__main__":
    sys.exit(main())
