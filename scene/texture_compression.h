#pragma once
// How a picture becomes the compressed levels of a texture, on the processor and on any thread:
// the channels its use keeps, its mip-maps, and the blocks of each level.

#include "scene/pixel_plane.h"

#include <compare>
#include <cstdint>
#include <vector>

namespace velkor::scene {

// What a picture is read for, which decides how its pixels are kept: an sRGB colour picture,
// a picture of other colour data (normals), one channel of it (the red channel of a relief),
// or its brightest channel (the strength of a glow mask, all the lit shader reads of one).
enum class ImageUse { SrgbColour, LinearColour, RedChannel, BrightestChannel };

// A use, and whether the texture has mip-maps.
struct TextureRecipe {
    ImageUse use = ImageUse::SrgbColour;
    bool mipmaps = true;
    auto operator<=>(const TextureRecipe&) const = default;
};

// The channels a plane keeps for the use.
PlaneChannels channelsFor(ImageUse use);

struct CompressedLevel {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<std::uint8_t> blocks;
};

// The plane's compressed levels: the plane's own, then with mip-maps every smaller one down to
// 1 x 1 (colour averaged in linear light for sRGB pictures).
std::vector<CompressedLevel> compressedLevels(PixelPlane plane, TextureRecipe recipe);

}  // namespace velkor::scene
