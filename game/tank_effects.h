#pragma once
// The settings of a tank's six particle effects.

#include "game/kind.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace velkor::scene {

class ParticleSystem;

struct ParticleSettings {
    glm::vec3 direction;
    float angleOpen;
    float minVelocity;
    float maxVelocity;
    float slowdownFactor;
    glm::vec3 gravityVector;
    glm::vec3 startColor;
    glm::vec3 colorChange;
    float lifeMin;
    float lifeRange;
    float size;
    std::int32_t numToGenerate;
    float generationInterval;
    float generationAccumulator;
};

// The flash and the impact sparks take the colour of the shooter's kind.
ParticleSettings muzzleFlashSettings(Kind kind);
ParticleSettings impactSettings(Kind kind);
// `puffs` every hundredth of a second while the smoke lasts (see PictureDetail).
ParticleSettings muzzleSmokeSettings(std::int32_t puffs);
ParticleSettings largeExplosionSettings();
ParticleSettings smallExplosionSettings();
ParticleSettings boundarySettings();

void applyParticleSettings(ParticleSystem& system, const ParticleSettings& settings);

}  // namespace velkor::scene
