#pragma once
// One bot's mind: from each snapshot of what it sees to the commands for its tank. It rethinks
// its goal every few tenths of a second, re-aims on its own beat with a fresh aim error, fires
// once it has held a target for its reaction time, and backs out when it gets stuck.

#include "game/bot_goal.h"
#include "game/bot_skill.h"
#include "game/bot_snapshot.h"
#include "game/bot_steering.h"

#include <cstdint>
#include <random>

namespace velkor::scene {

class BotBrain {
public:
    BotBrain(BotSkill skill, std::uint32_t seed);

    BotCommands think(const BotSnapshot& snapshot, float dt);

    // A wrecked bot loses its target: after the respawn it reacts anew.
    void loseTarget();

    const BotGoal& goal() const { return goal_; }
    // The rival the gun is kept on (-1: none).
    int target() const { return target_; }

private:
    void rethinkGoal(const BotSnapshot& snapshot, float dt);
    DriveCommand drive(const BotSnapshot& snapshot, float dt);
    std::optional<glm::vec3> aim(const BotSnapshot& snapshot, float dt);
    bool wantsToFire(const BotSnapshot& snapshot) const;
    glm::vec3 drawRoamPoint();

    BotSkill skill_;
    std::mt19937 rng_;
    BotGoal goal_;
    float sinceDecision_;
    float sinceAim_;
    int target_ = -1;
    float targetHeldFor_ = 0.0f;
    std::optional<glm::vec3> aimPoint_;
    StuckWatch stuck_;
    glm::vec3 roamPoint_{0.0f};
    float tippedFor_ = 0.0f;
};

}  // namespace velkor::scene
