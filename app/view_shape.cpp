/*
 * Recomputes the camera projection and the overlays for a new window size.
 */
#include "app/view_shape.h"

#include "app/arena_layout.h"
#include "app/player_overlay.h"
#include "core/game_state.h"
#include "scene/camera.h"

namespace velkor {

void fitViewsToWindow(int width, int height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    // One projection serves all the players, because the aspect depends on the window and the
    // player count, not on the slot.
    const glm::mat4 projection = scene::makeCameraProjection(cameraAspect(width, height, playerCount));
    for (PlayerState& player : players) {
        if (player.camera != nullptr) {
            player.camera->setProjection(projection);
            fitPlayerOverlay(player, width, height);
        }
    }
}

}  // namespace velkor
