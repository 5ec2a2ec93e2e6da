#!/usr/bin/env python3
"""Turns the RESULT lines of frame_bench (on stdin, each with a clock=gl|finish field) into
the Markdown tables of the README's performance section, with the growth from one viewport to
four as the last row of each table."""

import sys

CONFIGS = ["1p", "2p", "3p", "4p", "demo", "1p@320x240", "4p@320x240"]
FRAME_COLUMNS = [
    ("frames", "frames"),
    ("startup_s", "start-up s"),
    ("startup_scene_s", "set-up done at s"),
    ("frame_median_ms", "frame median ms"),
    ("frame_p95_ms", "frame p95 ms"),
    ("frame_cpu_median_ms", "frame CPU ms"),
    ("update_median_ms", "update ms"),
    ("physics_median_ms", "physics ms"),
    ("peak_rss_mb", "peak RSS MB"),
]
MEMORY_COLUMNS = [
    ("peak_rss_mb", "peak RSS"),
    ("textures_mb", "textures"),
    ("shadow_maps_mb", "shadow maps"),
    ("render_targets_mb", "render targets"),
    ("meshes_mb", "meshes and buffers"),
    ("sound_mb", "sound"),
]
PASS_COLUMNS = [
    ("shadow_maps_ms", "shadow maps"),
    ("scene_ms", "scene"),
    ("ssao_ms", "SSAO"),
    ("bloom_ms", "bloom"),
    ("composition_ms", "composition"),
    ("depth_copy_ms", "depth copy"),
    ("sky_ms", "sky"),
    ("particles_ms", "particles"),
    ("overlay_ms", "overlay"),
]


def parse(lines):
    runs = {}
    for line in lines:
        if not line.startswith("RESULT "):
            continue
        fields = dict(item.split("=", 1) for item in line.split()[1:])
        runs[(fields["clock"], fields["config"])] = fields
    return runs


def number(text):
    if text.isdigit():
        return text
    value = float(text)
    return f"{value:.0f}" if abs(value) >= 100 else f"{value:.2f}" if abs(value) < 10 else f"{value:.1f}"


def growth(first, last):
    first, last = float(first), float(last)
    return f"x{last / first:.2f}" if first > 0 else "-"


def table(title, runs, clock, columns, suffix=""):
    print(f"\n{title}\n")
    print("| configuration | " + " | ".join(label for _, label in columns) + " |")
    print("|---|" + "---|" * len(columns))
    for config in CONFIGS:
        run = runs.get((clock, config))
        if run:
            print(f"| {config} | " + " | ".join(number(run.get(field(key, suffix), "0")) for key, _ in columns) + " |")
    for window in ["", "@320x240"]:
        one, four = runs.get((clock, "1p" + window)), runs.get((clock, "4p" + window))
        if one and four:
            print(f"| 1p to 4p{window} | " + " | ".join(
                growth(one.get(field(key, suffix), "0"), four.get(field(key, suffix), "0")) for key, _ in columns) + " |")


def field(key, suffix):
    """The key of a pass column in the wanted clock: scene_ms, or scene_cpu_ms for processor time."""
    return key[: -len("_ms")] + suffix + "_ms" if suffix else key


def main():
    runs = parse(sys.stdin)
    table("Frame (1024 x 768 unless the configuration names a window; frame, update and physics are medians)", runs, "gl", FRAME_COLUMNS)
    table("Memory (MB; GL and OpenAL storage by kind after the measured frames)", runs, "gl", MEMORY_COLUMNS)
    table("Render passes, GL timer queries (median ms per frame, all viewports)", runs, "gl", PASS_COLUMNS)
    table("Render passes, wall time with glFinish around each pass (median ms per frame)", runs, "finish",
          PASS_COLUMNS)
    table("Render passes, processor time of all threads with glFinish around each pass (median ms per frame)",
          runs, "finish", PASS_COLUMNS, "_cpu")


if __name__ == "__main__":
    main()
