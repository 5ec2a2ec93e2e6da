#pragma once
// Pixels as the texture compressor takes them: rows without padding, only the channels that
// are kept.

#include <cstdint>
#include <vector>

namespace velkor::scene {

// Pixels row after row without padding, `channels` bytes a pixel (red, green, blue for three).
struct PixelPlane {
    unsigned width = 0;
    unsigned height = 0;
    unsigned channels = 3;
    std::vector<std::uint8_t> bytes;
};

// Which channels of a colour picture a plane keeps: all three, the red one (reliefs are read by
// their red channel) or each pixel's brightest (glow masks are read by that strength only).
enum class PlaneChannels { RedGreenBlue, Red, Brightest };

// The rows of an image with `channels` bytes a pixel, kept as they are without their padding.
PixelPlane withoutPadding(const unsigned char* bits, unsigned width, unsigned height, unsigned pitch,
                          unsigned channels);

// The plane of a 24-bit image (blue-green-red bytes, rows `pitch` bytes apart).
PixelPlane planeOf(const unsigned char* bits, unsigned width, unsigned height, unsigned pitch, PlaneChannels channels);

}  // namespace velkor::scene
