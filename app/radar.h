#pragma once
// Each player's radar in the corner of their region: the other tanks within the gun's reach
// in their kinds' colours (a ring round those whose shots destroy the player's tank), the item
// spots with their items, and the player's own tank at the centre, turned so that the way the
// player looks points up. It shows from the start when computer tanks play; R shows or hides
// every player's radar.

#include <optional>
#include <string>

namespace velkor {

class ShaderProgram;
struct PlayerState;

// Whether a match starts with the radar shown: when computer tanks play in it.
bool radarShownAtStart(int botCount);

// Hangs a radar below the player's camera, shown or not; `uiProgram` draws it.
void attachRadar(PlayerState& player, ShaderProgram* uiProgram, bool shown);

// Hides every player's radar when the first shows, else shows them all; whether they show now.
// No value when no player has a radar (the demo).
std::optional<bool> toggleRadars();

// "Radar: on" or "Radar: off".
std::string radarLine(bool shown);

}  // namespace velkor
