#pragma once
// Reading an image file into a 2-D texture, and the names of a texture's companion images.

#include "render/gl_handle.h"
#include "scene/image_file.h"
#include "scene/pixel_plane.h"
#include "scene/texture_compression.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkor::scene {

// Reads the image (type from its contents, else its name) and uploads it with mip-maps as
// `internalFormat`. Its bytes go to GL as `sourceFormat` says: a three-channel format gets the
// image converted to 24 bits (blue-green-red), a four-channel one to 32 bits (blue-green-red-
// alpha). An image that cannot be read gives no texture and a warning line naming it (none
// for a missing file when `ifMissing` is Quiet).
gl::Texture loadTexture(const std::string& path, GLenum internalFormat, GLenum sourceFormat = GL_BGR,
                        IfMissing ifMissing = IfMissing::Warn);

// A plane of bytes (one to four channels, as `sourceFormat` says) uploaded as `internalFormat`
// (not an sRGB one) with mip-maps made on the processor.
gl::Texture uploadPlaneWithMipmaps(PixelPlane plane, GLenum internalFormat, GLenum sourceFormat);
// As above, with the mip levels at hand (each half the size of the one before, down to 1 x 1).
gl::Texture uploadMipLevels(const std::vector<PixelPlane>& levels, GLenum internalFormat, GLenum sourceFormat);

// The compressed format a texture kept for this use is stored in.
GLenum compressedFormat(ImageUse use);

// The texture's compressed levels from the picture: those the background reads made, or made
// now; nothing, with a warning line naming the file, when it cannot be read (no warning for a
// missing file when `ifMissing` is Quiet). A damaged file read in part is warned about and used;
// so is a damaged cache entry, which the levels made now replace.
std::optional<std::vector<CompressedLevel>> readCompressedLevels(const std::string& path, TextureRecipe recipe,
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

// Whether pictures of this use are uploaded as they are, not compressed in blocks: normal
// pictures, for the full picture (see PictureDetail).
bool keptWhole(ImageUse use);

// The format a normal picture kept whole is stored in.
inline constexpr GLenum wholeNormalFormat = GL_RGB8;

// A material's picture with mip-maps, compressed in blocks unless kept whole (see ImageUse). An image file with
// the same bytes, read for the same use, gets a new view of the pixels already uploaded from it
// while those live (the tanks' hull, turret and barrel use the same pictures, and the kinds
// share their relief and normal pictures). Empty, with a warning line naming the file, when
// the image cannot be read (no warning for a missing file when `ifMissing` is Quiet).
SharedImageTexture loadSharedTexture(const std::string& path, ImageUse use, IfMissing ifMissing = IfMissing::Warn);

// A 1 x 1 mid-grey texture: what a surface shows when its picture could not be read, so it
// stays visible instead of black.
gl::Texture greyTexture(GLenum internalFormat);

// As loadTexture, with the grey texture in place of an image that cannot be read.
gl::Texture loadTextureOrGrey(const std::string& path, GLenum internalFormat);

}  // namespace velkor::scene
