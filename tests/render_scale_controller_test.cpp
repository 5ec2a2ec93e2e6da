/*
 * Checks the control loop that trades picture size for frame rate. Frame times gather in a window,
 * and when it is full their median decides whether the render scale moves one step or holds; the
 * window then starts anew. The caller has to feed the returned scale back in with the next frames.
 * The loop also has to come to rest, and it has to notice when even the smallest scale misses the
 * target.
 */
#include "app/render_scale_controller.h"

#include <gtest/gtest.h>

#include <vector>

using velkor::nextRenderScale;
using velkor::ScaleController;
using velkor::ScaleControllerLimits;

namespace {

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
// The median is in milliseconds here and is turned into seconds for the call.
struct StepCase {
    const char* name;
    float scale;
    double medianMs;
    int targetFps;
    float expected;
};

class ScaleStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(ScaleStep, MovesOneStepOrHolds) {
    const StepCase& c = GetParam();
    EXPECT_FLOAT_EQ(nextRenderScale(c.scale, c.medianMs / 1000.0, c.targetFps, ScaleControllerLimits{}), c.expected);
}

// At 30 frames/s the target is 33.3 ms. Stepping down needs a clear miss: 50 ms does it, 34.5 ms
// does not. Stepping up needs a forecast by pixel count: 20 ms at 0.8 becomes 20 x (0.85 / 0.8)^2
// = 22.6 ms, which is below 95 % of the target (31.7 ms). The gap between the two rules keeps the
// scale from swinging. A median of zero means nothing was measured, so the scale holds.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScaleStep,
    ::testing::Values(StepCase{"TooSlowStepsDown", 1.0f, 50.0, 30, 0.95f},
                      StepCase{"NeverBelowHalf", 0.5f, 90.0, 30, 0.5f},
                      StepCase{"JustOverTheTargetHolds", 0.8f, 34.5, 30, 0.8f},
                      StepCase{"FastEnoughForTheLargerScaleStepsUp", 0.8f, 20.0, 30, 0.85f},
                      // 29 ms at 0.8 would be about 32.7 ms at 0.85: over 95 % of the target.
                      StepCase{"FastButNotForTheLargerScaleHolds", 0.8f, 29.0, 30, 0.8f},
                      StepCase{"NeverAboveFull", 1.0f, 5.0, 30, 1.0f},
                      StepCase{"NoMeasurementHolds", 0.7f, 0.0, 30, 0.7f},
                      StepCase{"HigherTargetStepsDown", 0.75f, 20.0, 60, 0.7f},
                      StepCase{"ScaleBelowTheRangeIsBroughtIn", 0.25f, 40.0, 30, 0.5f},
                      StepCase{"StepsStayOnTheGrid", 0.55f, 90.0, 30, 0.5f}),
    [](const ::testing::TestParamInfo<StepCase>& testCase) { return std::string(testCase.param.name); });

TEST(ScaleController, DecidesOnlyOnceAWindowIsFull) {
    ScaleController controller;
    controller.targetFps = 30;
    // Stops one frame short of a full window, so the call after the loop is the one that decides.
    for (int frame = 1; frame < controller.limits.windowFrames; ++frame) {
        EXPECT_FALSE(velkor::observeFrame(controller, 1.0f, 0.1).has_value()) << frame;
    }
    const auto changed = velkor::observeFrame(controller, 1.0f, 0.1);
    ASSERT_TRUE(changed.has_value());
    EXPECT_FLOAT_EQ(*changed, 0.95f);
    // The old times belong to the old scale, so they must not count towards the next decision.
    EXPECT_TRUE(controller.recentFrames.empty());
}

// The median stays at 32 ms despite the one frame of 500 ms. That is under the 33.3 ms target, and
// the forecast for 0.85 is 36.1 ms, so neither direction applies. The last frame fills the window,
// which is why its result is the one kept.
TEST(ScaleController, OneSlowFrameInAWindowDoesNotMoveIt) {
    ScaleController controller;
    controller.targetFps = 30;
    std::optional<float> changed;
    for (int frame = 0; frame < controller.limits.windowFrames; ++frame) {
        changed = velkor::observeFrame(controller, 0.8f, frame == 5 ? 0.5 : 0.032);
    }
    EXPECT_FALSE(changed.has_value());
}

