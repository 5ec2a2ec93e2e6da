#pragma once
namespace velkor {

struct RenderSettings;

struct ScreenRect {
    int x;
    int y;
    int width;
    int height;
};

// Player i's screen region in window pixels (origin bottom-left).
ScreenRect playerRegion(int player, int playerCount, int windowWidth, int windowHeight);

struct BlitRect {
    int x0;
    int y0;
    int x1;
    int y1;
};

// Where the scene depth of player i is copied in the window.
BlitRect depthBlitDestination(int player, int playerCount, int windowWidth, int windowHeight);

// Whether the scene goes through the off-screen targets and the composition (everything but
// wireframe) or straight into the window.
bool drawsThroughSceneFramebuffer(const RenderSettings& settings);

void setPlayerViewport(int player);
// Brings player i's scene, ambient occlusion and glow into the player's region of the window.
void composeViewport(int player);
void blitSceneDepth(int player);
// Draws every player's viewport.
void renderFrame();

}  // namespace velkor
