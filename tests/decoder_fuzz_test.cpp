// The seeded mutation fuzzer over every decoder and both session rule sets, with a budget of
// executions small enough for every test run (the long run is bench/decoder_fuzz_bench and
// scripts/fuzz.sh). Any broken rule fails the test with the bytes that broke it.

#include "tests/fuzz/mutation_loop.h"

#include "net/message_codec.h"

#include <gtest/gtest.h>

using namespace velkor::fuzz;

namespace {

constexpr std::uint64_t executionsPerTarget = 30000;

TEST(DecoderFuzz, EveryTargetHoldsItsRulesUnderMutation) {
    const std::vector<FuzzTarget> targets = fuzzTargets();
    ASSERT_EQ(targets.size(), 9u);
    for (const FuzzTarget& target : targets) {
        ASSERT_FALSE(target.seeds.empty()) << target.name;
        const LoopReport report = runMutationLoop(target, 20261215, {executionsPerTarget, 0.0});
        EXPECT_EQ(report.executions, executionsPerTarget) << target.name;
        EXPECT_GT(report.corpus, target.seeds.size()) << target.name;
        for (const Finding& finding : report.findings) {
            ADD_FAILURE() << target.name << ": " << finding.rule << " for " << hex(finding.bytes);
        }
        std::cout << target.name << ": " << report.executions << " executions, corpus " << report.corpus << "\n";
    }
}

// The loop finds what a planted fault hides two bytes deep, so a clean run means something.
std::string plantedFault(std::span<const std::uint8_t> bytes) {
    return bytes.size() > 2 && bytes[1] == 0xff && bytes[2] == 64 ? "planted" : "";
}

TEST(DecoderFuzz, TheLoopFindsAPlantedFault) {
    const FuzzTarget planted{"planted", {{1, 2, 3, 4, 5, 6}}, plantedFault};
    const LoopReport report = runMutationLoop(planted, 1, {executionsPerTarget, 0.0});
    ASSERT_EQ(report.findings.size(), 1u);
    EXPECT_EQ(report.findings[0].rule, "planted");
    EXPECT_EQ(plantedFault(report.findings[0].bytes), "planted");
    // The same seed and budget give the same run.
    const LoopReport again = runMutationLoop(planted, 1, {executionsPerTarget, 0.0});
    ASSERT_EQ(again.findings.size(), 1u);
    EXPECT_EQ(again.findings[0].bytes, report.findings[0].bytes);
}

}  // namespace
