#pragma once

#include <filesystem>

namespace velkor::content {

// Writes item_scissors, item_rock, item_paper and item_duck pictures with their companions.
void writeItemTextures(const std::filesystem::path& folder);

}  // namespace velkor::content
