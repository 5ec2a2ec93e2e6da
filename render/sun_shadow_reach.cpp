#include "render/sun_shadow_reach.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace velkor {

namespace {

// The texels the lookups for points within the hull of `points` can read: the points' own,
// widened by the lookups' reach. None when they all lie beside the map, and the whole map when
// the map's texels have no size.
std::optional<TexelRect> lookupTexels(const SunShadowReach& reach, std::span<const glm::vec3> points) {
    const float texel = texelWorldSize(reach.lightSpace, reach.mapSize);
    if (!(texel > 0.0f)) {
        return TexelRect{0, 0, reach.mapSize, reach.mapSize};
    }
    const float margin = std::ceil(shadowLookupOffset / texel) + static_cast<float>(shadowFilterTexels);
    return pointsFootprint(reach.lightSpace, points, margin, reach.mapSize);
}

bool meets(const TexelRect& a, const TexelRect& b) {
    const TexelRect shared = intersection(a, b);
    return shared.width > 0 && shared.height > 0;
}

}  // namespace

bool castersMayShade(const SunShadowReach& reach, std::span<const glm::vec3> points) {
    if (reach.casters.empty() || points.empty()) {
        return false;
    }
    const std::optional<TexelRect> lookups = lookupTexels(reach, points);
    return lookups && std::any_of(reach.casters.begin(), reach.casters.end(),
                                  [&](const TexelRect& caster) { return meets(*lookups, caster); });
}

SunShadowReach castersNear(const SunShadowReach& reach, std::span<const glm::vec3> points) {
    SunShadowReach near{reach.lightSpace, reach.mapSize, {}};
    if (reach.casters.empty() || points.empty()) {
        return near;
    }
    if (const std::optional<TexelRect> lookups = lookupTexels(reach, points)) {
        std::copy_if(reach.casters.begin(), reach.casters.end(), std::back_inserter(near.casters),
                     [&](const TexelRect& caster) { return meets(*lookups, caster); });
    }
    return near;
}

std::optional<glm::vec3> towardsLight(const glm::mat4& lightSpace) {
    // Moving towards the light changes neither map coordinate, and lowers the depth.
    const glm::vec3 across(lightSpace[0][0], lightSpace[1][0], lightSpace[2][0]);
    const glm::vec3 up(lightSpace[0][1], lightSpace[1][1], lightSpace[2][1]);
    const glm::vec3 depth(lightSpace[0][2], lightSpace[1][2], lightSpace[2][2]);
    const glm::vec3 way = glm::cross(across, up);
    const float length = glm::length(way);
    if (!(length > 0.0f) || !std::isfinite(length) || glm::dot(way, depth) == 0.0f) {
        return std::nullopt;
    }
    return (glm::dot(way, depth) < 0.0f ? way : -way) / length;
}

}  // namespace velkor
