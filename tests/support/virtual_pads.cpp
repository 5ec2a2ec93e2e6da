#include "tests/support/virtual_pads.h"

#include "core/game_state.h"
#include "app/input.h"
#include "game/kind.h"
#include "game/tank.h"
#include "scene/camera.h"

#include <GLFW/glfw3.h>

#include <array>
#include <cmath>

namespace velkor::test {

// The nearest living rival, one this tank's kind beats if there is any.
scene::Tank* pickRival(const scene::Tank& tank) {
    scene::Tank* best = nullptr;
    float bestScore = 0.0f;
    const glm::vec3 here(tank.worldMatrix[3]);
    for (int slot = 0; slot < playerCount; ++slot) {
        scene::Tank* other = players[static_cast<std::size_t>(slot)].tank;
        if (other == nullptr || other == &tank || other->dead) {
            continue;
        }
        // Beatable rivals first: any of them counts as nearer than every other one.
        const float distance = glm::length(glm::vec3(other->worldMatrix[3]) - here);
        const float score = distance + (scene::beats(tank.kind, other->kind) ? 0.0f : 10000.0f);
        if (best == nullptr || score < bestScore) {
            best = other;
            bestScore = score;
        }
    }
    return best;
}

// Turns a player's camera, and with it the turret, towards a rival. The view ray passes
// through the camera's target above the tank, so the pitch lets it drop from there onto the
// rival's hull.
void aimCameraAt(scene::ThirdPersonCam& camera, const scene::Tank& tank, const scene::Tank& rival) {
    const glm::vec3 from = camera.getTarget();
    const glm::vec3 to = glm::vec3(rival.worldMatrix[3]) + glm::vec3(0.0f, 1.5f, 0.0f);
    const glm::vec3 way = to - from;
    const float heading = std::atan2(-tank.worldMatrix[0][2], tank.worldMatrix[0][0]);
    camera.yaw = 0.0f;
    camera.addYaw(std::atan2(-way.x, -way.z) - heading);
    camera.pitch = 0.0f;
    camera.addPitch(-std::atan2(from.y - to.y, std::hypot(way.x, way.z)));
}

// Pad i: throttle with a slow weave, the fire button held, and a self-destruct once every
// 97 s, at a different moment for each pad; the camera follows a rival, as a player aiming.
void driveVirtualPads(int frame, double dt) {
    const double time = frame * dt;
    for (int slot = 0; slot < playerCount; ++slot) {
        std::array<float, 6> axes{};
        std::array<unsigned char, 15> buttons{};
        axes[0] = static_cast<float>(0.7 * std::sin(0.3 * time + 1.9 * slot));
        axes[1] = static_cast<float>(-0.3 - 0.5 * std::sin(0.11 * time + slot));
        buttons[5] = GLFW_PRESS;
        const int selfDestructPeriod = static_cast<int>(97.0 / dt);
        buttons[4] = (frame + slot * selfDestructPeriod / 4) % selfDestructPeriod == 0 ? GLFW_PRESS : GLFW_RELEASE;
        PlayerState& player = players[static_cast<std::size_t>(slot)];
        pollGamepad(axes.data(), static_cast<int>(axes.size()), buttons.data(), static_cast<int>(buttons.size()),
                    player.tank, player.camera);
        auto* camera = dynamic_cast<scene::ThirdPersonCam*>(player.camera);
        scene::Tank* rival = player.tank != nullptr ? pickRival(*player.tank) : nullptr;
        if (camera != nullptr && rival != nullptr && matchRunning) {
            aimCameraAt(*camera, *player.tank, *rival);
        }
    }
}

}  // namespace velkor::test
