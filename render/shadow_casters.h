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
};

// Installed by a shadow pass for its own duration; null otherwise (every caster draws).
extern ShadowCasterFilter* shadowCasterFilter;

inline bool drawsShadowCaster(const void* caster, const glm::mat4& worldMatrix, float radius) {
    return shadowCasterFilter == nullptr || shadowCasterFilter->admits(caster, worldMatrix, radius);
}

}  // namespace velkor
