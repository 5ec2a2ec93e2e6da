/*
 * Checks how a pixel plane is shrunk level by level and how those levels become compressed blocks.
 * The planes are filled by hand with known bytes, so sizes and averages can be compared exactly,
 * and the tests create no GL context. The chain tests fix the sizes and the rounding; the
 * compression test then relies on the same halving for the sides of its levels.
 */
#include "scene/mip_chain.h"
#include "scene/texture_compression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using velkor::scene::ByteEncoding;
using velkor::scene::PixelPlane;

TEST(MipChain, EachLevelHalvesTheSidesDownToOneByOne) {
    struct Case {
        unsigned width, height;
        unsigned halfWidth, halfHeight;
        std::size_t levels;  // as GL counts them: 1 + log2 of the longer side
    };
    // A side is halved by whole-number division but stops at 1: 5 x 3 gives 2 x 1, and 1 x 4 gives
    // 1 x 2. The longer side sets the count: 724, 362, 181, 90, 45, 22, 11, 5, 2, 1 makes 10
    // levels.
    const Case cases[] = {{8, 8, 4, 4, 4}, {5, 3, 2, 1, 3}, {1, 4, 1, 2, 3}, {1, 1, 1, 1, 1}, {512, 724, 256, 362, 10}};
    for (const Case& c : cases) {
        const PixelPlane plane{c.width, c.height, 1, std::vector<std::uint8_t>(c.width * c.height, 9)};
        const PixelPlane half = velkor::scene::halved(plane, ByteEncoding::Linear);
        EXPECT_EQ(half.width, c.halfWidth) << c.width << " x " << c.height;
        EXPECT_EQ(half.height, c.halfHeight) << c.width << " x " << c.height;
        EXPECT_EQ(half.bytes, std::vector<std::uint8_t>(c.halfWidth * c.halfHeight, 9));
        const std::vector<PixelPlane> chain = velkor::scene::mipChain(plane, ByteEncoding::Linear);
        EXPECT_EQ(chain.size(), c.levels) << c.width << " x " << c.height;
        EXPECT_EQ(chain.back().bytes.size(), 1u);
    }
}

TEST(MipChain, SrgbPicturesAreAveragedInLinearLight) {
    // Black and white side by side: half the light, which sRGB writes as 188, not 128.
    const PixelPlane plane{2, 2, 3, {0, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 0}};
    EXPECT_EQ(velkor::scene::halved(plane, ByteEncoding::Linear).bytes, (std::vector<std::uint8_t>{128, 128, 128}));
    EXPECT_EQ(velkor::scene::halved(plane, ByteEncoding::Srgb).bytes, (std::vector<std::uint8_t>{188, 188, 188}));
    // Each pixel averages the two by two it covers, each channel on its own: the two pairs, then
    // the two halves, each rounded up as GL's own mip-maps are.
    const PixelPlane mixed{2, 2, 3, {10, 0, 200, 20, 0, 200, 30, 100, 200, 40, 100, 201}};
    // The third channel pins the two-step rounding: its pairs give 200 and 200.5, taken up to 201,
    // and their mean 200.5 becomes 201 again. One average over all four would be 200.25 and end at
    // 200.
    EXPECT_EQ(velkor::scene::halved(mixed, ByteEncoding::Linear).bytes, (std::vector<std::uint8_t>{25, 50, 201}));
}

TEST(TextureCompression, LevelsFollowTheRecipe) {
    using velkor::scene::ImageUse;
    const PixelPlane plane{8, 4, 3, std::vector<std::uint8_t>(8 * 4 * 3, 60)};
    const auto withoutMipmaps = velkor::scene::compressedLevels(plane, {ImageUse::SrgbColour, false});
    ASSERT_EQ(withoutMipmaps.size(), 1u);
    EXPECT_EQ(withoutMipmaps[0].blocks.size(), 2u * 8u);
    const auto withMipmaps = velkor::scene::compressedLevels(plane, {ImageUse::LinearColour, true});
    ASSERT_EQ(withMipmaps.size(), 4u);
    const unsigned sides[4][2] = {{8, 4}, {4, 2}, {2, 1}, {1, 1}};
    for (std::size_t level = 0; level < 4; ++level) {
        EXPECT_EQ(withMipmaps[level].width, sides[level][0]);
        EXPECT_EQ(withMipmaps[level].height, sides[level][1]);
        // A block covers 4 x 4 pixels in 8 bytes. The 8 x 4 level fills two, and the smaller ones
        // still take a whole block each, even for a single pixel.
        EXPECT_EQ(withMipmaps[level].blocks.size(), level == 0 ? 16u : 8u);
    }
    EXPECT_EQ(velkor::scene::channelsFor(ImageUse::SrgbColour), velkor::scene::PlaneChannels::RedGreenBlue);
    EXPECT_EQ(velkor::scene::channelsFor(ImageUse::RedChannel), velkor::scene::PlaneChannels::Red);
    EXPECT_EQ(velkor::scene::channelsFor(ImageUse::BrightestChannel), velkor::scene::PlaneChannels::Brightest);
}

}  // namespace
