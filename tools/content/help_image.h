#pragma once

#include "image.h"

#include <filesystem>

namespace velkor::content {

// The key mapping and game rules that F1 points to, as a 1280 x 960 picture.
Image helpImage();

// Writes help.png into the folder (the game names ./Models/help.png).
void writeHelpImage(const std::filesystem::path& folder);

}  // namespace velkor::content
