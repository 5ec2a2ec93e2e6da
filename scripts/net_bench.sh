#!/usr/bin/env bash
# Builds the network benchmark and measures online play on the loopback: a recorded match of
# two, four and (mirrored) eight tanks sent at 20, 30 and 60 snapshots a second, clean and
# through added round-trip delay and loss, then prints a table of the RESULT lines.
#   VELKOR_NET_SECONDS  seconds sent per run (default 20)
#   VELKOR_BUILD_DIR    build folder (default build/)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/bench_setup.sh"
seconds="${VELKOR_NET_SECONDS:-20}"
prepare_benchmark net_loopback_bench

results="$(mktemp)"
trap 'rm -f "$results"' EXIT
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
run() {
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ./net_loopback_bench --seconds "$seconds" "$@" \
        | grep -E '^(RESULT|MATCH)' | tee -a "$results"
}
run --players 4 --conditions 0:0,100:0,250:0,100:0.05,250:0.05
run --players 2 --conditions 0:0,250:0.05
run --players 4 --tanks 8 --conditions 0:0,250:0.05
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 "$root/scripts/net_bench_table.py" < "$results"
