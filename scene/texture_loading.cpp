#include "scene/texture_loading.h"

#include "scene/brightest_channel.h"
#include "scene/file_content.h"
#include "scene/image_file.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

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

// The image with 32 bits a pixel for a four-channel source format, 24 for any other.
ImageFile readForUpload(const std::string& path, GLenum sourceFormat, IfMissing ifMissing) {
    ImageFile image = readImageOrWarn(path, ifMissing);
    if (hasFourChannels(sourceFormat)) {
        image.convertTo32Bits();
    } else {
        image.convertTo24Bits();
    }
    return image;
}

// The sized format of fixed storage for the formats images are read into.
GLenum sizedFormat(GLenum internalFormat) {
    switch (internalFormat) {
    case GL_SRGB:
        return GL_SRGB8;
    case GL_RGB:
        return GL_RGB8;
    case GL_RGBA:
        return GL_RGBA8;
    default:
        return internalFormat;
    }
}

GLsizei mipLevelCount(GLsizei width, GLsizei height) {
    GLsizei levels = 1;
    for (GLsizei size = std::max(width, height); size > 1; size /= 2) {
        ++levels;
    }
    return levels;
}

// Fixed storage (which texture views need) with every mip level, from pixels whose rows start
// `alignment` bytes apart at most.
gl::Texture uploadWithMipmaps(GLsizei width, GLsizei height, GLenum internalFormat, GLenum sourceFormat,
                              GLint alignment, const void* pixels) {
    GLuint name = 0;
    glCreateTextures(GL_TEXTURE_2D, 1, &name);
    gl::Texture texture(name);
    glTextureStorage2D(name, mipLevelCount(width, height), sizedFormat(internalFormat), width, height);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glTextureSubImage2D(name, 0, 0, 0, width, height, sourceFormat, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glGenerateTextureMipmap(name);
    return texture;
}

}  // namespace

gl::Texture loadTexture(const std::string& path, GLenum internalFormat, GLenum sourceFormat, IfMissing ifMissing) {
    const ImageFile image = readForUpload(path, sourceFormat, ifMissing);
    if (!image.valid()) {
        return {};
    }
    // FreeImage pads every row to four bytes.
    return uploadWithMipmaps(static_cast<GLsizei>(image.width()), static_cast<GLsizei>(image.height()),
                             internalFormat, sourceFormat, 4, image.bits());
}

namespace {

struct TextureKey {
    FileContentKey content;
    GLenum internalFormat = 0;
    GLenum sourceFormat = 0;
    auto operator<=>(const TextureKey&) const = default;
};

std::map<TextureKey, std::weak_ptr<const gl::Texture>>& sharedTextures() {
    static std::map<TextureKey, std::weak_ptr<const gl::Texture>> textures;
    return textures;
}

std::shared_ptr<const gl::Texture> shareable(gl::Texture texture) {
    return texture ? std::make_shared<const gl::Texture>(std::move(texture)) : nullptr;
}

gl::Texture loadGlowMask(const std::string& path, IfMissing ifMissing) {
    const ImageFile image = readForUpload(path, GL_BGR, ifMissing);
    if (!image.valid()) {
        return {};
    }
    const std::vector<std::uint8_t> brightest = brightestChannel(image.bits(), image.width(), image.height(), image.pitch());
    return uploadWithMipmaps(static_cast<GLsizei>(image.width()), static_cast<GLsizei>(image.height()), GL_R8, GL_RED, 1,
                             brightest.data());
}

gl::Texture viewOf(GLuint storage, GLenum internalFormat) {
    GLint levels = 0;
    glGetTextureParameteriv(storage, GL_TEXTURE_IMMUTABLE_LEVELS, &levels);
    gl::Texture view = gl::genTexture();
    glTextureView(view.get(), GL_TEXTURE_2D, storage, sizedFormat(internalFormat), 0, static_cast<GLuint>(levels), 0,
                  1);
    glObjectLabel(GL_TEXTURE, view.get(), -1, sharedPixelsViewLabel);
    return view;
}

// The pixels of a file with the same bytes read the same way (`key` without its content), or
// those that `load` makes, with a view of them of the owner's own.
template <typename Load>
SharedImageTexture shareTexture(const std::string& path, TextureKey key, Load load) {
    SharedImageTexture texture;
    const std::optional<FileContentKey> content = fileContentKey(path);
    if (content) {
        key.content = *content;
        texture.storage = sharedTextures()[key].lock();
    }
    if (!texture.storage) {
        texture.storage = shareable(load());
        if (!texture.storage) {
            return {};
        }
        if (content) {
            sharedTextures()[key] = texture.storage;
        }
    }
    texture.view = viewOf(texture.storage->get(), key.internalFormat);
    return texture;
}

}  // namespace

SharedImageTexture loadSharedTexture(const std::string& path, GLenum internalFormat, GLenum sourceFormat,
                                     IfMissing ifMissing) {
    return shareTexture(path, TextureKey{{}, internalFormat, sourceFormat},
                        [&] { return loadTexture(path, internalFormat, sourceFormat, ifMissing); });
}

SharedImageTexture loadSharedGlowMask(const std::string& path, IfMissing ifMissing) {
    return shareTexture(path, TextureKey{{}, GL_R8, GL_RED}, [&] { return loadGlowMask(path, ifMissing); });
}

gl::Texture greyTexture(GLenum internalFormat) {
    const std::uint8_t grey[3] = {128, 128, 128};
    gl::Texture texture = gl::genTexture();
    glBindTexture(GL_TEXTURE_2D, texture.get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, grey);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

gl::Texture loadTextureOrGrey(const std::string& path, GLenum internalFormat) {
    gl::Texture texture = loadTexture(path, internalFormat);
    return texture ? std::move(texture) : greyTexture(internalFormat);
}

}  // namespace velkor::scene
