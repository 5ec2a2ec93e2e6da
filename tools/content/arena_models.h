#pragma once

#include "mesh.h"

#include <filesystem>

namespace velkor::content {

// A boundary sign: a 4.4 x 1.75 board from y = 0 to 1.75 (both faces readable) on two posts
// reaching down to y = -3.6, so that at the arena's height of 4.5 and scale 1.5 the posts stand
// in the ground and the board above it.
Mesh boundarySign();

// The demo's sculpture: a bronze trefoil knot over a stone plinth with four glowing orbs in
// the kind colours; its origin is the plinth's top middle and the plinth reaches down to -2.8.
Mesh artInstallation();

// Writes sign.obj and art_installation.obj with their material libraries.
void writeArenaModels(const std::filesystem::path& folder);

}  // namespace velkor::content
