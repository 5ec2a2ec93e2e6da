/*
 * Checks how ticksForFrame splits a frame's time, added to what earlier frames left waiting, into
 * ticks to run, a remainder to carry and whole ticks to drop. The table covers single calls. Two
 * further tests chain calls by handing each result's carried time to the next, as a running loop
 * would, and one passes frame times that are not finite.
 */
#include "core/simulation_ticks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using velkor::simulationTick;
using velkor::ticksForFrame;

struct TickCase {
    const char* name;
    double carried;
    double frame;
    int maxTicks;
    int ticks;
    double carriedAfter;
    // Time given up once maxTicks is reached. Only whole ticks go: 0.1 + 5.2 ticks with a limit of
    // 3 runs 3, drops 2 and leaves 0.3 waiting.
    double dropped;
};

constexpr double tick = simulationTick;

const TickCase tickCases[] = {
    {"a frame of one tick runs it and leaves nothing", 0.0, tick, 10, 1, 0.0, 0.0},
    {"a short frame waits for the next", 0.0, 0.25 * tick, 10, 0, 0.25 * tick, 0.0},
    {"what waited counts in the next frame", 0.75 * tick, 0.5 * tick, 10, 1, 0.25 * tick, 0.0},
    {"a frame of two and a half ticks", 0.0, 2.5 * tick, 10, 2, 0.5 * tick, 0.0},
    {"a 30 fps frame", 0.0, 1.0 / 30.0, 10, 2, 0.0, 0.0},
    {"ten ticks are the most a frame runs", 0.0, 10.0 * tick, 10, 10, 0.0, 0.0},
    {"beyond ten the whole ticks are dropped: slow motion", 0.0, 14.5 * tick, 10, 10, 0.5 * tick, 4.0 * tick},
    {"a frame of a second", 0.0, 1.0, 10, 10, 0.0, 50.0 * tick},
    {"another limit", 0.1 * tick, 5.2 * tick, 3, 3, 0.3 * tick, 2.0 * tick},
    {"no time", 0.0, 0.0, 10, 0, 0.0, 0.0},
    {"a clock that steps back adds nothing", 0.5 * tick, -1.0, 10, 0, 0.5 * tick, 0.0},
};

TEST(SimulationTicks, AFrameRunsTheWholeTicksItsTimeCoversUpToTheLimit) {
    for (const TickCase& c : tickCases) {
        const velkor::FrameTicks frame = ticksForFrame(c.carried, c.frame, c.maxTicks);
        EXPECT_EQ(frame.ticks, c.ticks) << c.name;
        EXPECT_NEAR(frame.carried, c.carriedAfter, 1e-12) << c.name;
        EXPECT_NEAR(frame.dropped, c.dropped, 1e-12) << c.name;
        EXPECT_GE(frame.carried, 0.0) << c.name;
        EXPECT_LT(frame.carried, tick) << c.name;
    }
}

TEST(SimulationTicks, NoFrameTimeIsLostOrMadeUp) {
    // Frames of uneven length, a slow one among them: the ticks run and the time dropped add
    // up to the time, less what still waits.
    const double frames[] = {0.013, 0.021, 0.0166, 0.004, 0.05, 0.0167, 0.0, 0.4, 0.033};
    double carried = 0.0;
    double total = 0.0;
    double counted = 0.0;
    for (const double frame : frames) {
        // The 0.4 s frame is 24 ticks long, so the sum must hold whether time is run or dropped.
        const velkor::FrameTicks step = ticksForFrame(carried, frame);
        carried = step.carried;
        counted += step.ticks * tick + step.dropped;
        total += frame;
    }
    EXPECT_NEAR(counted + carried, total, 1e-12);
}

TEST(SimulationTicks, AFrameTimeThatIsNoNumberRunsNothing) {
    for (const double broken : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        // Half a tick is already waiting, which shows that a broken frame time leaves the carried
        // time untouched.
        const velkor::FrameTicks frame = ticksForFrame(0.5 * tick, broken);
        EXPECT_EQ(frame.ticks, 0);
        EXPECT_NEAR(frame.carried, 0.5 * tick, 1e-15);
    }
}

TEST(SimulationTicks, SixtyFramesOfOneTickNeverSkipOrDoubleATick) {
    double carried = 0.0;
    for (int frame = 0; frame < 600; ++frame) {
        const velkor::FrameTicks step = ticksForFrame(carried, 1.0 / 60.0);
        // Rounding in the carried time must not tip a frame to 0 or 2 ticks. The first miss ends
        // the test, since later frames build on it.
        ASSERT_EQ(step.ticks, 1) << "frame " << frame;
        carried = step.carried;
    }
}

}  // namespace
