#pragma once
// The simulation advances in fixed ticks of 1/60 s, the physics world's sub-step: a frame runs
// as many whole ticks as its time covers, and the rest of its time waits for the next frame.
// A frame runs at most ten ticks, rather than spend ever longer catching up: below six frames
// a second the world moves in slow motion, while the rules' clocks (the game clock and the
// demo's script, reload, respawn and duck times) still count the whole time in the last tick.

namespace velkor {

constexpr double simulationTick = 1.0 / 60.0;
constexpr int maxTicksPerFrame = 10;

struct FrameTicks {
    int ticks = 0;
    // Time left over, less than one tick.
    double carried = 0.0;
    // The whole ticks beyond the limit: the physics world drops them, the rules do not.
    double dropped = 0.0;
};

// The ticks of a frame of `frameSeconds` after `carried` seconds left by the frames before.
FrameTicks ticksForFrame(double carried, double frameSeconds, int maxTicks = maxTicksPerFrame);

}  // namespace velkor
