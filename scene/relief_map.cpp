#include "scene/relief_map.h"

#include "scene/mip_chain.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace velkor::scene {

namespace {

bool holds(const PixelPlane& plane, unsigned channels) {
    return plane.width > 0 && plane.height > 0 && plane.channels == channels &&
           plane.bytes.size() >= std::size_t{plane.width} * plane.height * channels;
}

float unitByte(std::uint8_t value) { return static_cast<float>(value) / 255.0f; }

// Rounded to the nearest byte (halves up).
std::uint8_t byteOf(float signedUnit) {
    return static_cast<std::uint8_t>(glm::clamp(signedUnit * 0.5f + 0.5f, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// The normal map's vector at a texel; flat without a map or where the map is black.
glm::vec3 mappedNormal(const PixelPlane& normals, bool present, unsigned x, unsigned y) {
    if (!present) {
        return {0.0f, 0.0f, 1.0f};
    }
    const std::uint8_t* texel = &normals.bytes[(std::size_t{y} * normals.width + x) * 3];
    if (texel[0] == 0 && texel[1] == 0 && texel[2] == 0) {
        return {0.0f, 0.0f, 1.0f};
    }
    return glm::vec3(unitByte(texel[0]), unitByte(texel[1]), unitByte(texel[2])) * 2.0f - 1.0f;
}

// For each of `count` relief texels along an axis, the bump texel nearest to it and the one
// after that (the first after the last), along an axis of `bumpCount` texels.
std::vector<std::array<unsigned, 2>> nearestBumpTexels(unsigned count, unsigned bumpCount) {
    std::vector<std::array<unsigned, 2>> texels(count);
    for (unsigned i = 0; i < count; ++i) {
        const auto nearest = static_cast<unsigned>(std::size_t{i} * bumpCount / count);
        texels[i] = {nearest, (nearest + 1) % bumpCount};
    }
    return texels;
}

// The heights' rise to the next texel across and the next row, at the bump texel nearest to a
// relief texel: `column` and `row` as nearestBumpTexels gives them.
glm::vec2 heightSlope(const PixelPlane& bumps, std::array<unsigned, 2> column, std::array<unsigned, 2> row) {
    const std::uint8_t* here = &bumps.bytes[std::size_t{row[0]} * bumps.width];
    const std::uint8_t* below = &bumps.bytes[std::size_t{row[1]} * bumps.width];
    const float height = unitByte(here[column[0]]);
    return {unitByte(here[column[1]]) - height, unitByte(below[column[0]]) - height};
}

}  // namespace

PixelPlane reliefMap(const PixelPlane& normals, const PixelPlane& bumps, float strength) {
    const bool hasNormals = holds(normals, 3);
    const bool hasBumps = holds(bumps, 1);
    if (!hasNormals && !hasBumps) {
        return {};
    }
    PixelPlane relief;
    relief.width = hasNormals ? normals.width : bumps.width;
    relief.height = hasNormals ? normals.height : bumps.height;
    relief.channels = 3;
    relief.bytes.reserve(std::size_t{relief.width} * relief.height * 3);
    const auto columns = nearestBumpTexels(hasBumps ? relief.width : 0, bumps.width);
    const auto rows = nearestBumpTexels(hasBumps ? relief.height : 0, bumps.height);
    for (unsigned y = 0; y < relief.height; ++y) {
        for (unsigned x = 0; x < relief.width; ++x) {
            glm::vec3 normal = mappedNormal(normals, hasNormals, x, y);
            if (hasBumps) {
                const glm::vec2 slope = strength * heightSlope(bumps, columns[x], rows[y]);
                normal.x -= slope.x;
                normal.y -= slope.y;
            }
            normal = glm::dot(normal, normal) > 0.0f ? glm::normalize(normal) : glm::vec3(0.0f, 0.0f, 1.0f);
            relief.bytes.push_back(byteOf(normal.x));
            relief.bytes.push_back(byteOf(normal.y));
            relief.bytes.push_back(byteOf(normal.z));
        }
    }
    return relief;
}

std::vector<PixelPlane> reliefLevels(const PixelPlane& normals, const PixelPlane& bumps, float strength) {
    const bool hasNormals = holds(normals, 3);
    const bool hasBumps = holds(bumps, 1);
    if (!hasNormals && !hasBumps) {
        return {};
    }
    const std::vector<PixelPlane> normalLevels =
        hasNormals ? mipChain(normals, ByteEncoding::Linear) : std::vector<PixelPlane>{};
    const std::vector<PixelPlane> bumpLevels =
        hasBumps ? mipChain(bumps, ByteEncoding::Linear) : std::vector<PixelPlane>{};
    // The relief has the normal map's levels, else the bump map's.
    const std::size_t count = hasNormals ? normalLevels.size() : bumpLevels.size();
    std::vector<PixelPlane> levels;
    levels.reserve(count);
    const PixelPlane none;
    for (std::size_t level = 0; level < count; ++level) {
        const PixelPlane& normal = hasNormals ? normalLevels[level] : none;
        const PixelPlane& bump = hasBumps ? bumpLevels[std::min(level, bumpLevels.size() - 1)] : none;
        levels.push_back(reliefMap(normal, bump, strength * std::pow(0.5f, 0.5f * static_cast<float>(level))));
    }
    return levels;
}

}  // namespace velkor::scene
