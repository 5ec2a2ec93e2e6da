/*
 * Turns a light's position and direction into a view matrix, or into none.
 */
#include "render/shadow_view.h"

#include <glm/gtc/matrix_transform.hpp>

namespace velkor {

std::optional<glm::mat4> shadowView(glm::vec3 position, glm::vec3 direction) {
    const bool aimless = direction.x == 0.0f && direction.y == 0.0f && direction.z == 0.0f;
    const glm::vec3 target = aimless ? glm::vec3(0.0f) : position + direction;
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const glm::vec3 aim = target - position;
    // The cross product is as long as aim times the sine of their angle, so distance does not
    // matter.
    if (glm::length(glm::cross(aim, up)) <= 1e-6f * glm::length(aim) || glm::length(aim) == 0.0f) {
        return std::nullopt;
    }
    return glm::lookAt(position, target, up);
}

}  // namespace velkor
