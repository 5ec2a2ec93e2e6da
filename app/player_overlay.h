#pragma once
// A player's overlay in front of their camera: crosshair, score digits, winner and loser signs.

#include <memory>

namespace velkor {

struct OverlayFont;
struct PlayerState;

namespace scene {
class Camera;
class UIObject;
}

// Score digit `number` of the player whose camera slot is `cameraSlot` (hidden as created).
std::unique_ptr<scene::UIObject> makeScoreDigit(scene::Camera** cameraSlot, int number, int width, int height);

// Hangs the crosshair, the eleven digits, the signs and the region's text (written in `font`)
// below the player's camera and stores them in the player's slot; only the crosshair and digit 0
// show, and the text is empty. `width` and `height` are the window's.
void attachPlayerOverlay(PlayerState& player, int width, int height, std::shared_ptr<const OverlayFont> font);

// Gives the player's digits and signs the places and sizes they get in a window of this size
// (the crosshair is square and centred in every window).
void fitPlayerOverlay(PlayerState& player, int width, int height);

}  // namespace velkor
