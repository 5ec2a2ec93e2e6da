#include "game/tumbling.h"

#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>

namespace velkor::scene {

glm::vec3 drawTumbleAxis() {
    const float z = static_cast<float>(std::rand() - 16383);
    const float y = static_cast<float>(std::rand() - 16383);
    const float x = static_cast<float>(std::rand() - 16383);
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
