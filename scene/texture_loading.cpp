#include "scene/texture_loading.h"

#include "core/content_warning.h"
#include "core/game_state.h"
#include "scene/file_content.h"
#include "scene/image_file.h"
#include "scene/image_prefetch.h"
#include "scene/mip_chain.h"
#include "scene/texture_cache.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace velkor::scene {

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

GLsizei mipLevelCount(unsigned width, unsigned height) {
    GLsizei levels = 1;
    for (unsigned size = std::max(width, height); size > 1; size /= 2) {
        ++levels;
    }
    return levels;
}

// Fixed storage (which texture views need) for every mip level of a picture this size.
gl::Texture mipmappedStorage(unsigned width, unsigned height, GLenum internalFormat) {
    GLuint name = 0;
    glCreateTextures(GL_TEXTURE_2D, 1, &name);
    gl::Texture texture(name);
    glTextureStorage2D(name, mipLevelCount(width, height), sizedFormat(internalFormat), static_cast<GLsizei>(width),
                       static_cast<GLsizei>(height));
    return texture;
}

// GL's own mip-map generation takes the software rasteriser 100 ms and more for a 1024 x 1024
// picture, so the levels are made on the processor, exactly as GL makes them; only sRGB colour
// pictures (the ground's), which the processor cannot match exactly, keep GL's levels.
gl::Texture uploadWithMipmaps(const ImageFile& image, GLenum internalFormat, GLenum sourceFormat) {
    if (internalFormat != GL_SRGB) {
        return uploadPlaneWithMipmaps(
            withoutPadding(image.bits(), image.width(), image.height(), image.pitch(), image.bitsPerPixel() / 8),
            internalFormat, sourceFormat);
    }
    gl::Texture texture = mipmappedStorage(image.width(), image.height(), internalFormat);
    // The image's own rows (FreeImage pads them to four bytes), without a copy.
    glTextureSubImage2D(texture.get(), 0, 0, 0, static_cast<GLsizei>(image.width()),
                        static_cast<GLsizei>(image.height()), sourceFormat, GL_UNSIGNED_BYTE, image.bits());
    glGenerateTextureMipmap(texture.get());
    return texture;
}

// Fixed storage in the compressed format with the given levels.
gl::Texture uploadCompressed(GLenum format, const std::vector<CompressedLevel>& levels) {
    GLuint name = 0;
    glCreateTextures(GL_TEXTURE_2D, 1, &name);
    gl::Texture texture(name);
    glTextureStorage2D(name, static_cast<GLsizei>(levels.size()), format, static_cast<GLsizei>(levels[0].width),
                       static_cast<GLsizei>(levels[0].height));
    for (std::size_t level = 0; level < levels.size(); ++level) {
        glCompressedTextureSubImage2D(name, static_cast<GLint>(level), 0, 0, static_cast<GLsizei>(levels[level].width),
                                      static_cast<GLsizei>(levels[level].height), format,
                                      static_cast<GLsizei>(levels[level].blocks.size()), levels[level].blocks.data());
    }
    return texture;
}

}  // namespace

gl::Texture uploadPlaneWithMipmaps(PixelPlane plane, GLenum internalFormat, GLenum sourceFormat) {
    return uploadMipLevels(mipChain(std::move(plane), ByteEncoding::Linear), internalFormat, sourceFormat);
}

