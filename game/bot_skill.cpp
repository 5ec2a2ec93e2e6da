/*
 * Gives each difficulty a fixed row of bot settings, with Normal's row for a value outside the
 * three, and widens the aim error with distance and target speed.
 */
#include "game/bot_skill.h"

#include "game/difficulty.h"

#include <algorithm>

namespace velkor::scene {
namespace {

// The distance at which the aim error has doubled from its close-range value.
constexpr float spreadDoublingDistance = 60.0f;

}  // namespace

BotSkill botSkillFor(Difficulty difficulty) {
    switch (difficulty) {
    case Difficulty::Easy:
        return {0.8f, 0.4f, 1.2f, 0.03f, 110.0f, 0.01f, 0.6f, 0.015f};
    case Difficulty::Hard:
        return {0.2f, 0.1f, 0.2f, 0.003f, 190.0f, 0.001f, 0.1f, 0.0f};
    case Difficulty::Normal:
    default:
        return {0.4f, 0.2f, 0.6f, 0.012f, 150.0f, 0.004f, 0.3f, 0.01f};
    }
}

float aimSpreadAt(const BotSkill& skill, float distance, float targetSpeed) {
    return skill.aimSpread * (1.0f + std::max(0.0f, distance) / spreadDoublingDistance) +
           skill.spreadPerSpeed * std::max(0.0f, targetSpeed);
}

}  // namespace velkor::scene
