#pragma once

#include <filesystem>

namespace velkor::content {

// Writes tank_kind0..4 (hull, turret and barrel looks), tank_track and tank_wheel pictures with
// their companions.
void writeTankTextures(const std::filesystem::path& folder);

}  // namespace velkor::content
