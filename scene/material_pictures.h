#pragma once
// The pictures a model's material reads: the diffuse picture its material library names, and
// beside it the companions "n" (normals), "b" (glow) and "bump" (relief).

#include "scene/texture_compression.h"

#include <array>
#include <string>
#include <vector>

namespace velkor::scene {

// The path with `suffix` inserted before its last "." ("content/x.png", "n" -> "content/xn.png");
// a path without "." gets the suffix at its end.
std::string companionPath(const std::string& path, const std::string& suffix);

struct MaterialPicture {
    std::string path;
    ImageUse use;
};

// The diffuse picture and its normal, glow and relief companions, in that order, with what each
// is read for.
std::array<MaterialPicture, 4> materialPictures(const std::string& diffusePath);

// The diffuse pictures (map_Kd) a material library's text names, as paths in `folder`.
std::vector<std::string> diffusePicturesNamed(const std::string& libraryText, const std::string& folder);

// The diffuse pictures a material library file names, as paths in its folder; none when it
// cannot be read.
std::vector<std::string> diffusePicturesOfLibrary(const std::string& libraryPath);

// The diffuse pictures the material libraries (.mtl) in `folder` name; none when it cannot be
// read.
std::vector<std::string> diffusePicturesIn(const std::string& folder);

}  // namespace velkor::scene
