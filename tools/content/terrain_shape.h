#pragma once

// The designed shape of the arena ground, shared by the generator (which writes it into
// content/heightmap.png) and by the tests (which check the picture against it).
//
// The game stretches the height picture over 430 x 430 m centred on the origin and maps
// white to 20 m. Inside the +-155 m boundary the ground rolls gently between about 2.7 and
// 5 m; each item spot stands on a flat-topped mound 3.5 m below the item's centre (5.5 m under
// the centre item at height 9, 6.5 m under the four items at height 10, 7.5 m along the four
// ridges that carry the items at height 11), so that a tank driving onto it meets the 2.5 m
// pick-up sphere with its hull. Around the boundary, where the spawn points (+-145, +-145) and
// the signs stand, the ground is a level 3.2 m; beyond 173 m it rises into hills of up to 19 m.

#include <algorithm>
#include <cmath>

namespace velkor::content {

inline constexpr float terrainSize = 430.0f;
inline constexpr float terrainMaxHeight = 20.0f;
inline constexpr int heightmapResolution = 256;
inline constexpr float boundaryGroundHeight = 3.2f;

// A flat-topped mound along the segment a-b (a point when a == b).
struct GroundMound {
    float ax, az, bx, bz;
    float height;
};

inline constexpr GroundMound groundMounds[] = {
    {0.0f, 0.0f, 0.0f, 0.0f, 5.5f},
    {83.0f, 76.0f, 83.0f, 76.0f, 6.5f},
    {-81.0f, -72.0f, -81.0f, -72.0f, 6.5f},
    {-83.0f, 70.0f, -83.0f, 70.0f, 6.5f},
    {82.0f, -70.0f, 82.0f, -70.0f, 6.5f},
    {93.0f, 0.0f, 103.0f, 0.0f, 7.5f},
    {-93.0f, 0.0f, -103.0f, 0.0f, 7.5f},
    {0.0f, 80.0f, 0.0f, 92.0f, 7.5f},
    {0.0f, -86.0f, 0.0f, -98.0f, 7.5f},
    // A level place for the demo's sculpture.
    {140.0f, -100.0f, 140.0f, -100.0f, 3.6f},
};

inline constexpr float moundFlatRadius = 6.0f;
inline constexpr float moundSlopeLength = 26.0f;

inline float terrainSmoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

inline float distanceToSegment(float x, float z, const GroundMound& m) {
    const float dx = m.bx - m.ax, dz = m.bz - m.az;
    const float lengthSquared = dx * dx + dz * dz;
    const float t = lengthSquared > 0.0f ? std::clamp(((x - m.ax) * dx + (z - m.az) * dz) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    const float px = m.ax + t * dx - x, pz = m.az + t * dz - z;
    return std::sqrt(px * px + pz * pz);
}

// A rounded square distance from the centre (8-norm): equal to max(|x|, |z|) along the axes.
inline float squareRadius(float x, float z) {
    const float ax = std::abs(x) / 100.0f, az = std::abs(z) / 100.0f;
    return 100.0f * std::pow(std::pow(ax, 8.0f) + std::pow(az, 8.0f), 0.125f);
}

// Ground height in metres at world position (x, z), before the picture's 8-bit rounding.
inline float designedGroundHeight(float x, float z) {
    float h = 3.8f + 0.55f * std::sin(0.045f * x + 0.7f) * std::sin(0.037f * z - 1.1f) +
              0.35f * std::sin(0.061f * (x + z) + 2.0f) + 0.25f * std::sin(0.083f * x - 0.052f * z + 0.4f);
    const float r = squareRadius(x, z);
    h = h + (boundaryGroundHeight - h) * terrainSmoothstep(132.0f, 150.0f, r);
    for (const GroundMound& m : groundMounds) {
        const float w = terrainSmoothstep(moundFlatRadius + moundSlopeLength, moundFlatRadius, distanceToSegment(x, z, m));
        h = h + (m.height - h) * w;
    }
    const float hills = 11.0f + 3.0f * std::sin(0.05f * x) * std::cos(0.043f * z) + 1.5f * std::sin(0.11f * x + 0.07f * z);
    h += terrainSmoothstep(173.0f, 200.0f, r) * hills;
    return std::clamp(h, 0.0f, terrainMaxHeight);
}

// World position of height-picture column j and row i (rows counted from the picture's
// bottom, as the game reads them).
inline float heightmapColumnX(int j) { return (static_cast<float>(j) / heightmapResolution - 0.5f) * terrainSize; }
inline float heightmapRowZ(int i) { return (static_cast<float>(i) / heightmapResolution - 0.5f) * terrainSize; }

}  // namespace velkor::content
