#pragma once
// An 8-bit colour picture as the benchmarks and picture checks hold it.

#include <cstdint>
#include <vector>

namespace velkor {

// An 8-bit RGB picture, rows from the top, tightly packed.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    const std::uint8_t* at(int x, int y) const { return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 3; }
};

// Tightly packed 8-bit RGB rows given bottom row first, as glReadPixels returns them.
RgbImage rgbFromBottomUp(const std::uint8_t* rgb, int width, int height);

}  // namespace velkor
