#include "game/tumbling.h"

#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>

namespace velkor::scene {

namespace {

// A draw from 0..32767 whatever the library's RAND_MAX is (here 2^31-1), moved to centre on zero.
float drawCentred() {
    constexpr int drawRange = 32768;
    const int draw = std::rand() / (RAND_MAX / drawRange + 1);
    return static_cast<float>(draw - 16383);
}

}  // namespace

glm::vec3 drawTumbleAxis() {
    const float z = drawCentred();
    const float y = drawCentred();
    const float x = drawCentred();
    const glm::vec3 axis(x, y, z);
    // Three draws right on the centre give no direction; tumble about +y then.
    if (axis == glm::vec3(0.0f)) {
        return {0.0f, 1.0f, 0.0f};
    }
    return glm::normalize(axis);
}

glm::mat4 tumble(const glm::mat4& localMatrix, glm::vec3 axis, float angle, glm::vec3 shift) {
    return glm::rotate(glm::mat4(1.0f), angle, axis) * glm::translate(localMatrix, shift);
}

}  // namespace velkor::scene
