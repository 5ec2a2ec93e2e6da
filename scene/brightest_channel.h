#pragma once
// Glow masks are read by the strength of their brightest colour channel only, so one channel
// of them is kept instead of three.

#include <cstdint>
#include <vector>

namespace velkor::scene {

// For a 24-bit image (three bytes a pixel, rows `pitch` bytes apart), each pixel's largest
// byte, row after row without padding.
std::vector<std::uint8_t> brightestChannel(const unsigned char* bits, unsigned width, unsigned height, unsigned pitch);

}  // namespace velkor::scene