gl::Texture uploadMipLevels(const std::vector<PixelPlane>& levels, GLenum internalFormat, GLenum sourceFormat) {
    gl::Texture texture = mipmappedStorage(levels.at(0).width, levels.at(0).height, internalFormat);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (std::size_t level = 0; level < levels.size(); ++level) {
        glTextureSubImage2D(texture.get(), static_cast<GLint>(level), 0, 0, static_cast<GLsizei>(levels[level].width),
                            static_cast<GLsizei>(levels[level].height), sourceFormat, GL_UNSIGNED_BYTE,
                            levels[level].bytes.data());
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return texture;
}

gl::Texture loadTexture(const std::string& path, GLenum internalFormat, GLenum sourceFormat, IfMissing ifMissing) {
    const ImageFile image = readForUpload(path, sourceFormat, ifMissing);
    if (!image.valid()) {
        return {};
    }
    return uploadWithMipmaps(image, internalFormat, sourceFormat);
}

GLenum compressedFormat(ImageUse use) {
    switch (use) {
    case ImageUse::SrgbColour:
        return GL_COMPRESSED_SRGB_S3TC_DXT1_EXT;
    case ImageUse::LinearColour:
        return GL_COMPRESSED_RGB_S3TC_DXT1_EXT;
    case ImageUse::RedChannel:
    case ImageUse::BrightestChannel:
        break;
    }
    return GL_COMPRESSED_RED_RGTC1;
}

std::optional<std::vector<CompressedLevel>> readCompressedLevels(const std::string& path, TextureRecipe recipe,
                                                                 IfMissing ifMissing) {
    std::optional<TextureLevels> made = takePrefetchedTexture(path, recipe);
    if (made && !made->problem.empty()) {
        warnAboutContent(path, made->problem);
    }
    if (!made) {
        // A damaged file is warned about as it is read, and its levels are not kept.
        made = levelsThroughCache(path, recipe, textureCacheFolder(), [&](std::string& reason) {
            ImageFile image = readImageOrWarn(path, ifMissing);
            reason = image.problem();
            image.convertTo24Bits();
            if (!image.valid()) {
                return std::vector<CompressedLevel>{};
            }
            return compressedLevels(
                planeOf(image.bits(), image.width(), image.height(), image.pitch(), channelsFor(recipe.use)), recipe);
        });
    }
    warnAboutRebuiltEntry(*made, path);
    if (made->levels.empty()) {
        return std::nullopt;
    }
    return std::move(made->levels);
}

namespace {

// How a file's pixels were uploaded: files of another size or read into another format are
// never the same texture.
struct UploadKind {
    std::uint64_t fileSize = 0;
    ImageUse use = ImageUse::SrgbColour;
    // Uploaded as it is, not compressed in blocks.
    bool whole = false;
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

gl::Texture loadCompressed(const std::string& path, ImageUse use, IfMissing ifMissing) {
    const std::optional<std::vector<CompressedLevel>> levels =
        readCompressedLevels(path, TextureRecipe{use}, ifMissing);
    return levels ? uploadCompressed(compressedFormat(use), *levels) : gl::Texture{};
}

gl::Texture viewOf(GLuint storage, GLenum format) {
    GLint levels = 0;
    glGetTextureParameteriv(storage, GL_TEXTURE_IMMUTABLE_LEVELS, &levels);
    gl::Texture view = gl::genTexture();
    glTextureView(view.get(), GL_TEXTURE_2D, storage, format, 0, static_cast<GLuint>(levels), 0, 1);
    glObjectLabel(GL_TEXTURE, view.get(), -1, sharedPixelsViewLabel);
    return view;
}

// The pixels of a file with the same bytes uploaded the same way (`kind` without its size), or
// those that `load` makes, with a view of them of the owner's own.
template <typename Load>
SharedImageTexture shareTexture(const std::string& path, UploadKind kind, GLenum viewFormat, Load load) {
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
    texture.view = viewOf(texture.storage->get(), viewFormat);
    return texture;
}

}  // namespace

bool keptWhole(ImageUse use) {
    return use == ImageUse::LinearColour && !renderSettings.detail.compressedNormalPictures;
}

SharedImageTexture loadSharedTexture(const std::string& path, ImageUse use, IfMissing ifMissing) {
    if (keptWhole(use)) {
        return shareTexture(path, UploadKind{0, use, true}, wholeNormalFormat,
                            [&] { return loadTexture(path, wholeNormalFormat, GL_BGR, ifMissing); });
    }
    return shareTexture(path, UploadKind{0, use, false}, compressedFormat(use),
                        [&] { return loadCompressed(path, use, ifMissing); });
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
