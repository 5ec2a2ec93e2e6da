#pragma once
namespace velkor {

// A frame's update in one step of `dt`: the culled-mesh report, then one tick of `dt`.
void updateFrame(float dt);
// One simulation tick: cooldowns, win test, game clock, then the scene update.
void updateTick(float dt);
// The frame's count of meshes skipped by culling, when its switch is on; the count starts anew.
void reportCulledMeshes();
// Blows up every tank, resets scores, streaks and signs, and lets input through again.
void restartMatch();

}  // namespace velkor
