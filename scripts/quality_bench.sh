#!/usr/bin/env bash
# Measures every quality level for one and four players (and `ultra` and `auto` for the demo too)
# at 1024 x 768 with the frame benchmark (GL timer queries, each run a fresh process with the same
# world; `auto` adapts its scale during the runs as the game does) and the similarity of each
# level's picture to the full-quality reference views (`auto` at its start scale), then prints the
# README's quality table.
#   VELKOR_BENCH_FRAMES  measured frames per run (default 60)
#   VELKOR_BENCH_WARMUP  frames before measuring (default 35: the shadow cache settles at 30)
#   VELKOR_BUILD_DIR     build folder (default build/)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/bench_setup.sh"
frames="${VELKOR_BENCH_FRAMES:-60}"
warmup="${VELKOR_BENCH_WARMUP:-35}"
prepare_benchmark frame_bench

results="$(mktemp)"
views="$(mktemp -d)"
trap 'rm -rf "$results" "$views"' EXIT
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for level in ultra auto high medium low; do
    configs=("--players 1" "--players 4")
    if [ "$level" = ultra ] || [ "$level" = auto ]; then
        configs+=("--demo")
    fi
    for config in "${configs[@]}"; do
        # shellcheck disable=SC2206
        run=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ./frame_bench $config --quality "$level")
        "${run[@]}" --clock gl --frames "$frames" --warmup "$warmup" --fixed-world \
            | grep '^RESULT' | sed "s/^RESULT /RESULT level=$level /" | tee -a "$results"
        "${run[@]}" --views "$views" --reference "$root/bench/reference" \
            | grep '^VIEW.* view=all ' | sed "s/^VIEW /VIEW level=$level /" | tee -a "$results"
    done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 "$root/scripts/quality_table.py" < "$results"
