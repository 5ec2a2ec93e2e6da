#pragma once
// A road wheel: spins about its own axle at the rate the tank gives it.

#include "scene/object.h"

namespace velkor::scene {

class Wheel : public Object {
public:
    Wheel(ShaderProgram* program, const glm::mat4& localMatrix);

    void update(float dt) override;

    // Turn speed factor: 1 turns the wheel 7 pi radians a second; signed.
    float spin = 0.0f;
};

}  // namespace velkor::scene
