#pragma once
// Images compressed in 4 x 4 blocks as the texture units read them: BC1 (S3TC DXT1, colour at
// four bits a texel) and BC4 (RGTC1, one channel at four bits a texel). The software rasteriser
// keeps three-channel images in four bytes a texel, so a colour picture takes an eighth of the
// memory this way, and a one-channel picture half.

#include "scene/pixel_plane.h"

#include <array>
#include <cstdint>
#include <vector>

namespace velkor::scene {

// A 4 x 4 block of red-green-blue pixels, row after row: two 5-6-5 end colours, the larger
// first (so the block has four colours and no transparency), and two bits a pixel choosing
// between them and the two colours a third of the way from each.
std::array<std::uint8_t, 8> compressBc1Block(const std::array<std::uint8_t, 48>& pixels);

// A 4 x 4 block of one channel: the largest and the smallest value, and three bits a pixel
// choosing between them and the six values evenly between.
std::array<std::uint8_t, 8> compressBc4Block(const std::array<std::uint8_t, 16>& values);

// The plane's blocks, row of blocks after row of blocks, as BC1 for three channels and BC4 for
// one. Blocks that reach past the plane's edge repeat its last row and column.
std::vector<std::uint8_t> compressBlocks(const PixelPlane& plane);

// The bytes compressBlocks gives for a plane of this size.
std::size_t compressedSize(unsigned width, unsigned height);

}  // namespace velkor::scene
