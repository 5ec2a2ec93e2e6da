#pragma once
// The smaller levels of a mip-mapped image, made on the processor so that each level can be
// compressed before it goes to GL.

#include "scene/block_compression.h"

#include <vector>

namespace velkor::scene {

// How a plane's bytes encode light: sRGB colour pictures are averaged in linear light, as GL
// makes their mip-maps; other pictures (normals, heights, masks) as they are.
enum class ByteEncoding { Linear, Srgb };

// The plane at half its size (a side of 1 stays 1; an odd side drops its last pixel), each pixel
// the average of the two by two it covers (other than sRGB pictures, exactly as GL makes it).
PixelPlane halved(const PixelPlane& plane, ByteEncoding encoding);

// The plane and every smaller level down to 1 x 1.
std::vector<PixelPlane> mipChain(PixelPlane plane, ByteEncoding encoding);

}  // namespace velkor::scene
