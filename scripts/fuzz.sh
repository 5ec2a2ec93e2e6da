#!/usr/bin/env bash
# Fuzzes online play's decoders and session rules for a while and prints, per target, the
# executions and what was found.
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]   (default 60 s, every target)
# With clang and libFuzzer (Debian's clang and libclang-rt-dev) it builds the libFuzzer targets
# with AddressSanitizer and UndefinedBehaviorSanitizer into build/fuzz/ and runs each on its
# corpus (build/fuzz/corpus/<target>/, kept between runs); crashes land in build/fuzz/crashes/.
# Without them it runs the seeded mutation loop (bench/decoder_fuzz_bench) instead.
#   VELKOR_FUZZ_MUTATION=1  use the mutation loop even where libFuzzer is there
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(message hello welcome refusal input snapshot events host_session client_session)
fi

has_libfuzzer() {
  command -v clang++ >/dev/null || return 1
  echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' \
    | clang++ -x c++ -fsanitize=fuzzer - -o /dev/null 2>/dev/null
}

if [ "${VELKOR_FUZZ_MUTATION:-0}" = 1 ] || ! has_libfuzzer; then
  echo "libFuzzer is not used: the seeded mutation loop runs instead"
  source "$root/scripts/bench_setup.sh"
  prepare_benchmark decoder_fuzz_bench
  exec ./decoder_fuzz_bench --seconds "$seconds" "${targets[@]}"
fi

build="$root/build/fuzz"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVELKOR_FUZZ=ON -DVELKOR_TESTS=OFF -DVELKOR_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j2 --target fuzzers fuzz_seeds >/dev/null
"$build/fuzz_seeds" "$build/seeds"
mkdir -p "$build/crashes"
status=0
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  log="$build/$target.log"
  if "$build/fuzz_$target" "$corpus" "$build/seeds/$target" -max_total_time="$seconds" -max_len=1300 \
      -print_final_stats=1 -artifact_prefix="$build/crashes/$target-" >"$log" 2>&1; then
    found=none
  else
    found="CRASH, see $log and $build/crashes/"
    status=1
  fi
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  echo "RESULT target=$target seconds=$seconds executions=${executions:-?} coverage=${coverage:-?} corpus=$(ls "$corpus" | wc -l) findings=$found"
done
exit $status
