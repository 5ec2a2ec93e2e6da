#!/usr/bin/env python3
"""Reads the network benchmark's RESULT lines on standard input and prints a Markdown table."""
import sys

COLUMNS = [
    ("tanks", "tanks"),
    ("rate", "Hz"),
    ("rtt_ms", "RTT ms"),
    ("loss_pct", "loss %"),
    ("snapshot_bytes", "snapshot B"),
    ("down_ip_bytes_per_s", "down B/s (IP)"),
    ("up_payload_bytes_per_s", "up B/s (UDP payload)"),
    ("snapshot_encode_us_p50", "encode us p50"),
    ("decode_us_p50", "decode us p50"),
    ("snapshots_lost_pct", "snapshots lost %"),
    ("arrival_ms_p50", "arrival ms p50"),
    ("frame_age_ms_p50", "age ms p50"),
    ("frame_age_ms_p99", "age ms p99"),
    ("frame_age_ms_max", "age ms max"),
    ("event_ms_p50", "event ms p50"),
    ("event_ms_max", "event ms max"),
    ("input_answer_ms_p50", "input answered ms p50"),
]


def fields(line):
    return dict(word.split("=", 1) for word in line.split()[1:] if "=" in word)


def main():
    rows = [fields(line) for line in sys.stdin if line.startswith("RESULT ")]
    print("| " + " | ".join(title for _, title in COLUMNS) + " |")
    print("|" + "---|" * len(COLUMNS))
    for row in rows:
        print("| " + " | ".join(row.get(key, "?") for key, _ in COLUMNS) + " |")


if __name__ == "__main__":
    main()
