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
    glm::vec2 low(INFINITY);
    glm::vec2 high(-INFINITY);
    for (const glm::vec3& point : points) {
        const glm::vec4 clip = reach.lightSpace * glm::vec4(point, 1.0f);
        low = glm::min(low, glm::vec2(clip));
        high = glm::max(high, glm::vec2(clip));
    }
    if (!std::isfinite(low.x) || !std::isfinite(low.y) || !std::isfinite(high.x) || !std::isfinite(high.y)) {
        return TexelRect{0, 0, reach.mapSize, reach.mapSize};
    }
    const float size = static_cast<float>(reach.mapSize);
    const float margin = std::ceil(shadowLookupOffset / texel) + static_cast<float>(shadowFilterTexels);
    const auto texelOf = [&](float clip) { return (clip + 1.0f) * 0.5f * size; };
    const float left = std::max(std::floor(texelOf(low.x)) - margin, 0.0f);
    const float bottom = std::max(std::floor(texelOf(low.y)) - margin, 0.0f);
    const float right = std::min(std::ceil(texelOf(high.x)) + margin, size);
    const float top = std::min(std::ceil(texelOf(high.y)) + margin, size);
    if (right <= left || top <= bottom) {
        return std::nullopt;
    }
    return TexelRect{static_cast<int>(left), static_cast<int>(bottom), static_cast<int>(right - left),
                     static_cast<int>(top - bottom)};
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
