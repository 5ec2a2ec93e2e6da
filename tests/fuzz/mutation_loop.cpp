/*
 * Runs a fuzz target's seeds as they are, then keeps damaging random corpus entries and running
 * the results until the budget is spent. Mutator draws both the damage and the corpus picks from a
 * single random engine, so in one build a seed repeats its inputs if the target is deterministic,
 * up to where a time limit stops it. Children that broke no rule sometimes join the corpus; the
 * others may be reported but never join.
 */
#include "tests/fuzz/mutation_loop.h"

#include "net/messages.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <random>
#include <set>

namespace velkor::fuzz {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Counts and indices at and beside their limits, and the ends of the number ranges.
constexpr std::array<std::uint8_t, 24> interesting = {0,  1,  2,  3,  4,   5,   7,   8,   9,   12,  13,  14,
                                                      19, 20, 21, 63, 64,  65,  127, 128, 129, 254, 255, 0x40};
// Sixteen bytes above the limit, so inputs too long for a message are tried as well.
constexpr std::size_t largestInput = net::maxMessageBytes + 16;
constexpr std::size_t largestCorpus = 4096;
constexpr int maxFindings = 20;

class Mutator {
public:
    explicit Mutator(std::uint64_t seed) : random_(seed) {}

    // Giving 0 for a bound of 0 avoids a division by zero. With empty bytes `at` is then 0, which
    // is why the cases that touch bytes[at] test for empty first.
    std::size_t below(std::size_t bound) { return bound == 0 ? 0 : static_cast<std::size_t>(random_() % bound); }

    // One to four damages to a copy of `input`; `other` may lend a piece.
    Bytes mutate(Bytes input, const Bytes& other) {
        const std::size_t count = 1 + below(4);
        for (std::size_t i = 0; i < count; ++i) {
            damage(input, other);
        }
        if (input.size() > largestInput) {
            input.resize(largestInput);
        }
        return input;
    }

private:
    void damage(Bytes& bytes, const Bytes& other) {
        const std::size_t at = below(bytes.size());
        switch (below(9)) {
        case 0:
            if (!bytes.empty()) {
                bytes[at] ^= static_cast<std::uint8_t>(1u << below(8));
            }
            break;
        case 1:
            if (!bytes.empty()) {
                bytes[at] = static_cast<std::uint8_t>(random_());
            }
            break;
        case 2:
            if (!bytes.empty()) {
                bytes[at] = interesting[below(interesting.size())];
            }
            break;
        case 3:
            bytes.insert(bytes.begin() + static_cast<long>(below(bytes.size() + 1)), static_cast<std::uint8_t>(random_()));
            break;
        case 4:
            if (!bytes.empty()) {
                bytes.erase(bytes.begin() + static_cast<long>(at));
            }
            break;
        case 5:
            bytes.resize(below(bytes.size() + 1));
            break;
        case 6: {
            // A piece of itself again, as a repeated field or record.
            const std::size_t length = below(std::min<std::size_t>(bytes.size() - std::min(at, bytes.size()), 64) + 1);
            // Copied out first, since a vector can't insert a range of itself. `length` reaches at
            // most to the end and at most 64: with 10 bytes and at = 7 it is 0 to 3.
            const Bytes piece(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + length));
            bytes.insert(bytes.begin() + static_cast<long>(below(bytes.size() + 1)), piece.begin(), piece.end());
            break;
        }
        case 7: {
            // The front of this one and the back of another.
            const std::size_t from = below(other.size() + 1);
            bytes.resize(std::min(at, bytes.size()));
            bytes.insert(bytes.end(), other.begin() + static_cast<long>(from), other.end());
            break;
        }
        default:
            // A 16- or 32-bit field at its extremes.
            for (std::size_t i = 0; i < 2 + 2 * below(2) && at + i < bytes.size(); ++i) {
                bytes[at + i] = below(2) == 0 ? 0xff : (i == 0 ? 0x00 : 0x80);
            }
            break;
        }
    }

    std::mt19937_64 random_;
};

}  // namespace

LoopReport runMutationLoop(const FuzzTarget& target, std::uint64_t seed, const Budget& budget) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    Mutator mutator(seed);
    // At least one seed is needed, since parents are drawn from here by index.
    std::vector<Bytes> corpus = target.seeds;
    std::set<Bytes> known(corpus.begin(), corpus.end());
    std::set<std::string> rulesSeen;
    LoopReport report;
    for (const Bytes& input : corpus) {
        // Seeds run whatever the budget, and their findings are neither capped nor entered in
        // rulesSeen, so a mutated child may report the same rule again.
        if (std::string rule = target.run(input); !rule.empty()) {
            report.findings.push_back({"seed: " + rule, input});
        }
        ++report.executions;
    }
    while (report.executions < budget.executions) {
        // Zero seconds or fewer means no time limit. The clock is read at multiples of 1024
        // executions, so the loop can run a little past the limit.
        if (budget.seconds > 0.0 && report.executions % 1024 == 0 &&
            std::chrono::duration<double>(Clock::now() - start).count() >= budget.seconds) {
            break;
        }
        const Bytes& parent = corpus[mutator.below(corpus.size())];
        Bytes child = mutator.mutate(parent, corpus[mutator.below(corpus.size())]);
        const std::string rule = target.run(child);
        ++report.executions;
        if (!rule.empty()) {
            // One example of each broken rule is enough to go on.
            if (rulesSeen.insert(rule).second && static_cast<int>(report.findings.size()) < maxFindings) {
                report.findings.push_back({rule, child});
            }
            continue;
        }
        // Now and then a child joins the corpus, so damage builds on damage.
        if (corpus.size() < largestCorpus && mutator.below(16) == 0 && known.insert(child).second) {
            // This may reallocate the corpus, so `parent` must not be used afterwards.
            corpus.push_back(std::move(child));
        }
    }
    report.corpus = corpus.size();
    return report;
}

std::string hex(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (std::uint8_t byte : bytes) {
        char digits[4];
        // Two digits and the terminator fit in four chars; {0x0a, 0xff} becomes "0a ff".
        std::snprintf(digits, sizeof digits, "%02x", byte);
        text += (text.empty() ? "" : " ") + std::string(digits);
    }
    return text;
}

}  // namespace velkor::fuzz
