#include "render/sun_shadow_reach.h"
#include "render/light_manager.h"
#include "render/shadow_view.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cmath>

using velkor::castersMayShade;
using velkor::SunShadowReach;

namespace {

constexpr int mapSize = 8192;
const glm::vec3 sunPosition(100.0f, 100.0f, -200.0f);

glm::mat4 sunLightSpace() { return velkor::shadowProjection() * *velkor::shadowView(sunPosition, glm::vec3(0.0f)); }

// The game's sun with one caster of radius 1 at `caster`.
SunShadowReach reachOf(glm::vec3 caster) {
    SunShadowReach reach{sunLightSpace(), mapSize, {}};
    reach.casters.push_back(*velkor::casterFootprint(reach.lightSpace, caster, 1.0f, mapSize));
    return reach;
}

// A square of ground 1 unit wide around `centre`, at height 0.
std::array<glm::vec3, 4> cellAround(glm::vec3 centre) {
    return {centre + glm::vec3(-0.5f, 0.0f, -0.5f), centre + glm::vec3(0.5f, 0.0f, -0.5f),
            centre + glm::vec3(-0.5f, 0.0f, 0.5f), centre + glm::vec3(0.5f, 0.0f, 0.5f)};
}

TEST(SunShadowReach, GroundWhereACastersShadowMayFallLooksItUp) {
    const glm::vec3 caster(0.0f, 3.0f, 0.0f);
    const SunShadowReach reach = reachOf(caster);
    // The caster's shadow on the ground lies along the sun's way from it.
    const glm::vec3 away = -glm::normalize(sunPosition);
    const glm::vec3 shadow = caster + away * (caster.y / -away.y);
    EXPECT_TRUE(castersMayShade(reach, cellAround(shadow)));
    // Beside the footprint, but within the lookups' reach of it: the filter and the normal
    // offset read a few texels around each point.
    const glm::mat4 inverse = glm::inverse(reach.lightSpace);
    const auto groundAtTexel = [&](float x, float y) {
        const glm::vec2 clip = glm::vec2(x, y) / (0.5f * mapSize) - 1.0f;
        const glm::vec3 onRay(inverse * glm::vec4(clip, 0.0f, 1.0f));
        return onRay + away * (onRay.y / -away.y);
    };
    const velkor::TexelRect& footprint = reach.casters.front();
    const float middle = static_cast<float>(footprint.y) + 0.5f * static_cast<float>(footprint.height);
    const float right = static_cast<float>(footprint.x + footprint.width);
    const std::array<glm::vec3, 1> near = {groundAtTexel(right + 3.0f, middle)};
    const std::array<glm::vec3, 1> far = {groundAtTexel(right + 20.0f, middle)};
    EXPECT_TRUE(castersMayShade(reach, near));
    EXPECT_FALSE(castersMayShade(reach, far));
    // Far off in the open, and beside the map.
    EXPECT_FALSE(castersMayShade(reach, cellAround(glm::vec3(40.0f, 0.0f, 40.0f))));
    EXPECT_FALSE(castersMayShade(reach, cellAround(glm::vec3(2000.0f, 0.0f, 0.0f))));
}

TEST(SunShadowReach, NoCastersShadeNothingAndAnUnusableLightShadesEverything) {
    SunShadowReach none{sunLightSpace(), mapSize, {}};
    EXPECT_FALSE(castersMayShade(none, cellAround(glm::vec3(0.0f))));
    SunShadowReach broken = reachOf(glm::vec3(0.0f, 3.0f, 0.0f));
    broken.lightSpace = glm::mat4(0.0f);
    EXPECT_TRUE(castersMayShade(broken, cellAround(glm::vec3(40.0f, 0.0f, 40.0f))));
}

TEST(SunShadowReach, TowardsTheLightOfALightSpaceMatrix) {
    const auto toSun = velkor::towardsLight(sunLightSpace());
    ASSERT_TRUE(toSun.has_value());
    const glm::vec3 expected = glm::normalize(sunPosition);
    EXPECT_NEAR(toSun->x, expected.x, 1e-5f);
    EXPECT_NEAR(toSun->y, expected.y, 1e-5f);
    EXPECT_NEAR(toSun->z, expected.z, 1e-5f);
    EXPECT_FALSE(velkor::towardsLight(glm::mat4(0.0f)).has_value());
}

}  // namespace
