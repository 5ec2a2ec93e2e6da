#pragma once
// A seeded mutation fuzzer for machines without libFuzzer, and for the tests: it damages the
// target's valid inputs (bits, bytes, boundary values, insertions, cuts, splices), runs each
// result, keeps the ones that decode or fail in a new way as further starting points, and
// collects every broken rule. The same seed and budget give the same run.

#include "tests/fuzz/fuzz_targets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velkor::fuzz {

struct Budget {
    std::uint64_t executions = 100000;
    // Stops earlier when this many seconds have passed; 0 for no limit.
    double seconds = 0.0;
};

struct Finding {
    std::string rule;
    std::vector<std::uint8_t> bytes;
};

struct LoopReport {
    std::uint64_t executions = 0;
    std::size_t corpus = 0;
    std::vector<Finding> findings;
};

LoopReport runMutationLoop(const FuzzTarget& target, std::uint64_t seed, const Budget& budget);

// "0a ff 03" for the report of a finding.
std::string hex(const std::vector<std::uint8_t>& bytes);

}  // namespace velkor::fuzz
