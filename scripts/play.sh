#!/usr/bin/env bash
# Builds everything and starts the game from the build folder (which holds shaders/ and
# content/). Arguments go to the game: none, "demo", "<width> <height>" or "<width> <height> demo".
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELKOR_BUILD_DIR:-$root/build}"
"$root/scripts/build.sh"
cd "$build"
exec ./velkor "$@"
