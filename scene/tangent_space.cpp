/*
 * Solves edge = du * tangent + dv * bitangent for a triangle's two edges by inverting the 2 x 2
 * matrix of their texture coordinate differences.
 */
#include "scene/tangent_space.h"

#include <cmath>

namespace velkor::scene {

FaceTangents faceTangents(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec2 q0, glm::vec2 q1, glm::vec2 q2) {
    const glm::vec3 e1 = p1 - p0;
    const glm::vec3 e2 = p2 - p0;
    const glm::vec2 d1 = q1 - q0;
    const glm::vec2 d2 = q2 - q0;
    const float determinant = d1.x * d2.y - d2.x * d1.y;
    // The second test catches a determinant so small that its inverse overflows.
    if (determinant == 0.0f || !std::isfinite(1.0f / determinant)) {
        return {};
    }
    const float f = 1.0f / determinant;
    return {f * (d2.y * e1 - d1.y * e2), f * (d1.x * e2 - d2.x * e1)};
}

}  // namespace velkor::scene
