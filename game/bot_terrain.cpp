/*
 * Turns byte samples into a grid of heights in metres, then reads that grid for the height at a
 * point and for the steepest slope along a straight path. The path is walked in short steps, each
 * comparing its height with the one before. No terrain, or a grid with fewer than two rows or
 * columns, counts as flat.
 */
#include "game/bot_terrain.h"

#include "scene/height_samples.h"
#include "scene/terrain_grid.h"

#include <algorithm>
#include <cmath>

namespace velkor::scene {
namespace {

// Metres between two height readings along a path.
constexpr float slopeStep = 4.0f;

}  // namespace

float BotTerrain::heightAt(float x, float z) const {
    if (columns < 2 || rows < 2) {
        return 0.0f;
    }
    // The terrain is centred on the origin: with 256 columns, x = 0 gives u = 128 and x = sizeX /
    // 2 gives 256, clamped to the last column, 255.
    const float u = std::clamp((x / sizeX + 0.5f) * static_cast<float>(columns), 0.0f, static_cast<float>(columns - 1));
    const float v = std::clamp((z / sizeZ + 0.5f) * static_cast<float>(rows), 0.0f, static_cast<float>(rows - 1));
    return gridHeightAt(heights, columns, rows, u, v);
}

BotTerrain botTerrainFrom(const HeightSamples& samples, float sizeX, float maxHeight, float sizeZ) {
    BotTerrain terrain{samples.width, samples.height, sizeX, sizeZ, {}};
    terrain.heights.reserve(samples.values.size());
    for (const std::uint8_t value : samples.values) {
        terrain.heights.push_back(maxHeight * static_cast<float>(value) / 255.0f);
    }
    return terrain;
}

float steepestSlope(const BotTerrain* terrain, glm::vec3 from, glm::vec3 to) {
    if (terrain == nullptr) {
        return 0.0f;
    }
    const glm::vec2 start(from.x, from.z);
    const glm::vec2 way = glm::vec2(to.x, to.z) - start;
    const float length = glm::length(way);
    // Rounding up keeps steps at or below 4 m: an 18 m path takes 5 steps of 3.6 m.
    const int steps = std::max(1, static_cast<int>(std::ceil(length / slopeStep)));
    float steepest = 0.0f;
    float previous = terrain->heightAt(start.x, start.y);
    for (int step = 1; step <= steps; ++step) {
        const glm::vec2 point = start + way * (static_cast<float>(step) / static_cast<float>(steps));
        const float height = terrain->heightAt(point.x, point.y);
        // A path of no length makes this 0 / 0, but std::max keeps its first argument when the
        // second is NaN, so the result stays 0.
        steepest = std::max(steepest, std::abs(height - previous) / (length / static_cast<float>(steps)));
        previous = height;
    }
    return steepest;
}

}  // namespace velkor::scene
