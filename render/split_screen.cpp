#include "render/split_screen.h"

#include "core/game_state.h"

namespace velkor {

namespace {

// Players 0 to 3 of a split window sit top left, top right, bottom left, bottom right.
int quarterColumn(int player) { return player % 2; }
bool quarterOnTop(int player) { return player < 2; }

}  // namespace

ScreenRect playerRegion(int player, int count, int width, int height) {
    const int halfWidth = width / 2;
    const int halfHeight = height / 2;
    if (count <= 1) {
        return {0, 0, width, height};
    }
    if (count == 2) {
        return {0, player == 0 ? halfHeight : 0, width, halfHeight};
    }
    return {quarterColumn(player) * halfWidth, quarterOnTop(player) ? halfHeight : 0, halfWidth, halfHeight};
}

BlitRect depthBlitDestination(int player, int count, int width, int height) {
    const int halfWidth = width / 2;
    const int halfHeight = height / 2;
    if (count <= 1) {
        return {0, 0, width, height};
    }
    // The far edges reach the window's edges, so an odd size copies one pixel more than
    // the region holds and the last row and column get depth too.
    const bool top = count == 2 ? player == 0 : quarterOnTop(player);
    const int y0 = top ? halfHeight : 0;
    const int y1 = top ? height : halfHeight;
    if (count == 2) {
        return {0, y0, width, y1};
    }
    const bool left = quarterColumn(player) == 0;
    return {left ? 0 : halfWidth, y0, left ? halfWidth : width, y1};
}

bool drawsThroughSceneFramebuffer(const RenderSettings& settings) {
    // With normal mapping and depth of field both off the scene still goes through the
    // off-screen targets: ambient occlusion, bloom and the depth copy need them, and the
    // composition would otherwise show last frame's pictures.
    return !settings.wireframe;
}

}  // namespace velkor
