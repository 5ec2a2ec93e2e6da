#!/usr/bin/env python3
"""Turns the VIEW lines of frame_bench --views (on stdin) into a Markdown table: the structural
similarity of every view to its reference, and for each switch how much it changes the picture
now and in the reference. Ends with status 1 when a view is missing or below the threshold given
as the only argument."""

import sys


def main():
    threshold = float(sys.argv[1]) if len(sys.argv) > 1 else 0.98
    failed = []
    print("| configuration | view | SSIM to reference | switch changes the picture by (now / reference) |")
    print("|---|---|---|---|")
    for line in sys.stdin:
        if not line.startswith("VIEW "):
            continue
        fields = dict(item.split("=", 1) for item in line.split()[1:])
        ssim = fields["ssim"]
        effect = ""
        if "switch_effect" in fields:
            effect = f"{float(fields['switch_effect']):.4f} / {float(fields['reference_switch_effect']):.4f}"
        print(f"| {fields['config']} | {fields['view']} | {ssim} | {effect} |")
        if ssim == "none" or float(ssim) < threshold:
            failed.append(f"{fields['config']} {fields['view']}")
    if failed:
        print(f"\nbelow {threshold} or without reference: " + ", ".join(failed))
        sys.exit(1)


if __name__ == "__main__":
    main()
