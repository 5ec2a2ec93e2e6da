#pragma once
// How a bot aims and when it fires: at a point ahead of a moving target, off by an error set
// by its skill, and only when a shot would hit a rival its kind beats.

#include "game/bot_snapshot.h"

#include <random>

namespace velkor::scene {

// The height above a tank's position that a shot aims at (the hull's middle).
constexpr float botAimHeight = 0.5f;
// Rivals farther than this are not aimed at (the shot reaches 300).
constexpr float botAimRange = 250.0f;

// Where the target will be after `leadSeconds` of its present motion (aimed at the hull).
glm::vec3 leadPoint(glm::vec3 targetPosition, glm::vec3 targetVelocity, float leadSeconds);

// `point` as seen from `shooter` turned by `yawError` about +y and raised by `pitchError`
// (radians): where a gunner with that error aims.
glm::vec3 aimWithError(glm::vec3 shooter, glm::vec3 point, float yawError, float pitchError);

// The rival to keep the gun on: the hunted one, else the nearest the bot's kind beats, else the
// nearest in range (-1: none).
int aimTarget(const BotSnapshot& snapshot, int hunted);

// Fires only with the gun loaded, a shot that would hit a living rival within `range`, and a
// kind that beats it.
bool shouldFire(const BotSnapshot& snapshot, float range);

// Whether the barrel points at `aimPoint` within `tolerance` radians (never for 0): a bot whose
// gun has come round to where it aims may trust its aim and fire, right or wrong.
bool gunOnAimPoint(const BotSnapshot& snapshot, glm::vec3 aimPoint, float tolerance);

// Fires only with the gun loaded at a living rival within `range` that its kind beats.
bool mayFireAt(const BotSnapshot& snapshot, int rival, float range);

// An aim error drawn uniformly within the skill's spread.
float drawAimError(std::mt19937& rng, float spread);

}  // namespace velkor::scene
