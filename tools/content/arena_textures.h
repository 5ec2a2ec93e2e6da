#pragma once

#include <filesystem>

namespace velkor::content {

// Writes the sign and art_installation pictures with their companions.
void writeArenaTextures(const std::filesystem::path& folder);

}  // namespace velkor::content
