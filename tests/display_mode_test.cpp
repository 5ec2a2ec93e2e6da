/*
 * Checks that a window keeps its size and is centred on each axis separately, at 0 where the
 * monitor is too small.
 */
#include "app/display_mode.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayMode, WindowLeavingFullscreenIsCentredOrAtTheOrigin) {
    struct Case {
        int monitorWidth, monitorHeight, width, height, x, y;
    };
    // Row one halves the spare room: (1280 - 320) / 2 = 480 and (1024 - 240) / 2 = 392.
    const Case cases[] = {
        {1280, 1024, 320, 240, 480, 392},
        {1920, 1080, 1024, 768, 448, 156},
        {1280, 1024, 1280, 1024, 0, 0},
        {800, 600, 1024, 768, 0, 0},
        {1280, 1024, 2000, 200, 0, 412},
    };
    for (const Case& c : cases) {
        const velkor::WindowPlacement placement = velkor::centredPlacement(c.monitorWidth, c.monitorHeight, c.width, c.height);
        EXPECT_EQ(placement.x, c.x) << c.width << " x " << c.height;
        EXPECT_EQ(placement.y, c.y) << c.width << " x " << c.height;
        EXPECT_EQ(placement.width, c.width);
        EXPECT_EQ(placement.height, c.height);
    }
}

}  // namespace
