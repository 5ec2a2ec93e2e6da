#pragma once
// Reading an image file into a 2-D texture, and the names of a texture's companion images.

#include "render/gl_handle.h"
#include "scene/image_file.h"

#include <memory>
#include <string>

namespace velkor::scene {

// The path with `suffix` inserted before its last "." ("content/x.png", "n" -> "content/xn.png");
// a path without "." gets the suffix at its end.
std::string companionPath(const std::string& path, const std::string& suffix);

// Reads the image (type from its contents, else its name) and uploads it with mip-maps as
// `internalFormat`. Its bytes go to GL as `sourceFormat` says: a three-channel format gets the
// image converted to 24 bits (blue-green-red), a four-channel one to 32 bits (blue-green-red-
// alpha). An image that cannot be read gives no texture and a warning line naming it (none
// for a missing file when `ifMissing` is Quiet).
gl::Texture loadTexture(const std::string& path, GLenum internalFormat, GLenum sourceFormat = GL_BGR,
                        IfMissing ifMissing = IfMissing::Warn);

// An image texture whose pixels may be shared: `view` is this owner's own texture name (its
// own filters), over storage that other owners' views may read as well. The storage lives while
// any of them does.
struct SharedImageTexture {
    std::shared_ptr<const gl::Texture> storage;
    gl::Texture view;
    GLuint name() const { return view.get(); }
    explicit operator bool() const { return static_cast<bool>(view); }
};

// The debug label of such a view, so that counting the memory of textures skips them.
inline constexpr const char* sharedPixelsViewLabel = "view of shared pixels";

// As loadTexture, but an image file with the same bytes, read into the same format, gets a new
// view of the pixels already uploaded from it while those live (the tanks' hull, turret and
// barrel use the same pictures, and the kinds share their relief and normal pictures). Empty
// when the image cannot be read.
SharedImageTexture loadSharedTexture(const std::string& path, GLenum internalFormat, GLenum sourceFormat = GL_BGR,
                                     IfMissing ifMissing = IfMissing::Warn);

// As loadSharedTexture for a glow mask: one channel (GL_R8) holding each pixel's brightest
// colour channel, which is all the lit shader reads of it.
SharedImageTexture loadSharedGlowMask(const std::string& path, IfMissing ifMissing = IfMissing::Warn);

// A 1 x 1 mid-grey texture: what a surface shows when its picture could not be read, so it
// stays visible instead of black.
gl::Texture greyTexture(GLenum internalFormat);

// As loadTexture, with the grey texture in place of an image that cannot be read.
gl::Texture loadTextureOrGrey(const std::string& path, GLenum internalFormat);

}  // namespace velkor::scene
