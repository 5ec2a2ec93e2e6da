#pragma once
// The simulation advances in fixed ticks of 1/60 s, the physics world's sub-step: a frame runs
// as many whole ticks as its time covers, and the rest of its time waits for the next frame.
// A frame runs at most ten ticks: below six frames a second the game plays in slow motion
// rather than spend ever longer catching up.

namespace velkor {

constexpr double simulationTick = 1.0 / 60.0;
constexpr int maxTicksPerFrame = 10;

struct FrameTicks {
    int ticks = 0;
    // Time left over, less than one tick (ticks beyond the limit are dropped, not carried).
    double carried = 0.0;
};

// The ticks of a frame of `frameSeconds` after `carried` seconds left by the frames before.
FrameTicks ticksForFrame(double carried, double frameSeconds, int maxTicks = maxTicksPerFrame);

}  // namespace velkor
