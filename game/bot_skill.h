#pragma once
// How well a bot plays at each difficulty: how often it rethinks, how fast it reacts and how
// far its aim strays.

namespace velkor {
enum class Difficulty;
}

namespace velkor::scene {

struct BotSkill {
    // Seconds between two choices of goal, and between two aims.
    float decisionInterval;
    float aimInterval;
    // Seconds a bot keeps its gun on a new target before it may fire.
    float reactionTime;
    // Largest aim error, radians, drawn anew with each aim.
    float aimSpread;
    // Metres within which it fires (a shot reaches 300, a player rarely hits that far).
    float fireRange;
};

BotSkill botSkillFor(Difficulty difficulty);

}  // namespace velkor::scene
