// The long run of the seeded mutation fuzzer over online play's decoders and session rules,
// for machines without libFuzzer (scripts/fuzz.sh uses libFuzzer where it is there).
//
//   decoder_fuzz_bench [--seconds S] [--seed N] [TARGET...]
//
// Runs each target (all of them by default) for S seconds (default 60) and prints one RESULT
// line per target: executions, executions per second, corpus size and findings, then every
// finding's rule and bytes. Exits with 1 when anything was found.

#include "tests/fuzz/mutation_loop.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Options {
    double seconds = 60.0;
    std::uint64_t seed = 1;
    std::vector<std::string> targets;
};

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc) {
            options.seconds = std::atof(argv[++i]);
        } else if (arg == "--seed" && i + 1 < argc) {
            options.seed = std::strtoull(argv[++i], nullptr, 10);
        } else {
            options.targets.push_back(arg);
        }
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace velkor::fuzz;
    const Options options = parse(argc, argv);
    const std::vector<FuzzTarget> targets = fuzzTargets();
    std::vector<const FuzzTarget*> chosen;
    for (const FuzzTarget& target : targets) {
        chosen.push_back(&target);
    }
    if (!options.targets.empty()) {
        chosen.clear();
        for (const std::string& name : options.targets) {
            const FuzzTarget* target = findTarget(targets, name);
            if (target == nullptr) {
                std::cerr << "no fuzz target named " << name << "\n";
                return 2;
            }
            chosen.push_back(target);
        }
    }
    bool found = false;
    for (const FuzzTarget* target : chosen) {
        const auto start = std::chrono::steady_clock::now();
        const LoopReport report = runMutationLoop(*target, options.seed, {~std::uint64_t{0}, options.seconds});
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::cout << "RESULT target=" << target->name << " seconds=" << took << " executions=" << report.executions
                  << " per_second=" << static_cast<long>(report.executions / took) << " corpus=" << report.corpus
                  << " findings=" << report.findings.size() << std::endl;
        for (const Finding& finding : report.findings) {
            std::cout << "FINDING target=" << target->name << " rule=\"" << finding.rule << "\" bytes=" << hex(finding.bytes)
                      << std::endl;
        }
        found = found || !report.findings.empty();
    }
    return found ? 1 : 0;
}
