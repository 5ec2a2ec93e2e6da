// One frame of four tanks on the arena's terrain: every tank's update (parts, tracks, wheels,
// sound, aiming rules) and one physics step with their raycast vehicles.

#include "app/arena_layout.h"
#include "game/tank.h"
#include "tests/support/tank_arena.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

std::unique_ptr<velkor::test::TankArena> makeArena() {
    if (std::filesystem::exists("content/heightmap.png")) {
        return std::make_unique<velkor::test::TankArena>("content/heightmap.png");
    }
    return std::make_unique<velkor::test::TankArena>();
}

void fourTanks(benchmark::State& state, bool driving) {
    auto arena = makeArena();
    std::array<velkor::PlayerState, 4> players{};
    std::vector<velkor::scene::Tank*> tanks;
    for (std::size_t i = 0; i < 4; ++i) {
        tanks.push_back(arena->addTank(velkor::spawnTransforms()[i], &players[i]));
    }
    arena->run(2.0f);
    if (driving) {
        for (velkor::scene::Tank* tank : tanks) {
            tank->input.throttle = 0.5f;
            tank->input.steer = 1.0f;
        }
    }
    for (auto _ : state) {
        arena->frame();
    }
}

void BM_FourTanksResting(benchmark::State& state) { fourTanks(state, false); }
void BM_FourTanksDrivingInCircles(benchmark::State& state) { fourTanks(state, true); }

BENCHMARK(BM_FourTanksResting)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FourTanksDrivingInCircles)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
