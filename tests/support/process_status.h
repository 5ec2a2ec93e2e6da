#pragma once
// Figures of this process from /proc/self/status, for benchmarks that watch memory.

#include <string>

namespace velkor::test {

// Kilobytes of a /proc/self/status line such as "VmRSS" (resident now) or "VmHWM" (peak
// resident); 0 when the line is missing.
long processStatusKilobytes(const std::string& key);

}  // namespace velkor::test
