// The random axes a wreck's turret and barrel tumble about.
#include "game/tumbling.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <cstdlib>

namespace {

class TumbleAxes : public ::testing::TestWithParam<unsigned> {};

// Every axis component swings both ways, centred near zero, whatever the seed.
TEST_P(TumbleAxes, PointEveryWayAroundZero) {
    std::srand(GetParam());
    constexpr int draws = 2000;
    glm::vec3 sum(0.0f);
    glm::vec3 lowest(1.0f);
    glm::vec3 highest(-1.0f);
    for (int draw = 0; draw < draws; ++draw) {
        const glm::vec3 axis = velkor::scene::drawTumbleAxis();
        ASSERT_NEAR(glm::length(axis), 1.0f, 1e-4f);
        sum += axis;
        lowest = glm::min(lowest, axis);
        highest = glm::max(highest, axis);
    }
    const glm::vec3 mean = sum / static_cast<float>(draws);
    for (int component = 0; component < 3; ++component) {
        EXPECT_LT(lowest[component], -0.9f) << "component " << component;
        EXPECT_GT(highest[component], 0.9f) << "component " << component;
        EXPECT_NEAR(mean[component], 0.0f, 0.05f) << "component " << component;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, TumbleAxes, ::testing::Values(1u, 7u, 12345u));

}  // namespace
