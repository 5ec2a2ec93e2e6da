#pragma once
// Which of the lit shader's cone lights (the headlights) can reach a part of the scene. Outside
// its outer cone a cone light adds exactly nothing, so a draw whose bounding sphere lies wholly
// outside the cone leaves that light out of its loop: the same picture for less work a pixel.

#include "render/light_terms.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace velkor {

// Bit i stands for cone term i.
using ConeMask = std::uint32_t;

// Every cone term of `terms`.
ConeMask allCones(const LightTerms& terms);

// True when some point within `radius` of `centre` lies inside the outer cone of the light at
// `apex` shining along the unit `axis`, whose outer cone has the cosine `outerCosine` (below -1
// for a light that shines all round).
bool sphereInCone(glm::vec3 apex, glm::vec3 axis, float outerCosine, glm::vec3 centre, float radius);

// The cone terms of `terms` that can light some point within `radius` of `centre`.
ConeMask conesReaching(const LightTerms& terms, glm::vec3 centre, float radius);

// `terms` with only the cones of `mask`, moved to the front in their order.
LightTerms withCones(const LightTerms& terms, ConeMask mask);

}  // namespace velkor
