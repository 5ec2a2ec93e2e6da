/*
 * Defines the state shared across the program and derives the picture sizes from it. The window is
 * divided by player count into a viewport, and the render scale then shrinks that to the scene
 * size. Both are stored, so updateViewportSize must run again after any of these inputs changes.
 */
#include "core/game_state.h"

#include <algorithm>
#include <cmath>

namespace velkor {

int windowWidth = 1024;
int windowHeight = 768;
int viewportWidth = 1024;
int viewportHeight = 768;
int playerCount = 1;
int botCount = 0;
bool demoMode = false;
bool gamepadMode = false;
bool matchRunning = true;
audio::SoundEngine* soundEngine = nullptr;
scene::RootObject* sceneRoot = nullptr;
GameClock* gameClock = nullptr;
std::deque<TimedEvent> eventQueue;
std::array<PlayerState, maxPlayers> players{};
RenderSettings renderSettings;
float renderScale = 1.0f;
int sceneWidth = 1024;
int sceneHeight = 768;
std::int32_t culledMeshCount = 0;

ViewportSize viewportSizeFor(int width, int height, int count) {
    ViewportSize size{width, height};
    // Two players halve the height, three or more the width too: 1024 x 768 becomes 1024 x 384,
    // then 512 x 384.
    if (count > 1) {
        size.height /= 2;
    }
    if (count > 2) {
        size.width /= 2;
    }
    return size;
}

ViewportSize sceneSizeFor(ViewportSize viewport, float scale) {
    // A scale above 1 never enlarges the scene beyond its viewport.
    if (scale >= 1.0f) {
        return viewport;
    }
    const auto scaled = [scale](int length) {
        // A minimised window keeps its empty size.
        return length <= 0 ? length : std::max(1, static_cast<int>(std::lround(static_cast<float>(length) * scale)));
    };
    return {scaled(viewport.width), scaled(viewport.height)};
}

void updateViewportSize() {
    const ViewportSize size = viewportSizeFor(windowWidth, windowHeight, playerCount);
    viewportWidth = size.width;
    viewportHeight = size.height;
    const ViewportSize scene = sceneSizeFor(size, renderScale);
    sceneWidth = scene.width;
    sceneHeight = scene.height;
}

// The sound engine, scene root and clock pointers are left as they are.
void resetGameState() {
    windowWidth = 1024;
    windowHeight = 768;
    playerCount = 1;
    botCount = 0;
    demoMode = false;
    gamepadMode = false;
    matchRunning = true;
    eventQueue.clear();
    players = {};
    renderSettings = RenderSettings{};
    renderScale = 1.0f;
    culledMeshCount = 0;
    // Must follow the resets above, since it reads the window size, player count and scale.
    updateViewportSize();
}

}  // namespace velkor
