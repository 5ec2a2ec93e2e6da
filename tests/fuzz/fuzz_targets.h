#pragma once
// What the fuzzers feed: every decoder of online play and the two session rule sets that sit
// on top of them, each with valid messages to start from and the checks that must hold for
// any bytes at all. Shared by libFuzzer's targets (scripts/fuzz.sh), the seeded mutation loop
// of the tests and its long run in bench/.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velkor::fuzz {

struct FuzzTarget {
    const char* name;
    // Valid inputs to mutate.
    std::vector<std::vector<std::uint8_t>> seeds;
    // Runs the bytes through; the broken rule, or empty when all held.
    std::string (*run)(std::span<const std::uint8_t> bytes);
};

std::vector<FuzzTarget> fuzzTargets();
// The target of that name, or none.
const FuzzTarget* findTarget(const std::vector<FuzzTarget>& targets, std::string_view name);

}  // namespace velkor::fuzz
