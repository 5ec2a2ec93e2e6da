#!/usr/bin/env bash
# Builds everything and runs the whole test suite headless: Xvfb with Mesa's software OpenGL,
# OpenAL Soft on its null backend.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELKOR_BUILD_DIR:-$root/build}"
"$root/scripts/build.sh"
cd "$build"
export ALSOFT_DRIVERS=null
export LIBGL_ALWAYS_SOFTWARE=1
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j1 "$@"
