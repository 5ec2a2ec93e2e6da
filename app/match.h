#pragma once
namespace velkor {

namespace scene {
class RootObject;
}

// The scene root of the running game (created by the scene set-up).
extern scene::RootObject* sceneRoot;

// Culled-mesh report, cooldowns, win test, game clock, then the scene update.
void updateFrame(float dt);
// Blows up every tank, resets scores, streaks and signs, and lets input through again.
void restartMatch();

}  // namespace velkor
