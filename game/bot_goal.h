#pragma once
// Where a bot wants to go: take an item whose kind beats the nearest rival's (or the duck),
// hunt a rival its kind beats, keep away from rivals that beat it, or roam.

#include "game/bot_snapshot.h"

namespace velkor::scene {

enum class BotGoalKind { Roam, TakeItem, Hunt, Flee };

struct BotGoal {
    BotGoalKind kind = BotGoalKind::Roam;
    glm::vec3 destination{0.0f};
    // The hunted or fled rival (-1: none).
    int rival = -1;
};

// A rival this close that beats the bot makes it keep away.
constexpr float botDangerRadius = 55.0f;
// Items farther than this are not worth the trip.
constexpr float botItemReach = 170.0f;
// Bots keep this far inside the arena's limit.
constexpr float botSafeHalfSize = 135.0f;

// The goal for this snapshot; `roamPoint` is where the bot heads when nothing else calls.
BotGoal chooseGoal(const BotSnapshot& snapshot, glm::vec3 roamPoint);

// The nearest living rival matching `wanted` (-1: none).
template <typename Wanted>
int nearestRival(const BotSnapshot& snapshot, Wanted wanted) {
    int best = -1;
    float bestDistance = 0.0f;
    for (int i = 0; i < static_cast<int>(snapshot.rivals.size()); ++i) {
        const BotRival& rival = snapshot.rivals[static_cast<std::size_t>(i)];
        const float distance = glm::distance(rival.position, snapshot.self.position);
        if (rival.alive && wanted(rival) && (best < 0 || distance < bestDistance)) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// Where to flee from the rival at `threat`: of eight points around the bot, the one inside the
// arena that lies farthest from it.
glm::vec3 fleePoint(glm::vec3 position, glm::vec3 threat);

}  // namespace velkor::scene
