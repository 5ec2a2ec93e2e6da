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

// How much of its mesh a part needs to cast its shadow now. Casters drawn again every frame may
// cast from a coarser level; what stays in the map casts whole (the defaults), since the views
// may come closer while it stays.
struct CasterDetail {
    // The views of this frame: a part small in all of them may cast from the coarser level the
    // views would draw it at.
    std::vector<ShadowViewer> viewers;
    // How far, in world units, a coarser level's surface may lie from the full one anyway (well
    // within a texel of the map and the lit pass's shadow offsets).
    float largestError = 0.0f;
};

class ShadowCasterFilter {
public:
    virtual ~ShadowCasterFilter() = default;
    // Whether `caster`, placed by `worldMatrix` and lying within `radius` of its origin, draws
    // its depth now.
    virtual bool admits(const void* caster, const glm::mat4& worldMatrix, float radius) = 0;
    // What the casters drawing their depth now need.
    virtual const CasterDetail& detail() const = 0;
};

// Installed by a shadow pass for its own duration; null otherwise (every caster draws).
extern ShadowCasterFilter* shadowCasterFilter;

inline bool drawsShadowCaster(const void* caster, const glm::mat4& worldMatrix, float radius) {
    return shadowCasterFilter == nullptr || shadowCasterFilter->admits(caster, worldMatrix, radius);
}

// What a caster drawing its depth now needs (everything outside a shadow pass).
const CasterDetail& casterDetail();

}  // namespace velkor
