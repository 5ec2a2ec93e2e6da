#include "app/world_setup.h"

#include "app/arena_layout.h"
#include "app/bot_roster.h"
#include "app/demo_scene.h"
#include "app/input.h"
#include "app/match.h"
#include "app/player_overlay.h"
#include "app/tank_placement.h"
#include "app/window_size.h"
#include "core/game_state.h"
#include "core/world_seed.h"
#include "game/bot_tank.h"
#include "game/contact_rules.h"
#include "game/item.h"
#include "game/player_tank.h"
#include "physics/bullet_physics.h"
#include "physics/game_map_util.h"
#include "render/light.h"
#include "render/render_resources.h"
#include "render/skybox.h"
#include "scene/camera.h"
#include "scene/heightmap.h"
#include "scene/image_prefetch.h"
#include "scene/object.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>
#include <random>
#include <string_view>

namespace velkor {

namespace {

const glm::mat4 identity(1.0f);

// The developer setting VELKOR_PHYSICS_DEBUG=1 draws the collision shapes.
void createPhysics() {
    const char* debug = std::getenv("VELKOR_PHYSICS_DEBUG");
    physics = new BulletPhysics(debug != nullptr && std::string_view(debug) == "1");
    scene::forgetCrashes();
    physics->afterStep = scene::playCrashSounds;
}

btDiscreteDynamicsWorld* physicsWorld() {
    return physics->dynamicsWorld.get();
}

void addTerrain() {
    sceneRoot->addChild(new scene::Heightmap(identity, mainProgram, arenaHeightImage, 100.0f, arenaTerrainSize,
                                             arenaTerrainHeight, arenaTerrainSize, physicsWorld()));
}

void addPlayerCamera(PlayerState& player, const glm::mat4& projection, WindowSize window) {
    player.camera = new scene::ThirdPersonCam(projection, -glm::pi<float>() / 5.0f, glm::vec3(0.0f, 8.0f, 0.0f),
                                              *cameraPrograms, 6.0f, -glm::half_pi<float>());
    attachPlayerOverlay(player, window.width, window.height);
}

void createArena() {
    Util::gameMapUtil = new Util::GameMapUtil();
    for (const glm::mat4& spawn : spawnTransforms()) {
        Util::gameMapUtil->addSpawnPoint(spawn);
    }
}

void addSigns(std::mt19937& rng) {
    for (const glm::mat4& sign : signTransforms(rng)) {
        auto* object = new scene::Object(mainProgram, "content/sign.obj", sign, 0.0f);
        object->batched = true;
        sceneRoot->addChild(object);
    }
}

// Builds a tank with `build` at the farthest spawn point and enters it in the match with a kind
// drawn after the build. Bots have no camera to carry.
template <typename Build>
void addTank(PlayerState& player, std::mt19937& rng, Build build) {
    scene::Tank* tank = build(farthestSpawn());
    const auto kind = static_cast<scene::Kind>(std::uniform_int_distribution<int>(1, 3)(rng));
    enterTank(tank, player, kind, rng);
    if (player.camera != nullptr) {
        tank->addChild(player.camera);
    }
}

void addPlayerTank(PlayerState& player, std::mt19937& rng) {
    addTank(player, rng, [&](const glm::mat4& spawn) {
        return new scene::PlayerTank(spawn, physicsWorld(), "content/tank_chasis.obj", &player);
    });
}

void addBotTank(int index, std::mt19937& rng) {
    PlayerState& slot = players[playerCount + index];
    addTank(slot, rng, [&](const glm::mat4& spawn) { return makeBotTank(spawn, physicsWorld(), slot, index, rng); });
}

void addItemPool() {
    const glm::mat4 parked = glm::translate(identity, glm::vec3(-100.0f, -100.0f, -100.0f));
    for (const std::string& model : itemPoolModels()) {
        auto* item = new scene::Item(parked, mainProgram, physicsWorld(), model, Util::gameMapUtil);
        Util::gameMapUtil->addIdleItem(item);
        item->setHidden(true);
        sceneRoot->addChild(item);
    }
}

// In the demo a duck stands at the centre; everywhere else the pool decides.
void placeFirstItems() {
    bool first = true;
    for (const glm::vec3& position : itemFieldPositions()) {
        scene::Item* item = demoMode && first ? Util::gameMapUtil->takeIdleItemAt(demoCentreDuck)
                                              : Util::gameMapUtil->takeRandomIdleItem();
        first = false;
        item->localMatrix = glm::translate(identity, position);
        item->setHidden(false);
    }
}

void addLights() {
    auto* sun = new scene::Light(glm::translate(identity, glm::vec3(100.0f, 100.0f, -200.0f)),
                                 glm::vec3(1.0f, 0.9f, 0.9f) * 3.0f, 360.0f, 0.0f, glm::vec3(0.0f), *shadowPrograms);
    sun->setFrozen(true);
    sceneRoot->addChild(sun);
    sceneRoot->addChild(new scene::Light(identity, glm::vec3(0.2f, 0.2f, 0.2f) * 0.5f, 0.0f, 0.0f, glm::vec3(0.0f),
                                         *shadowPrograms));
}

void buildWorld() {
    sceneRoot = new scene::RootObject(*shadowPrograms);
    addTerrain();
    gameClock = new GameClock{200, 0.0f};

    const WindowSize window = readWindowSize();
    const glm::mat4 projection = scene::makeCameraProjection(cameraAspect(window.width, window.height, playerCount));
    if (!demoMode) {
        for (int slot = 0; slot < playerCount; ++slot) {
            addPlayerCamera(players[slot], projection, window);
        }
    }
    sceneRoot->addChild(new scene::Skybox(identity, skyboxProgram));
    createArena();

    std::mt19937 rng(worldSeed());
    addSigns(rng);
    if (demoMode) {
        populateDemoScene();
    } else {
        for (int slot = 0; slot < playerCount; ++slot) {
            addPlayerTank(players[slot], rng);
        }
        for (int bot = 0; bot < botCount; ++bot) {
            addBotTank(bot, rng);
        }
    }
    addItemPool();
    placeFirstItems();
    addLights();

    toggleShadows();
    toggleBloom();
    toggleNormalMapping();
    gameClock->time = 0.0f;
}

}  // namespace

void setupScene() {
    // Most of the set-up's time goes into decoding the content's images: they are read in the
    // background while the programs are built and the world is put together.
    prefetchImageFiles(imageFilesIn("content"));
    setupRenderResources(createPhysics);
    buildWorld();
    dropPrefetchedImageFiles();
}

void releaseWorld() {
    releaseRenderResources();
    delete Util::gameMapUtil;
    Util::gameMapUtil = nullptr;
    delete sceneRoot;
    sceneRoot = nullptr;
    delete gameClock;
    gameClock = nullptr;
    delete physics;
    physics = nullptr;
    releaseBotTerrain();
}

void rebuildWorld() {
    releaseWorld();
    players = {};
    setupScene();
    matchRunning = true;
}

}  // namespace velkor
