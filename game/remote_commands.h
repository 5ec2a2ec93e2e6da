#pragma once
// A remote-controlled tank's script: timed commands [time, code] or [time, code, amount]
// that press and release the driving keys, fire, switch the lights and blow the tank up.

#include "game/player_input.h"

#include <deque>
#include <utility>
#include <vector>

namespace velkor::scene {

using RemoteCommand = std::vector<float>;

// Performs one command's code on the tank's controls (codes are compared as exact values; an
// unknown code does nothing). The amount scales a press: throttle or steer `amount` of full.
void applyRemoteCommand(float code, float amount, PlayerInput& input);

// Whether a command is due: strictly after its time, so a command at exactly the clock's time
// waits for the next frame.
bool remoteCommandDue(const RemoteCommand& command, float clockTime);

// A command's amount (its third value, or 1).
float remoteCommandAmount(const RemoteCommand& command);

// A script is usable when every command has at least a time and a code.
bool remoteScriptValid(const std::vector<RemoteCommand>& commands);

// Removes the due commands from the front of the script, in order, and hands each to `perform`
// (code, amount). Stops at the first command that is not yet due.
template <typename Perform>
void playDueCommands(std::deque<RemoteCommand>& commands, float clockTime, Perform&& perform) {
    while (!commands.empty() && remoteCommandDue(commands.front(), clockTime)) {
        const RemoteCommand command = std::move(commands.front());
        commands.pop_front();
        perform(command[1], remoteCommandAmount(command));
    }
}

}  // namespace velkor::scene
