/*
 * Reduces each three-byte pixel to its largest byte, so 10, 200, 30 becomes 200.
 */
#include "scene/brightest_channel.h"

#include <algorithm>

namespace velkor::scene {

std::vector<std::uint8_t> brightestChannel(const unsigned char* bits, unsigned width, unsigned height, unsigned pitch) {
    std::vector<std::uint8_t> brightest(static_cast<std::size_t>(width) * height);
    for (unsigned row = 0; row < height; ++row) {
        // Both row starts come from the row number, which skips any padding: at width 3 and pitch
        // 12, row 1 is read from byte 12 and written at 3.
        const unsigned char* pixel = bits + static_cast<std::size_t>(row) * pitch;
        std::uint8_t* out = brightest.data() + static_cast<std::size_t>(row) * width;
        for (unsigned column = 0; column < width; ++column, pixel += 3) {
            out[column] = std::max({pixel[0], pixel[1], pixel[2]});
        }
    }
    return brightest;
}

}  // namespace velkor::scene
