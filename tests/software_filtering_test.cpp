/*
 * Checks that softwareFilteringRequest returns a setting to apply when the current value is null,
 * and nullopt when a value is already present, even "brilinear", which is part of what it would
 * request.
 */
#include "app/software_filtering.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(SoftwareFiltering, TheRequestIsMadeOnlyWhileThePlayerHasSetNothing) {
    using velkor::softwareFilteringRequest;
    const struct {
        const char* current;
        std::optional<std::string> wanted;
    } cases[] = {
        {nullptr, "brilinear,rho_approx"},
        {"", "brilinear,rho_approx"},
        {"brilinear", std::nullopt},
        {"no_aos_sampling", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(softwareFilteringRequest(c.current), c.wanted) << (c.current ? c.current : "(unset)");
    }
}

}  // namespace
