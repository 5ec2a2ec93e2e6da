#pragma once
// The window sizes OpenGL can draw: every viewport and every window-sized texture of the
// frame must fit the driver's limits.

#include <optional>
#include <string>

namespace velkor {

struct GlSizeLimits {
    int maxViewportWidth = 0;
    int maxViewportHeight = 0;
    int maxTextureSize = 0;
};

// What every OpenGL 4.5 driver can draw at least.
constexpr GlSizeLimits guaranteedGlSizeLimits{16384, 16384, 16384};

// Why a window of this size cannot be drawn under these limits; nothing when it can.
std::optional<std::string> windowSizeProblem(int width, int height, const GlSizeLimits& limits);

// The limits of the driver whose context is current.
GlSizeLimits readGlSizeLimits();

}  // namespace velkor
