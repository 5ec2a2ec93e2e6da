#include "scene/relief_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using velkor::scene::PixelPlane;
using velkor::scene::reliefLevels;
using velkor::scene::reliefMap;

PixelPlane plane(unsigned width, unsigned height, unsigned channels, std::vector<std::uint8_t> bytes) {
    return PixelPlane{width, height, channels, std::move(bytes)};
}

std::vector<std::uint8_t> texel(const PixelPlane& relief, unsigned x, unsigned y) {
    const auto first = relief.bytes.begin() + (y * relief.width + x) * 3;
    return {first, first + 3};
}

// A flat normal map, bytes as the content's pictures store "straight up".
PixelPlane flatNormals(unsigned width, unsigned height) {
    std::vector<std::uint8_t> bytes;
    for (unsigned i = 0; i < width * height; ++i) {
        bytes.insert(bytes.end(), {128, 128, 255});
    }
    return plane(width, height, 3, bytes);
}

TEST(ReliefMap, BumpHeightsTiltTheNormalAwayFromTheirRise) {
    // Heights rise by 51 (0.2) a texel across and stay along the rows; the last column's
    // neighbour is the first, so there the heights fall by 0.4.
    const PixelPlane bumps = plane(3, 2, 1, {0, 51, 102, 0, 51, 102});
    const PixelPlane relief = reliefMap(flatNormals(3, 2), bumps);
    ASSERT_EQ(relief.width, 3u);
    ASSERT_EQ(relief.height, 2u);
    ASSERT_EQ(relief.channels, 3u);
    // A slope of 1.5 x 0.2 = 0.3: normalize(-0.3, 0, 1) = (-0.287, 0, 0.958).
    EXPECT_EQ(texel(relief, 0, 0), (std::vector<std::uint8_t>{91, 128, 250}));
    EXPECT_EQ(texel(relief, 1, 1), (std::vector<std::uint8_t>{91, 128, 250}));
    // Falling by 0.4 a texel: normalize(0.6, 0, 1) = (0.514, 0, 0.857).
    EXPECT_EQ(texel(relief, 2, 0), (std::vector<std::uint8_t>{193, 128, 237}));
}

TEST(ReliefMap, RowsTiltTheSecondAxis) {
    const PixelPlane bumps = plane(1, 2, 1, {0, 51});
    const PixelPlane relief = reliefMap(flatNormals(1, 2), bumps);
    EXPECT_EQ(texel(relief, 0, 0), (std::vector<std::uint8_t>{128, 91, 250}));
    EXPECT_EQ(texel(relief, 0, 1), (std::vector<std::uint8_t>{128, 165, 249}));
}

TEST(ReliefMap, MissingOrBlackPicturesReadFlat) {
    const std::vector<std::uint8_t> up = {128, 128, 255};
    const PixelPlane none;
    // Without bump heights the normal map's own normals stay (the tilted one normalised).
    const PixelPlane tilted = plane(2, 1, 3, {0, 0, 0, 218, 128, 218});
    const PixelPlane alone = reliefMap(tilted, none);
    EXPECT_EQ(texel(alone, 0, 0), up);
    EXPECT_EQ(texel(alone, 1, 0), (std::vector<std::uint8_t>{218, 128, 218}));
    // Without a normal map the bump heights tilt a flat surface, at their own size.
    const PixelPlane bumpsOnly = reliefMap(none, plane(2, 1, 1, {0, 51}));
    ASSERT_EQ(bumpsOnly.width, 2u);
    EXPECT_EQ(texel(bumpsOnly, 0, 0), (std::vector<std::uint8_t>{91, 128, 250}));
    EXPECT_TRUE(reliefMap(none, none).bytes.empty());
    // A plane too short for its size counts as missing.
    EXPECT_TRUE(reliefMap(plane(2, 2, 3, {1, 2, 3}), none).bytes.empty());
}

TEST(ReliefMap, BumpsOfAnotherSizeAreReadAtTheNearestTexel) {
    // One bump texel for each two relief texels across: the slope is the bump texels'.
    const PixelPlane relief = reliefMap(flatNormals(4, 1), plane(2, 1, 1, {0, 51}));
    ASSERT_EQ(relief.width, 4u);
    EXPECT_EQ(texel(relief, 0, 0), texel(relief, 1, 0));
    EXPECT_EQ(texel(relief, 0, 0), (std::vector<std::uint8_t>{91, 128, 250}));
    EXPECT_EQ(texel(relief, 2, 0), (std::vector<std::uint8_t>{165, 128, 249}));
}

TEST(ReliefMap, SmallerLevelsTakeTheirOwnHeightsWithTheSlopeWeakened) {
    // Heights in two steps: the half-size level holds 0 and 102 (0.4), a rise of 0.4 a texel of
    // its own, weakened by the square root of one half.
    const PixelPlane bumps = plane(4, 1, 1, {0, 0, 102, 102});
    const std::vector<PixelPlane> levels = reliefLevels(flatNormals(4, 1), bumps);
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[0].bytes, reliefMap(flatNormals(4, 1), bumps).bytes);
    ASSERT_EQ(levels[1].width, 2u);
    EXPECT_EQ(texel(levels[1], 0, 0), (std::vector<std::uint8_t>{78, 128, 245}));
    EXPECT_EQ(texel(levels[1], 1, 0), (std::vector<std::uint8_t>{178, 128, 245}));
    // One texel has no neighbour but itself: flat.
    ASSERT_EQ(levels[2].width, 1u);
    EXPECT_EQ(texel(levels[2], 0, 0), (std::vector<std::uint8_t>{128, 128, 255}));
    // Without either picture there is no relief; without bump heights the levels are the
    // normal map's own.
    EXPECT_TRUE(reliefLevels(PixelPlane{}, PixelPlane{}).empty());
    EXPECT_EQ(reliefLevels(flatNormals(2, 2), PixelPlane{}).size(), 2u);
}

}  // namespace
