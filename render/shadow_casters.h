#pragma once
// A shadow pass may let only some depth casters draw (the sun's cache keeps those that stand
// still in a map of their own). Casters ask here before they draw their depth.

#include <glm/glm.hpp>

namespace velkor {

class ShadowCasterFilter {
public:
    virtual ~ShadowCasterFilter() = default;
    // Whether `caster`, placed by `worldMatrix` and lying within `radius` of its origin, draws
    // its depth now.
    virtual bool admits(const void* caster, const glm::mat4& worldMatrix, float radius) = 0;
    // How far, in world units, a caster's surface may lie from its full mesh in this map: a part
    // may cast from the coarsest level of its mesh within it. The same for every caster and
    // every frame of a map, so a caster looks alike drawn again or kept in the map.
    virtual float largestCasterError() const = 0;
};

// Installed by a shadow pass for its own duration; null otherwise (every caster draws).
extern ShadowCasterFilter* shadowCasterFilter;

inline bool drawsShadowCaster(const void* caster, const glm::mat4& worldMatrix, float radius) {
    return shadowCasterFilter == nullptr || shadowCasterFilter->admits(caster, worldMatrix, radius);
}

// The error casters drawing their depth now may cast with (none outside a shadow pass).
inline float shadowCasterError() {
    return shadowCasterFilter != nullptr ? shadowCasterFilter->largestCasterError() : 0.0f;
}

}  // namespace velkor
