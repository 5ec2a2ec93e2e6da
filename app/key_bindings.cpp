#include "app/key_bindings.h"

#include <GLFW/glfw3.h>

namespace velkor {

namespace {

bool isDriveKey(int key) {
    return key == GLFW_KEY_W || key == GLFW_KEY_S || key == GLFW_KEY_A || key == GLFW_KEY_D;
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
    if (isDriveKey(key) && action != keyRepeat) {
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

}  // namespace

KeyCommand keyCommandFor(int key, int action, KeyModes modes) {
    if (!modes.gamepadMode && modes.matchRunning && !modes.demoMode) {
        const KeyCommand command = playerKeyCommand(key, action);
        if (command != KeyCommand::None) {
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
    return KeyCommand::None;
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

DriveRequest applyDriveKey(DriveRequest request, const DriveLimits& limits, int key, int action) {
    if (action == keyPress) {
        switch (key) {
        case GLFW_KEY_W:
            request.engineForce = limits.maxForwardForce;
            break;
        case GLFW_KEY_S:
            request.engineForce = -limits.maxReverseForce;
            break;
        case GLFW_KEY_A:
            request.steering = limits.steeringFactor;
            break;
        case GLFW_KEY_D:
            request.steering = -limits.steeringFactor;
            break;
        default:
            break;
        }
    } else if (action == keyRelease) {
        if ((key == GLFW_KEY_W && request.engineForce > 0.0f) || (key == GLFW_KEY_S && request.engineForce < 0.0f)) {
            request.engineForce = 0.0f;
        }
        if ((key == GLFW_KEY_A && request.steering > 0.0f) || (key == GLFW_KEY_D && request.steering < 0.0f)) {
            request.steering = 0.0f;
        }
    }
    return request;
}

}  // namespace velkor
