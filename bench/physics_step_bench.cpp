// One physics step of the arena as the frame loop runs it (one frame of 1/60 s, and a slow frame
// that needs several fixed sub-steps): the terrain's collision mesh, the 20 item sensors and four
// tanks with their raycast vehicles, resting or driving. Only the step is measured; the scene
// update runs between steps, outside the timing. Uses the game's height image when content/ is
// in the working folder (run from the build folder, under Xvfb).

#include "app/arena_layout.h"
#include "game/item.h"
#include "game/tank.h"
#include "physics/terrain_collision.h"
#include "scene/height_samples.h"
#include "scene/terrain_grid.h"
#include "tests/support/tank_arena.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>

namespace {

const std::string heightImage = "content/heightmap.png";

std::unique_ptr<velkor::test::TankArena> makeArena() {
    if (std::filesystem::exists(heightImage)) {
        return std::make_unique<velkor::test::TankArena>(heightImage);
    }
    return std::make_unique<velkor::test::TankArena>(
        [](float x, float z) { return 8.0f + 6.0f * std::sin(x * 0.05f) * std::cos(z * 0.04f); });
}

struct Arena {
    explicit Arena(bool driving) : arena(makeArena()) {
        const std::vector<std::string> models = velkor::itemPoolModels();
        const auto field = velkor::itemFieldPositions();
        for (std::size_t i = 0; i < models.size(); ++i) {
            // The first items stand on the field, the rest wait far below it, as after set-up.
            const glm::vec3 at = i < field.size() ? field[i] : glm::vec3(-100.0f);
            arena->add<velkor::scene::Item>(glm::translate(glm::mat4(1.0f), at), nullptr,
                                            arena->physics->dynamicsWorld.get(), models[i], arena->mapUtil.get());
        }
        for (std::size_t i = 0; i < 4; ++i) {
            velkor::scene::Tank* tank = arena->addTank(velkor::spawnTransforms()[i], &players[i]);
            if (driving) {
                tank->input.throttle = 0.5f;
                tank->input.steer = 1.0f;
            }
        }
        arena->run(2.0f);
    }

    void measureSteps(benchmark::State& state, float dt) {
        for (auto _ : state) {
            state.PauseTiming();
            arena->root->update(dt);
            state.ResumeTiming();
            arena->physics->step(dt);
        }
    }

    std::array<velkor::PlayerState, 4> players{};
    std::unique_ptr<velkor::test::TankArena> arena;
};

void BM_ArenaPhysicsStepResting(benchmark::State& state) { Arena(false).measureSteps(state, 1.0f / 60.0f); }
void BM_ArenaPhysicsStepDriving(benchmark::State& state) { Arena(true).measureSteps(state, 1.0f / 60.0f); }
// A slow frame: the step catches up with three fixed sub-steps.
void BM_ArenaPhysicsStepSlowFrame(benchmark::State& state) { Arena(true).measureSteps(state, 0.05f); }

BENCHMARK(BM_ArenaPhysicsStepResting)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArenaPhysicsStepDriving)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArenaPhysicsStepSlowFrame)->Unit(benchmark::kMicrosecond);

// Start-up cost of the terrain's collision mesh (grid and bounding-volume hierarchy).
void BM_TerrainCollisionBuild(benchmark::State& state) {
    const auto heights = velkor::scene::loadHeightSamples(heightImage)
                             .value_or(velkor::scene::makeHeightSamples(256, 256, [](int, int) { return 0; }));
    const velkor::scene::TerrainGrid grid =
        velkor::scene::buildTerrainGrid(heights, velkor::scene::TerrainSize{100.0f, 430.0f, 20.0f, 430.0f});
    velkor::BulletPhysics physics;
    btDefaultMotionState motion;
    for (auto _ : state) {
        velkor::TerrainCollision terrain(grid.positions, grid.indices, &motion, nullptr, physics.dynamicsWorld.get());
        benchmark::DoNotOptimize(terrain.body());
    }
}
BENCHMARK(BM_TerrainCollisionBuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
