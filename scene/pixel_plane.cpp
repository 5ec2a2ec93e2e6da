/*
 * Copies images whose rows may end in padding into tightly packed planes, either byte for byte or
 * reduced to the chosen channels of a blue-green-red picture. Rows keep their memory order, and
 * the result owns its bytes.
 */
#include "scene/pixel_plane.h"

#include <algorithm>

namespace velkor::scene {

PixelPlane withoutPadding(const unsigned char* bits, unsigned width, unsigned height, unsigned pitch,
                          unsigned channels) {
    PixelPlane plane{width, height, channels, {}};
    // The pitch must be at least this long: three pixels of three channels take 9 bytes, so a
    // pitch of 12 skips 3.
    const std::size_t row = static_cast<std::size_t>(width) * channels;
    plane.bytes.resize(row * height);
    for (unsigned y = 0; y < height; ++y) {
        std::copy_n(bits + static_cast<std::size_t>(y) * pitch, row, plane.bytes.data() + y * row);
    }
    return plane;
}

PixelPlane planeOf(const unsigned char* bits, unsigned width, unsigned height, unsigned pitch, PlaneChannels channels) {
    PixelPlane plane{width, height, channels == PlaneChannels::RedGreenBlue ? 3u : 1u, {}};
    plane.bytes.resize(static_cast<std::size_t>(width) * height * plane.channels);
    std::uint8_t* out = plane.bytes.data();
    for (unsigned row = 0; row < height; ++row) {
        // Each row starts afresh from the pitch, as the previous one stopped before its padding.
        const unsigned char* pixel = bits + static_cast<std::size_t>(row) * pitch;
        for (unsigned column = 0; column < width; ++column, pixel += 3) {
            // Each case must write exactly plane.channels bytes, or the output pointer leaves step
            // with the size set above.
            switch (channels) {
            case PlaneChannels::RedGreenBlue:
                *out++ = pixel[2];
                *out++ = pixel[1];
                *out++ = pixel[0];
                break;
            case PlaneChannels::Red:
                *out++ = pixel[2];
                break;
            case PlaneChannels::Brightest:
                *out++ = std::max({pixel[0], pixel[1], pixel[2]});
                break;
            }
        }
    }
    return plane;
}

}  // namespace velkor::scene
