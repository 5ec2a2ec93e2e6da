/*
 * Turns one pad state into tank controls, camera deltas and inversion state. gamepadFrameFromState
 * puts GLFW's values into the fixed layout whose indexes readGamepad uses. Nothing is kept between
 * calls, so the caller stores the returned player and counts its cooldown down.
 */
#include "app/gamepad_mapping.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>

namespace velkor {

namespace {

constexpr float invertToggleDelay = 0.5f;
constexpr float stickTurnRate = 30.0f;

}  // namespace

GamepadFrame gamepadFrameFromState(const GLFWgamepadstate& state) {
    GamepadFrame frame;
    // Right stick Y goes before right stick X, so readGamepad finds tilt at 3 and turn at 4.
    frame.axes = {state.axes[GLFW_GAMEPAD_AXIS_LEFT_X],        state.axes[GLFW_GAMEPAD_AXIS_LEFT_Y],
                  state.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER],  state.axes[GLFW_GAMEPAD_AXIS_RIGHT_Y],
                  state.axes[GLFW_GAMEPAD_AXIS_RIGHT_X],       state.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER]};
    // GLFW's gamepad buttons already start south, east, west, north, left and right shoulder.
    for (int i = 0; i <= GLFW_GAMEPAD_BUTTON_LAST; ++i) {
        frame.buttons[i] = state.buttons[i];
    }
    return frame;
}

float padAxis(float raw) {
    // std::clamp would hand a NaN back, since comparisons with it are false.
    if (std::isnan(raw)) {
        return 0.0f;
    }
    return std::clamp(raw, -1.0f, 1.0f);
}

GamepadOutcome readGamepad(const float* axes, const unsigned char* buttons, GamepadPlayer player,
                           scene::PlayerInput input, bool tankDead) {
    GamepadOutcome outcome;
    outcome.input = input;
    // Strictly below zero: a cooldown of exactly 0, the default, does not flip yet.
    if (buttons[0] == GLFW_PRESS && player.invertToggleCooldown < 0.0f) {
        player.invertPitch = !player.invertPitch;
        player.invertToggleCooldown = invertToggleDelay;
    }
    outcome.player = player;
    outcome.input.fire = input.fire || buttons[5] == GLFW_PRESS;
    // tankDead blocks only the pad's press; a request already in the input passes through.
    outcome.input.selfDestruct = input.selfDestruct || (buttons[4] == GLFW_PRESS && !tankDead);
    const float turn = padAxis(axes[4]);
    const float tilt = padAxis(axes[3]);
    const float steer = padAxis(axes[0]);
    const float drive = padAxis(axes[1]);
    // Full deflection gives 1 * -0.001 * 30 = -0.03 a call.
    outcome.yawDelta = turn * -0.001f * stickTurnRate;
    outcome.pitchDelta = tilt * (player.invertPitch ? 0.001f : -0.001f) * stickTurnRate;
    // A stick pushed up or right reads negative: forward and right turn in the controls' terms.
    outcome.input.steer = -steer;
    outcome.input.throttle = -drive;
    return outcome;
}

}  // namespace velkor
