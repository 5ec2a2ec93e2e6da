#pragma once
// Process-wide game state: window and viewport sizes, players, modes, render switches,
// the game clock and the demo's event queue. Touched only on the main thread.

#include "core/picture_detail.h"

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

namespace velkor::scene {
class Camera;
class RootObject;
class Tank;
class TextOverlay;
class UIObject;
}

namespace velkor::audio {
class SoundEngine;
}

namespace velkor {

struct RenderSettings {
    bool showFrameTime = false;
    bool wireframe = false;
    bool bilinearFiltering = true;
    int mipmapMode = 2;  // 0 off, 1 nearest, 2 linear
    bool shadows = false;
    bool normalMapping = false;
    bool frustumCulling = true;
    bool ssao = true;
    bool showCulledCount = false;
    bool bloom = false;
    bool depthOfField = true;
    // The faster forms of the passes unless a quality level asks for the full picture.
    PictureDetail detail = fasterPicture;

    bool operator==(const RenderSettings&) const = default;
};

struct GameClock {
    int period = 200;
    float time = 0.0f;
    // Frame time not yet simulated: less than one tick (core/simulation_ticks.h).
    double untickedTime = 0.0;
};

// A demo event: time, kind and (optionally) an argument.
using TimedEvent = std::vector<float>;

enum class TimedEventKind { ShowDigit = 0, HideDigit = 1, SwapCamera = 2 };

constexpr int scoreDigitCount = 11;
constexpr int maxPlayers = 4;

struct PlayerState {
    scene::Camera* camera = nullptr;
    scene::Tank* tank = nullptr;
    std::int32_t score = 0;
    std::int32_t killStreak = 0;
    bool invertPitch = false;
    float invertToggleCooldown = 0.0f;
    std::array<scene::UIObject*, scoreDigitCount> scoreDigits{};
    scene::UIObject* winnerSign = nullptr;
    scene::UIObject* loserSign = nullptr;
    scene::UIObject* pausedSign = nullptr;
    // The region's messages and scoreboard.
    scene::TextOverlay* textOverlay = nullptr;
};

extern int windowWidth;
extern int windowHeight;
extern int viewportWidth;
extern int viewportHeight;
extern int playerCount;
// Computer-driven tanks; their slots follow the players' (no camera, no overlay).
extern int botCount;
extern bool demoMode;
extern bool gamepadMode;
extern bool matchRunning;
extern audio::SoundEngine* soundEngine;
// The scene root of the running game (created by the scene set-up).
extern scene::RootObject* sceneRoot;
extern GameClock* gameClock;
extern std::deque<TimedEvent> eventQueue;
extern std::array<PlayerState, maxPlayers> players;
extern RenderSettings renderSettings;
// The share of each region's width and height the scene is drawn at before it is scaled up.
extern float renderScale;
// The size the scene and its post-processing images are drawn at (the viewport at renderScale).
extern int sceneWidth;
extern int sceneHeight;
// Meshes skipped by view-frustum culling since the frame update last cleared it.
extern std::int32_t culledMeshCount;

struct ViewportSize {
    int width;
    int height;
};

// One player uses the whole window, two split it in height, three and four in quarters.
ViewportSize viewportSizeFor(int windowWidth, int windowHeight, int playerCount);

// A viewport scaled down, rounded to whole pixels and never below one pixel.
ViewportSize sceneSizeFor(ViewportSize viewport, float scale);

// Applies the rule above and the render scale to the globals.
void updateViewportSize();

// Slots that hold a tank in a match: the players' and then the bots'.
inline int tankSlotCount() {
    return playerCount + botCount;
}

// Puts every global back to its start value (used by tests and at start-up).
void resetGameState();

}  // namespace velkor
