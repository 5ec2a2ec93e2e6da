#!/usr/bin/env bash
# Builds the game, its content, tests and benchmarks into build/ (or $VELKOR_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELKOR_BUILD_DIR:-$root/build}"
"$root/scripts/install_packages.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
