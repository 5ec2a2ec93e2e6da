#pragma once
// The data of the scripted demo: the camera cuts, the four cameras' moves and the two tanks'
// driving and firing scripts. All times are seconds of the game clock.

#include "core/game_state.h"
#include "game/kind.h"
#include "scene/camera.h"

#include <glm/glm.hpp>

#include <array>
#include <deque>
#include <vector>

namespace velkor {

// The cuts: each swaps player 0's camera with the camera of the slot in the argument.
std::deque<TimedEvent> demoEventScript();

struct DemoCamera {
    int slot;
    float distance;
    glm::vec3 targetOffset;
    std::vector<scene::CameraCommand> commands;
};

// How long the last cut's shot is shown before a recorded demo ends.
constexpr float demoLastShotSeconds = 10.0f;

// When the demo has played: its last camera cut plus the last shot (0 without cuts).
float demoEndTime(const std::deque<TimedEvent>& script);

// Cameras A to D, in slot order.
std::array<DemoCamera, 4> demoCameras();

struct DemoTank {
    int slot;
    scene::Kind kind;
    std::vector<std::vector<float>> commands;
};

// The two remote-controlled tanks, in creation order.
std::array<DemoTank, 2> demoTanks();

// Where the art installation stands; camera D orbits it.
glm::mat4 artInstallationTransform();

}  // namespace velkor
