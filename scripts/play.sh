#!/usr/bin/env bash
# Builds what the game needs (the game, and its content with the generator that makes it) and
# starts it from the build folder. Arguments go to the game: none, "demo", "<width> <height>",
# "<width> <height> demo", and the options of --help. scripts/test.sh builds everything else.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELKOR_BUILD_DIR:-$root/build}"
VELKOR_BUILD_TARGETS="velkor content" "$root/scripts/build.sh"
cd "$build"
exec ./velkor "$@"
