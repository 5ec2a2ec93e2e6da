#pragma once
// The split-screen layout: where each player's picture and depth go in the window.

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

}  // namespace velkor
