#pragma once

#include <glm/glm.hpp>

#include <cstdint>

namespace velkor::content {

// Pure hash functions: every noise value depends only on its inputs, so the generated
// content is the same on every run and every thread order.
uint32_t hashInts(int x, int y, int z, uint32_t seed);
float hashUnit(int x, int y, int z, uint32_t seed);

// Value noise in [0, 1] on the integer lattice. A positive period wraps the lattice, which
// makes textures tile seamlessly.
float valueNoise(glm::vec2 p, uint32_t seed, int period = 0);
float valueNoise(glm::vec3 p, uint32_t seed);

// Fractal sums of octaves, normalised to [0, 1]; each octave doubles the frequency (and the
// period) and scales the amplitude by gain.
float fbm(glm::vec2 p, int octaves, uint32_t seed, int period = 0, float gain = 0.5f);
float fbm(glm::vec3 p, int octaves, uint32_t seed, float gain = 0.5f);

// Distance to the nearest of one jittered feature point per lattice cell (cellular noise),
// with the lattice wrapped by a positive period.
float cellDistance(glm::vec2 p, uint32_t seed, int period = 0);

// A small deterministic random stream for placing details.
class Random {
public:
    explicit Random(uint32_t seed) : state(seed * 747796405u + 2891336453u) {}
    uint32_t nextInt();
    float next();  // [0, 1)
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }

private:
    uint32_t state;
};

float smoothstep(float edge0, float edge1, float x);

}  // namespace velkor::content
