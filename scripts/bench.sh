#!/usr/bin/env bash
# Builds the frame benchmark and runs it headless (Xvfb, Mesa's software OpenGL, OpenAL
# Soft's null output) at 1024 x 768 for one to four players and the demo, and in a 320 x 240
# window (nearly all of whose frame is the cost that does not grow with the pixels) for one and
# four players, each in a fresh process and each twice (GL timer queries, then glFinish around every pass), then prints the
# tables of the README's performance section. The world is the same on every run. One more run
# before them starts with the texture cache emptied (see the README).
#   VELKOR_BENCH_FRAMES  measured frames per run (default 100)
#   VELKOR_BENCH_WARMUP  frames before measuring (default 35: the shadow cache settles at 30)
#   VELKOR_BUILD_DIR     build folder (default build/)
# Arguments are passed on to every run of bench/frame_bench.cpp (e.g. --dt 0.033).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/bench_setup.sh"
frames="${VELKOR_BENCH_FRAMES:-100}"
warmup="${VELKOR_BENCH_WARMUP:-35}"
prepare_benchmark frame_bench

results="$(mktemp)"
trap 'rm -f "$results"' EXIT
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
# The first start after the pictures change compresses them and fills the texture cache; the
# runs after it find the cache full. That first start is measured once, from an empty cache.
rm -rf "${XDG_CACHE_HOME:-$HOME/.cache}/velkor/textures"
cold="$(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ./frame_bench --players 1 --frames 3 --warmup 0 \
    --fixed-world "$@" | grep '^RESULT' | grep -o 'startup_s=[0-9.]*' | cut -d= -f2)"
for config in "--players 1" "--players 2" "--players 3" "--players 4" "--demo" \
    "--players 1 --size 320x240" "--players 4 --size 320x240"; do
    for clock in gl finish; do
        # shellcheck disable=SC2086
        xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ./frame_bench $config --clock "$clock" \
            --frames "$frames" --warmup "$warmup" --fixed-world "$@" | grep '^RESULT' | sed "s/^RESULT /RESULT clock=$clock /" \
            | tee -a "$results"
    done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 "$root/scripts/bench_tables.py" < "$results"
echo
echo "Start-up of one player with an empty texture cache (the first start after the pictures change): ${cold} s"
