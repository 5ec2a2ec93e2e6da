#pragma once
// A surface's relief in one picture: its normal map with the fine grain of its bump map already
// added, so a shader reads one texel where it read the normal and three heights.

#include "scene/pixel_plane.h"

#include <vector>

namespace velkor::scene {

// Height difference per bump texel, as a slope in tangent space. The lit shader's bump detail
// uses the same strength.
inline constexpr float bumpStrength = 1.5f;

// Each texel's tangent-space normal (x, y, z as red, green, blue, * 0.5 + 0.5 in bytes): the
// normal map's (flat where there is none or its texel is black) tilted by the bump heights'
// slope towards the next texel across and the next row, as the lit shader tilts it; the last
// column and row take their neighbours from the first, as a repeating texture does. `normals`
// has three channels, `bumps` one (heights in bytes); either may be empty. The relief has the
// normal map's size, else the bump map's, whose heights are then taken at the nearest texel;
// empty when both are.
PixelPlane reliefMap(const PixelPlane& normals, const PixelPlane& bumps, float strength = bumpStrength);

// The relief's mip levels, down to 1 x 1. Each level is the relief of the two pictures' own
// levels of that size (or their smallest), with the heights' slope per texel of that level
// weakened by the square root of the level's scale. A shader that reads heights one full-size
// texel apart from the nearest texels of a smaller level sees a slope that size's texel
// difference on a share of its pixels and none elsewhere; this keeps as much relief at a
// distance, spread evenly instead of in lines.
std::vector<PixelPlane> reliefLevels(const PixelPlane& normals, const PixelPlane& bumps, float strength = bumpStrength);

}  // namespace velkor::scene
