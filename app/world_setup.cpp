#include "app/world_setup.h"

#include "app/arena_layout.h"
#include "app/bot_roster.h"
#include "app/demo_scene.h"
#include "app/input.h"
#include "app/match.h"
#include "app/player_overlay.h"
#include "app/radar.h"
#include "app/tank_placement.h"
#include "app/window_size.h"
#include "app/world.h"
#include "core/game_state.h"
#include "core/world_seed.h"
#include "game/bot_tank.h"
#include "game/contact_rules.h"
#include "game/item.h"
#include "game/player_tank.h"
#include "physics/bullet_physics.h"
#include "physics/game_map_util.h"
#include "render/frame_composition.h"
#include "render/light.h"
#include "render/overlay_font.h"
#include "render/render_resources.h"
#include "render/skybox.h"
#include "scene/camera.h"
#include "scene/heightmap.h"
#include "scene/image_prefetch.h"
#include "scene/material_pictures.h"
#include "scene/texture_loading.h"
#include "scene/object.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string_view>

namespace velkor {

namespace {

const glm::mat4 identity(1.0f);

// The running match's world; the globals the game reads point into it.
std::unique_ptr<World> world;

using PlayerCameras = std::array<std::unique_ptr<scene::Camera>, maxPlayers>;

// The developer setting VELKOR_PHYSICS_DEBUG=1 draws the collision shapes.
void createPhysics() {
    const char* debug = std::getenv("VELKOR_PHYSICS_DEBUG");
    BulletPhysics& created = world->createPhysics(debug != nullptr && std::string_view(debug) == "1");
    scene::forgetCrashes();
    created.afterStep = scene::playCrashSounds;
}

btDiscreteDynamicsWorld* physicsWorld() {
    return physics->dynamicsWorld.get();
}

void addTerrain() {
    sceneRoot->adopt(std::make_unique<scene::Heightmap>(identity, mainProgram, arenaHeightImage, 100.0f,
                                                        arenaTerrainSize, arenaTerrainHeight, arenaTerrainSize,
                                                        physicsWorld()));
}

// The camera follows the player's tank once the tank exists; until then it is kept here.
std::unique_ptr<scene::Camera> makePlayerCamera(PlayerState& player, const glm::mat4& projection, WindowSize window,
                                               const std::shared_ptr<const OverlayFont>& font) {
    auto camera = std::make_unique<scene::ThirdPersonCam>(projection, -glm::pi<float>() / 5.0f,
                                                          glm::vec3(0.0f, 8.0f, 0.0f), *cameraPrograms, 6.0f,
                                                          -glm::half_pi<float>());
    player.camera = camera.get();
    attachPlayerOverlay(player, window.width, window.height, font);
    attachRadar(player, uiProgram, radarShownAtStart(botCount));
    return camera;
}

void createArena() {
    Util::GameMapUtil& arena = world->createArena();
    for (const glm::mat4& spawn : spawnTransforms()) {
        arena.addSpawnPoint(spawn);
    }
}

void addSigns(std::mt19937& rng) {
    for (const glm::mat4& sign : signTransforms(rng)) {
        auto* object = sceneRoot->adopt(std::make_unique<scene::Object>(mainProgram, "content/sign.obj", sign, 0.0f));
        object->batched = true;
    }
}

// Builds a tank with `build` at the farthest spawn point and enters it in the match with a kind
// drawn after the build. Bots have no camera to carry.
template <typename Build>
void addTank(PlayerState& player, std::mt19937& rng, std::unique_ptr<scene::Camera> camera, Build build) {
    std::unique_ptr<scene::Tank> built = build(farthestSpawn());
    const auto kind = static_cast<scene::Kind>(std::uniform_int_distribution<int>(1, 3)(rng));
    scene::Tank* tank = enterTank(std::move(built), player, kind, rng);
    if (camera) {
        tank->adopt(std::move(camera));
    }
}

void addPlayerTank(PlayerState& player, std::mt19937& rng, std::unique_ptr<scene::Camera> camera) {
    addTank(player, rng, std::move(camera), [&](const glm::mat4& spawn) -> std::unique_ptr<scene::Tank> {
        return std::make_unique<scene::PlayerTank>(spawn, physicsWorld(), "content/tank_chasis.obj", &player);
    });
}

void addBotTank(int index, std::mt19937& rng) {
    PlayerState& slot = players[playerCount + index];
    addTank(slot, rng, nullptr, [&](const glm::mat4& spawn) -> std::unique_ptr<scene::Tank> {
        return makeBotTank(spawn, physicsWorld(), slot, index, rng);
    });
}

void addItemPool() {
    const glm::mat4 parked = glm::translate(identity, glm::vec3(-100.0f, -100.0f, -100.0f));
    for (const std::string& model : itemPoolModels()) {
        auto* item = sceneRoot->adopt(
            std::make_unique<scene::Item>(parked, mainProgram, physicsWorld(), model, Util::gameMapUtil));
        Util::gameMapUtil->addIdleItem(item);
        item->setHidden(true);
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
    auto* sun = sceneRoot->adopt(std::make_unique<scene::Light>(glm::translate(identity, glm::vec3(100.0f, 100.0f, -200.0f)),
                                                                glm::vec3(1.0f, 0.9f, 0.9f) * 3.0f, 360.0f, 0.0f,
                                                                glm::vec3(0.0f), *shadowPrograms));
    sun->setFrozen(true);
    sceneRoot->adopt(std::make_unique<scene::Light>(identity, glm::vec3(0.2f, 0.2f, 0.2f) * 0.5f, 0.0f, 0.0f,
                                                    glm::vec3(0.0f), *shadowPrograms));
}

void buildWorld() {
    world->createSceneRoot(*shadowPrograms);
    addTerrain();
    world->createClock();

    const WindowSize window = readWindowSize();
    const glm::mat4 projection = scene::makeCameraProjection(cameraAspect(window.width, window.height, playerCount));
    PlayerCameras cameras;
    if (!demoMode) {
        const std::shared_ptr<const OverlayFont> font = loadOverlayFont();
        for (int slot = 0; slot < playerCount; ++slot) {
            cameras[slot] = makePlayerCamera(players[slot], projection, window, font);
        }
    }
    sceneRoot->adopt(std::make_unique<scene::Skybox>(identity, skyboxProgram));
    createArena();

    std::mt19937 rng(worldSeed());
    addSigns(rng);
    // The lights before the tanks: the sun's map of the ground and the signs is drawn by the
    // rasteriser while the tanks and items load.
    addLights();
    bakeShadowMaps();
    if (demoMode) {
        populateDemoScene();
    } else {
        for (int slot = 0; slot < playerCount; ++slot) {
            addPlayerTank(players[slot], rng, std::move(cameras[slot]));
        }
        for (int bot = 0; bot < botCount; ++bot) {
            addBotTank(bot, rng);
        }
    }
    addItemPool();
    placeFirstItems();
    gameClock->time = 0.0f;
}

// The content's pictures in the order the set-up needs them: the ground's, the sky's, then the
// models' in the order they are loaded, then the rest in name order.
std::vector<std::string> readingOrder() {
    static constexpr std::array<const char*, 11> modelsInLoadOrder = {
        "sign",    "tank_chasis", "tank_turret", "tank_gun", "chain",           "wheel",
        "sissors", "rock",        "paper",       "duck",     "art_installation"};
    std::vector<std::string> first = scene::groundImageFiles();
    first.insert(first.end(), scene::skyFaceFiles().begin(), scene::skyFaceFiles().end());
    for (const char* model : modelsInLoadOrder) {
        for (const std::string& diffuse : scene::diffusePicturesOfLibrary("content/" + std::string(model) + ".mtl")) {
            for (const scene::MaterialPicture& picture : scene::materialPictures(diffuse)) {
                first.push_back(picture.path);
            }
        }
    }
    return neededFirst(imageFilesIn("content"), first);
}

// The pictures the background reads also compress: the sky's and the models' materials'.
std::map<std::string, scene::TextureRecipe> textureRecipes() {
    std::map<std::string, scene::TextureRecipe> recipes;
    for (const std::string& face : scene::skyFaceFiles()) {
        recipes[face] = scene::skyFaceRecipe;
    }
    for (const std::string& diffuse : scene::diffusePicturesIn("content")) {
        for (const scene::MaterialPicture& picture : scene::materialPictures(diffuse)) {
            if (!scene::keptWhole(picture.use)) {
                recipes[picture.path] = scene::TextureRecipe{picture.use};
            }
        }
    }
    return recipes;
}

// The new programs take the render switches as they are set.
void buildScene() {
    // Most of the set-up's time goes into decoding and compressing the content's images: that
    // is done in the background while the programs are built and the world is put together.
    prefetchImageFiles(readingOrder(), textureRecipes());
    world = std::make_unique<World>();
    setupRenderResources(createPhysics);
    buildWorld();
    dropPrefetchedImageFiles();
    applyRenderSwitches();
}

}  // namespace

void setupScene() {
    buildScene();
}

void releaseWorld() {
    releaseRenderResources();
    world.reset();
    releaseBotTerrain();
}

void rebuildWorld() {
    releaseWorld();
    players = {};
    // As the player left the switches.
    buildScene();
    matchRunning = true;
}

}  // namespace velkor
