#!/usr/bin/env python3
"""Turns the RESULT and VIEW lines of scripts/quality_bench.sh (on stdin, each with a level=
field) into the Markdown table of the README's quality section."""

import sys

from bench_tables import number

LEVELS = ["ultra", "auto", "high", "medium", "low"]
# One and four players, and the demo where it was measured.
CONFIGS = ["1p", "4p", "demo"]
PASSES = ["scene_ms", "ssao_ms", "bloom_ms", "composition_ms"]


def fields_of(line):
    return dict(item.split("=", 1) for item in line.split()[1:])


def main():
    results, similarity = {}, {}
    for line in sys.stdin:
        if line.startswith("RESULT "):
            fields = fields_of(line)
            results[(fields["level"], fields["config"])] = fields
        elif line.startswith("VIEW "):
            fields = fields_of(line)
            similarity[(fields["level"], fields["config"])] = fields["ssim"]
    print("| level | players | frame median ms | frame p95 ms | render scale at the end | scene ms | SSAO ms | bloom ms "
          "| composition ms | SSIM to the full reference |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    for level in LEVELS:
        for config in CONFIGS:
            run = results.get((level, config))
            if run is None:
                continue
            cells = [number(run["frame_median_ms"]), number(run["frame_p95_ms"]), run.get("render_scale", "-")]
            cells += [number(run.get(name, "0")) for name in PASSES]
            cells.append(similarity.get((level, config), "-"))
            players = "demo" if config == "demo" else config[0]
            print(f"| `{level}` | {players} | " + " | ".join(cells) + " |")


if __name__ == "__main__":
    main()
