#pragma once
// The CPU side of a particle burst: how long it emits, when a generation step happens, when the
// system switches itself off, and the per-viewport billboard axes. Pure values, no GL.

#include <glm/glm.hpp>

namespace velkor {

struct EmissionClock {
    // Emission left; goes on below 0 after the burst.
    float emissionTime = 0.0f;
    // Time collected towards the next generation step.
    float generationAccumulator = 0.0f;
    // No pass has run since the burst started. The first pass of a burst always runs and spawns,
    // even when its frame is longer than the whole burst (a very slow machine), so no shot goes
    // without its flash.
    bool burstStarting = false;
};

struct EmissionTiming {
    float generationInterval = 0.0f;
    float lifeMin = 0.0f;
    float lifeRange = 0.0f;
};

struct UpdatePassPlan {
    EmissionClock clock;
    // False once the longest-lived particle of the burst must have died: no pass runs.
    bool stillActive = true;
    // This pass spawns particles (at most one generation step a pass).
    bool generates = false;
};

// The bookkeeping of one update pass of `frameTime` seconds.
UpdatePassPlan planUpdatePass(EmissionClock clock, float frameTime, const EmissionTiming& timing);

// The update shader spawns a generation step in shares of this many particles, one share for
// each instance of the generator it is drawn with.
constexpr int spawnsPerGeneratorInstance = 31;

// How many instances of the generator a pass draws: one for each share of the particles it
// spawns, and at least one, which keeps the generator itself.
int generatorInstancesFor(int particlesToSpawn);

// The most particles a system ever holds: transform feedback writes no more than fits.
constexpr int maxParticles = 100000;
// The room each particle buffer starts with; it grows as bursts need more.
constexpr int initialParticleCapacity = 1024;

// The most records an update pass can write: every particle it reads (the generator among
// them) survives and each generator instance spawns a whole share.
int recordsWrittenAtMost(int particleCount, int generatorInstances);

// The room a buffer needs for `records` records: the next power of two from the initial
// capacity up, and never more than `maxParticles`.
int particleCapacityFor(int records);

// A fresh random seed for the spawning shader, each component in [-10, 20], from `rand`.
glm::vec3 nextRandomSeed();

struct Billboard {
    glm::mat4 view{1.0f};
    // The two axes that span a camera-facing quad.
    glm::vec3 quad1{1.0f, 0.0f, 0.0f};
    glm::vec3 quad2{0.0f, 1.0f, 0.0f};
};

// The view from `eye` to `target` (up +y) and the quad axes that face it.
Billboard billboardFor(glm::vec3 eye, glm::vec3 target);

}  // namespace velkor
