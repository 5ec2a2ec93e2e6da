/*
 * Checks how the window is divided among one to four players and where each player's depth is
 * copied. The table compares playerRegion and depthBlitDestination with exact rectangles, and a
 * second test checks rules that hold across window sizes: regions match viewportSizeFor and stay
 * apart. The last test covers which render settings draw through the scene framebuffer.
 */
#include "core/game_state.h"
#include "render/split_screen.h"

#include <gtest/gtest.h>

#include <vector>

using velkor::BlitRect;
using velkor::ScreenRect;

namespace {

struct LayoutCase {
    int playerCount;
    int width;
    int height;
    // Indexed by player and read without a bounds check, so this list and the next need an entry
    // for each of playerCount players.
    std::vector<ScreenRect> regions;
    // Given as two corners, not as a corner and a size: the region {0, 384, 1024, 384} matches the
    // copy {0, 384, 1024, 768}.
    std::vector<BlitRect> depthCopies;
};

class SplitScreenLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SplitScreenLayout, RegionsAndDepthCopies) {
    const LayoutCase& c = GetParam();
    for (int player = 0; player < c.playerCount; ++player) {
        SCOPED_TRACE(player);
        const ScreenRect region = velkor::playerRegion(player, c.playerCount, c.width, c.height);
        EXPECT_EQ(region.x, c.regions[player].x);
        EXPECT_EQ(region.y, c.regions[player].y);
        EXPECT_EQ(region.width, c.regions[player].width);
        EXPECT_EQ(region.height, c.regions[player].height);
        // The copy can be larger than the region. With four players at 1025x769, player 1's region
        // ends at x = 512 + 512 = 1024 and its copy at 1025.
        const BlitRect copy = velkor::depthBlitDestination(player, c.playerCount, c.width, c.height);
        EXPECT_EQ(copy.x0, c.depthCopies[player].x0);
        EXPECT_EQ(copy.y0, c.depthCopies[player].y0);
        EXPECT_EQ(copy.x1, c.depthCopies[player].x1);
        EXPECT_EQ(copy.y1, c.depthCopies[player].y1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    PlayerCounts, SplitScreenLayout,
    ::testing::Values(
        LayoutCase{1, 1024, 768, {{0, 0, 1024, 768}}, {{0, 0, 1024, 768}}},
        LayoutCase{2, 1024, 768, {{0, 384, 1024, 384}, {0, 0, 1024, 384}}, {{0, 384, 1024, 768}, {0, 0, 1024, 384}}},
        LayoutCase{3, 1024, 768,
                   {{0, 384, 512, 384}, {512, 384, 512, 384}, {0, 0, 512, 384}},
                   {{0, 384, 512, 768}, {512, 384, 1024, 768}, {0, 0, 512, 384}}},
        LayoutCase{4, 1024, 768,
                   {{0, 384, 512, 384}, {512, 384, 512, 384}, {0, 0, 512, 384}, {512, 0, 512, 384}},
                   {{0, 384, 512, 768}, {512, 384, 1024, 768}, {0, 0, 512, 384}, {512, 0, 1024, 384}}},
        // Odd sizes: regions use the integer halves, the depth copies reach the window's edges.
        LayoutCase{2, 1025, 769, {{0, 384, 1025, 384}, {0, 0, 1025, 384}}, {{0, 384, 1025, 769}, {0, 0, 1025, 384}}},
        LayoutCase{4, 1025, 769,
                   {{0, 384, 512, 384}, {512, 384, 512, 384}, {0, 0, 512, 384}, {512, 0, 512, 384}},
                   {{0, 384, 512, 769}, {512, 384, 1025, 769}, {0, 0, 512, 384}, {512, 0, 1025, 384}}}));

// Every player's region has the viewport size, and the regions never overlap.
TEST(SplitScreenLayout, RegionsMatchTheViewportAndDoNotOverlap) {
    for (int count = 1; count <= 4; ++count) {
        // The 801x3 window is the extreme case: halving its height leaves regions one pixel high.
        for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{1025, 769}, std::pair{801, 3}}) {
            const velkor::ViewportSize viewport = velkor::viewportSizeFor(width, height, count);
            for (int a = 0; a < count; ++a) {
                const ScreenRect first = velkor::playerRegion(a, count, width, height);
                EXPECT_EQ(first.width, viewport.width);
                EXPECT_EQ(first.height, viewport.height);
                for (int b = a + 1; b < count; ++b) {
                    const ScreenRect second = velkor::playerRegion(b, count, width, height);
                    // Two rectangles are apart if one ends at or before the start of the other on
                    // either axis. Shared edges are allowed, hence <= and not <.
                    const bool apart = first.x + first.width <= second.x || second.x + second.width <= first.x ||
                                       first.y + first.height <= second.y || second.y + second.height <= first.y;
                    EXPECT_TRUE(apart) << count << " players, " << a << " and " << b;
                }
            }
        }
    }
}

TEST(SplitScreenLayout, OnlyWireframeBypassesTheSceneFramebuffer) {
    velkor::RenderSettings settings;
    // With both effects off the scene must still go through the framebuffer; below, wireframe wins
    // although both are on.
    settings.normalMapping = false;
    settings.depthOfField = false;
    EXPECT_TRUE(velkor::drawsThroughSceneFramebuffer(settings));
    settings.wireframe = true;
    settings.normalMapping = true;
    settings.depthOfField = true;
    EXPECT_FALSE(velkor::drawsThroughSceneFramebuffer(settings));
}

}  // namespace
