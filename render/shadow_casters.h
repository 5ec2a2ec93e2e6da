#pragma once
// A shadow pass may let only some depth casters draw (the sun's cache keeps those that stand
// still in a map of their own). Casters ask here before they draw their depth.

#include <glm/glm.hpp>

#include <vector>

namespace velkor {

// A view the shadows are seen from this frame: its eye, and how many pixels one unit covers at
// unit distance in its viewport.
struct ShadowViewer {
    glm::vec3 eye{0.0f};
    float pixelsPerUnit = 0.0f;
};

class ShadowCasterFilter {
public:
    virtual ~ShadowCasterFilter() = default;
    // Whether `caster`, placed by `worldMatrix` and lying within `radius` of its origin, draws
    // its depth now.
    virtual bool admits(const void* caster, const glm::mat4& worldMatrix, float radius) = 0;
    // The views of this frame while casters that are drawn again every frame draw their depth:
    // a part small in all of them may cast from a coarser level of its mesh. Empty while casters
    // that stay in the map draw, and when the views are not known: every part casts whole.
    virtual const std::vector<ShadowViewer>& viewers() const = 0;
};

// Installed by a shadow pass for its own duration; null otherwise (every caster draws).
extern ShadowCasterFilter* shadowCasterFilter;

inline bool drawsShadowCaster(const void* caster, const glm::mat4& worldMatrix, float radius) {
    return shadowCasterFilter == nullptr || shadowCasterFilter->admits(caster, worldMatrix, radius);
}

// The views a caster drawing its depth now may take its detail from (see `viewers`).
const std::vector<ShadowViewer>& shadowViewers();

}  // namespace velkor
