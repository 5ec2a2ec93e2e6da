#include "game/bot_skill.h"

#include "game/difficulty.h"

namespace velkor::scene {

BotSkill botSkillFor(Difficulty difficulty) {
    switch (difficulty) {
    case Difficulty::Easy:
        return {0.6f, 0.3f, 1.0f, 0.05f, 110.0f};
    case Difficulty::Hard:
        return {0.2f, 0.1f, 0.2f, 0.008f, 190.0f};
    case Difficulty::Normal:
    default:
        return {0.35f, 0.15f, 0.5f, 0.02f, 150.0f};
    }
}

}  // namespace velkor::scene
