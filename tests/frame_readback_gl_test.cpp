/*
 * Draws frames of known colours, reads them back through FrameReadback and checks what reaches its
 * sink. The fixture's draw() paints a frame, sink() reduces the pixels it is handed to a size and
 * two corner colours in `frames`, and the test compares that list with the drawing order. Frames
 * come out late, so `frames` is checked once after four starts and again after finishAll().
 */
#include "render/frame_readback.h"
#include "tests/support/color_target.h"
#include "tests/support/gl_context.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

using velkor::render::FrameReadback;

constexpr int targetSize = 8;

struct ReadFrame {
    std::size_t bytes = 0;
    // RGBA of the bottom-left and top-right pixels.
    std::array<int, 4> bottomLeft{};
    std::array<int, 4> topRight{};
};

class FrameReadbackTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the context exists before the
    // target and outlives it.
    velkor::test::GlContext context;
    velkor::test::ColorTarget target{targetSize};
    std::vector<ReadFrame> frames;

    FrameReadback::FrameSink sink() {
        return [this](std::span<const std::byte> pixels) {
            ReadFrame frame;
            frame.bytes = pixels.size();
            // The last four bytes are the top-right pixel when rows run upwards without padding:
            // offset 252 of 256 here.
            const std::size_t topRight = pixels.size() - 4;
            for (std::size_t channel = 0; channel < 4; ++channel) {
                frame.bottomLeft[channel] = static_cast<int>(pixels[channel]);
                frame.topRight[channel] = static_cast<int>(pixels[topRight + channel]);
            }
            frames.push_back(frame);
        };
    }

    // The whole target in one colour, with the top row in another, so the row order shows.
    static void draw(float red, float green) {
        // glClear obeys the scissor box, so with the test left on this clear would miss the pixels
        // outside it.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(red, green, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        // Scissor rows count from the bottom, so y = 7 is the top row of eight.
        glScissor(0, targetSize - 1, targetSize, 1);
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
};

TEST_F(FrameReadbackTest, FramesArriveOldestFirstOnceTheRingIsFullBottomRowFirst) {
    FrameReadback readback(targetSize, targetSize, 2);
    EXPECT_EQ(readback.frameBytes(), static_cast<std::size_t>(targetSize * targetSize * 4));
    const std::array<std::array<float, 2>, 4> colours = {{{1, 0}, {0, 1}, {1, 1}, {0, 0}}};
    for (const auto& colour : colours) {
        draw(colour[0], colour[1]);
        readback.start(sink());
    }
    // Two reads may be under way: the first two frames were handed over to make room.
    EXPECT_EQ(frames.size(), 2u);
    EXPECT_EQ(readback.pendingCount(), 2u);
    readback.finishAll(sink());
    EXPECT_EQ(readback.pendingCount(), 0u);
    // Ends the test on a mismatch, before the loop could index past the end of `frames`.
    ASSERT_EQ(frames.size(), colours.size());
    for (std::size_t index = 0; index < colours.size(); ++index) {
        EXPECT_EQ(frames[index].bytes, readback.frameBytes());
        // Channels are 0 or 1, so the bytes are exactly 0 or 255 and need no tolerance.
        const std::array<int, 4> expected = {static_cast<int>(colours[index][0] * 255),
                                             static_cast<int>(colours[index][1] * 255), 0, 255};
        EXPECT_EQ(frames[index].bottomLeft, expected) << "frame " << index;
        EXPECT_EQ(frames[index].topRight, (std::array<int, 4>{0, 0, 255, 255})) << "frame " << index;
    }
    // Nothing is handed over twice.
    readback.finishAll(sink());
    EXPECT_EQ(frames.size(), colours.size());
}

}  // namespace
