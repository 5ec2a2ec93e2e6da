/*
 * Checks the pure functions behind the volume control: each takes a MasterVolume by percentage and
 * mute flag and yields a new state, a gain or a line of text. Stepping, muting and display are
 * tested from tables or by feeding one result into the next call.
 */
#include "app/master_volume.h"

#include <gtest/gtest.h>

#include <vector>

using velkor::MasterVolume;

namespace {

struct StepCase {
    MasterVolume before;
    int steps;
    int percent;
};

TEST(MasterVolume, StepsInTensOntoTheGridWithinZeroToHundred) {
    // Off the grid, the first step goes only to the neighbouring ten: 35 down one is 30, not 25,
    // and down two is 20. Results stop at 0 and 100.
    const std::vector<StepCase> cases = {
        {{100, false}, -1, 90}, {{90, false}, 1, 100}, {{100, false}, 1, 100}, {{0, false}, -1, 0},
        {{10, false}, -3, 0},   {{35, false}, -1, 30}, {{35, false}, 1, 40},   {{35, false}, -2, 20},
        {{35, false}, 2, 50},   {{5, false}, -1, 0},   {{95, false}, 1, 100},  {{50, false}, 0, 50},
    };
    for (const StepCase& c : cases) {
        const MasterVolume after = velkor::steppedVolume(c.before, c.steps);
        EXPECT_EQ(after.percent, c.percent) << c.before.percent << "% by " << c.steps;
        EXPECT_FALSE(after.muted);
    }
}

TEST(MasterVolume, AStepEndsAMuteAndAStillVolumeStaysMuted) {
    EXPECT_FALSE(velkor::steppedVolume({40, true}, -1).muted);
    EXPECT_EQ(velkor::steppedVolume({40, true}, -1).percent, 30);
    // Zero steps change nothing, the mute included.
    EXPECT_TRUE(velkor::steppedVolume({40, true}, 0).muted);
}

TEST(MasterVolume, MuteTogglesAndKeepsThePercentage) {
    const MasterVolume muted = velkor::toggledMute({70, false});
    EXPECT_TRUE(muted.muted);
    EXPECT_EQ(muted.percent, 70);
    EXPECT_FLOAT_EQ(velkor::gainOf(muted), 0.0f);
    // Unmuting works because the mute left the 70 untouched.
    const MasterVolume back = velkor::toggledMute(muted);
    EXPECT_FALSE(back.muted);
    EXPECT_FLOAT_EQ(velkor::gainOf(back), 0.7f);
}

TEST(MasterVolume, GainAndLine) {
    struct Case {
        MasterVolume volume;
        float gain;
        const char* line;
    };
    const std::vector<Case> cases = {
        {{100, false}, 1.0f, "Volume: 100%"},
        {{0, false}, 0.0f, "Volume: 0%"},
        {{50, false}, 0.5f, "Volume: 50%"},
        {{50, true}, 0.0f, "Volume: muted"},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(velkor::gainOf(c.volume), c.gain) << c.line;
        EXPECT_EQ(velkor::volumeLine(c.volume), c.line);
    }
}

}  // namespace
