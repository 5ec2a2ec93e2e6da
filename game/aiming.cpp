#include "game/aiming.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace velkor::scene {
namespace {

glm::vec3 axis(const glm::mat4& m, int column) {
    return glm::normalize(glm::vec3(m[column]));
}

// The angle between a unit axis and a flattened direction; NaN when the direction has no
// length left (only rounding noise of the full vector) or the cosine rounds past 1.
float angleTo(glm::vec3 unitAxis, glm::vec3 flattened, glm::vec3 full) {
    if (glm::length(flattened) <= 1e-4f * glm::length(full)) {
        return std::nanf("");
    }
    return std::acos(glm::dot(unitAxis, glm::normalize(flattened)));
}

}  // namespace

std::optional<float> turretAngleTowards(const glm::mat4& hullWorld, glm::vec3 aimPoint) {
    const glm::vec3 forward = axis(hullWorld, 0);
    const glm::vec3 up = axis(hullWorld, 1);
    const glm::vec3 side = axis(hullWorld, 2);
    const glm::vec3 v = aimPoint - glm::vec3(hullWorld[3]);
    // The aim flattened onto the hull's horizontal plane.
    const glm::vec3 h = v - up * glm::dot(up, v);
    float angle = angleTo(forward, h, v);
    if (std::isnan(angle)) {
        return std::nullopt;
    }
    if (glm::dot(side, h) > 0.0f) {
        angle = glm::two_pi<float>() - angle;
    }
    return angle - glm::half_pi<float>();
}

std::optional<float> barrelPitchTowards(const glm::mat4& turretWorld, glm::vec3 barrelPosition, glm::vec3 aimPoint) {
    const glm::vec3 forward = axis(turretWorld, 0);
    const glm::vec3 up = axis(turretWorld, 1);
    const glm::vec3 side = axis(turretWorld, 2);
    const glm::vec3 w = aimPoint - barrelPosition;
    // The aim flattened onto the turret's vertical plane.
    const glm::vec3 hb = w - side * glm::dot(side, w);
    float pitch = angleTo(forward, hb, w);
    if (std::isnan(pitch)) {
        return std::nullopt;
    }
    if (glm::dot(up, hb) < 0.0f) {
        pitch = -pitch;
    }
    return pitch;
}

}  // namespace velkor::scene
