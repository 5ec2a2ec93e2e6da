#include "app/render_scale_controller.h"

#include <gtest/gtest.h>

#include <vector>

using velkor::nextRenderScale;
using velkor::ScaleController;
using velkor::ScaleControllerLimits;

namespace {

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
    for (int frame = 1; frame < controller.limits.windowFrames; ++frame) {
        EXPECT_FALSE(velkor::observeFrame(controller, 1.0f, 0.1).has_value()) << frame;
    }
    const auto changed = velkor::observeFrame(controller, 1.0f, 0.1);
    ASSERT_TRUE(changed.has_value());
    EXPECT_FLOAT_EQ(*changed, 0.95f);
    EXPECT_TRUE(controller.recentFrames.empty());
}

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
            const double seconds = c.fullScaleMs / 1000.0 * scale * scale;
            if (const auto next = velkor::observeFrame(controller, scale, seconds)) {
                scale = *next;
                changesInSecondHalf += frame >= frames / 2 ? 1 : 0;
            }
        }
        EXPECT_EQ(changesInSecondHalf, 0) << c.fullScaleMs;
        EXPECT_GE(scale, c.settleLow) << c.fullScaleMs;
        EXPECT_LE(scale, c.settleHigh) << c.fullScaleMs;
    }
}

TEST(ScaleController, MedianIgnoresOrderAndOutliers) {
    EXPECT_DOUBLE_EQ(velkor::medianFrameSeconds({}), 0.0);
    EXPECT_DOUBLE_EQ(velkor::medianFrameSeconds({0.03, 0.9, 0.031, 0.029, 0.03}), 0.03);
    EXPECT_DOUBLE_EQ(velkor::medianFrameSeconds({3.0, 1.0, 2.0}), 2.0);
}

}  // namespace
