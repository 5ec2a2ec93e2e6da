#pragma once
// Hands an image's pixels to GL exactly as FreeImage delivers them (bottom row first,
// blue-green-red(-alpha) bytes, rows padded to four bytes).

#include <GL/glew.h>

namespace velkor {

class ImageFile;

// Specifies level 0 of `target` (a 2-D texture or one cube-map face) of the bound texture from
// the image; an empty image specifies a texture of size 0 x 0.
void uploadImageLevel0(GLenum target, GLint internalFormat, GLenum format, const ImageFile& image);

}  // namespace velkor
