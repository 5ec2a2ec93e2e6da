#pragma once
// Gamepads plugged in or pulled out while the game runs. A player's pad that goes stops their
// tank until the same joystick comes back; a pad beyond the players joins at the next match.

#include <optional>
#include <string>

namespace velkor {

struct PadChange {
    // The player slot whose tank must stop (a player's pad went away).
    std::optional<int> stopPlayer;
    // Whether the next match counts the players again.
    bool recountAtNextMatch = false;
    std::string line;
};

// What joystick `joystick` (0-based) coming or going means for the running game, in which
// `playing` players play, with gamepads when `padsPlay`.
PadChange padChange(int joystick, bool connected, bool padsPlay, int playing);

// GLFW's joystick connection callback: prints the line and stops a tank whose pad went.
void onJoystickConnection(int joystick, int event);

// Whether a pad came or went since the players were last counted (cleared by counting).
bool padsChangedSinceCount();
void markPadsCounted();

}  // namespace velkor
