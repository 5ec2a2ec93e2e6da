#pragma once
namespace velkor {

// Culled-mesh report, cooldowns, win test, game clock, then the scene update.
void updateFrame(float dt);
// Blows up every tank, resets scores, streaks and signs, and lets input through again.
void restartMatch();

}  // namespace velkor
