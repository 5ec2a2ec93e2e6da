#pragma once
// Pixels as the texture compressor takes them: rows without padding, only the channels that
// are kept.

#include <cstdint>
#include <vector>

namespace velkor::scene {

// Pixels row after row without padding, one or three (red, green, blue) bytes a pixel.
struct PixelPlane {
    unsigned width = 0;
    unsigned height = 0;
    unsigned channels = 3;
    std::vector<std::uint8_t> bytes;
};

// Which channels of a colour picture a plane keeps: all three, the red one (reliefs are read by
// their red channel) or each pixel's brightest (glow masks are read by that strength only).
enum class PlaneChannels { RedGreenBlue, Red, Brightest };

// The plane of a 24-bit image (blue-green-red bytes, rows `pitch` bytes apart).
PixelPlane planeOf(const unsigned char* bits, unsigned width, unsigned height, unsigned pitch, PlaneChannels channels);

}  // namespace velkor::scene
