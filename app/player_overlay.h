#pragma once
// A player's overlay in front of their camera: crosshair, score digits, winner and loser signs.

namespace velkor {

struct PlayerState;

namespace scene {
class Camera;
class UIObject;
}

// Score digit `number` of the player whose camera slot is `cameraSlot` (hidden as created).
scene::UIObject* makeScoreDigit(scene::Camera** cameraSlot, int number, int windowWidth, int windowHeight);

// Hangs the crosshair, the eleven digits and the two signs below the player's camera and
// stores them in the player's slot; only the crosshair and digit 0 show.
void attachPlayerOverlay(PlayerState& player, int windowWidth, int windowHeight);

}  // namespace velkor
