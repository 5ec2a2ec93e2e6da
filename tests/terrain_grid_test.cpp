/*
 * Checks how height samples become a ground mesh and how image files become height samples. The
 * mesh tests make samples in memory, pass them through buildTerrainGrid and compare vertex
 * placement, winding, texture coordinates and normals with values worked out by hand. The image
 * tests write small files into a folder of their own, load them back with loadHeightSamples and
 * expect either the written greys or an empty result.
 */
#include "scene/height_samples.h"
#include "scene/tangent_space.h"
#include "scene/terrain_grid.h"
#include "tests/support/test_images.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using velkor::scene::buildTerrainGrid;
using velkor::scene::HeightSamples;
using velkor::scene::makeHeightSamples;
using velkor::scene::TerrainGrid;
using velkor::scene::TerrainSize;

namespace {

// Position checks multiply this by the ground's size, so on a side of 430 the tolerance is 0.0043.
constexpr float eps = 1e-5f;

// The arena's terrain settings.
const TerrainSize arena{100.0f, 430.0f, 20.0f, 430.0f};

HeightSamples flat(int width, int height, int value = 0) {
    return makeHeightSamples(width, height, [value](int, int) { return value; });
}

struct GridSizeCase {
    int width;
    int height;
};

class TerrainGridSizes : public ::testing::TestWithParam<GridSizeCase> {};

TEST_P(TerrainGridSizes, CountsAndEdges) {
    // For 3 x 5 samples this expects 15 vertices, 2 * 2 * 4 = 16 triangles and 48 indices.
    const auto [w, h] = GetParam();
    const TerrainGrid grid = buildTerrainGrid(flat(w, h), arena);
    // These sizes are asserted, not just expected, because the code below calls front and back and
    // reads normals by position index.
    ASSERT_EQ(grid.positions.size(), static_cast<std::size_t>(w * h));
    ASSERT_EQ(grid.normals.size(), grid.positions.size());
    ASSERT_EQ(grid.texCoords.size(), grid.positions.size());
    EXPECT_EQ(grid.triangleCount(), static_cast<std::size_t>(2 * (w - 1) * (h - 1)));
    EXPECT_EQ(grid.indices.size(), static_cast<std::size_t>(6 * (w - 1) * (h - 1)));
    for (const std::uint32_t index : grid.indices) {
        EXPECT_LT(index, grid.positions.size());
    }

    // The grid starts at -size / 2 and stops one cell short of +size / 2.
    const glm::vec3 first = grid.positions.front();
    const glm::vec3 last = grid.positions.back();
    EXPECT_NEAR(first.x, -arena.sizeX / 2, eps * arena.sizeX);
    EXPECT_NEAR(first.z, -arena.sizeZ / 2, eps * arena.sizeZ);
    // With two columns the last vertex lies at 430 * (0.5 - 1/2) = 0, so the mesh covers only the
    // -x half; with 64 columns it reaches about 208.3 of 215.
    EXPECT_NEAR(last.x, arena.sizeX * (0.5f - 1.0f / static_cast<float>(w)), eps * arena.sizeX);
    EXPECT_NEAR(last.z, arena.sizeZ * (0.5f - 1.0f / static_cast<float>(h)), eps * arena.sizeZ);

    // Texture coordinates run from 0 to repeat * (n - 1) / n.
    EXPECT_EQ(grid.texCoords.front(), glm::vec2(0.0f));
    EXPECT_NEAR(grid.texCoords.back().x, arena.textureRepeat * static_cast<float>(w - 1) / static_cast<float>(w), 1e-4f);
    EXPECT_NEAR(grid.texCoords.back().y, arena.textureRepeat * static_cast<float>(h - 1) / static_cast<float>(h), 1e-4f);

    // Flat ground: every normal is +y, every tangent along +x and bitangent along +z.
    for (std::size_t k = 0; k < grid.positions.size(); ++k) {
        EXPECT_NEAR(grid.normals[k].y, 1.0f, eps);
        // Normalized first, so the check is on direction alone and the tangents may have any
        // length but zero.
        EXPECT_NEAR(glm::normalize(grid.tangents[k]).x, 1.0f, eps);
        EXPECT_NEAR(glm::normalize(grid.bitangents[k]).z, 1.0f, eps);
    }
}

// 2 x 2 is the smallest grid that has a cell. The uneven 3 x 5 and 7 x 4 would show width and
// height being swapped, since the last vertex would then land elsewhere.
INSTANTIATE_TEST_SUITE_P(Sizes, TerrainGridSizes,
                         ::testing::Values(GridSizeCase{2, 2}, GridSizeCase{3, 5}, GridSizeCase{7, 4},
                                           GridSizeCase{64, 64}));

TEST(TerrainGrid, TwoByTwoGivesTheTwoTrianglesOfTheCell) {
    const TerrainGrid grid = buildTerrainGrid(flat(2, 2), arena);
    // Vertices 0 and 1 are the -z row, 2 and 3 the +z row. Both triangles share the diagonal 0-3
    // and run counter-clockwise seen from above, so their faces point to +y.
    EXPECT_EQ(grid.indices, (std::vector<std::uint32_t>{0, 3, 1, 0, 2, 3}));
}

TEST(TerrainGrid, HeightsScaleFromBlackToWhite) {
    // Row 0 (the image's bottom row) lies at the -z edge.
    const HeightSamples samples = makeHeightSamples(3, 2, [](int row, int column) { return row == 0 ? column * 127 : 255; });
    const TerrainGrid grid = buildTerrainGrid(samples, arena);
    EXPECT_FLOAT_EQ(grid.positions[0].y, 0.0f);
    // Samples 0, 127 and 254 of 255 give heights of 0, about 9.96 and about 19.92 in the 20 unit
    // range. Vertex 3 is the first of row 1, as the grid is three wide.
    EXPECT_FLOAT_EQ(grid.positions[1].y, 20.0f * 127.0f / 255.0f);
    EXPECT_FLOAT_EQ(grid.positions[2].y, 20.0f * 254.0f / 255.0f);
    EXPECT_FLOAT_EQ(grid.positions[3].y, 20.0f);
    EXPECT_LT(grid.positions[0].z, grid.positions[3].z);
}

TEST(TerrainGrid, NormalsLeanAwayFromTheRise) {
    // Ground that rises along +x by one grey step a column.
    const TerrainSize size{1.0f, 10.0f, 255.0f, 10.0f};
    // A height range of 255 makes one grey step one unit high, and 10 units over 10 columns makes
    // each column one unit wide.
    const TerrainGrid grid = buildTerrainGrid(makeHeightSamples(10, 10, [](int, int column) { return column; }), size);
    // Slope 1 in 1 (rise 1 per 1-unit column): the normal is (-1, 1, 0) / sqrt 2.
    const glm::vec3 inner = grid.normals[5 * 10 + 5];
    // Vertex 55 is row 5, column 5, with neighbours on all four sides, so the way edge vertices
    // are treated has no part in the result.
    EXPECT_NEAR(inner.x, -0.70710678f, 1e-5f);
    EXPECT_NEAR(inner.y, 0.70710678f, 1e-5f);
    EXPECT_NEAR(inner.z, 0.0f, 1e-5f);
}

TEST(TerrainGrid, TooNarrowGridHasNoTrianglesAndUpwardNormals) {
    // One column leaves no cell, 2 * 0 * 3 triangles, so no face can supply a normal and the
    // vertices must get straight up.
    const TerrainGrid grid = buildTerrainGrid(flat(1, 4), arena);
    EXPECT_TRUE(grid.indices.empty());
    for (const glm::vec3& normal : grid.normals) {
        EXPECT_EQ(normal, glm::vec3(0, 1, 0));
    }
}

TEST(FaceTangents, TextureCoordinatesWithoutAreaGiveNoDirection) {
    // The triangle itself has area; only its texture coordinates coincide. Solving for the tangent
    // would divide by their zero determinant, so exact zero vectors are expected in place of
    // infinities or NaN.
    const auto frame = velkor::scene::faceTangents({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0}, {0, 0}, {0, 0});
    EXPECT_EQ(frame.tangent, glm::vec3(0.0f));
    EXPECT_EQ(frame.bitangent, glm::vec3(0.0f));
}

class HeightImages : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder's name, so one test's TearDown does not delete the
        // files of another running beside it.
        dir = std::filesystem::temp_directory_path() /
              ("velkor_heights_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    // GoogleTest calls this after a failed ASSERT in the test body too, so the folder does not
    // stay behind.
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string path(const std::string& name) const { return (dir / name).string(); }

    std::filesystem::path dir;
};

// A width that is not a multiple of four pads every row of the image.
TEST_F(HeightImages, GreyImageWithPaddedRowsIsReadPixelByPixel) {
    const std::string file = path("odd.png");
    // Five one-byte pixels are padded to 8 bytes a row, so a reader that ignored the padding would
    // take a filler byte for pixel (1, 0) instead of 50. The 15 values all differ and end at 104,
    // so any mix-up of pixels shows.
    ASSERT_TRUE(velkor::test::writeImage(file, 5, 3, 8, [](int row, int column, std::uint8_t* p) {
        *p = static_cast<std::uint8_t>(row * 50 + column);
    }));
    const auto samples = velkor::scene::loadHeightSamples(file);
    ASSERT_TRUE(samples.has_value());
    ASSERT_EQ(samples->width, 5);
    ASSERT_EQ(samples->height, 3);
    ASSERT_EQ(samples->values.size(), 15u);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 5; ++column) {
            EXPECT_EQ(samples->at(row, column), row * 50 + column) << row << "," << column;
        }
    }
}

