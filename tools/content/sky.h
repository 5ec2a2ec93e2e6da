#pragma once

#include "image.h"

#include <filesystem>
#include <string>

namespace velkor::content {

inline constexpr int skyFaceSize = 2048;

// The six cube faces in the order of GL's face targets +X, -X, +Y, -Y, +Z, -Z, named as the
// game loads them.
inline const std::string skyFaceNames[6] = {"Right", "Left", "Up", "Down", "Front", "Back"};

// World direction (not normalised) of a face point under GL's cube-map rules, with sc and tc
// in -1..1 (tc = -1 at the first row GL receives, which is FreeImage's bottom row).
glm::vec3 cubeFaceDirection(int face, float sc, float tc);

// A sunny tropical sky over a sea, with clouds, the sun towards (100, 100, -200).
glm::vec3 skyColour(glm::vec3 direction, float pixelAngle);

// The picture of one face. Its border texels lie exactly on the cube's edges, so two faces
// that meet hold the same colours along their common edge.
Image skyFace(int face, int size);

void writeSkyFace(const std::filesystem::path& folder, int face);

}  // namespace velkor::content
