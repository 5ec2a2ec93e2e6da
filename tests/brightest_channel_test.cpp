#include "scene/brightest_channel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Two rows of two pixels, each row padded to eight bytes as FreeImage pads to four.
TEST(BrightestChannel, KeepsEachPixelsLargestByteAndDropsThePadding) {
    const std::vector<unsigned char> bits = {
        10, 200, 30,  255, 0, 0,   9, 9,  // blue-green-red, then padding
        0,  0,   0,   7,   8, 90,  9, 9,
    };
    EXPECT_EQ(velkor::scene::brightestChannel(bits.data(), 2, 2, 8), (std::vector<std::uint8_t>{200, 255, 0, 90}));
}

}  // namespace
