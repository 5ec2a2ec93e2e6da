/*
 * Decides what a gamepad coming or going means and carries it out. padChange only works out the
 * result from its arguments; onJoystickConnection applies it to the tank, the flag and the
 * console. The flag stays set until markPadsCounted clears it, so several changes lead to one
 * recount.
 */
#include "app/pad_connections.h"

#include "core/game_state.h"
#include "game/tank.h"

#include <GLFW/glfw3.h>

#include <iostream>

namespace velkor {

namespace {

bool padsChanged = false;

std::string playerName(int slot) {
    return "Player " + std::to_string(slot + 1);
}

std::string padName(int joystick) {
    return "Gamepad " + std::to_string(joystick + 1);
}

void stopTank(int slot) {
    scene::Tank* tank = players[slot].tank;
    if (tank != nullptr) {
        tank->input.throttle = 0.0f;
        tank->input.steer = 0.0f;
        tank->input.fire = false;
    }
}

}  // namespace

PadChange padChange(int joystick, bool connected, bool padsPlay, int playing) {
    PadChange change;
    // The joystick number is also the player slot. With two playing, joystick 1 belongs to Player
    // 2, joystick 2 is a spare that waits for the next match, and joystick 4 is too high to play.
    const bool playersPad = padsPlay && joystick >= 0 && joystick < playing;
    if (playersPad) {
        change.line = playerName(joystick) + (connected ? " has their gamepad back" : " lost their gamepad");
        if (!connected) {
            change.stopPlayer = joystick;
        }
        // Returns without asking for a recount, so the player keeps the slot while the pad is
        // away.
        return change;
    }
    // Only the first four joysticks can be playing.
    if (joystick < 0 || joystick >= maxPlayers) {
        change.line = padName(joystick) + (connected ? " connected (only gamepads 1-4 play)" : " disconnected");
        return change;
    }
    change.recountAtNextMatch = true;
    change.line = padName(joystick) + (connected ? " connected: joins at the next match"
                                                 : " disconnected");
    return change;
}

void onJoystickConnection(int joystick, int event) {
    const PadChange change = padChange(joystick, event == GLFW_CONNECTED, gamepadMode, playerCount);
    // Tests whether a slot is set, not its value, so slot 0 is stopped too.
    if (change.stopPlayer) {
        stopTank(*change.stopPlayer);
    }
    if (change.recountAtNextMatch) {
        padsChanged = true;
    }
    std::cout << change.line << std::endl;
}

bool padsChangedSinceCount() {
    return padsChanged;
}

void markPadsCounted() {
    padsChanged = false;
}

}  // namespace velkor
