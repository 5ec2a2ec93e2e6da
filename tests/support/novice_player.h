#pragma once
// A scripted new player for measuring the bots: it holds a gamepad as a person new to the game
// would. It heads for the nearest rival (or, when its kind loses to that rival, for an item that
// beats it), waits a new player's reaction time before it turns the camera onto a new target,
// turns it slowly with a hand that strays, and pulls the trigger once the view is roughly on.
// A pure function of what the player sees: the pad it returns goes through the game's own pad
// reading.

#include "app/gamepad_mapping.h"
#include "game/bot_snapshot.h"

#include <cstdint>

namespace velkor::test {

// What the player sees on the screen: its own tank, the other tanks and the items (in a
// snapshot, as a bot sees them), and where its camera looks from and to.
struct NoviceView {
    scene::BotSnapshot seen;
    bool dead = false;
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 viewDirection{1.0f, 0.0f, 0.0f};
};

// How the player handles the pad.
struct NoviceHabits {
    // Seconds before it starts turning onto a newly chosen target.
    float reactionTime = 0.8f;
    // The furthest it pushes the right stick while aiming (a slow, careful turn).
    float turnStick = 0.3f;
    // Radians by which it misjudges where the target is, drawn anew every `steadySeconds`.
    float aimError = 0.04f;
    float steadySeconds = 1.0f;
    // It fires when its view is within this many radians of where it thinks the target is.
    float fireCone = 0.03f;
};

struct NoviceState {
    int target = -1;
    float heldFor = 0.0f;
    float sinceDraw = 0.0f;
    float yawError = 0.0f;
    float pitchError = 0.0f;
    std::uint32_t seed = 1;
};

struct NoviceStep {
    NoviceState state;
    GamepadFrame pad;
};

// One frame of the player's hands (the pad turns the camera by a fixed step a frame, so `dt`
// only counts the player's reaction and steadiness).
NoviceStep noviceControl(const NoviceState& state, const NoviceView& view, const NoviceHabits& habits, float dt);

// The signed angle, radians, about +y from `from` to `to` (their horizontal parts).
float yawBetween(glm::vec3 from, glm::vec3 to);

}  // namespace velkor::test
