/*
 * Turns GLFW's key, scroll, mouse and joystick input into changes to tank controls, cameras,
 * render settings and the window. A key event is first reduced to a KeyCommand from the current
 * modes, and onKey then carries that command out. Joysticks are polled instead: pollJoystick picks
 * the mapped or the raw layout, and pollGamepad hands the reading to readGamepad and stores the
 * outcome. Tanks are steered through their input field alone, while render switches change
 * renderSettings first and are then copied to GL, which needs the main program and a current
 * context.
 */
#include "app/input.h"

#include "app/game_loop.h"
#include "app/gamepad_mapping.h"
#include "app/key_bindings.h"
#include "app/match.h"
#include "app/pause.h"
#include "app/radar.h"
#include "app/render_switches.h"
#include "app/volume_control.h"
#include "app/window_commands.h"
#include "core/game_state.h"
#include "game/tank.h"
#include "render/render_resources.h"
#include "render/shader_program.h"
#include "scene/camera.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <iostream>

namespace velkor {

namespace {

// Factor from cursor offset to camera turn: an offset of 100 becomes a turn of 0.1.
constexpr double mouseTurnRate = 0.001;

// Gives null for a null camera as well as for one of another type, so callers test the result
// before they use it.
scene::ThirdPersonCam* orbitCamera(scene::Camera* camera) {
    return dynamic_cast<scene::ThirdPersonCam*>(camera);
}

// glUniform1i writes to the program in use, so mainProgram has to be current before this is
// called; applySwitchEffect sees to that.
void setMainProgramInt(const char* uniform, bool value) {
    glUniform1i(mainProgram->uniform(uniform), value ? 1 : 0);
}

// The GL side of a switch change; the program is made current first so its lights are uploaded.
void applySwitchEffect(SwitchEffect effect) {
    // Without a main program nothing reaches GL, but renderSettings keeps the change, and
    // applyRenderSwitches can hand it over later.
    if (effect == SwitchEffect::None || mainProgram == nullptr) {
        return;
    }
    mainProgram->use();
    switch (effect) {
    case SwitchEffect::PolygonMode:
        glPolygonMode(GL_FRONT_AND_BACK, renderSettings.wireframe ? GL_LINE : GL_FILL);
        break;
    case SwitchEffect::TextureFilters:
        if (sceneRoot != nullptr) {
            sceneRoot->applyTextureFilters();
        }
        break;
    case SwitchEffect::ShadowUniform:
        setMainProgramInt("doShadowing", renderSettings.shadows);
        break;
    case SwitchEffect::NormalMapUniform:
        setMainProgramInt("doNormalMapping", renderSettings.normalMapping);
        break;
    case SwitchEffect::DepthOfFieldUniform:
        setMainProgramInt("depthOfField", renderSettings.depthOfField);
        break;
    // ProgramOnly needs nothing further, because use() above has already done its work.
    case SwitchEffect::ProgramOnly:
    case SwitchEffect::None:
        break;
    }
}

void printHelp() {
    for (const char* line : helpLines()) {
        std::cout << line << std::endl;
    }
}

// F1 is handled here and never gets to applySwitchKey. For the other keys the setting has to
// change first, since applySwitchEffect reads the new state from renderSettings.
void pressSwitchKey(int key) {
    if (key == GLFW_KEY_F1) {
        printHelp();
        return;
    }
    const auto change = applySwitchKey(key, renderSettings);
    if (change) {
        std::cout << change->line << std::endl;
        applySwitchEffect(change->effect);
    }
}

}  // namespace

void flipRenderSwitch(int key) {
    const auto change = applySwitchKey(key, renderSettings);
    if (change) {
        applySwitchEffect(change->effect);
    }
}

// Texture filters are not among these effects: they go through sceneRoot and are neither a uniform
// of the program nor the polygon mode.
void applyRenderSwitches() {
    for (const SwitchEffect effect : {SwitchEffect::PolygonMode, SwitchEffect::ShadowUniform,
                                      SwitchEffect::NormalMapUniform, SwitchEffect::DepthOfFieldUniform}) {
        applySwitchEffect(effect);
    }
}

namespace {

// L asks every tank to switch its lights; pressed twice before they take it, it asks nothing.
void toggleHeadlights() {
    for (int slot = 0; slot < tankSlotCount(); ++slot) {
        scene::Tank* tank = players[slot].tank;
        if (tank == nullptr) {
            continue;
        }
        // Flipping the request instead of setting it is what lets a second press cancel the first.
        tank->input.toggleHeadlights = !tank->input.toggleHeadlights;
    }
}

// The keyboard drives slot 0 alone. applyPlayerKey works on a copy of the controls, so its result
// has to be stored back.
void runPlayerKey(KeyCommand command, int key, int action) {
    scene::Tank* tank = players[0].tank;
    if (tank != nullptr) {
        tank->input = applyPlayerKey(tank->input, command, key, action);
    }
}

void switchRadars() {
    // An empty result means there is no new state to report, so nothing is printed; *shown may be
    // read only inside this branch.
    if (const std::optional<bool> shown = toggleRadars()) {
        std::cout << radarLine(*shown) << std::endl;
    }
}

// The invert flag and its cooldown go back to the player so that the next poll starts from them.
// They and the tank's controls are stored even when there is no orbit camera to turn.
void applyGamepadOutcome(const GamepadOutcome& outcome, scene::Tank& tank, PlayerState& player,
                         scene::ThirdPersonCam* camera) {
    player.invertPitch = outcome.player.invertPitch;
    player.invertToggleCooldown = outcome.player.invertToggleCooldown;
    if (camera != nullptr) {
        camera->addYaw(outcome.yawDelta);
        camera->addPitch(outcome.pitchDelta);
    }
    tank.input = outcome.input;
}

}  // namespace

void onKey(GLFWwindow* window, int key, int, int action, int mods) {
    // The modes are read afresh for each event, so one key can mean different things: Enter
    // restarts only while no match is running, and W drives only in a running keyboard match
    // outside the demo.
    const KeyCommand command =
        keyCommandFor(key, action, KeyModes{gamepadMode, matchRunning, demoMode, gamePaused()}, mods);
    switch (command) {
    case KeyCommand::Drive:
    case KeyCommand::SetKind:
    case KeyCommand::Explode:
        runPlayerKey(command, key, action);
        break;
    case KeyCommand::Restart:
        startNextMatch();
        break;
    case KeyCommand::Switch:
        pressSwitchKey(key);
        break;
    case KeyCommand::Headlights:
        toggleHeadlights();
        break;
    case KeyCommand::Quit:
        // This only raises the window's close flag; the window stays open until the code that
        // checks the flag acts on it.
        glfwSetWindowShouldClose(window, GLFW_TRUE);
        break;
    case KeyCommand::Screenshot:
        takeScreenshot();
        break;
    case KeyCommand::Fullscreen:
        toggleWindowFullscreen();
        break;
    case KeyCommand::VolumeDown:
        changeVolume(-1);
        break;
    case KeyCommand::VolumeUp:
        changeVolume(1);
        break;
    case KeyCommand::Mute:
        toggleMute();
        break;
    case KeyCommand::Pause:
        togglePause();
        break;
    case KeyCommand::Radar:
        switchRadars();
        break;
    case KeyCommand::None:
        break;
    }
}

void onScroll(GLFWwindow*, double, double yoffset) {
    scene::ThirdPersonCam* camera = orbitCamera(players[0].camera);
    if (matchRunning && !gamePaused() && camera != nullptr) {
        // The negative divisor turns scrolling up into a smaller distance: a yoffset of 3 adds -1.
        camera->addDistance(static_cast<float>(yoffset / -3.0));
    }
}

// Only the press sets fire; the release changes nothing here, so a click shorter than a frame is
// not lost.
void onMouseButton(GLFWwindow*, int button, int action, int) {
    if (matchRunning && !gamePaused() && button == GLFW_MOUSE_BUTTON_LEFT && action == GLFW_PRESS && players[0].tank != nullptr) {
        players[0].tank->input.fire = true;
    }
}

void pollGamepad(const float* axes, int axisCount, const unsigned char* buttons, int buttonCount,
                 scene::Tank* tank, scene::Camera* camera) {
    // The null and count tests come before readGamepad, which gets bare pointers without their
    // lengths. A joystick that is not connected ends here too, as GLFW returns null arrays for it.
    if (!matchRunning || tank == nullptr || tank->player == nullptr || axes == nullptr || buttons == nullptr ||
        axisCount < minimumGamepadAxes || buttonCount < minimumGamepadButtons) {
        return;
    }
    PlayerState& player = *tank->player;
    const GamepadPlayer before{player.invertPitch, player.invertToggleCooldown};
    const GamepadOutcome outcome = readGamepad(axes, buttons, before, tank->input, tank->dead);
    applyGamepadOutcome(outcome, *tank, player, orbitCamera(camera));
}

// The joystick number indexes players directly, so it must be a valid slot. The pointers handed on
// point into the local frame and hold only during the call.
void pollJoystick(int joystick) {
    PlayerState& slot = players[joystick];
    GLFWgamepadstate state;
    if (glfwJoystickIsGamepad(joystick) == GLFW_TRUE && glfwGetGamepadState(joystick, &state) == GLFW_TRUE) {
        const GamepadFrame frame = gamepadFrameFromState(state);
        pollGamepad(frame.axes.data(), static_cast<int>(frame.axes.size()), frame.buttons.data(),
                    static_cast<int>(frame.buttons.size()), slot.tank, slot.camera);
        return;
    }
    int axisCount = 0;
    int buttonCount = 0;
    // Reached when GLFW has no gamepad mapping for the joystick or cannot read its state; the
    // arrays then keep the device's own order.
    const float* axes = glfwGetJoystickAxes(joystick, &axisCount);
    const unsigned char* buttons = glfwGetJoystickButtons(joystick, &buttonCount);
    pollGamepad(axes, axisCount, buttons, buttonCount, slot.tank, slot.camera);
}

bool gamepadButtonDown(int joystick, int button) {
    GLFWgamepadstate state;
    if (glfwJoystickIsGamepad(joystick) == GLFW_TRUE && glfwGetGamepadState(joystick, &state) == GLFW_TRUE) {
        const GamepadFrame frame = gamepadFrameFromState(state);
        return button >= 0 && button < static_cast<int>(frame.buttons.size()) && frame.buttons[button] == GLFW_PRESS;
    }
    int buttonCount = 0;
    const unsigned char* buttons = glfwGetJoystickButtons(joystick, &buttonCount);
    // The range tests stand before the array access, so a button number the device does not have
    // counts as not pressed.
    return buttons != nullptr && button >= 0 && buttonCount > button && buttons[button] == GLFW_PRESS;
}

// A cursor 10 to the right of the reference gives a yaw of -0.01. The cursor is put back even
// without an orbit camera; otherwise the same offset would be counted again at the next call.
void mouseLook(GLFWwindow* window, double referenceX, double referenceY) {
    double x = 0.0;
    double y = 0.0;
    glfwGetCursorPos(window, &x, &y);
    scene::ThirdPersonCam* camera = orbitCamera(players[0].camera);
    if (camera != nullptr) {
        camera->addYaw(static_cast<float>((referenceX - x) * mouseTurnRate));
        camera->addPitch(static_cast<float>((referenceY - y) * mouseTurnRate));
    }
    glfwSetCursorPos(window, referenceX, referenceY);
}

}  // namespace velkor
