#pragma once
// What a key event means for the game, decided from the key, the action and the modes alone.

#include "game/kind.h"

namespace velkor {

// GLFW's key actions.
constexpr int keyRelease = 0;
constexpr int keyPress = 1;
constexpr int keyRepeat = 2;

enum class KeyCommand {
    None,
    Drive,       // W, A, S, D pressed or released
    SetKind,     // 1 to 4 pressed
    Explode,     // K pressed
    Restart,     // Enter pressed after a won match
    Switch,      // a function key pressed
    Headlights,  // L pressed
};

struct KeyModes {
    bool gamepadMode = false;
    bool matchRunning = true;
    bool demoMode = false;
};

KeyCommand keyCommandFor(int key, int action, KeyModes modes);

// The kind the test keys 1 to 4 select (None for any other key).
scene::Kind kindForKey(int key);

// A tank's driving requests and the limits that scale them.
struct DriveRequest {
    float engineForce = 0.0f;
    float steering = 0.0f;
};

struct DriveLimits {
    float steeringFactor = 0.2f;
    float maxForwardForce = 30.0f;
    float maxReverseForce = 15.0f;
};

// A press sets the key's full request; a release clears it only while it still points the
// key's way, so opposite keys do not cancel each other. Repeats change nothing.
DriveRequest applyDriveKey(DriveRequest request, const DriveLimits& limits, int key, int action);

}  // namespace velkor
