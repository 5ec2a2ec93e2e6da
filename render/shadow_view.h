#pragma once
// Where a directional light's shadow camera looks from and to.

#include <glm/glm.hpp>

#include <optional>

namespace velkor {

// Looks from the light's position along its direction, or at the world origin when the
// direction is exactly zero (the sun), with +y up. No value when the light stands on its
// target or looks straight up or down, where no view exists.
std::optional<glm::mat4> shadowView(glm::vec3 position, glm::vec3 direction);

}  // namespace velkor