TEST_F(HeightImages, ColourImagesBecomeGrey) {
    for (const int bits : {24, 32}) {
        const std::string file = path("colour" + std::to_string(bits) + ".png");
        ASSERT_TRUE(velkor::test::writeImage(file, 7, 2, bits, [bits](int row, int column, std::uint8_t* p) {
            const auto grey = static_cast<std::uint8_t>(row == 0 ? 255 : column * 30);
            // With three equal channels neither their order nor the weights of a grey conversion
            // that sum to one change the result, apart from rounding, which the tolerance of 1
            // below allows for.
            p[0] = p[1] = p[2] = grey;
            if (bits == 32) {
                p[3] = 255;
            }
        }));
        const auto samples = velkor::scene::loadHeightSamples(file);
        ASSERT_TRUE(samples.has_value()) << bits;
        EXPECT_EQ(samples->width, 7);
        EXPECT_EQ(samples->at(0, 3), 255) << bits;
        EXPECT_NEAR(samples->at(1, 6), 180, 1) << bits;
    }
}

TEST_F(HeightImages, MissingOrBrokenFilesGiveNothing) {
    EXPECT_FALSE(velkor::scene::loadHeightSamples(path("missing.png")).has_value());
    const std::string broken = path("broken.png");
    std::FILE* f = std::fopen(broken.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The text begins with the eight byte PNG signature, so the file passes for a PNG by its first
    // bytes and has to be refused when the rest is decoded.
    std::fputs("\x89PNG\r\n\x1a\n not really", f);
    // Closing writes out the buffered bytes, so the loader sees the whole text.
    std::fclose(f);
    EXPECT_FALSE(velkor::scene::loadHeightSamples(broken).has_value());
}

}  // namespace
