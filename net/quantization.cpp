/*
 * Converts between floats and small integers by dividing by a step on the way out and multiplying
 * on the way in. The outgoing conversions share clampedSteps, so rounding, saturation and NaN are
 * handled in one place.
 */
#include "net/quantization.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace velkor::net {

namespace {

// `value / step` rounded and clamped to [low, high]; NaN gives 0.
long clampedSteps(float value, float step, long low, long high) {
    // NaN would pass through std::clamp, and casting it to an integer is undefined.
    if (std::isnan(value)) {
        return 0;
    }
    const double steps = std::round(static_cast<double>(value) / static_cast<double>(step));
    // Clamps before the cast, as an out-of-range cast is undefined too. At a step of 0.01, 400
    // gives 40000 and is stored as 32767.
    return static_cast<long>(std::clamp(steps, static_cast<double>(low), static_cast<double>(high)));
}

}  // namespace

std::int16_t toStep16(float value, float step) {
    return static_cast<std::int16_t>(clampedSteps(value, step, std::numeric_limits<std::int16_t>::min(),
                                                  std::numeric_limits<std::int16_t>::max()));
}

float fromStep16(std::int16_t steps, float step) { return static_cast<float>(steps) * step; }

std::uint8_t toStepU8(float value, float step) { return static_cast<std::uint8_t>(clampedSteps(value, step, 0, 255)); }

float fromStepU8(std::uint8_t steps, float step) { return static_cast<float>(steps) * step; }

std::int16_t angleToSteps(float radians) {
    if (!std::isfinite(radians)) {
        return 0;
    }
    const float pi = std::numbers::pi_v<float>;
    // Removes whole turns: for 4 rad the floor is 1, leaving about -2.283, or -22832 steps. Pi
    // itself is about 31416 steps, so a wrapped angle fits 16 bits.
    const float wrapped = radians - 2.0f * pi * std::floor((radians + pi) / (2.0f * pi));
    return toStep16(wrapped, radiansPerStep);
}

float angleFromSteps(std::int16_t steps) { return fromStep16(steps, radiansPerStep); }

std::int8_t unitToSteps(float value) { return static_cast<std::int8_t>(clampedSteps(value, 1.0f / 127.0f, -127, 127)); }

float unitFromSteps(std::int8_t steps) { return static_cast<float>(steps) / 127.0f; }

std::array<std::int16_t, 4> quatToSteps(const glm::quat& rotation) {
    const float scale = 1.0f / 32767.0f;
    return {toStep16(rotation.w, scale), toStep16(rotation.x, scale), toStep16(rotation.y, scale),
            toStep16(rotation.z, scale)};
}

bool quatFromSteps(const std::array<std::int16_t, 4>& steps, glm::quat& out) {
    const glm::quat raw(static_cast<float>(steps[0]), static_cast<float>(steps[1]), static_cast<float>(steps[2]),
                        static_cast<float>(steps[3]));
    // A unit rotation has length 32767; half of that is no rotation, but a forged one.
    const float length = glm::length(raw);
    // Also keeps the division below from dividing by zero.
    if (length < 16384.0f) {
        return false;
    }
    // Dividing by the length also removes the error that rounding each component left.
    out = raw / length;
    return true;
}

}  // namespace velkor::net
