/*
 * Checks that tunablesWithHugePages appends its setting to a glibc tunables string, after a colon
 * if there is other text, and returns nullopt when the setting is already present with any value.
 */
#include "app/huge_pages.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(HugePages, TheRequestIsAddedOnceAndAnEarlierChoiceStands) {
    using velkor::tunablesWithHugePages;
    const struct {
        const char* current;
        std::optional<std::string> wanted;
    } cases[] = {
        {nullptr, "glibc.malloc.hugetlb=1"},
        {"", "glibc.malloc.hugetlb=1"},
        {"glibc.malloc.check=3", "glibc.malloc.check=3:glibc.malloc.hugetlb=1"},
        // After the restart, and when the player decided otherwise: nothing changes.
        {"glibc.malloc.hugetlb=1", std::nullopt},
        {"glibc.malloc.hugetlb=0", std::nullopt},
        {"glibc.malloc.check=3:glibc.malloc.hugetlb=2", std::nullopt},
    };
    for (const auto& c : cases) {
        // Null stands for an unset variable and must not be streamed, hence the placeholder.
        EXPECT_EQ(tunablesWithHugePages(c.current), c.wanted) << (c.current ? c.current : "(unset)");
    }
}

}  // namespace
