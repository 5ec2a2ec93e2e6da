#include "app/gamepad_mapping.h"

#include <GLFW/glfw3.h>

namespace velkor {

namespace {

constexpr float invertToggleDelay = 0.5f;
constexpr float stickTurnRate = 30.0f;

}  // namespace

GamepadFrame gamepadFrameFromState(const GLFWgamepadstate& state) {
    GamepadFrame frame;
    frame.axes = {state.axes[GLFW_GAMEPAD_AXIS_LEFT_X],        state.axes[GLFW_GAMEPAD_AXIS_LEFT_Y],
                  state.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER],  state.axes[GLFW_GAMEPAD_AXIS_RIGHT_Y],
                  state.axes[GLFW_GAMEPAD_AXIS_RIGHT_X],       state.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER]};
    // GLFW's gamepad buttons already start south, east, west, north, left and right shoulder.
    for (int i = 0; i <= GLFW_GAMEPAD_BUTTON_LAST; ++i) {
        frame.buttons[i] = state.buttons[i];
    }
    return frame;
}

GamepadOutcome readGamepad(const float* axes, const unsigned char* buttons, GamepadPlayer player,
                           const scene::DriveLimits& limits, bool tankDead) {
    GamepadOutcome outcome;
    if (buttons[0] == GLFW_PRESS && player.invertToggleCooldown < 0.0f) {
        player.invertPitch = !player.invertPitch;
        player.invertToggleCooldown = invertToggleDelay;
    }
    outcome.player = player;
    outcome.drive.fireRequested = buttons[5] == GLFW_PRESS;
    outcome.selfDestruct = buttons[4] == GLFW_PRESS && !tankDead;
    outcome.yawDelta = axes[4] * -0.001f * stickTurnRate;
    outcome.pitchDelta = axes[3] * (player.invertPitch ? 0.001f : -0.001f) * stickTurnRate;
    outcome.drive.steering = -axes[0] * limits.steeringFactor;
    outcome.drive.engineForce = axes[1] < 0.0f ? -axes[1] * limits.maxForwardForce : -(axes[1] * limits.maxReverseForce);
    return outcome;
}

}  // namespace velkor
