/*
 * Checks ground drawn as square blocks at several levels of detail, from building the index runs
 * to choosing and splitting them for a view. buildLod turns a grid into blocks whose levels each
 * hold a surface run followed by a skirt run, and the tests compare these with the grid itself.
 * Later tests pass the same structure through visibleRanges, then splitByGrid or
 * surfaceRunsByCell, and work out levels, distances, skirts and index coverage separately. The
 * helpers at the top recompute areas and edge heights straight from grid positions, so the
 * expected values do not come from the level builder.
 */
#include "scene/camera.h"
#include "scene/terrain_grid.h"
#include "scene/terrain_lod.h"
#include "scene/view_culling.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

using velkor::scene::IndexRange;
using velkor::scene::TerrainBlock;
using velkor::scene::TerrainGrid;
using velkor::scene::TerrainLevel;
using velkor::scene::TerrainLod;

namespace {

// 33 samples make 32 cells a side, so blocks of 8 cells give 4 x 4 blocks.
constexpr int gridSide = 33;
constexpr int cellsPerBlock = 8;
// Each level doubles the step between kept samples: 1, 2, 4 and 8. The last equals cellsPerBlock,
// so the coarsest level is a single cell; another level would step past the block.
constexpr int levelCount = 4;
constexpr float groundSide = 64.0f;

TerrainGrid makeGrid(const std::function<int(int, int)>& height) {
    velkor::scene::HeightSamples samples;
    samples.width = gridSide;
    samples.height = gridSide;
    for (int row = 0; row < gridSide; ++row) {
        for (int column = 0; column < gridSide; ++column) {
            // Clamped before the cast, because a plain cast would wrap: 300 would become 44
            // instead of 255. Values are added row by row, which the row * gridSide + column
            // lookups below depend on.
            samples.values.push_back(static_cast<std::uint8_t>(std::clamp(height(row, column), 0, 255)));
        }
    }
    return velkor::scene::buildTerrainGrid(samples, velkor::scene::TerrainSize{4.0f, groundSide, 10.0f, groundSide});
}

// Rough ground: every sample differs from its neighbours.
TerrainGrid roughGrid() {
    // Most steps along a row are 13 greys, about half a unit of the 10 unit height range; where
    // the sum wraps, the height falls by 243 greys instead.
    return makeGrid([](int row, int column) { return (row * 7 + column * 13) % 256; });
}

// Gentle hills, as the arena's ground has them.
TerrainGrid hillyGrid() {
    return makeGrid([](int row, int column) {
        // The product of sine and cosine stays within -1 and 1, so samples stay between 28 and 228
        // and the clamp in makeGrid never flattens a hilltop.
        return static_cast<int>(128.0 + 100.0 * std::sin(row * 0.2) * std::cos(column * 0.15));
    });
}

TerrainLod buildLod(const TerrainGrid& grid) {
    return velkor::scene::buildTerrainLod(grid.positions, gridSide, gridSide, cellsPerBlock, levelCount);
}

using Triangle = std::array<std::uint32_t, 3>;

std::vector<Triangle> triangles(const std::vector<std::uint32_t>& indices, std::uint32_t first, std::uint32_t count) {
    std::vector<Triangle> list;
    // Adding 2 to i, rather than taking it from the unsigned count, keeps an empty run from
    // wrapping round to a huge bound; blocks without a skirt give an empty list.
    for (std::uint32_t i = first; i + 2 < first + count; i += 3) {
        list.push_back({indices[i], indices[i + 1], indices[i + 2]});
    }
    return list;
}

// The area a list of triangles covers seen from above (each counted once, whatever its side).
float areaFromAbove(const TerrainGrid& grid, const std::vector<Triangle>& list) {
    float area = 0.0f;
    for (const Triangle& t : list) {
        const glm::vec3 a = grid.positions[t[0]];
        const glm::vec3 b = grid.positions[t[1]];
        const glm::vec3 c = grid.positions[t[2]];
        // Half the cross product of two sides in the x-z plane, so height plays no part: legs of 2
        // and 3 at a right angle give 3. The absolute value makes overlapping triangles add up
        // instead of cancelling when they face opposite ways.
        area += 0.5f * std::abs((b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z));
    }
    return area;
}

// Height of a block's surface at a level along one of its edges, at grid line `along`: the
// level keeps some samples of the edge and joins them with straight lines.
float edgeHeight(const TerrainGrid& grid, const TerrainBlock& block, int level, bool rowEdge,
                 int line, int along) {
    const int step = 1 << level;
    // On a row edge the position along it is a column, so the start comes from the block's column;
    // on a column edge it comes from the row.
    const int first = (rowEdge ? block.column : block.row) * cellsPerBlock;
    const int last = std::min(first + cellsPerBlock, gridSide - 1);
    // Rounds down to the nearest sample the level keeps. For a block starting at 8 on level 2, the
    // step is 4 and along 14 gives low 12 and high 16, so the height is halfway between those two
    // samples.
    int low = first + (along - first) / step * step;
    int high = std::min(low + step, last);
    // On a kept sample no joining is needed, and equal ends make the code below return that height
    // before it would divide by high - low.
    if (low == along) {
        high = low;
    }
    const auto heightAt = [&](int other) {
        // The fixed line is the row on a row edge and the column otherwise; the other coordinate
        // moves along the edge.
        const int row = rowEdge ? line : other;
        const int column = rowEdge ? other : line;
        return grid.positions[static_cast<std::size_t>(row * gridSide + column)].y;
    };
    if (high == low) {
        return heightAt(low);
    }
    const float share = static_cast<float>(along - low) / static_cast<float>(high - low);
    return heightAt(low) + share * (heightAt(high) - heightAt(low));
}

TEST(TerrainLod, FinestLevelsTogetherAreTheGridAndEveryLevelCoversItsBlock) {
    const TerrainGrid grid = roughGrid();
    const TerrainLod lod = buildLod(grid);
    ASSERT_EQ(lod.blocks.size(), 16u);
    EXPECT_EQ(lod.blocksAcross, 4);
    EXPECT_EQ(lod.blocksDown, 4);

    std::vector<Triangle> finest;
    for (const TerrainBlock& block : lod.blocks) {
        ASSERT_EQ(block.levels.size(), static_cast<std::size_t>(levelCount));
        // Taken from the block's box, whose x and z sides are expected to match the ground its
        // cells cover.
        const float blockArea = (block.high.x - block.low.x) * (block.high.z - block.low.z);
        for (std::size_t level = 0; level < block.levels.size(); ++level) {
            const TerrainLevel& run = block.levels[level];
            // Only the surface part is read, as the skirt follows it in the run. Levels 0 to 3
            // should have 128, 32, 8 and 2 triangles.
            const std::vector<Triangle> surface = triangles(lod.indices, run.firstIndex, run.surfaceIndexCount);
            // Each level halves the samples per side: a quarter of the triangles of the one before.
            EXPECT_EQ(surface.size(), 2u * (8u >> level) * (8u >> level));
            // A hole lowers the sum and an overlap raises it, which the triangle count alone would
            // not show. The tolerance is a thousandth of the block's area.
            EXPECT_NEAR(areaFromAbove(grid, surface), blockArea, 1e-3f * blockArea);
            for (const Triangle& t : surface) {
                for (const std::uint32_t index : t) {
                    EXPECT_LT(index, grid.positions.size()) << "surface triangles use grid vertices only";
                }
            }
            if (level == 0) {
                EXPECT_NEAR(run.heightError, 0.0f, 1e-5f);
                finest.insert(finest.end(), surface.begin(), surface.end());
            } else {
                // Errors may stay equal but not shrink as levels get coarser, so if one level
                // meets a pixel limit, the finer ones at the same distance meet it too.
                EXPECT_GE(run.heightError, block.levels[level - 1].heightError);
            }
        }
        EXPECT_GT(block.levels.back().heightError, 0.0f) << "rough ground loses height when coarse";
    }

    // The same triangles as the grid, each with its corners in the same order.
    std::vector<Triangle> gridTriangles = triangles(grid.indices, 0, static_cast<std::uint32_t>(grid.indices.size()));
    // The finest triangles were collected block by block, while the grid lists them in its own
    // order, so both are sorted. The corners inside a triangle keep their order, so a flipped face
    // would still differ.
    std::sort(gridTriangles.begin(), gridTriangles.end());
    std::sort(finest.begin(), finest.end());
    EXPECT_EQ(finest, gridTriangles);

    // The whole-ground ranges draw exactly those.
    std::uint32_t fullCount = 0;
    for (const IndexRange& range : velkor::scene::fullDetailRanges(lod)) {
        fullCount += range.indexCount;
    }
    // The grid has 2 * 32 * 32 triangles, so 6144 indices. A skirt included in any range would
    // push the sum above that.
    EXPECT_EQ(fullCount, grid.indices.size());
}

TEST(TerrainLod, SkirtsHangFromInnerEdgesDeeperThanAnyGapBetweenLevels) {
    // Rough in the upper rows, flat below them.
    const TerrainGrid grid =
        makeGrid([](int row, int column) { return row < 12 ? (row * 7 + column * 13) % 256 : 40; });
    const TerrainLod lod = buildLod(grid);
    // Skirt copies are numbered after the grid's 1089 vertices, so an index at or above this count
    // is a lowered copy.
    const std::size_t gridVertices = grid.positions.size();

    // Skirt vertices copy inner edge vertices only; the ground's outer rim has no neighbour.
    ASSERT_FALSE(lod.skirtSources.empty());
    for (const std::uint32_t source : lod.skirtSources) {
        const int row = static_cast<int>(source) / gridSide;
        const int column = static_cast<int>(source) % gridSide;
        const auto innerLine = [](int line) { return line % cellsPerBlock == 0 && line > 0 && line < gridSide - 1; };
        EXPECT_TRUE(innerLine(row) || innerLine(column)) << row << "," << column;
    }
    // Every skirt triangle joins edge vertices of its block with their lowered copies.
    for (const TerrainBlock& block : lod.blocks) {
        for (const TerrainLevel& run : block.levels) {
            const std::uint32_t first = run.firstIndex + run.surfaceIndexCount;
            for (const Triangle& t : triangles(lod.indices, first, run.skirtIndexCount)) {
                // Each piece of skirt is a quad between two edge vertices and their copies. Its
                // two triangles hold one copy and two copies; none or three would mean a triangle
                // that does not join the edge to its lowered line.
                const auto lowered = std::count_if(t.begin(), t.end(), [&](std::uint32_t i) { return i >= gridVertices; });
                EXPECT_TRUE(lowered == 1 || lowered == 2);
            }
        }
    }
    // Corner and edge blocks have fewer skirted sides than inner ones.
    EXPECT_LT(lod.blocks.front().levels.front().skirtIndexCount, lod.blocks[5].levels.front().skirtIndexCount);

    // Along every edge two side-by-side blocks share, at any pair of levels, the two surfaces lie
    // apart by less than the skirt vertices along that edge reach down; on a flat edge they reach
    // down little.
    ASSERT_EQ(lod.skirtDepths.size(), lod.skirtSources.size());
    // Finds the depth through the source vertex, since skirtDepths runs parallel to skirtSources.
    // A vertex without a skirt gives -1, which fails the check below even where the gap is 0.
    const auto skirtDepthAt = [&](int row, int column) {
        const auto source = static_cast<std::uint32_t>(row * gridSide + column);
        const auto found = std::find(lod.skirtSources.begin(), lod.skirtSources.end(), source);
        return found == lod.skirtSources.end()
                   ? -1.0f
                   : lod.skirtDepths[static_cast<std::size_t>(found - lod.skirtSources.begin())];
    };
    float widestGap = 0.0f;
    float shallowest = std::numeric_limits<float>::max();
    float deepest = 0.0f;
    for (const TerrainBlock& a : lod.blocks) {
        for (const TerrainBlock& b : lod.blocks) {
            // Looking only right and down visits each shared edge once, 24 in all, though the
            // loops run over all ordered pairs.
            const bool rightNeighbour = b.row == a.row && b.column == a.column + 1;
            const bool lowerNeighbour = b.column == a.column && b.row == a.row + 1;
            if (!rightNeighbour && !lowerNeighbour) {
                continue;
            }
            const bool rowEdge = lowerNeighbour;
            // For the blocks at row 0 and row 1 of column 1, the shared line is grid row 8 and
            // along runs over columns 8 to 16, both corners included.
            const int line = rowEdge ? b.row * cellsPerBlock : b.column * cellsPerBlock;
            const int first = (rowEdge ? a.column : a.row) * cellsPerBlock;
            float edgeGap = 0.0f;
            for (int levelA = 0; levelA < levelCount; ++levelA) {
                for (int levelB = 0; levelB < levelCount; ++levelB) {
                    // Both surfaces are straight between neighbouring grid lines, so the widest
                    // gap on an edge lies on one of these lines and no point in between needs
                    // checking.
                    for (int along = first; along <= first + cellsPerBlock; ++along) {
                        const float gap = std::abs(edgeHeight(grid, a, levelA, rowEdge, line, along) -
                                                   edgeHeight(grid, b, levelB, rowEdge, line, along));
                        edgeGap = std::max(edgeGap, gap);
                    }
                }
            }
            widestGap = std::max(widestGap, edgeGap);
            // Each vertex must reach down by the widest gap of the whole edge, not just the gap at
            // its own place, so the lowered line stays below the neighbour's surface all along the
            // edge.
            for (int along = first; along <= first + cellsPerBlock; ++along) {
                const float depth = rowEdge ? skirtDepthAt(line, along) : skirtDepthAt(along, line);
                EXPECT_GE(depth, edgeGap) << "edge " << line << (rowEdge ? " row" : " column") << " at " << along;
                shallowest = std::min(shallowest, depth);
                deepest = std::max(deepest, depth);
            }
        }
    }
    // Without a real gap somewhere, the depth checks above would hold for skirts of no depth at
    // all.
    EXPECT_GT(widestGap, 0.0f);
    // Rules out one depth for the whole ground: flat edges must hang less than half as far as the
    // roughest ones.
    EXPECT_LT(shallowest, 0.5f * deepest);
}

TEST(TerrainLod, LevelFollowsDistanceWithinPixelLimit) {
    TerrainBlock block;
    for (const float error : {0.0f, 0.05f, 0.2f, 0.8f}) {
        // The levels differ only in their height error, which is what the choice of level is
        // tested on.
        block.levels.push_back(TerrainLevel{0, 6, 0, error});
    }
    struct Case {
        const char* what;
        float distance;
        float pixelsPerUnit;
        int level;
    };
    // The expected levels follow from error * pixelsPerUnit / distance against a limit of 1 pixel.
    // At 20 units, 0.05 * 400 / 20 is exactly 1 and still passes, so the limit itself is allowed.
    // At 100 units 0.8 would be 3.2 pixels, so level 2 is the coarsest that fits.
    const Case cases[] = {
        {"under the eye", 0.0f, 400.0f, 0},
        {"near: a twentieth of a unit is 2 pixels", 10.0f, 400.0f, 0},
        {"at 20 units it is 1 pixel", 20.0f, 400.0f, 1},
        {"at 100 units 0.2 is 0.8 pixels", 100.0f, 400.0f, 2},
        {"far away everything fits", 1000.0f, 400.0f, 3},
        {"a small viewport coarsens sooner", 100.0f, 100.0f, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(velkor::scene::levelFor(block, c.distance, c.pixelsPerUnit, 1.0f), c.level) << c.what;
    }
}

// Which block and level a range draws, and whether with its skirt.
struct DrawnBlock {
    // Points into lod.blocks, so it is valid only while that TerrainLod lives and its blocks are
    // not moved.
    const TerrainBlock* block = nullptr;
    int level = -1;
    bool skirted = false;
};

// Recovers what each range draws by matching its first index with the start of a level's run. The
// checks use EXPECT because the ASSERT macros return without a value, which a function with a
// result cannot do.
std::vector<DrawnBlock> drawnBlocks(const TerrainLod& lod, const std::vector<IndexRange>& ranges) {
    std::vector<DrawnBlock> drawn;
    for (const IndexRange& range : ranges) {
        for (const TerrainBlock& block : lod.blocks) {
            for (std::size_t level = 0; level < block.levels.size(); ++level) {
                const TerrainLevel& run = block.levels[level];
                if (run.firstIndex == range.firstIndex) {
                    // Addresses are compared, so the range's block number must lead to the very
                    // block whose run it starts.
                    EXPECT_EQ(&lod.blocks[range.block], &block) << "the range names its block";
                    // A longer count than the surface means the skirt is drawn with it, since the
                    // skirt follows directly in the index list.
                    drawn.push_back({&block, static_cast<int>(level), range.indexCount > run.surfaceIndexCount});
                    EXPECT_TRUE(range.indexCount == run.surfaceIndexCount ||
                                range.indexCount == run.surfaceIndexCount + run.skirtIndexCount);
                }
            }
        }
    }
    // A range that starts at no level adds no entry, so the counts would differ.
    EXPECT_EQ(drawn.size(), ranges.size()) << "every range starts a block's level";
    return drawn;
}

TEST(TerrainLod, ViewDrawsVisibleBlocksNearestFirstCoarserFarAwayWithSkirtsWhereLevelsMeet) {
    const TerrainGrid grid = hillyGrid();
    const TerrainLod lod = buildLod(grid);
    const glm::mat4 projection = velkor::scene::makeCameraProjection(4.0f / 3.0f);
    // Half the viewport height times the projection's vertical scale is how many pixels one unit
    // covers at distance 1, here for a viewport 240 pixels high. The absolute value keeps it
    // positive whichever way the projection turns y.
    const float pixelsPerUnit = 0.5f * 240.0f * std::abs(projection[1][1]);
    const velkor::scene::LodSettings settings{1.0f};

    struct Case {
        const char* view;
        glm::vec3 eye;
        glm::vec3 target;
        std::size_t fewestBlocks;
        std::size_t mostBlocks;
        bool firstUnderfoot;
    };
    // The corner eyes are at height 12, above the ground's highest possible 10, so even the block
    // underfoot lies at some distance. The overhead eye is 0.1 off the vertical to keep lookAt's
    // up direction from being parallel to its view.
    const Case cases[] = {
        {"high above, looking down on everything", {0, 120, 0.1f}, {0, 0, 0}, 16, 16, false},
        {"in a corner, looking out of the ground", {-30, 12, -30}, {-60, 12, -60}, 1, 3, true},
        {"in a corner, looking across", {-30, 12, -30}, {30, 0, 30}, 5, 16, true},
    };
    for (const Case& c : cases) {
        const velkor::scene::TerrainView view{projection * glm::lookAt(c.eye, c.target, glm::vec3(0, 1, 0)), c.eye,
                                              pixelsPerUnit};
        const std::vector<DrawnBlock> drawn = drawnBlocks(lod, velkor::scene::visibleRanges(lod, view, settings));
        EXPECT_GE(drawn.size(), c.fewestBlocks) << c.view;
        EXPECT_LE(drawn.size(), c.mostBlocks) << c.view;
        ASSERT_FALSE(drawn.empty()) << c.view;
        float lastDistance = 0.0f;
        for (const DrawnBlock& entry : drawn) {
            EXPECT_FALSE(velkor::scene::boxOutsideView(view.clipFromTerrain, entry.block->low, entry.block->high))
                << c.view;
            // Clamping the eye to the box gives the box's nearest point, so this is the distance
            // to the box, not to its centre. Under an eye at height 12, a block whose top is at 8
            // is 4 units away.
            const float distance = glm::length(glm::clamp(c.eye, entry.block->low, entry.block->high) - c.eye);
            // Equal distances are allowed, so blocks equally far away may come in either order.
            EXPECT_GE(distance, lastDistance) << c.view << ": nearest first";
            lastDistance = distance;
            // The level is the one its distance allows, and the block has a skirt exactly where
            // a neighbour (drawn or not) has another level.
            EXPECT_EQ(entry.level, velkor::scene::levelFor(*entry.block, distance, pixelsPerUnit, 1.0f)) << c.view;
            bool neighbourDiffers = false;
            for (const TerrainBlock& other : lod.blocks) {
                // A sum of 1 means the blocks share an edge. Diagonal neighbours give 2 and touch
                // only at a corner, and the block itself gives 0.
                const int apart = std::abs(other.column - entry.block->column) + std::abs(other.row - entry.block->row);
                const float otherDistance = glm::length(glm::clamp(c.eye, other.low, other.high) - c.eye);
                // The neighbour's level comes from its own distance even when it is out of view,
                // so turning the camera on the spot does not change which blocks need skirts.
                if (apart == 1 && velkor::scene::levelFor(other, otherDistance, pixelsPerUnit, 1.0f) != entry.level) {
                    neighbourDiffers = true;
                }
            }
            EXPECT_EQ(entry.skirted, neighbourDiffers) << c.view;
        }
        if (c.firstUnderfoot) {
            // The list runs nearest first, so its front must be the block whose x and z extent
            // holds the eye.
            const TerrainBlock& first = *drawn.front().block;
            EXPECT_TRUE(c.eye.x >= first.low.x && c.eye.x <= first.high.x && c.eye.z >= first.low.z &&
                        c.eye.z <= first.high.z)
                << c.view;
            EXPECT_EQ(drawn.front().level, 0) << c.view;
        }
    }

    // Looking across from a corner, the far blocks are drawn coarser than the one underfoot.
    const glm::vec3 eye{-30, 12, -30};
    const velkor::scene::TerrainView across{projection * glm::lookAt(eye, glm::vec3(30, 0, 30), glm::vec3(0, 1, 0)), eye,
                                            pixelsPerUnit};
    const std::vector<DrawnBlock> drawn = drawnBlocks(lod, velkor::scene::visibleRanges(lod, across, settings));
    ASSERT_FALSE(drawn.empty());
    // The last block is the farthest, so comparing the two ends is enough to show that detail
    // drops with distance.
    EXPECT_GT(drawn.back().level, drawn.front().level);
}

// The lit pass reads the full grid's normals and heights only for triangles off its surface:
// the runs of a view split into the finest levels' own triangles and the rest (coarser levels
// and every skirt), with no index lost or drawn twice and each part in the view's order.
TEST(TerrainLod, RunsSplitIntoTheFullGridsSurfaceAndWhatLiesOffIt) {
    const TerrainGrid grid = hillyGrid();
    const TerrainLod lod = buildLod(grid);
    const glm::mat4 projection = velkor::scene::makeCameraProjection(4.0f / 3.0f);
    const glm::vec3 eye{-30, 12, -30};
    const velkor::scene::TerrainView view{projection * glm::lookAt(eye, glm::vec3(30, 0, 30), glm::vec3(0, 1, 0)), eye,
                                          0.5f * 240.0f * std::abs(projection[1][1])};
    const std::vector<IndexRange> ranges = velkor::scene::visibleRanges(lod, view, velkor::scene::LodSettings{1.0f});
    const velkor::scene::GridRuns runs = velkor::scene::splitByGrid(lod, ranges);
    // Both parts must hold something, or the loop over them would leave one kind of triangle
    // unchecked.
    ASSERT_FALSE(runs.onGrid.empty());
    ASSERT_FALSE(runs.offGrid.empty());

    // Positions in the index list are collected one by one, not whole ranges, so it makes no
    // difference how the split cuts or joins ranges as long as each position appears exactly as
    // often as before.
    std::vector<std::uint32_t> drawn;
    std::vector<std::uint32_t> split;
    for (const IndexRange& range : ranges) {
        for (std::uint32_t i = 0; i < range.indexCount; ++i) {
            drawn.push_back(range.firstIndex + i);
        }
    }
    for (const auto* part : {&runs.onGrid, &runs.offGrid}) {
        std::uint32_t lastBlockOrder = 0;
        for (const IndexRange& range : *part) {
            // A block's place in the view is the position of its first range there. Parts are
            // matched by block number because a split range may start at another index than the
            // one it came from.
            const auto order =
                static_cast<std::uint32_t>(std::find_if(ranges.begin(), ranges.end(),
                                                        [&](const IndexRange& r) { return r.block == range.block; }) -
                                           ranges.begin());
            EXPECT_GE(order, lastBlockOrder) << "in the view's order";
            lastBlockOrder = order;
            const TerrainLevel& finest = lod.blocks[range.block].levels.front();
            // The range must lie wholly inside the finest level's surface. A range that runs on
            // into the skirt is not on the surface and would fail in the onGrid part.
            const bool onSurface = range.firstIndex >= finest.firstIndex &&
                                   range.firstIndex + range.indexCount <= finest.firstIndex + finest.surfaceIndexCount;
            EXPECT_EQ(onSurface, part == &runs.onGrid) << "block " << range.block;
            for (std::uint32_t i = 0; i < range.indexCount; ++i) {
                split.push_back(range.firstIndex + i);
            }
        }
    }
    std::sort(drawn.begin(), drawn.end());
    std::sort(split.begin(), split.end());
    EXPECT_EQ(split, drawn);
    // A finest block's skirt goes with what lies off the grid.
    const bool skirtOffGrid = std::any_of(runs.offGrid.begin(), runs.offGrid.end(), [&](const IndexRange& range) {
        // The skirt begins where the surface ends: 128 triangles take 384 indices, so it starts
        // 384 after the block's first index.
        const TerrainLevel& finest = lod.blocks[range.block].levels.front();
        return range.firstIndex == finest.firstIndex + finest.surfaceIndexCount;
    });
    EXPECT_TRUE(skirtOffGrid);
}

}  // namespace

namespace {

TEST(TerrainLod, LevelSurfacesCutIntoRunsWhereTheirCellsKeysChange) {
    const TerrainGrid grid = hillyGrid();
    const TerrainLod lod = buildLod(grid);
    // Block 5 lies inside the ground; the key is whether a cell reaches the block's right half.
    const std::uint32_t blockIndex = 5;
    const TerrainBlock& block = lod.blocks[blockIndex];
    // Block 5 covers columns 8 to 16, so the middle is 12. A cell ending at 12 gets key 0 and one
    // ending at 13 gets key 1.
    const int middle = (block.cells.firstColumn + block.cells.lastColumn) / 2;
    for (int level = 0; level < levelCount; ++level) {
        const TerrainLevel& run = block.levels[static_cast<std::size_t>(level)];
        EXPECT_EQ(velkor::scene::levelStartingAt(block, run.firstIndex), level);
        std::vector<velkor::scene::CellSpan> spans;
        const auto runs =
            velkor::scene::surfaceRunsByCell(lod, blockIndex, level, [&](const velkor::scene::CellSpan& span) {
                // Recording the spans inside the key function shows which cells are asked about;
                // one asked about twice would raise the covered sum below.
                spans.push_back(span);
                return static_cast<std::uint64_t>(span.lastColumn > middle ? 1 : 0);
            });
        // The spans tile the block's cells, a level's step on each side.
        const int step = 1 << level;
        int covered = 0;
        for (const velkor::scene::CellSpan& span : spans) {
            EXPECT_EQ(span.lastRow - span.firstRow, step);
            EXPECT_EQ(span.lastColumn - span.firstColumn, step);
            covered += step * step;
        }
        // Every level must cover the same 64 grid cells: 64 spans of 1 at level 0, down to one
        // span of 8 x 8 at level 3.
        EXPECT_EQ(covered,
                  (block.cells.lastColumn - block.cells.firstColumn) * (block.cells.lastRow - block.cells.firstRow));
        // One run a half row while the halves differ; the coarsest level is a single cell.
        const std::size_t expected =
            level + 1 < levelCount ? 2u * static_cast<std::size_t>((block.cells.lastRow - block.cells.firstRow) / step)
                                   : 1u;
        // Each row of cells goes from key 0 to key 1 and back at the next row, which gives 16, 8
        // and 4 runs. At level 3 the only cell reaches past the middle, so there is one run.
        EXPECT_EQ(runs.size(), expected) << "level " << level;
        std::uint32_t next = run.firstIndex;
        for (const velkor::scene::KeyedRange& keyed : runs) {
            // Each run must start where the one before ended, so the runs fill the level's surface
            // in index order and stop short of the skirt.
            EXPECT_EQ(keyed.range.firstIndex, next);
            EXPECT_EQ(keyed.range.block, blockIndex);
            next += keyed.range.indexCount;
        }
        EXPECT_EQ(next, run.firstIndex + run.surfaceIndexCount);
    }
    // Cells that all agree make one run: the rows follow each other in the index list.
    const auto whole = velkor::scene::surfaceRunsByCell(
        lod, blockIndex, 0, [](const velkor::scene::CellSpan&) { return std::uint64_t{7}; });
    ASSERT_EQ(whole.size(), 1u);
    // The key comes back as the function returned it, so callers can use it to tell the runs
    // apart.
    EXPECT_EQ(whole.front().key, 7u);
    EXPECT_EQ(whole.front().range.indexCount, block.levels[0].surfaceIndexCount);
    // A skirt starts no level.
    EXPECT_EQ(velkor::scene::levelStartingAt(block, block.levels[0].firstIndex + block.levels[0].surfaceIndexCount),
              std::nullopt);
}

}  // namespace
