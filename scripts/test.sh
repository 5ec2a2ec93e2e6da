#!/usr/bin/env bash
# Builds everything and runs the whole test suite headless: Xvfb with Mesa's software OpenGL,
# OpenAL Soft on its null backend. Pure unit tests run side by side, GL and end-to-end tests one
# at a time. Prints the time of each stage. Arguments go to every ctest run.
#
# With VELKOR_SANITIZE_TESTS=1 it then builds the unit and GL tests once more with
# AddressSanitizer and UndefinedBehaviorSanitizer (in <build>/sanitize, without benchmarks,
# reading the content the first build generated) and runs them too. That pass doubles the
# build and takes the command well past half an hour on a 2-core machine, so it is a developer's
# check before landing changes to memory handling, not part of every run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELKOR_BUILD_DIR:-$root/build}"
sanitize="${VELKOR_SANITIZE_BUILD_DIR:-$build/sanitize}"

export ALSOFT_DRIVERS=null
export LIBGL_ALWAYS_SOFTWARE=1

# Runs a stage and prints how long it took; returns the stage's status.
timed() {
  local name="$1"
  shift
  local start=$SECONDS
  local status=0
  "$@" || status=$?
  echo "== ${name}: $((SECONDS - start)) s, status ${status}"
  return "$status"
}

run_ctest() {
  local folder="$1"
  shift
  (cd "$folder" && xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure "$@")
}

# Pure unit tests run side by side; GL and end-to-end tests one at a time, since the software
# rasteriser already uses every core. The first argument names the labels after "unit" to run.
run_suite() {
  local folder="$1"
  local others="$2"
  shift 2
  local status=0
  run_ctest "$folder" -L '^unit$' -j"$(nproc)" "$@" || status=1
  run_ctest "$folder" -L "$others" -j1 "$@" || status=1
  return "$status"
}

build_sanitized_tests() {
  cmake -S "$root" -B "$sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELKOR_SANITIZE=ON \
    -DVELKOR_BENCHMARKS=OFF >/dev/null
  cmake --build "$sanitize" -j"$(nproc)" --target unit_tests
  # The tests read content/ (and run the content generator) from their working directory.
  mkdir -p "$sanitize/tools"
  ln -sfn "$build/content" "$sanitize/content"
  ln -sfn "$build/Models" "$sanitize/Models"
  ln -sfn "$build/icons" "$sanitize/icons"
  ln -sfn "$build/tools/velkor_content" "$sanitize/tools/velkor_content"
}

run_sanitized_tests() {
  # Memory errors and undefined behaviour fail a test. Leak checking stays off: Mesa's shader
  # compiler keeps memory in code it generated at run time, which no suppression can name;
  # the soak benchmark watches the game's own heap and GL objects instead.
  ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    run_suite "$sanitize" '^gl$' "$@"
}

timed "build" "$root/scripts/build.sh"
status=0
timed "tests" run_suite "$build" '^(gl|e2e)$' "$@" || status=1
if [ "${VELKOR_SANITIZE_TESTS:-0}" = "1" ]; then
  timed "sanitizer build" build_sanitized_tests
  timed "sanitizer tests" run_sanitized_tests "$@" || status=1
fi
exit "$status"
