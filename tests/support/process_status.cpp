/*
 * Finds a figure by scanning for the line that starts with the key and its colon, so a longer key
 * sharing that start cannot match.
 */
#include "tests/support/process_status.h"

#include <cstdlib>
#include <fstream>

namespace velkor::test {

long processStatusKilobytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    const std::string prefix = key + ":";
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0) {
            return std::atol(line.c_str() + prefix.size());
        }
    }
    return 0;
}

}  // namespace velkor::test
