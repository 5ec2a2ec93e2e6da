#pragma once

#include "image.h"

#include <filesystem>

namespace velkor::content {

// The height picture of the designed ground: 8-bit grey, row 0 of FreeImage's bottom-up rows
// at z = -215.
Image heightmapImage();

// Writes heightmap.png and the tiling ground picture ground12.jpg with ground12n.jpg and
// ground12bump.jpg (the terrain has no glow picture).
void writeTerrain(const std::filesystem::path& folder);

}  // namespace velkor::content
