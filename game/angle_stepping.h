#pragma once
// How the turret and the barrel turn towards their aim: a fixed rate, the short way round,
// landing exactly on the target.

namespace velkor::scene {

// One step of `rate * dt` radians from `current` towards `target`; the difference is taken the
// short way round the circle and the step never overshoots.
float stepAngleTowards(float current, float target, float rate, float dt);

// Keeps a turret heading within [0, 2pi] after a step (one correction either way).
float wrapTurretAngle(float angle);

// The barrel's pitch stays between a slight dip and a moderate raise.
constexpr float minBarrelPitch = -0.3f;
constexpr float maxBarrelPitch = 0.4f;
float clampBarrelPitch(float pitch);

}  // namespace velkor::scene
