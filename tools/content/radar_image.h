#pragma once
// The radar's picture, content/radar.png: 512 x 256, 32-bit with straight alpha. The left half
// is the disc (its rim 120 pixels from the centre); the right half holds 4 x 4 symbol cells of
// 64 pixels, row by row from the top left: the other tanks in the kind colours (scissors, rock,
// paper, duck), the player's own tank in the same order, the items in the same order, then the
// warning ring, an empty item spot, and the own tank and another tank without a kind. The game
// cuts the same cells (render/radar_picture.h).

#include "image.h"

#include <filesystem>

namespace velkor::content {

Image radarPicture();

void writeRadarImage(const std::filesystem::path& folder);

}  // namespace velkor::content
