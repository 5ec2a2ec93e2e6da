#pragma once
// How the messages store numbers: fixed-point integers of a known step. Values outside the
// range are clamped on the way out (the host never sends what it cannot represent), and a NaN
// becomes 0, so every received number is finite by construction.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cstdint>

namespace velkor::net {

// Steps of the stored values.
constexpr float metresPerStep = 0.01f;           // positions: +-327 m
constexpr float speedPerStep = 0.01f;            // linear velocity, m/s: +-327 m/s
constexpr float turnSpeedPerStep = 0.001f;       // angular velocity, rad/s: +-32 rad/s
constexpr float radiansPerStep = 0.0001f;        // angles wrapped to +-pi
constexpr float reloadSecondsPerStep = 0.02f;    // time since the last shot, up to 5.1 s
constexpr float duckSecondsPerStep = 0.1f;       // duck time left, up to 25.5 s
constexpr float respawnSecondsPerStep = 0.01f;   // respawn time left, up to 2.55 s

std::int16_t toStep16(float value, float step);
float fromStep16(std::int16_t steps, float step);

std::uint8_t toStepU8(float value, float step);
float fromStepU8(std::uint8_t steps, float step);

// An angle in (-pi, pi] after wrapping, in steps of radiansPerStep.
std::int16_t angleToSteps(float radians);
float angleFromSteps(std::int16_t steps);

// A value in [-1, 1] as -127..127; -128 is never written.
std::int8_t unitToSteps(float value);
float unitFromSteps(std::int8_t steps);

// A rotation as four components times 32767 (w, x, y, z).
std::array<std::int16_t, 4> quatToSteps(const glm::quat& rotation);
// The normalised rotation, or false when the components are too short to be one.
bool quatFromSteps(const std::array<std::int16_t, 4>& steps, glm::quat& out);

}  // namespace velkor::net
