#pragma once
// The contact rule installed as Bullet's contact-processed callback.

class btManifoldPoint;

namespace velkor::scene {

// The bodies carry their scene objects as user pointers; tanks take items, hard crashes
// between player tanks play a sound. Always returns true (Bullet ignores the value).
bool onContactProcessed(btManifoldPoint& point, void* bodyA, void* bodyB);

}  // namespace velkor::scene
