/*
 * Regroups a triangle list by square blocks of ground and later picks the blocks a view touches.
 * The grouping step writes a reordered index list over the same positions, with one run and one
 * box for each filled block. The view step works from those runs and boxes alone, so its ranges
 * are only valid for the reordered list, not for the one passed in.
 */
#include "scene/terrain_chunks.h"

#include "scene/view_culling.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace velkor::scene {

namespace {

// Starts inside out, so the first point added sets both corners.
struct Extent {
    glm::vec3 low{std::numeric_limits<float>::max()};
    glm::vec3 high{std::numeric_limits<float>::lowest()};

    void add(glm::vec3 point) {
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
};

// The block a point falls in, per axis.
int blockOf(float value, float low, float high, int chunksAcross) {
    // An axis without extent puts everything in block 0 instead of dividing by zero.
    const float share = high > low ? (value - low) / (high - low) : 0.0f;
    // The clamp is needed at the far rim: with 4 blocks over 0 to 100, a value of 60 gives block
    // 2, while 100 gives 4 and is brought back to 3.
    return std::clamp(static_cast<int>(share * static_cast<float>(chunksAcross)), 0, chunksAcross - 1);
}

}  // namespace

ChunkedTriangles chunkTriangles(const std::vector<glm::vec3>& positions, const std::vector<std::uint32_t>& indices,
                                int chunksAcross) {
    chunksAcross = std::max(chunksAcross, 1);
    Extent ground;
    for (const glm::vec3& position : positions) {
        ground.add(position);
    }
    // One or two leftover indices at the end are ignored.
    const std::size_t triangleCount = indices.size() / 3;
    std::vector<std::vector<std::uint32_t>> blockTriangles(static_cast<std::size_t>(chunksAcross * chunksAcross));
    for (std::uint32_t triangle = 0; triangle < triangleCount; ++triangle) {
        glm::vec3 centre(0.0f);
        for (int corner = 0; corner < 3; ++corner) {
            // The centre gives each triangle exactly one block, even when it crosses a border. The
            // indices must lie within `positions`.
            centre += positions[indices[3 * triangle + static_cast<std::uint32_t>(corner)]] / 3.0f;
        }
        const int column = blockOf(centre.x, ground.low.x, ground.high.x, chunksAcross);
        const int row = blockOf(centre.z, ground.low.z, ground.high.z, chunksAcross);
        blockTriangles[static_cast<std::size_t>(row * chunksAcross + column)].push_back(triangle);
    }

    ChunkedTriangles chunked;
    chunked.indices.reserve(triangleCount * 3);
    for (const std::vector<std::uint32_t>& triangles : blockTriangles) {
        if (triangles.empty()) {
            continue;
        }
        TerrainChunk chunk;
        chunk.firstIndex = static_cast<std::uint32_t>(chunked.indices.size());
        // The box is built from the corners, not from the block's borders, since triangles may
        // reach across them; boxes of neighbouring blocks can therefore overlap.
        Extent box;
        for (const std::uint32_t triangle : triangles) {
            for (std::uint32_t corner = 0; corner < 3; ++corner) {
                const std::uint32_t index = indices[3 * triangle + corner];
                chunked.indices.push_back(index);
                box.add(positions[index]);
            }
        }
        chunk.indexCount = static_cast<std::uint32_t>(chunked.indices.size()) - chunk.firstIndex;
        chunk.low = box.low;
        chunk.high = box.high;
        chunked.chunks.push_back(chunk);
    }
    return chunked;
}

std::vector<IndexRange> visibleRanges(const std::vector<TerrainChunk>& chunks, const glm::mat4& clipFromTerrain,
                                      glm::vec3 eye) {
    std::vector<std::pair<float, const TerrainChunk*>> visible;
    for (const TerrainChunk& chunk : chunks) {
        if (!boxOutsideView(clipFromTerrain, chunk.low, chunk.high)) {
            // The box's nearest point to the eye, which is the eye itself when it is inside. The
            // squared distance is enough for sorting.
            const glm::vec3 nearest = glm::clamp(eye, chunk.low, chunk.high);
            visible.emplace_back(glm::dot(nearest - eye, nearest - eye), &chunk);
        }
    }
    // Equal distances keep the list order, so adjoining runs at the same distance can still be
    // joined below.
    std::stable_sort(visible.begin(), visible.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<IndexRange> ranges;
    for (const auto& [distance, chunk] : visible) {
        // Only a run that starts where the previous one ends is joined: 0 to 299 and then 300 to
        // 599 become one range of 600. Joining in the other direction would draw a farther block
        // before a nearer one.
        if (!ranges.empty() && ranges.back().firstIndex + ranges.back().indexCount == chunk->firstIndex) {
            ranges.back().indexCount += chunk->indexCount;
        } else {
            ranges.push_back(IndexRange{chunk->firstIndex, chunk->indexCount});
        }
    }
    return ranges;
}

}  // namespace velkor::scene
