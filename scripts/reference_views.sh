#!/usr/bin/env bash
# Builds the frame benchmark and runs the reference views check (scripts/reference_views.py)
# under Xvfb: the 18 views (one player, four players, the demo; every effect on and each of the
# shadow, normal mapping, SSAO, bloom and depth-of-field switches off) of a fixed world at a
# fixed moment, each compared with bench/reference/ by structural similarity and with the stored
# full-colour set pixel for pixel. Prints one line per view and ends with status 1 when any view
# fails. Arguments go to the check:
#   --update-full      make this build's views the stored full-colour set
#   --update           write the views into bench/reference/ instead of comparing (do this only
#                      from a commit whose picture is the one later changes are judged by)
#   VELKOR_BUILD_DIR   build folder (default build/); the views land in its reference_views/
#   VELKOR_SSIM_MIN    lowest similarity accepted (default: the level's, 0.99 for ultra)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELKOR_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target frame_bench content >/dev/null
export VELKOR_BUILD_DIR="$build"
export ALSOFT_DRIVERS=null
export LIBGL_ALWAYS_SOFTWARE=1
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
status=0
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" python3 "$root/scripts/reference_views.py" "$@" || status=$?
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
exit "$status"
