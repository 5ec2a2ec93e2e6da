/*
 * Compares a window size with the driver's limits and words the reason when it does not fit.
 */
#include "app/window_limits.h"

#include <GL/glew.h>

#include <algorithm>

namespace velkor {

std::optional<std::string> windowSizeProblem(int width, int height, const GlSizeLimits& limits) {
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width < 1 || height < 1) {
        return "Window size " + size + ": both sides must be at least 1 pixel.";
    }
    // The tighter limit counts on each side: a viewport limit of 32768 with a texture limit of
    // 16384 allows 16384.
    const int maxWidth = std::min(limits.maxViewportWidth, limits.maxTextureSize);
    const int maxHeight = std::min(limits.maxViewportHeight, limits.maxTextureSize);
    if (width > maxWidth || height > maxHeight) {
        return "Window size " + size + " is larger than OpenGL can draw here (at most " + std::to_string(maxWidth) +
               " x " + std::to_string(maxHeight) + ").";
    }
    return std::nullopt;
}

GlSizeLimits readGlSizeLimits() {
    // A failed query leaves these zeros in place, and windowSizeProblem then refuses every size.
    GLint viewport[2] = {0, 0};
    GLint textureSize = 0;
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSize);
    return GlSizeLimits{viewport[0], viewport[1], textureSize};
}

}  // namespace velkor
