/*
 * Cuts a pixel plane into block-compressed levels. The plane must already hold the channels that
 * channelsFor names, because compressedLevels uses the recipe's use only to choose how colours are
 * averaged.
 */
#include "scene/texture_compression.h"

#include "scene/block_compression.h"
#include "scene/mip_chain.h"

#include <utility>

namespace velkor::scene {

PlaneChannels channelsFor(ImageUse use) {
    switch (use) {
    case ImageUse::SrgbColour:
    case ImageUse::LinearColour:
        return PlaneChannels::RedGreenBlue;
    case ImageUse::RedChannel:
        return PlaneChannels::Red;
    case ImageUse::BrightestChannel:
        // Breaks out to the final return, so a value outside the enumeration is also kept as
        // Brightest.
        break;
    }
    return PlaneChannels::Brightest;
}

std::vector<CompressedLevel> compressedLevels(PixelPlane plane, TextureRecipe recipe) {
    std::vector<CompressedLevel> compressed;
    if (!recipe.mipmaps) {
        compressed.push_back(CompressedLevel{plane.width, plane.height, compressBlocks(plane)});
        return compressed;
    }
    const ByteEncoding encoding = recipe.use == ImageUse::SrgbColour ? ByteEncoding::Srgb : ByteEncoding::Linear;
    // The plane is moved away here, so its size must not be read afterwards.
    for (const PixelPlane& level : mipChain(std::move(plane), encoding)) {
        compressed.push_back(CompressedLevel{level.width, level.height, compressBlocks(level)});
    }
    return compressed;
}

}  // namespace velkor::scene
