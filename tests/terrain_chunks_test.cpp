/*
 * Cuts a small ground mesh's triangle list into 4 x 4 blocks and checks what drawing relies on.
 * The first test shows that cutting only reorders triangles: the blocks lie end to end in the new
 * index list, their boxes hold their corners, and no triangle is lost or repeated. The second
 * passes the blocks to the view culling for several eyes and compares the returned index ranges
 * with a separate count made through boxOutsideView. Each test builds its own grid, so they share
 * no state.
 */
#include "scene/camera.h"
#include "scene/terrain_chunks.h"
#include "scene/terrain_grid.h"
#include "scene/view_culling.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

using velkor::scene::ChunkedTriangles;
using velkor::scene::IndexRange;
using velkor::scene::TerrainChunk;

namespace {

// A 33 x 33 grid over 64 x 64 m with gentle hills, as the arena's terrain is built.
velkor::scene::TerrainGrid hillyGrid() {
    velkor::scene::HeightSamples samples;
    samples.width = 33;
    samples.height = 33;
    for (int row = 0; row < samples.height; ++row) {
        for (int column = 0; column < samples.width; ++column) {
            // The sum grows by 13 a column and wraps past 255: in row 0, column 19 holds 247 and
            // column 20 holds 4.
            samples.values.push_back(static_cast<std::uint8_t>((row * 7 + column * 13) % 256));
        }
    }
    return velkor::scene::buildTerrainGrid(samples, velkor::scene::TerrainSize{4.0f, 64.0f, 10.0f, 64.0f});
}

using Triangle = std::array<std::uint32_t, 3>;

std::vector<Triangle> triangles(const std::vector<std::uint32_t>& indices, std::uint32_t first, std::uint32_t count) {
    std::vector<Triangle> list;
    // The bound leaves out a trailing incomplete triple, and a count of 0 gives an empty list.
    // With first 3 and count 6, i takes the values 3 and 6.
    for (std::uint32_t i = first; i + 2 < first + count; i += 3) {
        list.push_back({indices[i], indices[i + 1], indices[i + 2]});
    }
    return list;
}

TEST(TerrainChunks, EveryTriangleLandsInExactlyOneBlockThatHoldsIt) {
    const velkor::scene::TerrainGrid grid = hillyGrid();
    const ChunkedTriangles chunked = velkor::scene::chunkTriangles(grid.positions, grid.indices, 4);
    ASSERT_EQ(chunked.chunks.size(), 16u);

    // The blocks follow each other without gaps and cover the whole list.
    std::uint32_t next = 0;
    for (const TerrainChunk& chunk : chunked.chunks) {
        EXPECT_EQ(chunk.firstIndex, next);
        EXPECT_EQ(chunk.indexCount % 3, 0u);
        next += chunk.indexCount;
        for (const Triangle& triangle : triangles(chunked.indices, chunk.firstIndex, chunk.indexCount)) {
            for (const std::uint32_t index : triangle) {
                const glm::vec3 p = grid.positions[index];
                // The comparison includes the bounds, since the outermost vertices of a block lie
                // on the faces of its box.
                EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, chunk.low)) && glm::all(glm::lessThanEqual(p, chunk.high)));
            }
        }
        // A block is a quarter of the ground across, give or take the cells on its edges.
        EXPECT_LE(chunk.high.x - chunk.low.x, 64.0f / 4.0f + 4.0f);
        // The limit is 16 + 4 = 20 units. A cell is 64 / 33, about 1.94 units, so the slack is
        // just over two cells.
        EXPECT_LE(chunk.high.z - chunk.low.z, 64.0f / 4.0f + 4.0f);
    }
    EXPECT_EQ(next, grid.indices.size());

    // The same triangles, each with its corners in the same order (so faces keep their side).
    std::vector<Triangle> before = triangles(grid.indices, 0, static_cast<std::uint32_t>(grid.indices.size()));
    std::vector<Triangle> after = triangles(chunked.indices, 0, static_cast<std::uint32_t>(chunked.indices.size()));
    // Cutting may move triangles within the list, so both sides are sorted before they are
    // compared. Repeated triangles stay in and would still make the lists differ.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);
}

TEST(TerrainChunks, OnlyBlocksInViewAreDrawnNearestFirst) {
    const velkor::scene::TerrainGrid grid = hillyGrid();
    const ChunkedTriangles chunked = velkor::scene::chunkTriangles(grid.positions, grid.indices, 4);
    const glm::mat4 projection = velkor::scene::makeCameraProjection(4.0f / 3.0f);

    struct Case {
        const char* view;
        glm::vec3 eye;
        glm::vec3 target;
        std::size_t fewestChunks;
        std::size_t mostChunks;
        // Standing among the hills, the block underfoot is drawn first.
        bool firstUnderfoot;
    };
    // The first eye stands 0.1 off the vertical because lookAt crosses the view direction with up;
    // looking straight down, that product would be zero and have no direction.
    const Case cases[] = {
        {"high above, looking down on everything", {0, 120, 0.1f}, {0, 0, 0}, 16, 16, false},
        {"in a corner, looking out of the ground", {-30, 5, -30}, {-60, 5, -60}, 1, 3, true},
        {"in a corner, looking across", {-30, 5, -30}, {30, 0, 30}, 5, 16, true},
    };
    for (const Case& c : cases) {
        const glm::mat4 clip = projection * glm::lookAt(c.eye, c.target, glm::vec3(0, 1, 0));
        const std::vector<IndexRange> ranges = velkor::scene::visibleRanges(chunked.chunks, clip, c.eye);
        std::size_t drawn = 0;
        for (const TerrainChunk& chunk : chunked.chunks) {
            // A range may span several neighbouring blocks, so a block counts as drawn when it
            // lies wholly inside a range, not when a range starts at it.
            const bool inRange = std::any_of(ranges.begin(), ranges.end(), [&](const IndexRange& range) {
                return chunk.firstIndex >= range.firstIndex &&
                       chunk.firstIndex + chunk.indexCount <= range.firstIndex + range.indexCount;
            });
            drawn += inRange ? 1 : 0;
        }
        EXPECT_GE(drawn, c.fewestChunks) << c.view;
        EXPECT_LE(drawn, c.mostChunks) << c.view;
        // No triangle is drawn twice, and the block under the eye comes first.
        std::uint32_t total = 0;
        // A block drawn twice adds its indices twice here but counts once in drawn, so only this
        // sum would show it.
        for (const IndexRange& range : ranges) {
            total += range.indexCount;
        }
        std::uint32_t visibleTotal = 0;
        for (const TerrainChunk& chunk : chunked.chunks) {
            if (!velkor::scene::boxOutsideView(clip, chunk.low, chunk.high)) {
                visibleTotal += chunk.indexCount;
            }
        }
        EXPECT_EQ(total, visibleTotal) << c.view;
        ASSERT_FALSE(ranges.empty()) << c.view;
        if (!c.firstUnderfoot) {
            continue;
        }
        const auto first = std::find_if(chunked.chunks.begin(), chunked.chunks.end(), [&](const TerrainChunk& chunk) {
            return chunk.firstIndex == ranges.front().firstIndex;
        });
        // Checked before first is dereferenced; a range that starts inside a block would leave it
        // at the end.
        ASSERT_NE(first, chunked.chunks.end()) << c.view;
        // Only x and z are compared, because an eye standing on the block may be above the top of
        // its box.
        EXPECT_TRUE(c.eye.x >= first->low.x && c.eye.x <= first->high.x && c.eye.z >= first->low.z &&
                    c.eye.z <= first->high.z)
            << c.view;
    }
}

}  // namespace
