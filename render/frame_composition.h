#pragma once
// A frame's pictures: shadow maps, each player's lit pass and post-processing, the composition.

namespace velkor {

void setPlayerViewport(int player);
// Brings player i's scene, ambient occlusion and glow into the player's region of the window.
void composeViewport(int player);
void blitSceneDepth(int player);
// Draws every player's viewport.
void renderFrame();

}  // namespace velkor
