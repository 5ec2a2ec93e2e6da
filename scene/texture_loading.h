#pragma once
// Reading an image file into a 2-D texture, and the names of a texture's companion images.

#include "render/gl_handle.h"

#include <string>

namespace velkor::scene {

// The path with `suffix` inserted before its last "." ("content/x.png", "n" -> "content/xn.png");
// a path without "." gets the suffix at its end.
std::string companionPath(const std::string& path, const std::string& suffix);

// Reads the image (type from its contents, else its name), converts it to 24-bit BGR and
// uploads it with mip-maps as `internalFormat`. An image that cannot be read gives no texture.
gl::Texture loadTexture(const std::string& path, GLenum internalFormat);

}  // namespace velkor::scene
