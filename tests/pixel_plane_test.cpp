/*
 * Checks that image rows are copied into a tightly packed plane, with the padding at each row's
 * end left out and either chosen channels or all bytes kept.
 */
#include "scene/pixel_plane.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using velkor::scene::PlaneChannels;

// Two rows of two pixels, each row padded to eight bytes as FreeImage pads to four.
TEST(PixelPlane, KeepsTheChosenChannelsOfEachPixelAndDropsThePadding) {
    const std::vector<unsigned char> bits = {
        10, 200, 30, 255, 0, 0,  9, 9,  // blue-green-red, then padding
        0,  0,   0,  7,   8, 90, 9, 9,
    };
    struct Case {
        PlaneChannels channels;
        unsigned perPixel;
        std::vector<std::uint8_t> bytes;
    };
    // Blue comes first in the source, so the pixel 10, 200, 30 has brightest 200 and red 30, and
    // turns into 30, 200, 10.
    const Case cases[] = {
        {PlaneChannels::Brightest, 1, {200, 255, 0, 90}},
        {PlaneChannels::Red, 1, {30, 0, 0, 90}},
        {PlaneChannels::RedGreenBlue, 3, {30, 200, 10, 0, 0, 255, 0, 0, 0, 90, 8, 7}},
    };
    for (const Case& c : cases) {
        const velkor::scene::PixelPlane plane = velkor::scene::planeOf(bits.data(), 2, 2, 8, c.channels);
        EXPECT_EQ(plane.width, 2u);
        EXPECT_EQ(plane.height, 2u);
        EXPECT_EQ(plane.channels, c.perPixel);
        EXPECT_EQ(plane.bytes, c.bytes);
    }
}

TEST(PixelPlane, RowsKeptAsTheyAreLoseOnlyTheirPadding) {
    const std::vector<unsigned char> bits = {1,  2,  3,  4,  5,  6,  7,  8,  9, 9, 9, 9,
                                             10, 11, 12, 13, 14, 15, 16, 17, 9, 9, 9, 9};
    // Two pixels of four channels use 8 of each row's 12 bytes; the four 9s go, and the channel
    // order stays.
    const velkor::scene::PixelPlane plane = velkor::scene::withoutPadding(bits.data(), 2, 2, 12, 4);
    EXPECT_EQ(plane.channels, 4u);
    EXPECT_EQ(plane.bytes, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17}));
}

}  // namespace
