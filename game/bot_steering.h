#pragma once
// How a bot drives to a point: around steep slopes, never over the arena's limit, and out of
// places where it makes no progress.

#include "game/bot_snapshot.h"

namespace velkor::scene {

struct DriveCommand {
    float throttle = 0.0f;
    float steer = 0.0f;
};

// Slopes steeper than this (height per metre) are driven around.
constexpr float botSteepestSlope = 0.45f;
// How far ahead a heading is checked for slopes and the limit.
constexpr float botLookAhead = 18.0f;
// Inside this half size a bot drives freely; the arena itself ends at arenaHalfSize (155).
constexpr float botDriveHalfSize = 143.0f;
// Backing out of a dead end, a bot may come this close to the limit, slowly.
constexpr float botEscapeHalfSize = 150.0f;
// How far behind a backing bot checks the limit.
constexpr float botEscapeLookBehind = 6.0f;

// The signed angle that turns `forward` into `direction` about +y (positive: to the left,
// the way a positive steering request turns the tank), both flattened onto the ground.
float turnAngle(glm::vec3 forward, glm::vec3 direction);

// `direction` turned by `angle` about +y (positive: to the left).
glm::vec3 turnedBy(glm::vec3 direction, float angle);

// Whether heading along `direction` from `position` stays inside the limit and off steep slopes.
bool headingClear(glm::vec3 position, glm::vec3 direction, const BotTerrain* terrain);

// Drives towards `destination`, taking the clear heading nearest to it; slows for sharp turns
// and near the destination.
// A destination out of the free area is taken as the nearest point inside it.
DriveCommand driveTowards(const BotSelf& self, glm::vec3 destination, const BotTerrain* terrain);

// Overrides a drive that would carry the tank out of `halfSize` within a couple of seconds:
// brakes and turns towards the centre.
DriveCommand keepInsideArena(const BotSelf& self, DriveCommand drive, float halfSize = botDriveHalfSize);

// Notices a bot that asks to move but stays where it is, and backs it out.
struct StuckWatch {
    glm::vec3 anchor{0.0f};
    float sinceProgress = 0.0f;
    float escapeLeft = 0.0f;
    float escapeSteer = 1.0f;
};

// Seconds without progress before a bot backs out, and how long it backs out.
constexpr float botStuckSeconds = 2.0f;
constexpr float botEscapeSeconds = 1.6f;
// Metres that count as progress.
constexpr float botProgressDistance = 2.5f;

// A hull whose up axis leans further than this from the world's up (its up component below
// this) lies on its side; after this many seconds a bot gives the tank up.
constexpr float botTippedUpright = 0.3f;
constexpr float botTippedSeconds = 3.0f;

StuckWatch watchProgress(StuckWatch watch, glm::vec3 position, bool wantsToMove, float dt);

// While the watch says so: reverse and turn (or, with the limit behind, ahead and turn).
DriveCommand escapeDrive(const StuckWatch& watch, const BotSelf& self);

}  // namespace velkor::scene
