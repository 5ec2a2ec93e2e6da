/*
 * Checks windowSizeProblem against a table of window sizes and OpenGL limits: a size that fits
 * must give no text, and one that does not must give the exact message, word for word. Each row
 * names the limits it is tried against and one loop runs them all, so a new case needs only a new
 * row.
 */
#include "app/window_limits.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using velkor::GlSizeLimits;
using velkor::windowSizeProblem;

namespace {

TEST(WindowLimits, ASizeFitsWhenBothSidesArePositiveAndWithinTheViewportAndTextureLimits) {
    // The values are the largest viewport width, the largest viewport height and the largest
    // texture side. For each side of the window the smaller of viewport and texture counts, so
    // smallTextures allows 8192 x 8192 and wide allows 16384 x 4096.
    const GlSizeLimits llvmpipe{16384, 16384, 16384};
    // A driver whose textures are smaller than its viewports, and one wider than high.
    const GlSizeLimits smallTextures{32768, 32768, 8192};
    const GlSizeLimits wide{16384, 4096, 16384};
    struct Case {
        int width;
        int height;
        GlSizeLimits limits;
        std::optional<std::string> problem;
    };
    const Case cases[] = {
        {1024, 768, llvmpipe, std::nullopt},
        {1, 1, llvmpipe, std::nullopt},
        {16384, 16384, llvmpipe, std::nullopt},
        {16385, 768, llvmpipe, "Window size 16385 x 768 is larger than OpenGL can draw here (at most 16384 x 16384)."},
        {1024, 16385, llvmpipe, "Window size 1024 x 16385 is larger than OpenGL can draw here (at most 16384 x 16384)."},
        {100000, 100000, llvmpipe,
         "Window size 100000 x 100000 is larger than OpenGL can draw here (at most 16384 x 16384)."},
        {8193, 600, smallTextures, "Window size 8193 x 600 is larger than OpenGL can draw here (at most 8192 x 8192)."},
        {8192, 8192, smallTextures, std::nullopt},
        {16384, 4096, wide, std::nullopt},
        {4096, 4097, wide, "Window size 4096 x 4097 is larger than OpenGL can draw here (at most 16384 x 4096)."},
        {0, 600, llvmpipe, "Window size 0 x 600: both sides must be at least 1 pixel."},
        {-640, 480, llvmpipe, "Window size -640 x 480: both sides must be at least 1 pixel."},
        {640, -480, llvmpipe, "Window size 640 x -480: both sides must be at least 1 pixel."},
    };
    for (const Case& size : cases) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        EXPECT_EQ(windowSizeProblem(size.width, size.height, size.limits), size.problem);
    }
}

}  // namespace
