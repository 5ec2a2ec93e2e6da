#pragma once
// One frame of the game, in the order it always runs: input, the frame-time line, clear, the
// simulation's ticks (core/simulation_ticks.h; each one the demo's script, the update and the
// physics step), draw, and the last tick's physics step. The game loop, the benchmarks and the
// tests all step the world through here; the loop adds the buffer swap and the window's events.

#include <functional>
#include <string>

namespace velkor {

struct FrameStepOptions {
    // Reads what steers the tanks outside the demo into their controls, once a frame: the
    // devices in the game, virtual pads in benchmarks and tests. Nothing is read when empty.
    std::function<void()> readInput;
    // Draws the frame (a benchmark may run frames without drawing).
    bool draw = true;
    // Runs after the update and before drawing, paused or not, with the frame's time step: sets
    // what the regions write (the game's messages and scoreboard). Nothing when empty.
    std::function<void(double)> afterUpdate = {};
};

// Processor time of the frame's update and physics step, for the benchmarks.
struct FrameStepTimes {
    double updateMs = 0.0;
    double physicsMs = 0.0;
};

FrameStepTimes stepFrame(double dt, const FrameStepOptions& options);

// "frametime: 160.125ms    = ~ 6.25 fps": the frame time line F2 switches on, in fixed
// notation however long or short the frame.
std::string frameTimeLine(double dt);

}  // namespace velkor
