#pragma once
// Players of a long unattended match: each pad gives throttle with a slow weave, holds the
// fire button and now and then self-destructs; the camera, and with it the turret, turns to
// a rival as a player aiming would. Used by the soak and network benchmarks.

namespace velkor::scene {
class Tank;
class ThirdPersonCam;
}

namespace velkor::test {

// The nearest living rival, one this tank's kind beats if there is any.
scene::Tank* pickRival(const scene::Tank& tank);

// Turns a player's camera, and with it the turret, towards a rival.
void aimCameraAt(scene::ThirdPersonCam& camera, const scene::Tank& tank, const scene::Tank& rival);

// Feeds every player's virtual pad for frame `frame` of `dt` seconds.
void driveVirtualPads(int frame, double dt);

}  // namespace velkor::test
