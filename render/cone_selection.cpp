/*
 * Tests each cone light against a bounding sphere by comparing angles at the light's apex, and
 * gathers the lights that pass into a bit mask. The mask then picks which cones are copied into a
 * shorter set of light terms. The cone count is clamped wherever it is read, so a bad count cannot
 * run past the arrays.
 */
#include "render/cone_selection.h"

#include <algorithm>
#include <cmath>

namespace velkor {

namespace {

// Angles are compared with this much to spare (radians), so that rounding never drops a light
// from a sphere that grazes its cone.
constexpr float angleMargin = 1e-3f;

}  // namespace

static_assert(maxConeTerms < 32, "a cone mask has a bit for every cone term");

ConeMask allCones(const LightTerms& terms) {
    // Three cones give (1 << 3) - 1 = 7, the lowest three bits.
    return (ConeMask{1} << std::clamp(terms.coneCount, 0, maxConeTerms)) - 1u;
}

bool sphereInCone(glm::vec3 apex, glm::vec3 axis, float outerCosine, glm::vec3 centre, float radius) {
    if (outerCosine < -1.0f) {
        return true;
    }
    const glm::vec3 toCentre = centre - apex;
    const float distance = glm::length(toCentre);
    // The apex lies within the sphere. Returning here also keeps the division below away from zero
    // and the arcsine's argument under 1.
    if (distance <= radius) {
        return true;
    }
    const float angle = std::acos(std::clamp(glm::dot(toCentre, axis) / distance, -1.0f, 1.0f));
    const float spread = std::asin(radius / distance);
    const float halfAngle = std::acos(std::min(outerCosine, 1.0f));
    // A radius of 1 at distance 2 spreads 30 degrees, so a 20-degree cone reaches the sphere until
    // its centre is about 50 degrees off the axis.
    return angle - spread <= halfAngle + angleMargin;
}

ConeMask conesReaching(const LightTerms& terms, glm::vec3 centre, float radius) {
    ConeMask mask = 0;
    const int count = std::clamp(terms.coneCount, 0, maxConeTerms);
    for (int i = 0; i < count; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        const glm::vec4& axis = terms.coneAxes[slot];
        if (sphereInCone(glm::vec3(terms.conePositions[slot]), glm::vec3(axis), axis.w, centre, radius)) {
            mask |= ConeMask{1} << i;
        }
    }
    return mask;
}

LightTerms withCones(const LightTerms& terms, ConeMask mask) {
    LightTerms chosen = terms;
    chosen.coneCount = 0;
    const int count = std::clamp(terms.coneCount, 0, maxConeTerms);
    for (int i = 0; i < count; ++i) {
        if ((mask & (ConeMask{1} << i)) == 0) {
            continue;
        }
        const auto from = static_cast<std::size_t>(i);
        // Mask 0b101 moves cones 0 and 2 to slots 0 and 1.
        const auto to = static_cast<std::size_t>(chosen.coneCount++);
        chosen.conePositions[to] = terms.conePositions[from];
        chosen.coneColors[to] = terms.coneColors[from];
        chosen.coneAxes[to] = terms.coneAxes[from];
    }
    return chosen;
}

}  // namespace velkor
