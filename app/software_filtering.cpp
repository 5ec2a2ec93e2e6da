/*
 * Asks Mesa for cheaper texture filtering through the process environment. The decision depends
 * only on the value passed in; the change to the environment is made separately.
 */
#include "app/software_filtering.h"

#include <cstdlib>

namespace velkor {

namespace {

constexpr const char* driverVariable = "GALLIVM_PERF";
constexpr const char* cheapFiltering = "brilinear,rho_approx";

}  // namespace

std::optional<std::string> softwareFilteringRequest(const char* current) {
    if (current != nullptr && current[0] != '\0') {
        return std::nullopt;
    }
    return std::string(cheapFiltering);
}

void requestCheapSoftwareFiltering() {
    if (const std::optional<std::string> request = softwareFilteringRequest(std::getenv(driverVariable))) {
        // Failing, the game draws on with exact filtering.
        setenv(driverVariable, request->c_str(), 1);
    }
}

}  // namespace velkor
