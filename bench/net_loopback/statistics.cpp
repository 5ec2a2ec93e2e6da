/*
 * Sorts its own copy of the samples and reads the percentiles straight from their ranks, without
 * interpolating, then prints the results as report fields. No samples give a summary of zeros.
 */
#include "bench/net_loopback/statistics.h"

#include <algorithm>
#include <iomanip>
#include <numeric>
#include <sstream>

namespace velkor::bench {

Summary summarize(std::vector<double> samples) {
    Summary summary;
    if (samples.empty()) {
        return summary;
    }
    std::sort(samples.begin(), samples.end());
    // The index is the fraction of the count, rounded down and held to the last sample: of 10
    // samples, p50 is index 5 and p99 index 9.
    const auto at = [&](double fraction) {
        return samples[std::min(samples.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(samples.size())))];
    };
    summary.count = samples.size();
    summary.mean = std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
    summary.p50 = at(0.5);
    summary.p90 = at(0.9);
    summary.p99 = at(0.99);
    summary.max = samples.back();
    return summary;
}

std::string summaryFields(const std::string& name, const Summary& summary) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(2) << name << "_mean=" << summary.mean << " " << name << "_p50=" << summary.p50
         << " " << name << "_p90=" << summary.p90 << " " << name << "_p99=" << summary.p99 << " " << name
         << "_max=" << summary.max;
    return text.str();
}

}  // namespace velkor::bench
