#pragma once
// The contact rule installed as Bullet's contact-processed callback.

class btManifoldPoint;

namespace velkor::scene {

// The bodies carry their scene objects as user pointers; tanks take items, hard crashes
// between player tanks are noted for a sound. Always returns true (Bullet ignores the value).
bool onContactProcessed(btManifoldPoint& point, void* bodyA, void* bodyB);

// After each physics step of `dt` seconds: plays the crashes noted during it, at most one per
// pair of bodies and none for a pair heard a moment ago.
void playCrashSounds(float dt);

// A new physics world starts with no crash noted or heard.
void forgetCrashes();

}  // namespace velkor::scene
