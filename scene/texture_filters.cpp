/*
 * Translates the filtering settings into GL filters and sets them on one texture; the settings are
 * read at each call, so a change reaches a texture only when it is applied again.
 */
#include "scene/texture_filters.h"

#include "core/game_state.h"

namespace velkor {

std::optional<TextureFilters> textureFiltersFor(bool bilinearFiltering, int mipmapMode) {
    // GL defines no mip-map filters for magnification, so the mode changes only the minifying one.
    const GLint magnifying = bilinearFiltering ? GL_LINEAR : GL_NEAREST;
    switch (mipmapMode) {
    case 0:
        return TextureFilters{bilinearFiltering ? GL_LINEAR : GL_NEAREST, magnifying};
    case 1:
        return TextureFilters{bilinearFiltering ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST,
                              magnifying};
    case 2:
        return TextureFilters{bilinearFiltering ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR,
                              magnifying};
    default:
        return std::nullopt;
    }
}

void applyTextureFilterSettings(GLuint texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
    const auto filters = textureFiltersFor(renderSettings.bilinearFiltering, renderSettings.mipmapMode);
    // Binding came first, so the texture stays bound even when an unknown mode ends here.
    if (!filters) {
        return;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filters->minifying);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filters->magnifying);
}

}  // namespace velkor