// A frame whose cost grows with the pixel count settles at one scale and stays there.
TEST(ScaleController, SettlesWithoutPumping) {
    struct Case {
        double fullScaleMs;
        int targetFps;
        float settleLow;
        float settleHigh;
    };
    const Case cases[] = {{45.0, 30, 0.8f, 0.9f}, {200.0, 30, 0.5f, 0.5f}, {20.0, 30, 1.0f, 1.0f}, {30.0, 60, 0.65f, 0.75f}};
    for (const Case& c : cases) {
        ScaleController controller;
        controller.targetFps = c.targetFps;
        float scale = 1.0f;
        int changesInSecondHalf = 0;
        const int frames = 800;
        for (int frame = 0; frame < frames; ++frame) {
            // Scale applies to width and height, so the cost goes with its square. A frame of 45
            // ms at full scale takes 36.5 ms at 0.9, which is too slow, and 32.5 ms at 0.85, where
            // it rests.
            const double seconds = c.fullScaleMs / 1000.0 * scale * scale;
            if (const auto next = velkor::observeFrame(controller, scale, seconds)) {
                scale = *next;
                // The first half of the run is left for settling; a change after that would mean
                // that the scale swings.
                changesInSecondHalf += frame >= frames / 2 ? 1 : 0;
            }
        }
        EXPECT_EQ(changesInSecondHalf, 0) << c.fullScaleMs;
        EXPECT_GE(scale, c.settleLow) << c.fullScaleMs;
        EXPECT_LE(scale, c.settleHigh) << c.fullScaleMs;
    }
}

// The verdict needs the smallest scale, a measurement and a target together. The same margin as
// for stepping down shows here: 34.5 ms is still accepted at 30 frames/s and 35.2 ms is not.
TEST(ScaleController, TargetOutOfReachOnlyWhenTheSmallestScaleIsTooSlow) {
    struct Case {
        const char* name;
        float scale;
        double medianMs;
        int targetFps;
        bool outOfReach;
    };
    const Case cases[] = {
        {"smallest scale, far too slow", 0.5f, 90.0, 30, true},
        {"smallest scale, just past the margin", 0.5f, 35.2, 30, true},
        {"smallest scale, within the margin", 0.5f, 34.5, 30, false},
        {"smallest scale, fast enough", 0.5f, 20.0, 30, false},
        {"a step above the smallest can still go down", 0.55f, 90.0, 30, false},
        {"full scale, too slow", 1.0f, 90.0, 30, false},
        {"no measurement", 0.5f, 0.0, 30, false},
        {"no target", 0.5f, 90.0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(velkor::targetOutOfReach(c.scale, c.medianMs / 1000.0, c.targetFps, ScaleControllerLimits{}),
                  c.outOfReach)
            << c.name;
    }
}

// Walking down to the floor on a machine far too slow: the first window at the floor finds the
// target out of reach, and later windows keep that first finding.
TEST(ScaleController, FindsTheTargetOutOfReachOnceAtTheFloor) {
    ScaleController controller;
    controller.targetFps = 240;
    float scale = 1.0f;
    int windowsAtTheFloor = 0;
    for (int window = 0; window < 15; ++window) {
        // Each window gets its own frame time, so the stored value tells which window made the
        // finding: 0.1 + 0.01 x 10 = 0.2 is window 10.
        const double frameSeconds = 0.1 + 0.01 * window;
        for (int frame = 0; frame < controller.limits.windowFrames; ++frame) {
            if (const auto next = velkor::observeFrame(controller, scale, frameSeconds)) {
                scale = *next;
            }
        }
        // The scale is read after the window has been fed. Window 9 therefore already counts as at
        // the floor though its frames were measured at 0.55, and the increment after the
        // comparison skips it.
        if (scale > controller.limits.minScale) {
            EXPECT_FALSE(controller.outOfReachSeconds.has_value()) << "window " << window << " at " << scale;
        } else if (windowsAtTheFloor++ > 0) {
            ASSERT_TRUE(controller.outOfReachSeconds.has_value()) << "window " << window;
            // Ten steps from 1.0 reach 0.5 in window 9; window 10 is the first measured there.
            EXPECT_DOUBLE_EQ(*controller.outOfReachSeconds, 0.2);
        }
    }
    EXPECT_FLOAT_EQ(scale, 0.5f);
    EXPECT_GE(windowsAtTheFloor, 3);
}

// No frames give zero, the value that nextRenderScale takes as no measurement. Sorted, the five
// times are 0.029, 0.03, 0.03, 0.031 and 0.9, so the middle one is 0.03 and the outlier has no
// pull.
TEST(ScaleController, MedianIgnoresOrderAndOutliers) {
    EXPECT_DOUBLE_EQ(velkor::medianFrameSeconds({}), 0.0);
    EXPECT_DOUBLE_EQ(velkor::medianFrameSeconds({0.03, 0.9, 0.031, 0.029, 0.03}), 0.03);
    EXPECT_DOUBLE_EQ(velkor::medianFrameSeconds({3.0, 1.0, 2.0}), 2.0);
}

}  // namespace
