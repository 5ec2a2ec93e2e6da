#pragma once
// A shadow pass may let only some depth casters draw (the sun's cache keeps those that stand
// still in a map of their own). Casters ask here before they draw their depth.

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace velkor {

// A view the shadows are seen from this frame: its eye, and how many pixels one unit covers at
// unit distance in its viewport.
struct ShadowViewer {
    glm::vec3 eye{0.0f};
    float pixelsPerUnit = 0.0f;
};

// The box around a caster's own geometry, in its own coordinates.
struct CasterBox {
    glm::vec3 low{0.0f};
    glm::vec3 high{0.0f};
    bool operator==(const CasterBox&) const = default;
};

class ShadowCasterFilter {
public:
    virtual ~ShadowCasterFilter() = default;
    // Whether `caster`, placed by `worldMatrix` and lying within `radius` of its origin (and
    // within `box` when it has one), draws its depth now.
    virtual bool admits(const void* caster, const glm::mat4& worldMatrix, float radius,
                        const std::optional<CasterBox>& box) = 0;
    // How far, in world units, a caster's surface may lie from its full mesh in this map: a part
    // may cast from the coarsest level of its mesh within it. The same for every caster and
    // every frame of a map, so a caster looks alike drawn again or kept in the map.
    virtual float largestCasterError() const = 0;
    // The views of this frame for `caster` when it has moved since the last frame: a part small
    // in every one of them may cast from the level they draw it at. Empty for a caster at rest,
    // which casts as it will when kept in the map (whatever the views, which may come closer
    // while it is kept), and when the views are not known.
    virtual const std::vector<ShadowViewer>& viewersFor(const void* caster) const = 0;
};

// Installed by a shadow pass for its own duration; null otherwise (every caster draws).
extern ShadowCasterFilter* shadowCasterFilter;

inline bool drawsShadowCaster(const void* caster, const glm::mat4& worldMatrix, float radius,
                              const std::optional<CasterBox>& box = std::nullopt) {
    return shadowCasterFilter == nullptr || shadowCasterFilter->admits(caster, worldMatrix, radius, box);
}

// The error casters drawing their depth now may cast with (none outside a shadow pass).
inline float shadowCasterError() {
    return shadowCasterFilter != nullptr ? shadowCasterFilter->largestCasterError() : 0.0f;
}

// The views `caster`, drawing its depth now, may take its detail from (none outside a pass).
const std::vector<ShadowViewer>& shadowViewersFor(const void* caster);

}  // namespace velkor
