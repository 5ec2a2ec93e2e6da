#pragma once
// Gamepads as the game reads them: six axes and the buttons in one fixed layout, whatever the
// platform's raw joystick order, and what one frame of such a pad asks of a tank and camera.

#include "game/player_input.h"

#include <array>

struct GLFWgamepadstate;

namespace velkor {

// Axis 0 left stick X, 1 left stick Y, 2 left trigger, 3 right stick Y, 4 right stick X,
// 5 right trigger; button 0 south face, 1 east, 2 west, 3 north, 4 left shoulder,
// 5 right shoulder, then back, start, guide, the stick clicks and the pad.
struct GamepadFrame {
    std::array<float, 6> axes{};
    std::array<unsigned char, 15> buttons{};
};

// Puts a pad GLFW recognises (its standard gamepad state) into the layout above.
GamepadFrame gamepadFrameFromState(const GLFWgamepadstate& state);

// Start, in the layout above and in the raw order of Xbox-like pads (pauses the match).
constexpr int gamepadStartButton = 7;
// Back, likewise (shows the scoreboard while held).
constexpr int gamepadBackButton = 6;

// Pads with fewer axes or buttons than the game reads are not polled.
constexpr int minimumGamepadAxes = 5;
constexpr int minimumGamepadButtons = 6;

struct GamepadPlayer {
    bool invertPitch = false;
    float invertToggleCooldown = 0.0f;
};

struct GamepadOutcome {
    GamepadPlayer player;
    // The tank's controls: throttle, steer, fire and self-destruct.
    scene::PlayerInput input;
    float yawDelta = 0.0f;
    float pitchDelta = 0.0f;
};

// An axis as the game takes it: within [-1, 1], and at rest (0) when the pad reports no
// number. A pad's values count only through here, so a broken driver cannot put a NaN into a
// tank's drive or a camera's angles, where it would stay for good.
float padAxis(float raw);

// One frame of a pad: south flips the pitch inversion (at most every half second), the right
// shoulder fires, the left shoulder blows up a living tank, the right stick turns the camera
// and the left stick drives. No dead zone. The controls start from `input` (the tank's record):
// what the pad does not set stays, and a shot asked for earlier stays asked for.
GamepadOutcome readGamepad(const float* axes, const unsigned char* buttons, GamepadPlayer player,
                           scene::PlayerInput input, bool tankDead);

}  // namespace velkor
