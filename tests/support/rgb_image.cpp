/*
 * Turns a bottom-up RGB buffer into a top-down picture, copying whole rows.
 */
#include "tests/support/rgb_image.h"

#include <algorithm>

namespace velkor {

RgbImage rgbFromBottomUp(const std::uint8_t* rgb, int width, int height) {
    RgbImage picture{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; ++y) {
        // With height 3, output row 0 takes input row 2 and row 1 stays in the middle.
        std::copy_n(rgb + static_cast<std::size_t>(height - 1 - y) * rowBytes, rowBytes,
                    picture.pixels.begin() + static_cast<std::ptrdiff_t>(y * rowBytes));
    }
    return picture;
}

}  // namespace velkor
