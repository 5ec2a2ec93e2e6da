/*
 * Supplies repeatable pseudo-random values for textures, shapes and sound. An integer hash gives
 * each lattice point a fixed value, valueNoise blends the values around a position, and fbm stacks
 * several such layers. cellDistance uses the same hash to place scattered points. Random differs
 * in carrying state, so its results depend on the order of the draws.
 */
#include "noise.h"

#include <algorithm>
#include <cmath>

namespace velkor::content {

namespace {

int wrap(int v, int period) {
    if (period <= 0) {
        return v;
    }
    // The remainder keeps the sign of v in C++: -1 % 8 is -1, which must become 7 for the lattice
    // to wrap below zero.
    const int m = v % period;
    return m < 0 ? m + period : m;
}

// Runs from 0 to 1 with zero slope at both ends, so neighbouring cells join without visible
// creases; 0.5 stays 0.5.
float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

}  // namespace

uint32_t hashInts(int x, int y, int z, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B1u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA77u;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE3Du;
    h = (h << 17) | (h >> 15);
    h ^= static_cast<uint32_t>(z) * 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

float hashUnit(int x, int y, int z, uint32_t seed) {
    // Keeps the top 24 bits, which a float holds exactly, so the largest result is
    // 16777215/16777216 and 1 is never reached.
    return static_cast<float>(hashInts(x, y, z, seed) >> 8) * (1.0f / 16777216.0f);
}

float valueNoise(glm::vec2 p, uint32_t seed, int period) {
    const float fx = std::floor(p.x);
    const float fy = std::floor(p.y);
    const int x0 = static_cast<int>(fx);
    const int y0 = static_cast<int>(fy);
    const float tx = fade(p.x - fx);
    const float ty = fade(p.y - fy);
    // Only the lattice indices wrap, after the fractions are taken. With period 8, x = 7.5 blends
    // columns 7 and 0, so the right edge meets the left.
    const int xa = wrap(x0, period), xb = wrap(x0 + 1, period);
    const int ya = wrap(y0, period), yb = wrap(y0 + 1, period);
    const float a = hashUnit(xa, ya, 0, seed);
    const float b = hashUnit(xb, ya, 0, seed);
    const float c = hashUnit(xa, yb, 0, seed);
    const float d = hashUnit(xb, yb, 0, seed);
    return glm::mix(glm::mix(a, b, tx), glm::mix(c, d, tx), ty);
}

float valueNoise(glm::vec3 p, uint32_t seed) {
    const glm::vec3 f = glm::floor(p);
    const glm::ivec3 i(f);
    const glm::vec3 t(fade(p.x - f.x), fade(p.y - f.y), fade(p.z - f.z));
    float corners[2][2][2];
    for (int dz = 0; dz < 2; ++dz) {
        for (int dy = 0; dy < 2; ++dy) {
            for (int dx = 0; dx < 2; ++dx) {
                corners[dz][dy][dx] = hashUnit(i.x + dx, i.y + dy, i.z + dz, seed);
            }
        }
    }
    const float y0 = glm::mix(glm::mix(corners[0][0][0], corners[0][0][1], t.x),
                              glm::mix(corners[0][1][0], corners[0][1][1], t.x), t.y);
    const float y1 = glm::mix(glm::mix(corners[1][0][0], corners[1][0][1], t.x),
                              glm::mix(corners[1][1][0], corners[1][1][1], t.x), t.y);
    return glm::mix(y0, y1, t.z);
}

float fbm(glm::vec2 p, int octaves, uint32_t seed, int period, float gain) {
    float sum = 0.0f, amplitude = 1.0f, total = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        // The seed step gives each octave its own lattice values. At least one octave is needed,
        // as the sum is later divided by the total amplitude.
        sum += amplitude * valueNoise(p, seed + static_cast<uint32_t>(o) * 1013u, period);
        total += amplitude;
        amplitude *= gain;
        p *= 2.0f;
        period *= 2;
    }
    return sum / total;
}

float fbm(glm::vec3 p, int octaves, uint32_t seed, float gain) {
    float sum = 0.0f, amplitude = 1.0f, total = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * valueNoise(p, seed + static_cast<uint32_t>(o) * 1013u);
        total += amplitude;
        amplitude *= gain;
        p *= 2.0f;
    }
    return sum / total;
}

float cellDistance(glm::vec2 p, uint32_t seed, int period) {
    const glm::vec2 f = glm::floor(p);
    float best = 10.0f;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int cx = static_cast<int>(f.x) + dx;
            const int cy = static_cast<int>(f.y) + dy;
            // The hash takes the wrapped cell but the point stays at the unwrapped one. With
            // period 4, cell -1 borrows the jitter of cell 3 yet lies just left of cell 0, so
            // distances carry across the seam.
            const int hx = wrap(cx, period), hy = wrap(cy, period);
            const glm::vec2 point(static_cast<float>(cx) + hashUnit(hx, hy, 1, seed),
                                  static_cast<float>(cy) + hashUnit(hx, hy, 2, seed));
            best = std::min(best, glm::length(point - p));
        }
    }
    return best;
}

uint32_t Random::nextInt() {
    state = state * 747796405u + 2891336453u;
    // The top four bits of the state choose the shift, from 4 to 19.
    uint32_t word = ((state >> ((state >> 28u) + 4u)) ^ state) * 277803737u;
    return (word >> 22u) ^ word;
}

float Random::next() { return static_cast<float>(nextInt() >> 8) * (1.0f / 16777216.0f); }

float smoothstep(float edge0, float edge1, float x) {
    // The edges must differ but may be given in falling order: edges 1 and 0 turn x = 0.25 into t
    // = 0.75, a ramp that goes down.
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace velkor::content
