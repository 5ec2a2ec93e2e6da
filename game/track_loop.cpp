/*
 * Turns a track link's phase into a placement matrix: advanceTrackPhase moves and wraps the phase,
 * and trackLoopPlacement picks one of four equal quarters whose ends meet.
 */
#include "game/track_loop.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace velkor::scene {
namespace {

constexpr float runLength = 15.0f;  // 3.75 per quarter of the loop
constexpr float bendSize = 1.4f;

glm::mat4 placement(float x, float y, float angle) {
    const glm::mat4 moved = glm::translate(glm::mat4(1.0f), glm::vec3(x, y, 0.0f));
    return angle == 0.0f ? moved : glm::rotate(moved, angle, glm::vec3(0.0f, 0.0f, 1.0f));
}

}  // namespace

float advanceTrackPhase(float phase, float speed, float dt) {
    phase += speed * dt;
    // 0.98 plus a step of 0.05 comes out as 0.03; a step longer than a lap would stay out of
    // range.
    if (phase > 1.0f) {
        phase -= 1.0f;
    } else if (phase < 0.0f) {
        phase += 1.0f;
    }
    return phase;
}

std::optional<glm::mat4> trackLoopPlacement(float phase) {
    const float pi = glm::pi<float>();
    if (phase >= 0.0f && phase < 0.25f) {
        return placement(runLength * phase, 0.0f, 0.0f);
    }
    if (phase >= 0.25f && phase < 0.5f) {
        // Here t runs from 0 to pi while c falls from 1 to 0. At phase 0.375, t is pi/2 and c is
        // 0.5: x 5.15, y -0.7, angle 1.5 pi.
        const float t = (phase - 0.25f) * 4.0f * pi;
        const float c = (std::cos(t) + 1.0f) / 2.0f;
        return placement(3.75f + bendSize * std::sin(t), -bendSize * (1.0f - c), pi + pi * c);
    }
    if (phase >= 0.5f && phase < 0.75f) {
        return placement(runLength * (0.75f - phase), -bendSize, pi);
    }
    if (phase >= 0.75f && phase < 1.0f) {
        const float t = (phase - 0.75f) * 4.0f * pi;
        const float c = (std::cos(t) + 1.0f) / 2.0f;
        return placement(-bendSize * std::sin(t), -bendSize * c, pi * c);
    }
    return std::nullopt;
}

}  // namespace velkor::scene
