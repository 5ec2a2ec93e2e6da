#!/usr/bin/env bash
# Renders the reference views (one player, four players, the demo; every effect on and each of
# the shadow, normal mapping, SSAO, bloom and depth-of-field switches off) in a fixed world at a
# fixed moment with bench/frame_bench.cpp, and compares each with the picture of the same name
# in bench/reference/ by structural similarity. Prints one line per view and ends with status 1
# when any view is below the threshold or missing.
#   --update           write the views into bench/reference/ instead of comparing (do this only
#                      from a commit whose picture is the one later changes are judged by)
#   VELKOR_BUILD_DIR   build folder (default build/); the views land in its reference_views/
#   VELKOR_SSIM_MIN    lowest similarity accepted (default 0.98)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELKOR_BUILD_DIR:-$root/build}"
threshold="${VELKOR_SSIM_MIN:-0.98}"
reference="$root/bench/reference"
views="$build/reference_views"
update=0
if [[ "${1:-}" == "--update" ]]; then
    update=1
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target frame_bench content >/dev/null
mkdir -p "$views" "$reference"
cd "$build"
export ALSOFT_DRIVERS=null
export LIBGL_ALWAYS_SOFTWARE=1

results="$(mktemp)"
trap 'rm -f "$results"' EXIT
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for config in "--players 1" "--players 4" "--demo"; do
    # shellcheck disable=SC2086
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ./frame_bench $config --views "$views" --reference "$reference" \
        | grep '^VIEW' | tee -a "$results"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
if [[ "$update" == 1 ]]; then
    find "$views" -name '*.png' ! -name '*_full.png' -exec cp {} "$reference/" \;
    echo "reference views written to $reference"
    exit 0
fi
python3 "$root/scripts/reference_table.py" "$threshold" < "$results"
