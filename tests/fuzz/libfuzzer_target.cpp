// One libFuzzer target, chosen at build time by VELKOR_FUZZ_TARGET (see scripts/fuzz.sh). A
// broken rule aborts, so libFuzzer keeps the input as a crash.

#include "tests/fuzz/fuzz_targets.h"

#include <cstdio>
#include <cstdlib>

namespace {

const velkor::fuzz::FuzzTarget& target() {
    static const std::vector<velkor::fuzz::FuzzTarget> targets = velkor::fuzz::fuzzTargets();
    static const velkor::fuzz::FuzzTarget* chosen = velkor::fuzz::findTarget(targets, VELKOR_FUZZ_TARGET);
    if (chosen == nullptr) {
        std::fprintf(stderr, "no fuzz target named %s\n", VELKOR_FUZZ_TARGET);
        std::abort();
    }
    return *chosen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string rule = target().run({data, size});
    if (!rule.empty()) {
        std::fprintf(stderr, "%s: %s\n", VELKOR_FUZZ_TARGET, rule.c_str());
        std::abort();
    }
    return 0;
}
