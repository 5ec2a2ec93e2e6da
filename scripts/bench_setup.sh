# Sourced by the benchmark commands: builds the named targets (and the content) into the build
# folder, enters it and sets up headless drawing and silent sound.
#   VELKOR_BUILD_DIR  build folder (default build/)
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELKOR_BUILD_DIR:-$root/build}"

prepare_benchmark() {
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j2 --target "$@" content >/dev/null
  cd "$build"
  export ALSOFT_DRIVERS=null
  export LIBGL_ALWAYS_SOFTWARE=1
}
