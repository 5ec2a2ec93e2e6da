#pragma once
#include <GL/glew.h>

#include <optional>

namespace velkor {

struct TextureFilters {
    GLint minifying;
    GLint magnifying;
};

// The filters for the bilinear switch and the mip-map mode (0 off, 1 nearest, 2 linear);
// no value for an unknown mode, which leaves the filters as they were.
std::optional<TextureFilters> textureFiltersFor(bool bilinearFiltering, int mipmapMode);

// Binds the texture to GL_TEXTURE_2D of the active unit and gives it the filters of the
// current render settings (minifying first, then magnifying).
void applyTextureFilterSettings(GLuint texture);

}  // namespace velkor
