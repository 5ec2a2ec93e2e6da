#pragma once
// The flight of a destroyed tank's turret and barrel: each frame a small turn about a fresh
// random axis, after a shift along the part's own axes.

#include <glm/glm.hpp>

namespace velkor::scene {

// An axis from three draws of the C library's rand (z first, then y, then x), each centred
// on zero.
glm::vec3 drawTumbleAxis();

// One frame of flight: rotation about `axis` by `angle` on the parent side of the part's
// matrix, after moving the part by `shift` in its own frame.
glm::mat4 tumble(const glm::mat4& localMatrix, glm::vec3 axis, float angle, glm::vec3 shift);

}  // namespace velkor::scene
