#include "scene/texture_loading.h"

#include "scene/file_content.h"
#include "scene/image_file.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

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

gl::Texture loadTexture(const std::string& path, GLenum internalFormat, GLenum sourceFormat, IfMissing ifMissing) {
    ImageFile image = readImageOrWarn(path, ifMissing);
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

SharedTexture share(gl::Texture texture) {
    return texture ? std::make_shared<const gl::Texture>(std::move(texture)) : nullptr;
}

}  // namespace

SharedTexture loadSharedTexture(const std::string& path, GLenum internalFormat, GLenum sourceFormat,
                                IfMissing ifMissing) {
    const std::optional<FileContentKey> content = fileContentKey(path);
    if (!content) {
        return share(loadTexture(path, internalFormat, sourceFormat, ifMissing));
    }
    std::weak_ptr<const gl::Texture>& entry = sharedTextures()[TextureKey{*content, internalFormat, sourceFormat}];
    if (SharedTexture texture = entry.lock()) {
        return texture;
    }
    SharedTexture texture = share(loadTexture(path, internalFormat, sourceFormat, ifMissing));
    entry = texture;
    return texture;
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
