/*
 * Holds the numbers behind a tank's particle effects and copies them into particle systems. Each
 * settings function returns a complete record, and applyParticleSettings writes such a record over
 * an existing system, so a tank that changes kind can recolour its effects without rebuilding
 * them. Only the muzzle flash and the impact take their colour from the kind.
 */
#include "game/tank_effects.h"

#include "render/particle_system.h"

#include <glm/gtc/constants.hpp>

namespace velkor::scene {
namespace {

constexpr float pi = glm::pi<float>();
constexpr glm::vec3 alongX{1.0f, 0.0f, 0.0f};
constexpr glm::vec3 none{0.0f, 0.0f, 0.0f};
constexpr glm::vec3 white{1.0f, 1.0f, 1.0f};
// Every effect collects enough time for one generation step on its first frame.
constexpr float startAccumulator = 0.8f;

}  // namespace

// Each effect's settings in the order of ParticleSettings' fields, two lines apiece.
// clang-format off
ParticleSettings muzzleFlashSettings(Kind kind) {
    // A narrow opening of 15 degrees along x, the axis shotRay also fires along. The zero colour
    // change keeps the kind's colour for the whole life of a particle.
    return {alongX, pi / 12.0f, 150.0f, 200.0f, 3.5f, none, kindColor(kind), none,
            0.3f, 0.2f, 1.5f, 200, 0.001f, startAccumulator};
}

ParticleSettings impactSettings(Kind kind) {
    return {alongX, pi, 3.0f, 6.0f, 0.0f, {0.0f, 0.2f, 0.0f}, kindColor(kind), none,
            0.5f, 0.7f, 1.5f, 40, 0.02f, startAccumulator};
}

// The puff count goes with the particle shader's smoke density.
ParticleSettings muzzleSmokeSettings(std::int32_t puffs) {
    return {alongX, pi / 4.0f, 0.0f, 20.0f, 3.5f, {-3.0f, 4.0f, 2.0f}, {0.01f, 0.01f, 0.01f},
            {0.05f, 0.05f, 0.05f}, 5.0f, 10.0f, 1.2f, puffs, 0.01f, startAccumulator};
}

ParticleSettings largeExplosionSettings() {
    return {alongX, pi, 20.0f, 30.0f, 0.1f, none, white, {0.5f, -0.25f, -0.5f},
            0.5f, 1.0f, 2.5f, 40, 0.02f, startAccumulator};
}

ParticleSettings smallExplosionSettings() {
    // The colour change added once to white gives (1, 0.5, 0), an orange.
    return {alongX, pi, 5.0f, 15.0f, 0.0f, none, white, {0.0f, -0.5f, -1.0f},
            0.5f, 1.0f, 1.0f, 40, 0.02f, startAccumulator};
}

ParticleSettings boundarySettings() {
    // Points up the y axis, unlike the other effects, which point along x.
    return {{0.0f, 1.0f, 0.0f}, pi / 4.0f, 40.0f, 80.0f, 0.0f, none, {1.0f, 0.8f, 0.5f},
            {0.0f, -0.5f, -1.0f}, 1.0f, 1.0f, 2.5f, 40, 0.02f, startAccumulator};
}
// clang-format on

void applyParticleSettings(ParticleSystem& system, const ParticleSettings& settings) {
    system.direction = settings.direction;
    system.angleOpen = settings.angleOpen;
    system.minVelocity = settings.minVelocity;
    system.maxVelocity = settings.maxVelocity;
    system.slowdownFactor = settings.slowdownFactor;
    system.gravityVector = settings.gravityVector;
    system.startColor = settings.startColor;
    system.colorChange = settings.colorChange;
    system.lifeMin = settings.lifeMin;
    system.lifeRange = settings.lifeRange;
    system.size = settings.size;
    system.numToGenerate = settings.numToGenerate;
    system.generationInterval = settings.generationInterval;
    // The running accumulator is overwritten too. Its 0.8 exceeds the longest interval used here,
    // 0.02, so a system is due to generate again after new settings.
    system.generationAccumulator = settings.generationAccumulator;
}

}  // namespace velkor::scene
