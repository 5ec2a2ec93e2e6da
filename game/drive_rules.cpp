/*
 * Stateless formulas that turn a tank's requested force and steering into values per wheel, and
 * its motion into sound and track speeds.
 */
#include "game/drive_rules.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace velkor::scene {
namespace {

// Speeds are expressed as a twentieth of metres per second.
constexpr float speedScale = 20.0f;
constexpr float maxLinkSpeed = 0.6f;
constexpr float standStillSpeed = 0.01f;

}  // namespace

std::array<float, vehicleWheelCount> wheelEngineForces(float engineForce) {
    return {engineForce, engineForce, engineForce, -engineForce, -engineForce, -engineForce};
}

std::array<float, vehicleWheelCount> wheelSteeringValues(float steering) {
    return {steering, 0.0f, -steering, steering, 0.0f, -steering};
}

EngineSoundLevel engineSoundLevel(float speed, float engineForce, float maxForwardForce) {
    // At rest without force this gives 0.5 and 0.2; at 10 m/s with full forward force it gives 1.0
    // and about 0.53.
    return {speed / speedScale + 0.5f, std::abs(engineForce) / (maxForwardForce * 3.0f) + 0.2f};
}

TrackSpeeds trackSpeeds(glm::vec3 velocity, glm::vec3 forward) {
    const float speed = glm::length(velocity);
    const float s = speed / speedScale;
    // The limit is 0.2 m/s; returning here also keeps the division by speed below away from zero.
    if (s < standStillSpeed) {
        return {0.0f, 0.0f};
    }
    TrackSpeeds speeds{std::min(s, maxLinkSpeed), s};
    const float cosine = glm::dot(velocity / speed, glm::normalize(forward));
    // Rounding can push the cosine just past 1, where acos would return NaN.
    if (std::acos(std::clamp(cosine, -1.0f, 1.0f)) > glm::half_pi<float>()) {
        speeds.linkSpeed = -speeds.linkSpeed;
        speeds.wheelSpeed = -speeds.wheelSpeed;
    }
    return speeds;
}

}  // namespace velkor::scene
