#pragma once

#include "image.h"

#include <filesystem>

namespace velkor::content {

// The game's icon for the desktop's menus: a tank in the neutral paint with a stripe of the
// three kind colours, on a rounded square of the help picture's night blue. 256 x 256, 32-bit
// with straight alpha, clear outside the square.
Image gameIcon();

// Writes velkor.png into the folder.
void writeGameIcon(const std::filesystem::path& folder);

}  // namespace velkor::content
