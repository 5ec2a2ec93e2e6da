#pragma once

#include "image.h"

#include <filesystem>
#include <string>

namespace velkor::content {

// The four pictures of one material. The game loads the diffuse picture by the name in the
// material library and its companions by inserting "n" (tangent-space normals), "b" (glow
// read by the bloom; black does not glow) and "bump" (height) before the extension.
struct TextureSet {
    Image diffuse;  // 3 channels, colours as shown (sRGB)
    Image height;   // 1 channel, white is high
    Image glow;     // 3 channels; left empty for a material without glow (no "b" picture)
    float normalStrength = 4.0f;  // slope scale: height units per pixel times this
    bool tiles = false;           // wrap at the borders when deriving normals
};

// Tangent-space normal map (RGB = xyz * 0.5 + 0.5, z out of the surface, +y towards the top
// of the picture as a person sees it) from a height picture.
Image normalMapFromHeight(const Image& height, float strength, bool tiles);

Image toRgb(const Image& grey);

// Writes <name><ext> and its three companions into the folder.
void writeTextureSet(const std::filesystem::path& folder, const std::string& name,
                     const std::string& extension, const TextureSet& set);

}  // namespace velkor::content
