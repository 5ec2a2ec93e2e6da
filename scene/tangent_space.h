#pragma once
// The tangent and bitangent of a textured triangle, as the normal-mapping shaders expect them.

#include <glm/glm.hpp>

namespace velkor::scene {

struct FaceTangents {
    glm::vec3 tangent{0.0f};
    glm::vec3 bitangent{0.0f};
};

// From the triangle's positions p0, p1, p2 and texture coordinates q0, q1, q2 (same order).
// A triangle whose texture coordinates span no area has no direction to give: both are zero.
FaceTangents faceTangents(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec2 q0, glm::vec2 q1, glm::vec2 q2);

}  // namespace velkor::scene
