#pragma once
// Summaries of measured samples for the benchmark's report.

#include <string>
#include <vector>

namespace velkor::bench {

struct Summary {
    std::size_t count = 0;
    double mean = 0.0;
    double p50 = 0.0;
    double p90 = 0.0;
    double p99 = 0.0;
    double max = 0.0;
};

Summary summarize(std::vector<double> samples);

// "name_mean=.. name_p50=.. name_p90=.. name_p99=.. name_max=.." with two decimals.
std::string summaryFields(const std::string& name, const Summary& summary);

}  // namespace velkor::bench
