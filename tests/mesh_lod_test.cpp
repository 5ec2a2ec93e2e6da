/*
 * Checks how a mesh is simplified into coarser levels and how one of them is picked for drawing.
 * meshLevels puts the index runs of the levels one after another in a single list, all pointing
 * into the vertices of the full mesh, and gives each run an error. meshLevelFor then weighs that
 * error against scale and distance. A generated wavy sheet supplies the input for the simplifier.
 */
#include "scene/mesh_lod.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

using velkor::scene::MeshLevel;
using velkor::scene::MeshLevels;

namespace {

// A gently waved square of n x n cells whose every triangle has vertices of its own (as the
// models give each face its own normal and texture coordinates).
struct FacetedSheet {
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<std::uint32_t> indices;
};

// A sheet of n cells a side has 6 * n * n vertices and as many indices: 3456 for n = 24, in 1152
// triangles.
FacetedSheet facetedSheet(int n) {
    FacetedSheet sheet;
    const auto height = [](int x, int z) {
        return 0.3f * std::sin(0.4f * static_cast<float>(x)) * std::cos(0.3f * static_cast<float>(z));
    };
    const auto corner = [&](int x, int z) {
        sheet.positions.insert(sheet.positions.end(), {static_cast<float>(x), height(x, z), static_cast<float>(z)});
        sheet.normals.insert(sheet.normals.end(), {0.0f, 1.0f, 0.0f});
        // The size before the push is the number of the vertex just added, so no index is used
        // twice and neighbouring triangles share positions but no vertices.
        sheet.indices.push_back(static_cast<std::uint32_t>(sheet.indices.size()));
    };
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            corner(x, z), corner(x, z + 1), corner(x + 1, z);
            corner(x + 1, z), corner(x, z + 1), corner(x + 1, z + 1);
        }
    }
    return sheet;
}

TEST(MeshLod, CoarserLevelsFollowTheFullMeshOverItsOwnVertices) {
    const FacetedSheet sheet = facetedSheet(24);
    const MeshLevels detail = velkor::scene::meshLevels(sheet.indices, sheet.positions, sheet.normals);
    ASSERT_GE(detail.levels.size(), 3u) << "faces with vertices of their own are still simplified";
    EXPECT_EQ(detail.levels[0].firstIndex, 0u);
    EXPECT_EQ(detail.levels[0].indexCount, sheet.indices.size());
    EXPECT_EQ(detail.levels[0].error, 0.0f);
    const std::size_t vertexCount = sheet.positions.size() / 3;
    for (std::size_t i = 1; i < detail.levels.size(); ++i) {
        const MeshLevel& level = detail.levels[i];
        const MeshLevel& finer = detail.levels[i - 1];
        EXPECT_EQ(level.firstIndex, finer.firstIndex + finer.indexCount) << "runs follow each other";
        EXPECT_EQ(level.indexCount % 3, 0u);
        // A level has to drop at least a quarter of the finer one's indices, or it would not be
        // worth keeping.
        EXPECT_LE(level.indexCount, finer.indexCount * 3 / 4) << "level " << i;
        EXPECT_GE(level.error, finer.error);
        // The simplifier moves the surface by at most a quarter of the mesh's size (24 units).
        EXPECT_LT(level.error, 6.0f);
        for (std::uint32_t k = level.firstIndex; k < level.firstIndex + level.indexCount; ++k) {
            // No vertices are added for coarser levels, so their indices must stay within the
            // original ones.
            ASSERT_LT(detail.indices[k], vertexCount);
        }
    }
    // The last run ends exactly at the end of the list, leaving no indices that belong to no
    // level.
    EXPECT_EQ(detail.indices.size(), detail.levels.back().firstIndex + detail.levels.back().indexCount);
}

TEST(MeshLod, BrokenOrTinyMeshesKeepOnlyTheirFullLevel) {
    const FacetedSheet sheet = facetedSheet(2);
    std::vector<std::uint32_t> pastTheEnd = sheet.indices;
    // The sheet has just 24 vertices, so index 1000 names none of them.
    pastTheEnd.back() = 1000;
    const std::vector<float> noNormals;
    for (const MeshLevels& detail :
         {velkor::scene::meshLevels(pastTheEnd, sheet.positions, sheet.normals),
          velkor::scene::meshLevels(sheet.indices, sheet.positions, noNormals),
          velkor::scene::meshLevels({0, 1, 2}, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1, 0, 0, 1, 0, 0, 1}),
          velkor::scene::meshLevels({}, {}, {})}) {
        ASSERT_EQ(detail.levels.size(), 1u);
        // The single level spans the whole index list, even when that list is empty.
        EXPECT_EQ(detail.levels[0].indexCount, detail.indices.size());
    }
}

TEST(MeshLod, LevelFollowsTheErrorSeenFromTheEye) {
    const std::vector<MeshLevel> levels = {{0, 300, 0.0f}, {300, 60, 0.01f}, {360, 12, 0.1f}};
    struct Case {
        float scale;
        float distance;
        float pixelsPerUnit;
        std::uint32_t firstIndex;
    };
    // 0.01 units cover a pixel at 10 units with 1000 pixels a unit; 0.1 units at 100.
    const Case cases[] = {
        {1.0f, 5.0f, 1000.0f, 0},     {1.0f, 10.0f, 1000.0f, 300},  {1.0f, 99.0f, 1000.0f, 300},
        {1.0f, 100.0f, 1000.0f, 360}, {2.0f, 100.0f, 1000.0f, 300}, {1.0f, 0.0f, 1000.0f, 0},
        {1.0f, 1e6f, 0.0f, 0},
    };
    // A level fits while error * scale * pixelsPerUnit / distance is at most 1 pixel. At scale 2
    // and distance 100 the coarsest gives 0.1 * 2 * 1000 / 100 = 2, so the middle one, at 0.2, is
    // taken. A distance or pixel density of 0 falls back to the full mesh.
    for (const Case& c : cases) {
        EXPECT_EQ(velkor::scene::meshLevelFor(levels, c.scale, c.distance, c.pixelsPerUnit, 1.0f).firstIndex,
                  c.firstIndex)
            << "scale " << c.scale << " distance " << c.distance << " pixels a unit " << c.pixelsPerUnit;
    }
    // Without levels the result is an empty run, so there is nothing to draw and no access past
    // the list.
    EXPECT_EQ(velkor::scene::meshLevelFor({}, 1.0f, 1e6f, 1000.0f, 1.0f).indexCount, 0u);
}

}  // namespace
