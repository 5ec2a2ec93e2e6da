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
    // Largest aim error, radians, at close range against a standing target; drawn anew with
    // each aim.
    float aimSpread;
    // Metres within which it fires (a shot reaches 300, a player rarely hits that far).
    float fireRange;
    // Radians the aim error grows by for each metre a second the target moves.
    float spreadPerSpeed = 0.0f;
    // The largest share by which it misjudges how far ahead of a moving target to aim.
    float leadError = 0.0f;
    // Radians within which, once its gun has come round to its own aim point, it fires on that
    // aim, right or wrong (0: it waits until a ray along the barrel meets the rival).
    float trustedAim = 0.0f;
};

BotSkill botSkillFor(Difficulty difficulty);

// The largest aim error, radians, at `distance` metres against a target moving at
// `targetSpeed` metres a second: farther and faster targets are harder to judge.
float aimSpreadAt(const BotSkill& skill, float distance, float targetSpeed);

}  // namespace velkor::scene
