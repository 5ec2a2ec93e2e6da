#pragma once
// The rules of a tank's fight, apart from any node: reloading, kind changes and the duck,
// kills and score images, kill streaks, death and respawn timing, and the arena's edge.

#include "game/kind.h"

#include <glm/glm.hpp>

#include <random>
#include <string>

namespace velkor::scene {

constexpr float duckDuration = 13.5f;
constexpr float respawnDelay = 1.5f;
// While the respawn time is above this the turret and barrel still tumble in view.
constexpr float partsVanishTime = 1.3f;
constexpr float arenaHalfSize = 155.0f;

struct FireStep {
    float timeSinceShot;
    bool fires;
};

// Advances the reload clock; a request fires only when the reload time has passed and is
// dropped otherwise. A shot restarts the clock.
FireStep stepFiring(float timeSinceShot, bool fireRequested, float dt, float reloadTime);

struct KindState {
    Kind kind = Kind::None;
    Kind kindAfterDuck = Kind::None;
    float duckTime = 0.0f;
};

struct KindChange {
    KindState state;
    const char* sound;  // one-shot sound to play, or nullptr
    bool changesLook;   // models and effects take the new kind
};

// What a kind change does. During a duck only the kind to return to changes; a tank that had
// no kind yet changes silently; becoming a duck from a real kind starts the duck time.
KindChange changeKind(const KindState& current, Kind newKind);

struct DuckStep {
    float duckTime;
    bool ends;  // the tank goes back to its kind after the duck
};

DuckStep stepDuckTimer(float duckTime, float dt);

// The sound a kind announces itself with (nullptr for None).
const char* kindSound(Kind kind);

// Whether a shot that hit a node of this name and kind destroys it. Only player tanks
// ("Tank") die from shots; remote-controlled tanks and items never do.
bool shotDestroys(const std::string& victimName, Kind shooter, Kind victim);

// A change of score with the overlay image to hide and the one to show (-1: none).
struct ScoreChange {
    int score;
    int hideDigit;
    int showDigit;
};

constexpr int highestScoreDigit = 10;

ScoreChange scoreAfterKill(int score);
// Costs a point, but never below zero.
ScoreChange scoreAfterSelfDestruct(int score);

// The announcer's line for a kill streak, or nullptr when this streak has none.
const char* killStreakSound(int killStreak);

struct DeadStep {
    float respawnTime;
    bool respawnNow;
    bool hideParts;  // the tumbling turret and barrel vanish
};

DeadStep stepDeadCountdown(float respawnTime, float dt);

// A respawned tank is scissors, rock or paper, never a duck.
Kind drawRespawnKind(std::mt19937& rng);

bool outsideArena(glm::vec3 worldPosition);

}  // namespace velkor::scene
