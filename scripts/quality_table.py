#!/usr/bin/env python3
"""Turns the RESULT and VIEW lines of scripts/quality_bench.sh (on stdin, each with a level=
field) into the Markdown table of the README's quality section."""

import sys

from bench_tables import number

LEVELS = ["ultra", "high", "medium", "low"]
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
    print("| level | players | frame median ms | frame p95 ms | scene ms | SSAO ms | bloom ms | composition ms "
          "| SSIM to ultra's reference |")
    print("|---|---|---|---|---|---|---|---|---|")
    for level in LEVELS:
        for config in ("1p", "4p"):
            run = results.get((level, config))
            if run is None:
                continue
            cells = [number(run["frame_median_ms"]), number(run["frame_p95_ms"])]
            cells += [number(run.get(name, "0")) for name in PASSES]
            cells.append(similarity.get((level, config), "-"))
            print(f"| `{level}` | {config[0]} | " + " | ".join(cells) + " |")


if __name__ == "__main__":
    main()
