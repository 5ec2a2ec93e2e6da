#include "render/post_processing_math.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

namespace {

// A viewport's part of an image is covered by as few groups as reach its last row and column.
TEST(DispatchGroups, CoverARegionWithTheFewestGroups) {
    const struct {
        glm::ivec2 region;
        int groupsX;
        int groupsY;
    } cases[] = {{{512, 384}, 64, 48}, {{513, 1}, 65, 1}, {{7, 8}, 1, 1}, {{0, 100}, 0, 13}, {{-5, 0}, 0, 0}};
    for (const auto& c : cases) {
        const velkor::GroupCounts groups = velkor::groupsCovering(c.region, 8);
        EXPECT_EQ(groups.x, c.groupsX) << c.region.x;
        EXPECT_EQ(groups.y, c.groupsY) << c.region.y;
    }
}

TEST(SsaoKernel, IsTheSameOnEveryRun) {
    const auto first = velkor::makeSsaoKernel();
    const auto second = velkor::makeSsaoKernel();
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i], second[i]) << i;
    }
    // Not all alike: the generator really runs.
    EXPECT_NE(first[0], first[1]);
}

TEST(SsaoKernel, LiesInTheUpperHemisphereAndGrowsOutward) {
    const auto kernel = velkor::makeSsaoKernel();
    for (std::size_t i = 0; i < kernel.size(); ++i) {
        SCOPED_TRACE(i);
        const glm::vec3 sample(kernel[i]);
        EXPECT_GE(sample.z, 0.0f);
        EXPECT_EQ(kernel[i].w, 1.0f);
        // Length at most the step's scale 0.1 + 0.9 (i/32)^2.
        const float fraction = static_cast<float>(i) / 32.0f;
        EXPECT_LE(glm::length(sample), 0.1f + 0.9f * fraction * fraction + 1e-6f);
    }
}

}  // namespace
