#pragma once
// The view-frustum test of model meshes.

#include <glm/glm.hpp>

#include <array>

namespace velkor::scene {

// The eight corners of the axis-aligned box from `low` to `high`.
std::array<glm::vec3, 8> boxCorners(glm::vec3 low, glm::vec3 high);

// The largest factor by which the matrix stretches any axis.
float largestScale(const glm::mat4& worldMatrix);

// The half side of an axis-aligned cube around the object's origin that holds every vertex of
// a mesh whose coordinates stay within boundingRadius, whatever the object's rotation and
// scale (rotation can swing a corner of the mesh's own cube out by a factor of sqrt 3).
float cullingHalfSize(const glm::mat4& worldMatrix, float boundingRadius);

// True when the cube (centre, half side) lies wholly outside the view volume of the
// view-projection matrix: all eight corners beyond one and the same clip plane. A cube that
// reaches into the view, even with every corner off screen, is kept.
bool cubeOutsideView(const glm::mat4& viewProjection, glm::vec3 centre, float halfSize);

// The same test for the axis-aligned box from `low` to `high`, in the space `clipFromBox` maps
// to clip coordinates.
bool boxOutsideView(const glm::mat4& clipFromBox, glm::vec3 low, glm::vec3 high);

}  // namespace velkor::scene
