#include "app/key_bindings.h"

#include "game/remote_commands.h"

#include <GLFW/glfw3.h>

namespace velkor {

namespace {

// The script code of a driving key's press or release (0 for anything else): forward 1 and 2,
// reverse 3 and 4, left 5 and 6, right 7 and 8.
int driveCodeFor(int key, int action) {
    if (action == keyRepeat) {
        return 0;
    }
    const int release = action == keyRelease ? 1 : 0;
    switch (key) {
    case GLFW_KEY_W:
        return 1 + release;
    case GLFW_KEY_S:
        return 3 + release;
    case GLFW_KEY_A:
        return 5 + release;
    case GLFW_KEY_D:
        return 7 + release;
    default:
        return 0;
    }
}

bool isKindKey(int key) {
    return key >= GLFW_KEY_1 && key <= GLFW_KEY_4;
}

bool isEnter(int key) {
    return key == GLFW_KEY_ENTER || key == GLFW_KEY_KP_ENTER;
}

bool isSwitchKey(int key) {
    return key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12;
}

// Driving, exploding and kind keys only reach the tank in a running keyboard match.
KeyCommand playerKeyCommand(int key, int action) {
    if (driveCodeFor(key, action) > 0) {
        return KeyCommand::Drive;
    }
    if (action != keyPress) {
        return KeyCommand::None;
    }
    if (key == GLFW_KEY_K) {
        return KeyCommand::Explode;
    }
    if (isKindKey(key)) {
        return KeyCommand::SetKind;
    }
    return KeyCommand::None;
}

// Keys that work in every mode: display, screenshot, sound, pause and radar.
KeyCommand conveniencePress(int key) {
    switch (key) {
    case GLFW_KEY_PRINT_SCREEN:
        return KeyCommand::Screenshot;
    case GLFW_KEY_MINUS:
    case GLFW_KEY_KP_SUBTRACT:
        return KeyCommand::VolumeDown;
    case GLFW_KEY_EQUAL:
    case GLFW_KEY_KP_ADD:
        return KeyCommand::VolumeUp;
    case GLFW_KEY_M:
        return KeyCommand::Mute;
    case GLFW_KEY_P:
        return KeyCommand::Pause;
    case GLFW_KEY_R:
        return KeyCommand::Radar;
    default:
        return KeyCommand::None;
    }
}

}  // namespace

KeyCommand keyCommandFor(int key, int action, KeyModes modes, int mods) {
    // Escape is taken from its press event in every mode, so a tap shorter than a frame quits.
    if (key == GLFW_KEY_ESCAPE) {
        return action == keyPress ? KeyCommand::Quit : KeyCommand::None;
    }
    // Alt+Enter belongs to the display alone: it never restarts a match.
    if (isEnter(key) && (mods & altModifier) != 0) {
        return action == keyPress ? KeyCommand::Fullscreen : KeyCommand::None;
    }
    if (!modes.gamepadMode && modes.matchRunning && !modes.demoMode) {
        const KeyCommand command = playerKeyCommand(key, action);
        if (command == KeyCommand::Drive || (command != KeyCommand::None && !modes.paused)) {
            return command;
        }
    }
    if (!modes.matchRunning && isEnter(key)) {
        return action == keyPress ? KeyCommand::Restart : KeyCommand::None;
    }
    if (action != keyPress) {
        return KeyCommand::None;
    }
    if (isSwitchKey(key)) {
        return KeyCommand::Switch;
    }
    if (key == GLFW_KEY_L) {
        return KeyCommand::Headlights;
    }
    return conveniencePress(key);
}

scene::Kind kindForKey(int key) {
    switch (key) {
    case GLFW_KEY_1:
        return scene::Kind::Scissors;
    case GLFW_KEY_2:
        return scene::Kind::Rock;
    case GLFW_KEY_3:
        return scene::Kind::Paper;
    case GLFW_KEY_4:
        return scene::Kind::Duck;
    default:
        return scene::Kind::None;
    }
}

scene::PlayerInput applyDriveKey(scene::PlayerInput input, int key, int action) {
    const int code = driveCodeFor(key, action);
    if (code > 0) {
        scene::applyRemoteCommand(static_cast<float>(code), 1.0f, input);
    }
    return input;
}

scene::PlayerInput applyPlayerKey(scene::PlayerInput input, KeyCommand command, int key, int action) {
    switch (command) {
    case KeyCommand::Drive:
        return applyDriveKey(input, key, action);
    case KeyCommand::SetKind:
        input.kind = kindForKey(key);
        break;
    case KeyCommand::Explode:
        input.explode = true;
        break;
    default:
        break;
    }
    return input;
}

}  // namespace velkor
