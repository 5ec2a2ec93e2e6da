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

// How a file's pixels were uploaded: files of another size or read into another format are
// never the same texture.
struct UploadKind {
    std::uint64_t fileSize = 0;
    GLenum internalFormat = 0;
    GLenum sourceFormat = 0;
    auto operator<=>(const UploadKind&) const = default;
};

// Pixels uploaded from a file, while some owner holds them. The file's bytes are read for their
// key only when another file of its size and kind comes along.
struct UploadedPixels {
    std::string path;
    std::optional<FileContentKey> content;
    std::weak_ptr<const gl::Texture> storage;
};

std::map<UploadKind, std::vector<UploadedPixels>>& uploads() {
    static std::map<UploadKind, std::vector<UploadedPixels>> uploaded;
    return uploaded;
}

// Whether `path` holds the bytes `earlier` was uploaded from. The same path is the same file,
// as for shared models; `content` is `path`'s key once read.
bool sameBytes(UploadedPixels& earlier, const std::string& path, std::optional<FileContentKey>& content) {
    if (earlier.path == path) {
        return true;
    }
    if (!content) {
        content = fileContentKey(path);
    }
    if (!earlier.content) {
        earlier.content = fileContentKey(earlier.path);
    }
    return content && earlier.content && *content == *earlier.content;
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

// The pixels of a file with the same bytes uploaded the same way (`kind` without its size), or
// those that `load` makes, with a view of them of the owner's own.
template <typename Load>
SharedImageTexture shareTexture(const std::string& path, UploadKind kind, Load load) {
    SharedImageTexture texture;
    kind.fileSize = fileSize(path);
    std::vector<UploadedPixels>& alike = uploads()[kind];
    std::erase_if(alike, [](const UploadedPixels& uploaded) { return uploaded.storage.expired(); });
    std::optional<FileContentKey> content;
    for (UploadedPixels& earlier : alike) {
        if (sameBytes(earlier, path, content)) {
            texture.storage = earlier.storage.lock();
            break;
        }
    }
    if (!texture.storage) {
        texture.storage = shareable(load());
        if (!texture.storage) {
            return {};
        }
        alike.push_back(UploadedPixels{path, content, texture.storage});
    }
    texture.view = viewOf(texture.storage->get(), kind.internalFormat);
    return texture;
}

}  // namespace

SharedImageTexture loadSharedTexture(const std::string& path, GLenum internalFormat, GLenum sourceFormat,
                                     IfMissing ifMissing) {
    return shareTexture(path, UploadKind{0, internalFormat, sourceFormat},
                        [&] { return loadTexture(path, internalFormat, sourceFormat, ifMissing); });
}

SharedImageTexture loadSharedGlowMask(const std::string& path, IfMissing ifMissing) {
    return shareTexture(path, UploadKind{0, GL_R8, GL_RED}, [&] { return loadGlowMask(path, ifMissing); });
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
