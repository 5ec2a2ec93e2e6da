#include "app/huge_pages.h"

#include <cstdlib>

#include <unistd.h>

namespace velkor {

namespace {

constexpr const char* tunablesVariable = "GLIBC_TUNABLES";
constexpr const char* hugePagesTunable = "glibc.malloc.hugetlb";

}  // namespace

std::optional<std::string> tunablesWithHugePages(const char* current) {
    const std::string tunables = current == nullptr ? "" : current;
    if (tunables.find(hugePagesTunable) != std::string::npos) {
        return std::nullopt;
    }
    const std::string request = std::string(hugePagesTunable) + "=1";
    return tunables.empty() ? request : tunables + ":" + request;
}

void restartWithHugePages(char** argv) {
    const std::optional<std::string> tunables = tunablesWithHugePages(std::getenv(tunablesVariable));
    if (!tunables || argv == nullptr || argv[0] == nullptr) {
        return;
    }
    if (setenv(tunablesVariable, tunables->c_str(), 1) != 0) {
        return;
    }
    execv("/proc/self/exe", argv);
    // Still here: the restart failed, and the game runs on with ordinary pages. The request
    // stays in the environment, so nothing tries again.
}

}  // namespace velkor
