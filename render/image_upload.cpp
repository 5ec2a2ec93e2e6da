#include "render/image_upload.h"

#include "scene/image_file.h"

namespace velkor {

void uploadImageLevel0(GLenum target, GLint internalFormat, GLenum format, const ImageFile& image) {
    // FreeImage pads every row to four bytes; say so in case other code changed the unpacking.
    GLint previousAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(target, 0, internalFormat, static_cast<GLsizei>(image.width()), static_cast<GLsizei>(image.height()),
                 0, format, GL_UNSIGNED_BYTE, image.bits());
    glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
}

}  // namespace velkor
