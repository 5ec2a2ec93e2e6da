#include "tests/support/tank_arena.h"

#include "game/tank.h"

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

float headingOf(const glm::mat4& world) {
    const glm::vec3 forward(world[0]);
    return std::atan2(-forward.z, forward.x);
}

GlContext& TankArena::sharedGlContext() {
    static GlContext context;
    return context;
}

TankArena::TankArena(std::function<float(float x, float z)> groundHeight)
    : physics(std::make_unique<BulletPhysics>()),
      mapUtil(std::make_unique<Util::GameMapUtil>()),
      root(std::make_unique<scene::SceneObject>(glm::mat4(1.0f))) {
    sharedGlContext();
    velkor::soundEngine = &sounds;
    const auto height = [&](int row, int column) -> std::uint8_t {
        if (!groundHeight) {
            return 0;
        }
        const float x = (static_cast<float>(column) / groundSamples - 0.5f) * groundSize;
        const float z = (static_cast<float>(row) / groundSamples - 0.5f) * groundSize;
        const float h = std::clamp(groundHeight(x, z) / groundMaxHeight, 0.0f, 1.0f);
        return static_cast<std::uint8_t>(std::lround(h * 255.0f));
    };
    auto ground = std::make_unique<scene::Heightmap>(
        glm::mat4(1.0f), nullptr, scene::makeHeightSamples(groundSamples, groundSamples, height),
        scene::TerrainSize{1.0f, groundSize, groundMaxHeight, groundSize}, physics->dynamicsWorld.get());
    this->ground = ground.get();
    root->addChild(ground.release());
}

TankArena::~TankArena() {
    // Tanks and ground leave the world before the world goes.
    root.reset();
    physics.reset();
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
    const int frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) {
        frame(dt);
    }
}

}  // namespace velkor::test
