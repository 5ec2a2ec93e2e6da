/*
 * Decides whether a box can be skipped, comparing its eight corners with the six clip planes
 * before the division by w, so corners behind the eye need no special case. The cube test only
 * builds the low and high corners and passes them on. True proves that the box is out of view;
 * false does not prove that it is seen.
 */
#include "scene/view_culling.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velkor::scene {

float largestScale(const glm::mat4& worldMatrix) {
    // The fourth column is the translation and must stay out of the scale.
    return std::max({glm::length(glm::vec3(worldMatrix[0])), glm::length(glm::vec3(worldMatrix[1])),
                     glm::length(glm::vec3(worldMatrix[2]))});
}

float cullingHalfSize(const glm::mat4& worldMatrix, float boundingRadius) {
    return boundingRadius * largestScale(worldMatrix) * std::sqrt(3.0f);
}

bool cubeOutsideView(const glm::mat4& viewProjection, glm::vec3 centre, float halfSize) {
    return boxOutsideView(viewProjection, centre - glm::vec3(halfSize), centre + glm::vec3(halfSize));
}

std::array<glm::vec3, 8> boxCorners(glm::vec3 low, glm::vec3 high) {
    std::array<glm::vec3, 8> corners;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // Bits 0, 1 and 2 of i pick x, y and z: i = 5 gives high x, low y, high z.
        corners[i] =
            glm::vec3((i & 1) != 0 ? high.x : low.x, (i & 2) != 0 ? high.y : low.y, (i & 4) != 0 ? high.z : low.z);
    }
    return corners;
}

bool boxOutsideView(const glm::mat4& clipFromBox, glm::vec3 low, glm::vec3 high) {
    std::array<glm::vec4, 8> corners;
    const std::array<glm::vec3, 8> local = boxCorners(low, high);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        corners[i] = clipFromBox * glm::vec4(local[i], 1.0f);
    }
    // The six planes -w < x, x < w, and so on for y and z.
    for (int axis = 0; axis < 3; ++axis) {
        for (const float side : {-1.0f, 1.0f}) {
            const bool allBeyond = std::all_of(corners.begin(), corners.end(), [&](const glm::vec4& corner) {
                // Side -1 tests x <= -w, side 1 tests x >= w; a corner exactly on the plane counts
                // as beyond.
                return side * corner[axis] >= corner.w;
            });
            if (allBeyond) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace velkor::scene
