#pragma once
// The gun barrel: pitches about its pivot towards its target pitch within its limits, or
// tumbles away after the tank exploded. Its children are the muzzle effects.

#include "scene/object.h"

namespace velkor::scene {

class TankBarrel : public Object {
public:
    TankBarrel(ShaderProgram* program, const glm::mat4& localMatrix);

    void update(float dt) override;

    // Puts the barrel back on its pivot, level and out of flight.
    void reset(const glm::mat4& pivotMatrix);

    // Radians, positive raises the muzzle.
    float targetPitch = 0.0f;
    bool flying = false;
    float currentPitch = 0.0f;
    // Radians per second.
    float pitchRate = 0.5f;
};

}  // namespace velkor::scene
