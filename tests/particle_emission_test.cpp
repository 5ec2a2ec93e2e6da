#include "render/particle_emission.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using velkor::billboardFor;
using velkor::EmissionClock;
using velkor::EmissionTiming;
using velkor::planUpdatePass;
using velkor::UpdatePassPlan;

namespace {

struct BurstRun {
    int passes = 0;
    int generatingPasses = 0;
    // Time from the burst to the pass that switched the system off.
    float switchOffAfter = 0.0f;
};

// Runs update passes of `dt` after a burst until the system switches itself off.
BurstRun runBurst(float burstSeconds, EmissionClock clock, const EmissionTiming& timing, float dt) {
    BurstRun run;
    clock.emissionTime = burstSeconds;
    for (int guard = 0; guard < 100000; ++guard) {
        const UpdatePassPlan plan = planUpdatePass(clock, dt, timing);
        clock = plan.clock;
        run.switchOffAfter += dt;
        if (!plan.stillActive) {
            break;
        }
        ++run.passes;
        run.generatingPasses += plan.generates ? 1 : 0;
    }
    return run;
}

struct BurstCase {
    std::string name;
    float burst;
    EmissionTiming timing;
    float dt;
    float activeFor;  // burst + lifeMin + lifeRange
};

class BurstLength : public ::testing::TestWithParam<BurstCase> {};

TEST_P(BurstLength, EndsWhenTheLongestLivedParticleMustHaveDied) {
    const BurstCase& c = GetParam();
    const BurstRun run = runBurst(c.burst, EmissionClock{0.0f, 0.8f, true}, c.timing, c.dt);
    EXPECT_GE(run.switchOffAfter, c.activeFor - 1e-3f);
    EXPECT_LE(run.switchOffAfter, c.activeFor + c.dt + 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Effects, BurstLength,
    ::testing::Values(BurstCase{"MuzzleFlash", 0.15f, {0.001f, 0.3f, 0.2f}, 1.0f / 60.0f, 0.65f},
                      BurstCase{"MuzzleSmoke", 0.3f, {0.01f, 5.0f, 10.0f}, 1.0f / 60.0f, 15.3f},
                      BurstCase{"ExplosionAtThirtyFps", 0.15f, {0.02f, 0.5f, 1.0f}, 1.0f / 30.0f, 1.65f}),
    [](const auto& testCase) { return testCase.param.name; });

TEST(UpdatePass, AtMostOneGenerationStepAPassWhenTheIntervalIsShorterThanAFrame) {
    // The muzzle flash: 0.001 s interval, 16 ms frames, 0.15 s of emission.
    const BurstRun run = runBurst(0.15f, EmissionClock{0.0f, 0.8f, true}, EmissionTiming{0.001f, 0.3f, 0.2f}, 0.016f);
    EXPECT_EQ(run.generatingPasses, 9);

    // The accumulator outruns the interval and keeps growing instead of paying out more steps.
    EmissionClock clock{1.0f, 0.0f};
    for (int pass = 0; pass < 10; ++pass) {
        const UpdatePassPlan plan = planUpdatePass(clock, 0.016f, EmissionTiming{0.001f, 0.3f, 0.2f});
        EXPECT_TRUE(plan.generates);
        EXPECT_NEAR(plan.clock.generationAccumulator, clock.generationAccumulator + 0.015f, 1e-5f);
        clock = plan.clock;
    }
}

TEST(UpdatePass, IntervalLongerThanAFrameSpacesTheSteps) {
    // 0.02 s interval at 60 frames a second: one second of emission gives about 50 steps.
    const BurstRun run = runBurst(1.0f, EmissionClock{0.0f, 0.0f}, EmissionTiming{0.02f, 0.5f, 0.7f}, 1.0f / 60.0f);
    EXPECT_NEAR(run.generatingPasses, 50, 1);
}

TEST(UpdatePass, FirstPassGeneratesAtOnceWithAFullAccumulator) {
    const EmissionTiming impact{0.02f, 0.5f, 0.7f};
    EXPECT_TRUE(planUpdatePass(EmissionClock{0.25f, 0.8f}, 1.0f / 60.0f, impact).generates);
    EXPECT_FALSE(planUpdatePass(EmissionClock{0.25f, 0.0f}, 1.0f / 60.0f, impact).generates);
}

TEST(UpdatePass, FrameLongerThanTheWholeBurstStillGetsItsGenerationStep) {
    // A 0.15 s muzzle flash at 3 frames a second: one pass spawns, the next switches off.
    const EmissionTiming flash{0.001f, 0.3f, 0.2f};
    const UpdatePassPlan first = planUpdatePass(EmissionClock{0.15f, 0.8f, true}, 0.33f, flash);
    EXPECT_TRUE(first.generates);
    EXPECT_TRUE(first.stillActive);
    EXPECT_FALSE(first.clock.burstStarting);
    const UpdatePassPlan second = planUpdatePass(first.clock, 0.33f, flash);
    EXPECT_FALSE(second.generates);
    EXPECT_FALSE(second.stillActive);

    // At a third of a frame a second the burst is over before its first pass, and still shows.
    EXPECT_TRUE(planUpdatePass(EmissionClock{0.15f, 0.8f, true}, 3.0f, flash).generates);
    // Without a fresh burst an ended emission stays ended.
    EXPECT_FALSE(planUpdatePass(EmissionClock{0.15f, 0.8f, false}, 0.33f, flash).generates);
}

TEST(UpdatePass, NoGenerationOnceEmissionHasRunOut) {
    const UpdatePassPlan plan = planUpdatePass(EmissionClock{0.01f, 5.0f}, 0.016f, EmissionTiming{0.001f, 0.3f, 0.2f});
    EXPECT_TRUE(plan.stillActive);
    EXPECT_FALSE(plan.generates);
    EXPECT_LT(plan.clock.emissionTime, 0.0f);
}

TEST(UpdatePass, GeneratorIsDrawnOnceForEveryShareOfTheSpawn) {
    EXPECT_EQ(velkor::generatorInstancesFor(0), 1);
    EXPECT_EQ(velkor::generatorInstancesFor(1), 1);
    EXPECT_EQ(velkor::generatorInstancesFor(velkor::spawnsPerGeneratorInstance), 1);
    EXPECT_EQ(velkor::generatorInstancesFor(velkor::spawnsPerGeneratorInstance + 1), 2);
    // The muzzle flash's 200 particles a step.
    EXPECT_EQ(velkor::generatorInstancesFor(200), 7);
}

TEST(ParticleStorage, HasRoomForEverythingAPassCanWriteUpToTheMostASystemHolds) {
    using velkor::maxParticles;
    using velkor::particleCapacityFor;
    // The generator and the survivors, plus whole shares for every generator instance.
    EXPECT_EQ(velkor::recordsWrittenAtMost(1, 1), 1 + velkor::spawnsPerGeneratorInstance);
    EXPECT_EQ(velkor::recordsWrittenAtMost(401, 7), 401 + 7 * velkor::spawnsPerGeneratorInstance);
    const struct {
        int records;
        int capacity;
    } cases[] = {{1, 1024}, {1024, 1024}, {1025, 2048}, {5000, 8192}, {65537, maxParticles},
                 {maxParticles, maxParticles}, {maxParticles + 217, maxParticles}};
    for (const auto& c : cases) {
        EXPECT_EQ(particleCapacityFor(c.records), c.capacity) << c.records << " records";
    }
}

TEST(RandomSeed, StaysInItsRange) {
    for (int i = 0; i < 2000; ++i) {
        const glm::vec3 seed = velkor::nextRandomSeed();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(seed[axis], -10.0f);
            EXPECT_LE(seed[axis], 20.0f);
        }
    }
}

struct ViewCase {
    glm::vec3 eye;
    glm::vec3 target;
};

class Billboards : public ::testing::TestWithParam<ViewCase> {};

TEST_P(Billboards, QuadAxesFaceTheCamera) {
    const auto [eye, target] = GetParam();
    const auto billboard = billboardFor(eye, target);
    const glm::vec3 forward = glm::normalize(target - eye);
    EXPECT_NEAR(glm::length(billboard.quad1), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(billboard.quad2), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(billboard.quad1, forward), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(billboard.quad2, forward), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(billboard.quad1, billboard.quad2), 0.0f, 1e-5f);
    // The first axis stays level, so particles do not roll with the view.
    EXPECT_NEAR(billboard.quad1.y, 0.0f, 1e-5f);
    // The view looks along `forward`: the target lies straight ahead.
    const glm::vec4 ahead = billboard.view * glm::vec4(target, 1.0f);
    EXPECT_NEAR(ahead.x, 0.0f, 1e-3f);
    EXPECT_NEAR(ahead.y, 0.0f, 1e-3f);
    EXPECT_LT(ahead.z, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Views, Billboards,
                         ::testing::Values(ViewCase{{0, 2, 10}, {0, 0, 0}}, ViewCase{{-30, 5, 4}, {12, 1, -7}},
                                           ViewCase{{100, 40, 100}, {90, 38, 95}}));

TEST(Billboard, LookingStraightDownStillGivesTwoAxes) {
    const auto billboard = billboardFor({0, 10, 0}, {0, 0, 0});
    EXPECT_NEAR(glm::length(billboard.quad1), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(billboard.quad2), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(billboard.quad1, billboard.quad2), 0.0f, 1e-5f);
}

}  // namespace
