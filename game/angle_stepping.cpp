/*
 * Moves an angle by a limited step and leaves bringing the result back into range to separate
 * helpers.
 */
#include "game/angle_stepping.h"

#include <algorithm>
#include <glm/gtc/constants.hpp>

namespace velkor::scene {

float stepAngleTowards(float current, float target, float rate, float dt) {
    const float pi = glm::pi<float>();
    float diff = target - current;
    // One correction suffices for angles up to 3pi apart: from 6.2 to 0.1, -6.1 becomes about
    // 0.18, so the angle rises through 2pi.
    if (diff < -pi) {
        diff += 2.0f * pi;
    }
    if (diff > pi) {
        diff -= 2.0f * pi;
    }
    const float step = rate * dt;
    if (diff > 0.0f) {
        return diff > step ? current + step : target;
    }
    return step < -diff ? current - step : target;
}

float wrapTurretAngle(float angle) {
    const float twoPi = glm::two_pi<float>();
    if (angle > twoPi) {
        angle -= twoPi;
    }
    if (angle < 0.0f) {
        angle += twoPi;
    }
    return angle;
}

float clampBarrelPitch(float pitch) {
    return std::clamp(pitch, minBarrelPitch, maxBarrelPitch);
}

}  // namespace velkor::scene
