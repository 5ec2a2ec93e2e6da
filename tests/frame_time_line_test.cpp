/*
 * Checks the exact text of frameTimeLine() for short, usual and very long frames: 0.0004 s must
 * read 0.400ms and 2500.00 fps, with no exponent at either end.
 */
#include "app/frame_step.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FrameTimeLine, TellsMillisecondsAndRateInFixedNotation) {
    const struct {
        double seconds;
        const char* line;
    } cases[] = {
        {0.16, "frametime: 160.000ms    = ~ 6.25 fps"},
        {1.0 / 60.0, "frametime: 16.667ms    = ~ 60.00 fps"},
        {0.0004, "frametime: 0.400ms    = ~ 2500.00 fps"},
        {12.5, "frametime: 12500.000ms    = ~ 0.08 fps"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(velkor::frameTimeLine(testCase.seconds), testCase.line);
    }
}

}  // namespace
