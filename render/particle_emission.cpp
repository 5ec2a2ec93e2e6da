/*
 * Does the arithmetic around a particle system's update: whether to spawn, how many records to
 * allow for, random seeds and the quad's axes. planUpdatePass takes the clock by value and returns
 * the advanced copy, which the caller has to keep for the next pass.
 */
#include "render/particle_emission.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace velkor {

UpdatePassPlan planUpdatePass(EmissionClock clock, float frameTime, const EmissionTiming& timing) {
    UpdatePassPlan plan;
    clock.emissionTime -= frameTime;
    // After emission ends the last particles may live on: with lifeMin 1 and lifeRange 2 the
    // system stays active until emissionTime falls below -3.
    if (timing.lifeMin + clock.emissionTime + timing.lifeRange < 0.0f && !clock.burstStarting) {
        plan.clock = clock;
        plan.stillActive = false;
        return plan;
    }
    clock.generationAccumulator += frameTime;
    const bool emitting = clock.emissionTime > 0.0f || clock.burstStarting;
    clock.burstStarting = false;
    // One generation per pass at most: from an empty accumulator, an interval of 0.1 and a frame
    // of 0.25 leave 0.15 for the next pass.
    if (clock.generationAccumulator > timing.generationInterval && emitting) {
        clock.generationAccumulator -= timing.generationInterval;
        plan.generates = true;
    }
    plan.clock = clock;
    return plan;
}

int generatorInstancesFor(int particlesToSpawn) {
    if (particlesToSpawn <= 0) {
        return 1;
    }
    return (particlesToSpawn + spawnsPerGeneratorInstance - 1) / spawnsPerGeneratorInstance;
}

int recordsWrittenAtMost(int particleCount, int generatorInstances) {
    return particleCount + generatorInstances * spawnsPerGeneratorInstance;
}

int particleCapacityFor(int records) {
    int capacity = initialParticleCapacity;
    while (capacity < records && capacity < maxParticles) {
        capacity *= 2;
    }
    return std::min(capacity, maxParticles);
}

glm::vec3 nextRandomSeed() {
    // Scaled by the library's own maximum, so the range holds whatever RAND_MAX is.
    const auto draw = [] { return static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX) * 30.0f - 10.0f; };
    glm::vec3 seed;
    seed.z = draw();
    seed.y = draw();
    seed.x = draw();
    return seed;
}

Billboard billboardFor(glm::vec3 eye, glm::vec3 target) {
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const glm::vec3 forward = glm::normalize(target - eye);
    Billboard billboard;
    billboard.view = glm::lookAt(eye, target, up);
    const glm::vec3 side = glm::cross(forward, up);
    // Looking straight up or down leaves no side from +y; any horizontal axis will do then.
    billboard.quad1 = glm::length(side) > 1e-6f ? glm::normalize(side) : glm::vec3(1.0f, 0.0f, 0.0f);
    // Looking along -z gives quad1 = +x and quad2 = -y. Eye and target must differ, or forward has
    // no length to normalize.
    billboard.quad2 = glm::normalize(glm::cross(forward, billboard.quad1));
    return billboard;
}

}  // namespace velkor
