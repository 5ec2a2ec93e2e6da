#pragma once
// Where the sun's shadow can fall in a frame, apart from the ground's own: the texels of the
// sun's map that the casters drawn into it (tanks, items, signs) can touch. The ground asks here
// which of its parts have to look the shadow up.

#include "render/shadow_cache_plan.h"

#include <glm/glm.hpp>

#include <optional>
#include <span>
#include <vector>

namespace velkor {

struct SunShadowReach {
    glm::mat4 lightSpace{1.0f};
    int mapSize = 0;
    std::vector<TexelRect> casters;
};

// How far beside a surface point the lit shader's lookups read, in world units: the lit vertex
// shader moves the point 0.15 along its normal, and the filter reads a texel and a half around
// it (counted in texels below).
constexpr float shadowLookupOffset = 0.15f;
constexpr int shadowFilterTexels = 3;

// Whether a lookup of the lit shader for a surface point within the hull of `points` (world
// space) can read a texel one of the casters touched. Points outside the map read "lit" there.
bool castersMayShade(const SunShadowReach& reach, std::span<const glm::vec3> points);

// `reach` with only the casters that may shade a point within the hull of `points`: the same
// answers as `reach` for any points within that hull, for fewer casters to ask.
SunShadowReach castersNear(const SunShadowReach& reach, std::span<const glm::vec3> points);

// The unit vector towards the light of an orthographic light-space matrix (depth growing away
// from it); none for a matrix that does not project along one direction.
std::optional<glm::vec3> towardsLight(const glm::mat4& lightSpace);

}  // namespace velkor
