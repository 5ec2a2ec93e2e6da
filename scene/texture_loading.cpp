#include "scene/texture_loading.h"

#include "scene/image_file.h"

namespace velkor::scene {

std::string companionPath(const std::string& path, const std::string& suffix) {
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return path + suffix;
    }
    return path.substr(0, dot) + suffix + path.substr(dot);
}

namespace {

bool hasFourChannels(GLenum format) { return format == GL_RGBA || format == GL_BGRA; }

}  // namespace

gl::Texture loadTexture(const std::string& path, GLenum internalFormat, GLenum sourceFormat) {
    ImageFile image(path);
    if (hasFourChannels(sourceFormat)) {
        image.convertTo32Bits();
    } else {
        image.convertTo24Bits();
    }
    if (!image.valid()) {
        return {};
    }
    gl::Texture texture = gl::genTexture();
    glBindTexture(GL_TEXTURE_2D, texture.get());
    // FreeImage pads every row to four bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), static_cast<GLsizei>(image.width()),
                 static_cast<GLsizei>(image.height()), 0, sourceFormat, GL_UNSIGNED_BYTE, image.bits());
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

}  // namespace velkor::scene
