/*
 * Builds the world that tank tests run in and steps it frame by frame. Both constructors make the
 * physics world, the map helper and the scene root first, then run prepare() and hang a terrain
 * below the root. The root owns the ground and the tanks, while their bodies live in the physics
 * world, so the root has to be destroyed first. The GL context and one set of tank models are
 * shared by the arenas of a program and outlive each of them.
 */
#include "tests/support/tank_arena.h"

#include "game/tank.h"
#include "scene/object.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace velkor::test {
namespace {

constexpr int groundSamples = 129;
constexpr float groundSize = 430.0f;
constexpr float groundMaxHeight = 60.0f;

}  // namespace

glm::mat4 placeAt(glm::vec3 position, float heading) {
    return glm::rotate(glm::translate(glm::mat4(1.0f), position), heading, glm::vec3(0.0f, 1.0f, 0.0f));
}

// A turn by h about +y takes the +x axis to (cos h, 0, -sin h), so z is negated to get h back.
float headingOf(const glm::mat4& world) {
    const glm::vec3 forward(world[0]);
    return std::atan2(-forward.z, forward.x);
}

GlContext& TankArena::sharedGlContext() {
    static GlContext context;
    return context;
}

namespace {

// Loaded models stay shared only while some object holds them: one of each tank part, kept for
// the whole test program, spares every test the loading of the tank's textures.
void keepTankModelsLoaded() {
    // The static's initialiser runs once, on the first call, and needs the GL context that
    // prepare() opens just before.
    static const auto keep = [] {
        std::vector<std::unique_ptr<scene::Object>> objects;
        for (const char* path : {"content/tank_chasis.obj", "content/tank_turret.obj", "content/tank_gun.obj",
                                 "content/chain.obj", "content/wheel.obj"}) {
            objects.push_back(std::make_unique<scene::Object>(nullptr, path, glm::mat4(1.0f)));
        }
        return objects;
    }();
}

}  // namespace

TankArena::TankArena(std::function<float(float x, float z)> groundHeight)
    : physics(std::make_unique<BulletPhysics>()),
      mapUtil(std::make_unique<Util::GameMapUtil>()),
      root(std::make_unique<scene::SceneObject>(glm::mat4(1.0f))) {
    prepare();
    const auto height = [&](int row, int column) -> std::uint8_t {
        if (!groundHeight) {
            return 0;
        }
        const float x = (static_cast<float>(column) / groundSamples - 0.5f) * groundSize;
        const float z = (static_cast<float>(row) / groundSamples - 0.5f) * groundSize;
        // Heights become bytes: 30 m of 60 gives 0.5, then 127.5, rounded to 128. Heights outside
        // 0 to 60 are clamped, so the byte cannot wrap.
        const float h = std::clamp(groundHeight(x, z) / groundMaxHeight, 0.0f, 1.0f);
        return static_cast<std::uint8_t>(std::lround(h * 255.0f));
    };
    addGround(std::make_unique<scene::Heightmap>(
        glm::mat4(1.0f), nullptr, scene::makeHeightSamples(groundSamples, groundSamples, height),
        scene::TerrainSize{1.0f, groundSize, groundMaxHeight, groundSize}, physics->dynamicsWorld.get()));
}

TankArena::TankArena(const std::string& heightImagePath)
    : physics(std::make_unique<BulletPhysics>()),
      mapUtil(std::make_unique<Util::GameMapUtil>()),
      root(std::make_unique<scene::SceneObject>(glm::mat4(1.0f))) {
    prepare();
    addGround(std::make_unique<scene::Heightmap>(glm::mat4(1.0f), nullptr, heightImagePath, 100.0f, 430.0f, 20.0f,
                                                 430.0f, physics->dynamicsWorld.get()));
}

void TankArena::prepare() {
    sharedGlContext();
    keepTankModelsLoaded();
    velkor::soundEngine = &sounds;
}

// Keeps a plain pointer for the tests; the root takes ownership.
void TankArena::addGround(std::unique_ptr<scene::Heightmap> heightmap) {
    ground = heightmap.get();
    root->addChild(heightmap.release());
}

// Casts a ray straight down from 1000 to -1000. The static filter keeps tanks from being hit, and
// a miss also returns 0.
float TankArena::groundHeightAt(float x, float z) const {
    const btVector3 from(x, 1000.0f, z);
    const btVector3 to(x, -1000.0f, z);
    btCollisionWorld::ClosestRayResultCallback hit(from, to);
    hit.m_collisionFilterMask = btBroadphaseProxy::StaticFilter;
    physics->dynamicsWorld->rayTest(from, to, hit);
    return hit.hasHit() ? hit.m_hitPointWorld.y() : 0.0f;
}

TankArena::~TankArena() {
    // Tanks and ground leave the world before the world goes.
    root.reset();
    physics.reset();
    // The global points at this arena's own member, which is about to go.
    velkor::soundEngine = nullptr;
}

scene::Tank* TankArena::addTank(const glm::mat4& spawn, PlayerState* player) {
    auto* tank = add<scene::Tank>(spawn, nullptr, std::vector<ShaderProgram*>{}, nullptr, nullptr,
                                  physics->dynamicsWorld.get(), "content/tank_chasis.obj", player);
    tank->startEngineSound();
    return tank;
}

void TankArena::frame(float dt) {
    root->update(dt);
    physics->step(dt);
}

void TankArena::run(float seconds, float dt) {
    // Rounds because 2 s divided by a float 1/60 may land just under 120, which truncation would
    // turn into 119 frames.
    const int frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) {
        frame(dt);
    }
}

}  // namespace velkor::test
