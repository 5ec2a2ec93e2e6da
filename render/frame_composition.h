#pragma once
// A frame's pictures: shadow maps, each player's lit pass and post-processing, the composition.

namespace velkor {

void setPlayerViewport(int player);
// Brings player i's scene, ambient occlusion and glow into the player's region of the window.
void composeViewport(int player);
void blitSceneDepth(int player);
// Draws every player's viewport.
void renderFrame();
// Draws the shadow maps from the casters there are now, all taken as standing still, so that
// the frames draw only what moves into them. The set-up calls it once the ground and the
// signs stand: the rasteriser draws the whole map while the tanks and items load.
void bakeShadowMaps();

}  // namespace velkor
