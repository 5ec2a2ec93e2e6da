/*
 * Fills the world for the scripted demo. Cameras are created first, held in a local set and
 * registered with the players by raw pointer. Ownership then passes to the scene: cameras 0 and 1
 * to their tanks, camera 2 to the root and camera 3 to the art installation. Moving a unique_ptr
 * leaves the camera at its address, so the registered pointers stay valid.
 */
#include "app/demo_scene.h"

#include "app/arena_layout.h"
#include "app/demo_script.h"
#include "app/match.h"
#include "app/player_overlay.h"
#include "app/tank_placement.h"
#include "app/window_size.h"
#include "core/game_state.h"
#include "core/world_seed.h"
#include "game/remote_controlled_tank.h"
#include "physics/bullet_physics.h"
#include "render/render_resources.h"
#include "render/ui_object.h"
#include "scene/camera.h"
#include "scene/object.h"

#include <glm/gtc/constants.hpp>

#include <array>
#include <memory>
#include <random>

namespace velkor {

namespace {

using CameraSet = std::array<std::unique_ptr<scene::RemoteControlledCam>, 4>;

// Cameras A to D go into slots 0 to 3; they join the tree once their parents exist.
CameraSet createDemoCameras(const glm::mat4& projection) {
    // Indexed by slot, not by creation order, so each camera can later be matched to the tank of
    // the same slot.
    CameraSet cameras;
    // The loop keeps the returned array alive, and the non-const reference lets each command list
    // be moved out instead of copied.
    for (DemoCamera& setup : demoCameras()) {
        cameras[setup.slot] = std::make_unique<scene::RemoteControlledCam>(
            projection, -glm::pi<float>() / 5.0f, setup.targetOffset, *cameraPrograms, setup.distance,
            -glm::half_pi<float>(), gameClock, std::move(setup.commands));
        players[setup.slot].camera = cameras[setup.slot].get();
    }
    return cameras;
}

scene::Tank* addDemoTank(DemoTank& setup, const std::mt19937& rng) {
    PlayerState& player = players[setup.slot];
    auto tank = std::make_unique<scene::RemoteControlledTank>(farthestSpawn(), physics->dynamicsWorld.get(),
                                                              "content/tank_chasis.obj", &player, gameClock,
                                                              std::move(setup.commands));
    return enterTank(std::move(tank), player, setup.kind, rng);
}

}  // namespace

void populateDemoScene() {
    eventQueue = demoEventScript();

    const WindowSize window = readWindowSize();
    const glm::mat4 projection = scene::makeCameraProjection(cameraAspect(window.width, window.height, 1));
    CameraSet cameras = createDemoCameras(projection);

    // Must come before the tank loop, which moves cameras[0] away and leaves it null. The digit
    // gets the address of the player's camera pointer, so a cut that changes the pointer can be
    // seen through it.
    players[0].scoreDigits[0] = cameras[0]->adopt(makeScoreDigit(&players[0].camera, 0, window.width, window.height));

    // Being const, the generator cannot advance here, so both tanks are entered with the same
    // state.
    const std::mt19937 rng(worldSeed());
    for (DemoTank& setup : demoTanks()) {
        scene::Tank* tank = addDemoTank(setup, rng);
        tank->adopt(std::move(cameras[setup.slot]));
    }
    sceneRoot->adopt(std::move(cameras[2]));

    auto* art = sceneRoot->adopt(
        std::make_unique<scene::Object>(mainProgram, "content/art_installation.obj", artInstallationTransform(), 0.0f));
    art->adopt(std::move(cameras[3]));
}

}  // namespace velkor
