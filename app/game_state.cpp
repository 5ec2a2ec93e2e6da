/*
 * Holds the program-wide game globals, works out one player's viewport size and restores the start
 * values, leaving soundEngine and gameClock as they are.
 */
#include "app/game_state.h"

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
GameClock* gameClock = nullptr;
std::deque<TimedEvent> eventQueue;
std::array<PlayerState, maxPlayers> players{};
RenderSettings renderSettings;
std::int32_t culledMeshCount = 0;

// One player gets the whole window, two get half its height, three or more also half its width:
// 1024x768 becomes 1024x384, then 512x384.
ViewportSize viewportSizeFor(int width, int height, int count) {
    ViewportSize size{width, height};
    if (count > 1) {
        size.height /= 2;
    }
    if (count > 2) {
        size.width /= 2;
    }
    return size;
}

void updateViewportSize() {
    const ViewportSize size = viewportSizeFor(windowWidth, windowHeight, playerCount);
    viewportWidth = size.width;
    viewportHeight = size.height;
}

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
    culledMeshCount = 0;
    // Must come last, as it reads the window size and player count restored above.
    updateViewportSize();
}

}  // namespace velkor
