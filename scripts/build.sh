#!/usr/bin/env bash
# Builds into build/ (or $VELKOR_BUILD_DIR): everything (the game, its content, the manual page,
# tests and benchmarks), or only the targets $VELKOR_BUILD_TARGETS names (e.g. "velkor content").
# Arguments go to CMake's configure step.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELKOR_BUILD_DIR:-$root/build}"
"$root/scripts/install_packages.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
targets=()
if [ -n "${VELKOR_BUILD_TARGETS:-}" ]; then
  read -ra names <<< "$VELKOR_BUILD_TARGETS"
  targets=(--target "${names[@]}")
fi
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
