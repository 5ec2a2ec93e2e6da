#pragma once

#include "image.h"

#include <filesystem>

namespace velkor::content {

// Overlay pictures are 32-bit with straight alpha; fully transparent texels carry the
// outline's colour so that mip-mapping does not darken or lighten the edges.
Image scoreDigit(int score);
Image resultBanner(bool winner);
Image pausedSign();
Image crosshair();
Image particleSprite();

// Writes number0.png to number10.png, winner.png, looser.png, paused.png, crosshair.png and
// particle_hard.png.
void writeOverlayImages(const std::filesystem::path& folder);

}  // namespace velkor::content
